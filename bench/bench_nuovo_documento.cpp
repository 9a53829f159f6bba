// A new document saved from the editor (its number found, the row written and the CIF pool
// recomputed, in one transaction) when its operator already has 1,000, 10,000 and 50,000
// documents, against the plain INSERT of the same row, prepared, in one transaction.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "base_dati_prova.h"
#include "core/connessioni.h"
#include "core/stato_globale.h"
#include "documents/salva_documento.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/forms/scripted_runtime.h"
#include "ambienti_per_dimensione.h"
#include "numero_documento.h"
#include "temp_folder.h"

namespace {

using namespace vordan;

// The operator's documents, invoices numbered 000001 up without a gap, and one CIF pool row.
void riempi(db::Connection& c, int documenti) {
  db::Transaction t(c);
  c.execute("INSERT OR IGNORE INTO Operatore (GrupOpe, Operatore) VALUES ('A', 7)");
  c.execute("INSERT OR IGNORE INTO TipoGiustif (CodTipo, Descr) VALUES (1, 'Fattura')");
  c.execute("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif)"
            " VALUES ('A', 7, '000000', '2010')");
  db::Statement documento = c.prepare(
      "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, TipoGiustif,"
      " NumFattura, Descrizione, Data, Riferimento, Riferimento_CodFisc, CostoIndirettoFunzionamento,"
      " ImponibileTotEuro, IVATotEuro, ImportoTotaleEuro, ImportoParzialeEuro)"
      " VALUES ('A', 7, ?1, '9999', 1, ?2, 'Materiale didattico', '2010-03-01', 'Cartoleria Brenzi',"
      " '12345678901', 'N', 1000, 200, 1200, 1200)");
  for (int i = 1; i <= documenti; ++i) documento.execute({numeroDocumento(i), "F/" + std::to_string(i)});
  t.commit();
}

// A database per size; the one asked for is the one open on the daily connection, where the
// CIF pool is recomputed. A save that had to ask something is answered by the scripted run
// time and counted, never shown.
struct Ambiente {
  vordan::testing::TempFolder cartella;
  forms::ScriptedRunTime rt;
  int documenti;
  explicit Ambiente(int n) : documenti(n) {
    resetStato();
    stato().gGrupOpe = "A";
    stato().gOperatore = "7";
    database::prova::copiaBaseDatiCorrente(cartella.path() / "Quinterell.mdb");
    apri();
    riempi(connessione(), n);
  }
  void apri() {
    connessione().close();
    connessione().open(cartella.path() / "Quinterell.mdb", PasswordBaseDati, db::Mode::Shared);
    forms::setRunTime(&rt);
  }
};

Ambiente& ambiente(const benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  return ambientePerDimensione<Ambiente>(n, [n] { return std::make_unique<Ambiente>(n); });
}

void treDimensioni(benchmark::internal::Benchmark* b) {
  b->ArgName("documenti")->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
}

documents::Documento nuovaFattura() {
  documents::Documento d;
  d.GrupOpe = "A";
  d.Operatore = 7;
  d.TipoGiustif = 1;
  d.Descrizione = "Noleggio proiettore";
  d.NumFattura = "F/NUOVA";
  d.Data = *Date::fromParts(2010, 3, 1);
  d.Riferimento = "Cartoleria Brenzi";
  d.Riferimento_CodFisc = "12345678901";
  d.ImponibileTotEuro = 1000;
  d.IVATotEuro = 200;
  d.ImportoTotaleEuro = 1200;
  d.ImponibileTot = 1000 * 1936.27;
  d.IVATot = 200 * 1936.27;
  d.ImportoTotale = 1200 * 1936.27;
  d.CodPag = "1";
  return d;
}

// The document just written goes again, outside the timing, so the operator keeps its count.
void togliDocumento(benchmark::State& state, db::Connection& c, const std::string& progr) {
  state.PauseTiming();
  c.execute("DELETE FROM ElencoGiustif WHERE GrupOpe = 'A' AND Operatore = 7 AND ProgrGiustificativo = ?1",
            {progr});
  state.ResumeTiming();
}

void BM_NuovoDocumento(benchmark::State& state) {
  Ambiente& a = ambiente(state);
  db::Connection& c = connessione();
  const std::size_t messaggiPrima = a.rt.messages.size();
  documents::Salvataggio s;
  s.documento = nuovaFattura();
  s.annualitaCIF = "2010";
  for (auto _ : state) {
    const documents::RisultatoScrittura r = documents::ScriviDocumento(c, s);
    if (r.esito != documents::EsitoScrittura::Scritto) {
      state.SkipWithError("the save was refused");
      break;
    }
    togliDocumento(state, c, r.progrGiustificativo);
  }
  state.counters["messaggi"] = static_cast<double>(a.rt.messages.size() - messaggiPrima);
}
BENCHMARK(BM_NuovoDocumento)->Apply(treDimensioni);

// The baseline: the same row written by one prepared INSERT in one transaction, its number
// known beforehand.
void BM_NuovoDocumento_Base(benchmark::State& state) {
  const Ambiente& a = ambiente(state);
  db::Connection& c = connessione();
  const std::string progr = numeroDocumento(a.documenti + 1);
  const documents::Documento d = nuovaFattura();
  db::Statement riga = c.prepare(
      "INSERT INTO ElencoGiustif (TipoGiustif, Descrizione, NumFattura, Data, Riferimento_CodFisc, Riferimento,"
      " DataQuietanza, ImponibileTot, ImponibileTotEuro, IVATot, IVATotEuro, AltriOneri, AltriOneriEuro,"
      " ImportoTotale, ImportoTotaleEuro, ImportoParziale, ImportoParzialeEuro, CodPag, AltroPag,"
      " NumFatturaAcc, DataFatturaAcc, CodFiscFatturaAcc, CostoIndirettoFunzionamento, PartnerCodFiscale,"
      " PartnerDenom, GrupOpe, Operatore, ProgrGiustificativo, DocumentoVidimato, AnnualitaCif)"
      " VALUES (?1, ?2, ?3, ?4, ?5, ?6, NULL, ?7, ?8, ?9, ?10, 0, 0, ?11, ?12, ?11, ?12, 1, NULL,"
      " NULL, NULL, NULL, 'N', NULL, NULL, ?13, ?14, ?15, 0, '9999')");
  for (auto _ : state) {
    db::Transaction t(c);
    riga.execute({d.TipoGiustif, d.Descrizione, d.NumFattura, d.Data, d.Riferimento_CodFisc, d.Riferimento,
                  d.ImponibileTot, d.ImponibileTotEuro, d.IVATot, d.IVATotEuro, d.ImportoTotale,
                  d.ImportoTotaleEuro, d.GrupOpe, d.Operatore, progr});
    t.commit();
    togliDocumento(state, c, progr);
  }
}
BENCHMARK(BM_NuovoDocumento_Base)->Apply(treDimensioni);

}  // namespace
