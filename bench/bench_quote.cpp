// The cost shares on a database of 20,000 documents and 50,000 shares of one operator, and
// of 50,000 documents and 200,000 shares: saving one stored document again from its editor
// against the same row rewritten by a plain UPDATE; saving one new share by activity (the re-read of the remaining amount, its write, the
// share and the CIF pool recomputed, in one transaction) against the same UPDATE and
// INSERT by plain statements in one transaction; and rebuilding one workstation's
// subtotals of an activity with 5,000 shares against a plain grouped SELECT of them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "base_dati_prova.h"
#include "core/connessioni.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/forms/scripted_runtime.h"
#include "documents/salva_documento.h"
#include "shares/salva_quota.h"
#include "shares/subtotali_qp.h"
#include "ambienti_per_dimensione.h"
#include "numero_documento.h"

namespace {

using namespace vordan;

// The two sizes: documents and shares.
struct Dimensione {
  int documenti;
  int quote;
};
constexpr Dimensione kPiccola{20000, 50000};
constexpr Dimensione kGrande{50000, 200000};
constexpr int kAttivita = 10;        // activities 100..109, a tenth of the shares each
constexpr long kAttivitaMisurata = 100;
constexpr const char* kPostazione = "PC-BENCH";
constexpr const char* kVoceNuova = "f";  // no stored share uses it: a save is never a duplicate
constexpr const char* kSottoVoceNuova = "9";

void riempi(db::Connection& c, const Dimensione& d) {
  const int kDocumenti = d.documenti;
  const int kQuote = d.quote;
  db::Transaction t(c);
  c.execute("INSERT OR IGNORE INTO Operatore (GrupOpe, Operatore) VALUES ('A', 7)");
  c.execute("INSERT OR IGNORE INTO TipoGiustif (CodTipo, Descr) VALUES (1, 'Fattura'),"
            " (4, 'Nota di accredito')");
  for (int a = 0; a < kAttivita; ++a)
    c.execute("INSERT INTO Corsi (IdAttivita, NumPratica, CodDiret, AnnGest, ProgrAttivita,"
              " AnnoInizio, ProgrAccorp, GrupOpe, Operatore) VALUES (?1, 'P1', 7, '2010', ?2,"
              " '2010', 0, 'A', 7)",
              {kAttivitaMisurata + a, "C" + std::to_string(a)});
  // A remaining amount no run of the benchmark can use up; one document in fifty is a
  // credit note, so the subtotals take their second pass too.
  db::Statement documento = c.prepare(
      "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
      " TipoGiustif, NumFattura, Descrizione, Data, Riferimento_CodFisc, DataQuietanza,"
      " CostoIndirettoFunzionamento, ImportoTotaleEuro, ImportoParzialeEuro, ImportoParziale)"
      " VALUES ('A', 7, ?1, '9999', ?2, ?3, 'Materiale didattico', '2010-03-01', '12345678901',"
      " '2010-04-01', 'N', 1000000, 1000000, 1936270000)");
  for (int i = 1; i <= kDocumenti; ++i)
    documento.execute({numeroDocumento(i), i % 50 == 0 ? 4 : 1, "F/" + std::to_string(i)});
  // Share k: document k % 20,000 + 1 in pass k / 20,000; each pass has sub-items of its
  // own, so no two shares of a document meet on one activity, item and sub-item. Five items
  // of twelve sub-items on each activity.
  db::Statement quota = c.prepare(
      "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
      " IdAttivita, CodVoceSpesa, CodSottoVoceSpesa, QuotaParte, QuotaParteEuro, QPdelegata)"
      " VALUES ('A', 7, ?1, '9999', ?2, ?3, ?4, ?5, ?6, 'N')");
  for (int k = 0; k < kQuote; ++k) {
    const double euro = 10 + k % 97;
    quota.execute({numeroDocumento(k % kDocumenti + 1), kAttivitaMisurata + k % kAttivita,
                   std::string(1, static_cast<char>('a' + (k / kAttivita) % 5)),
                   std::to_string(1 + (k / kDocumenti) * 4 + (k / 50) % 4), euro * 1936.27, euro});
  }
  t.commit();
}

// One database for every case, on the daily connection (the CIF pool is recomputed there),
// with the scripted run time bound: a save that had to ask something would be answered
// and recorded, never shown.
// A database per size; the one asked for is the one open on the daily connection.
struct Ambiente {
  vordan::testing::TempFolder cartella;
  forms::ScriptedRunTime rt;
  Dimensione dimensione;
  explicit Ambiente(const Dimensione& d) : dimensione(d) {
    resetStato();
    stato().gGrupOpe = "A";
    stato().gOperatore = "7";
    forms::setRunTime(&rt);
    database::prova::copiaBaseDatiCorrente(cartella.path() / "Quinterell.mdb");
    apri();
    riempi(connessione(), d);
  }
  void apri() {
    connessione().close();
    connessione().open(cartella.path() / "Quinterell.mdb", PasswordBaseDati, db::Mode::Shared);
    forms::setRunTime(&rt);
  }
};

Ambiente& ambiente(const benchmark::State& state) {
  const Dimensione d = state.range(0) == kGrande.documenti ? kGrande : kPiccola;
  return ambientePerDimensione<Ambiente>(d.documenti, [d] { return std::make_unique<Ambiente>(d); });
}

void dueDimensioni(benchmark::internal::Benchmark* b) {
  b->ArgName("documenti")->Arg(kPiccola.documenti)->Arg(kGrande.documenti)->Unit(benchmark::kMillisecond);
}

// One euro of document `progr` on an item no stored share uses.
shares::DatiQuotaAttivita nuovaQuota(const std::string& progr) {
  shares::DatiQuotaAttivita d;
  d.modoForm = shares::ModoInserzione;
  d.progrGiustificativo = progr;
  d.codTipoGiustif = "1";
  d.flagCif = "N";
  d.importoEuro = "1,00";
  d.importoLire = "1.936";
  d.quotaRimanenteEuro = "1.000.000,00";
  d.idAttivita = kAttivitaMisurata;
  d.progrAttivita = "C0";
  d.annoInizio = "2010";
  d.codVoce = kVoceNuova;
  d.codSottoVoce = kSottoVoceNuova;
  d.testoVoce = "f - Altro";
  d.testoSottoVoce = "9 - Altro";
  d.annualitaCIF = "2010";
  d.grupOpe = "A";
  d.operatore = "7";
  d.codDiret = 7;
  d.annGest = "2010";
  return d;
}

// The share just saved goes again, outside the timing, so the tables keep their size.
void togliQuota(benchmark::State& state, db::Connection& c, long cod) {
  state.PauseTiming();
  c.execute("DELETE FROM GiustifCorsi WHERE CodGiustificativo = ?1", {cod});
  state.ResumeTiming();
}

void BM_SalvaQuotaAttivita(benchmark::State& state) {
  Ambiente& a = ambiente(state);
  db::Connection& c = connessione();
  const int kDocumenti = a.dimensione.documenti;
  const std::size_t messaggiPrima = a.rt.messages.size();
  int i = 0;
  for (auto _ : state) {
    const auto esito = shares::SalvaQuotaAttivita(c, nuovaQuota(numeroDocumento(i++ % kDocumenti + 1)));
    if (!esito.fatto()) {
      state.SkipWithError("the save was refused");
      break;
    }
    togliQuota(state, c, esito.codGiustificativo);
  }
  state.counters["messaggi"] = static_cast<double>(a.rt.messages.size() - messaggiPrima);
}
BENCHMARK(BM_SalvaQuotaAttivita)->Apply(dueDimensioni);

// The baseline: the remaining amount lowered and the share written, nothing read or checked.
void BM_SalvaQuotaAttivita_Base(benchmark::State& state) {
  const int kDocumenti = ambiente(state).dimensione.documenti;
  db::Connection& c = connessione();
  int i = 0;
  for (auto _ : state) {
    const std::string progr = numeroDocumento(i++ % kDocumenti + 1);
    db::Transaction t(c);
    c.execute("UPDATE ElencoGiustif SET ImportoParzialeEuro = ImportoParzialeEuro - ?1,"
              " ImportoParziale = ImportoParziale - ?2"
              " WHERE GrupOpe = ?3 AND Operatore = ?4 AND ProgrGiustificativo = ?5",
              {1.0, 1936.0, "A", "7", progr});
    c.execute("INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
              " IdAttivita, CodVoceSpesa, CodSottoVoceSpesa, QuotaParte, QuotaParteEuro,"
              " RiconosciutoQuotaParte, TotDocumentiCif, QPdelegata)"
              " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, NULL, NULL, 'N')",
              {"A", "7", progr, "9999", kAttivitaMisurata, kVoceNuova, kSottoVoceNuova, 1936.0,
               1.0});
    const long cod = static_cast<long>(c.lastInsertRowId());
    t.commit();
    togliQuota(state, c, cod);
  }
}
BENCHMARK(BM_SalvaQuotaAttivita_Base)->Apply(dueDimensioni);

// A stored document saved again from the editor with a new description: the remaining
// amounts recomputed, the credit notes' cascade and the CIF pool, in one transaction.
void BM_SalvaDocumento(benchmark::State& state) {
  Ambiente& a = ambiente(state);
  db::Connection& c = connessione();
  const std::size_t messaggiPrima = a.rt.messages.size();
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string progr = numeroDocumento(i % a.dimensione.documenti + 1);
    const auto memorizzato = documents::LeggiDocumento(c, "A", 7, progr);
    state.ResumeTiming();
    if (!memorizzato) {
      state.SkipWithError("no such document");
      break;
    }
    documents::Salvataggio s;
    s.documento = *memorizzato;
    s.documento.Descrizione = "Materiale didattico " + std::to_string(i++);
    s.memorizzato = &*memorizzato;
    s.annualitaCIF = "2010";
    if (documents::ScriviDocumento(c, s).esito != documents::EsitoScrittura::Scritto) {
      state.SkipWithError("the save was refused");
      break;
    }
  }
  state.counters["messaggi"] = static_cast<double>(a.rt.messages.size() - messaggiPrima);
}
BENCHMARK(BM_SalvaDocumento)->Apply(dueDimensioni);

// The baseline: the same row rewritten by one plain statement in one transaction.
void BM_SalvaDocumento_Base(benchmark::State& state) {
  const int kDocumenti = ambiente(state).dimensione.documenti;
  db::Connection& c = connessione();
  int i = 0;
  for (auto _ : state) {
    const std::string progr = numeroDocumento(i % kDocumenti + 1);
    db::Transaction t(c);
    c.execute("UPDATE ElencoGiustif SET Descrizione = ?1"
              " WHERE GrupOpe = 'A' AND Operatore = 7 AND ProgrGiustificativo = ?2 AND AnnualitaCif = '9999'",
              {"Materiale didattico " + std::to_string(i++), progr});
    t.commit();
  }
}
BENCHMARK(BM_SalvaDocumento_Base)->Apply(dueDimensioni);

void BM_RicostruisciSubTotali(benchmark::State& state) {
  ambiente(state);
  db::Connection& c = connessione();
  for (auto _ : state) shares::RicostruisciSubTotali(c, kAttivitaMisurata, kPostazione);
  state.counters["righe"] = static_cast<double>(shares::LeggiSubTotali(c, kPostazione).size());
}
BENCHMARK(BM_RicostruisciSubTotali)->Apply(dueDimensioni);

// The baseline: the activity's shares summed per item and sub-item, every row stepped.
void BM_RicostruisciSubTotali_Base(benchmark::State& state) {
  ambiente(state);
  db::Connection& c = connessione();
  for (auto _ : state) {
    db::Statement s = c.prepare(
        "SELECT CodVoceSpesa, CodSottoVoceSpesa, Sum(QuotaParte), Sum(QuotaParteEuro)"
        " FROM GiustifCorsi WHERE IdAttivita = ?1 GROUP BY CodVoceSpesa, CodSottoVoceSpesa");
    s.bindAll({kAttivitaMisurata});
    long righe = 0;
    while (s.step()) {
      for (int i = 0; i < s.columnCount(); ++i) benchmark::DoNotOptimize(s.column(i));
      ++righe;
    }
    state.counters["righe"] = static_cast<double>(righe);
  }
}
BENCHMARK(BM_RicostruisciSubTotali_Base)->Apply(dueDimensioni);

}  // namespace
