// The register of expense documents on 50,000 documents of one operator: opening its
// default view (rows read and made into the grid's texts; and the window itself, loaded
// and activated), the partner filter and the search, each against a plain SELECT of the
// same rows.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "base_dati_prova.h"
#include "core/stato_globale.h"
#include "documents/finestra_cerca_da_main.h"
#include "documents/registro_documenti.h"
#include "platform/db/statement.h"

namespace {

using namespace vordan;
using namespace vordan::documents;

constexpr int kDocumenti = 50000;

// One database for every case: 50,000 invoices of operator A/7, one in ten of partner
// PRTNRA, one in a hundred described as "Noleggio sala".
database::prova::BaseDatiProva& base() {
  static std::unique_ptr<database::prova::BaseDatiProva> b = [] {
    auto nuova = std::make_unique<database::prova::BaseDatiProva>();
    db::Connection& c = nuova->connessione;
    c.execute("INSERT INTO TipoGiustif (CodTipo, Descr) VALUES (1, 'Fattura'), (2, 'Busta paga'),"
              " (3, 'Altro documento'), (4, 'Nota di accredito')");
    db::Transaction t(c);
    db::Statement ins = c.prepare(
        "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, TipoGiustif,"
        " NumFattura, Descrizione, Data, Riferimento, Riferimento_CodFisc, CostoIndirettoFunzionamento,"
        " PartnerCodFiscale, ImponibileTotEuro, IVATotEuro, ImportoTotaleEuro, ImportoTotale,"
        " ImportoParzialeEuro) VALUES ('A', 7, ?, '9999', 1, ?, ?, '2010-03-15', ?, 'RSSMRA70A01V501U', 'N', ?,"
        " 1000, 200, 1200, 2323524, 1200)");
    for (int i = 1; i <= kDocumenti; ++i) {
      char numero[8];
      std::snprintf(numero, sizeof numero, "%06d", i);
      ins.execute({std::string(numero), "F/" + std::to_string(i),
                   i % 100 == 0 ? std::string("Noleggio sala") : "Materiale didattico " + std::to_string(i),
                   "Fornitore " + std::to_string(i % 500),
                   i % 10 == 0 ? Variant(std::string("PRTNRA")) : Variant(Null{})});
    }
    t.commit();
    return nuova;
  }();
  return *b;
}

CriteriRegistro vistaPredefinita() {
  CriteriRegistro criteri;
  criteri.grupOpe = "A";
  criteri.operatore = "7";
  criteri.tipo = 1;
  return criteri;
}

// The baseline: the statement the register runs, with its parameters, every column it
// reads of every row stepped.
void selezioneSemplice(benchmark::State& state, const CriteriRegistro& criteri) {
  db::Connection& c = base().connessione;
  const IstruzioneSql istruzione = SqlRigheRegistro(criteri);
  for (auto _ : state) {
    db::Statement s = c.prepare(istruzione.sql);
    s.bindAll(istruzione.parametri);
    long righe = 0;
    while (s.step()) {
      for (int i = 0; i < s.columnCount(); ++i) benchmark::DoNotOptimize(s.column(i));
      ++righe;
    }
    state.counters["righe"] = static_cast<double>(righe);
  }
}

void BM_ApriRegistro(benchmark::State& state) {
  db::Connection& c = base().connessione;
  for (auto _ : state) state.counters["righe"] = static_cast<double>(LeggiRegistro(c, vistaPredefinita()).size());
}
BENCHMARK(BM_ApriRegistro)->Unit(benchmark::kMillisecond);

void BM_ApriRegistro_Base(benchmark::State& state) { selezioneSemplice(state, vistaPredefinita()); }
BENCHMARK(BM_ApriRegistro_Base)->Unit(benchmark::kMillisecond);

void BM_ApriFinestra(benchmark::State& state) {
  db::Connection& c = base().connessione;
  stato().gGrupOpe = "A";
  stato().gOperatore = "7";
  stato().gNumPratica = "P/1";
  for (auto _ : state) {
    CercaDaMain finestra(c);
    finestra.load();
    finestra.runActivate();
    state.counters["righe"] = static_cast<double>(finestra.righe().size());
  }
}
BENCHMARK(BM_ApriFinestra)->Unit(benchmark::kMillisecond);

void BM_FiltroPartner(benchmark::State& state) {
  db::Connection& c = base().connessione;
  CriteriRegistro criteri = vistaPredefinita();
  criteri.partner = "PRTNRA";
  for (auto _ : state) state.counters["righe"] = static_cast<double>(LeggiRegistro(c, criteri).size());
}
BENCHMARK(BM_FiltroPartner)->Unit(benchmark::kMillisecond);

void BM_FiltroPartner_Base(benchmark::State& state) {
  CriteriRegistro criteri = vistaPredefinita();
  criteri.partner = "PRTNRA";
  selezioneSemplice(state, criteri);
}
BENCHMARK(BM_FiltroPartner_Base)->Unit(benchmark::kMillisecond);

// "Trova...": the first of the searched columns that holds the text (here the fourth,
// the description), and the rows that hold it there.
void BM_Ricerca(benchmark::State& state) {
  db::Connection& c = base().connessione;
  for (auto _ : state) {
    const RisultatoRicerca trovati = CercaNelRegistro(c, vistaPredefinita(), "noleggio sala");
    state.counters["righe"] = static_cast<double>(trovati.righe.size());
  }
}
BENCHMARK(BM_Ricerca)->Unit(benchmark::kMillisecond);

void BM_Ricerca_Base(benchmark::State& state) {
  CriteriRegistro criteri = vistaPredefinita();
  criteri.colonnaRicerca = "Descrizione";
  criteri.testoRicerca = "noleggio sala";
  selezioneSemplice(state, criteri);
}
BENCHMARK(BM_Ricerca_Base)->Unit(benchmark::kMillisecond);

}  // namespace
