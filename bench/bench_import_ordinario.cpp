// The ordinary import end to end, from the pre-flight to the closing summary: a file of N
// invoices (B) and their 4N cost shares (C), every line one the ordinary run accepts,
// written by the real export from a consistent dossier of this installation and imported
// back into a database that already holds 100,000 other documents, for N = 1,000, 10,000
// and 100,000. The file's documents come from many suppliers, or (the "un_fornitore" cases)
// all from one supplier on one date. Against the floor under it: the same N documents and
// 4N shares written into ElencoGiustif and GiustifCorsi by two prepared INSERTs with bound
// values in one transaction. Each run is undone outside the timing. The counter
// "rapporto" is the import's time over the floor's; "us_per_doc" shows whether the time
// per document stays flat as N grows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base_dati_prova.h"
#include "core/cartella_programma.h"
#include "core/connessioni.h"
#include "core/stato_globale.h"
#include "import/contesto_import.h"
#include "import/run_import.h"
#include "numero_documento.h"
#include "platform/db/connection.h"
#include "platform/db/page_cache.h"
#include "platform/db/statement.h"
#include "platform/forms/scripted_runtime.h"
#include "platform/text/clock.h"
#include "transmission/crea_file.h"

namespace {

using namespace vordan;

constexpr int kAltri = 100000;  // documents already stored, numbered after the file's
constexpr int kQuotePerDocumento = 4;
constexpr int kAttivita = 1000;
constexpr int kFornitori = 5000;

std::string progr(int d) { return numeroDocumento(d + 1); }

// Invoice d: 100 + d % 900 euro taxable, 22% VAT, of supplier d % 5,000 on one of 28
// dates, or of one supplier on one date; its four shares of 22% of the taxable each, on
// four activities of the dossier.
std::vector<Variant> documento(int d, bool unFornitore) {
  const double imponibile = 100.0 + d % 900;
  const double iva = imponibile * 0.22;
  const int fornitore = unFornitore ? 0 : d % kFornitori;
  char data[16];
  std::snprintf(data, sizeof data, "2008-03-%02d", unFornitore ? 5 : 1 + d % 28);
  char codice[16];
  std::snprintf(codice, sizeof codice, "%011d", 10000000 + fornitore);
  return {progr(d), "F-" + std::to_string(d + 1), "Fornitore " + std::to_string(fornitore), codice,
          std::string(data), imponibile, iva, imponibile + iva};
}
std::vector<Variant> quota(int d, int q) {
  const double imponibile = 100.0 + d % 900;
  return {progr(d), 1000 + (d + q * 250) % kAttivita, imponibile * 0.22};
}

constexpr const char* kDocumento =
    "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, TipoGiustif,"
    " CostoIndirettoFunzionamento, NumFattura, Descrizione, Data, Riferimento, Riferimento_CodFisc,"
    " DataQuietanza, ImponibileTotEuro, IVATotEuro, AltriOneriEuro, ImportoTotaleEuro, ImponibileTot, IVATot,"
    " AltriOneri, ImportoTotale, ImportoParzialeEuro, ImportoParziale, CodPag)"
    " VALUES ('A', 1234, ?1, '9999', 1, 'N', ?2, 'Docenza', ?5, ?3, ?4, '2008-04-05',"
    " ?6, ?7, 0, ?8, 1, 1, 0, 1, ?8, 1, 2)";
constexpr const char* kQuota =
    "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, CodVoceSpesa,"
    " CodSottoVoceSpesa, QuotaParte, QuotaParteEuro, AnnualitaCif, QPdelegata)"
    " VALUES ('A', 1234, ?1, ?2, 'b', 5, 1, ?3, '9999', 'N')";

// The floor, and the dossier the file is exported from: the documents and shares by two
// prepared INSERTs in one transaction.
void scriviPratica(db::Connection& c, int n, bool unFornitore) {
  db::Transaction t(c);
  db::Statement d = c.prepare(kDocumento);
  db::Statement q = c.prepare(kQuota);
  for (int i = 0; i < n; ++i) {
    d.execute(documento(i, unFornitore));
    for (int k = 0; k < kQuotePerDocumento; ++k) q.execute(quota(i, k));
  }
  t.commit();
}

// One database and one file per case: the file exported from the dossier, whose rows are
// then taken out again, leaving the 100,000 other documents.
struct Ambiente {
  vordan::testing::TempFolder cartella;
  vordan::testing::TempFolder uscita;
  forms::ScriptedRunTime rt;
  std::string file;
  std::string percorsoDB;
  std::int64_t ultimoDocumento = 0, ultimaQuota = 0;

  Ambiente(int n, bool unFornitore) {
    resetStato();
    impostaCartellaProgramma(cartella.path());
    forms::setRunTime(&rt);
    text::setClock([] { return *Date::fromParts(2025, 3, 3, 9, 5, 7); });
    percorsoDB = (cartella.path() / "Quinterell.mdb").string();
    database::prova::copiaBaseDatiCorrente(percorsoDB);
    db::Connection& c = connessione();
    c.open(percorsoDB, PasswordBaseDati);
    c.execute("INSERT INTO Installazione (GrupOpe, Operatore, NumInstall) VALUES ('A', 1234, 123)");
    c.execute("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('A', 1234, 'Centro')");
    {
      db::Transaction t(c);
      db::Statement corso = c.prepare(
          "INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, ProgrAttivita, AnnoInizio, ProgrAccorp,"
          " CodDiret, AnnGest, NumPratica) VALUES (?1, 'A', 1234, ?2, '2008', 1, 5, '2008', '12/2008')");
      for (int a = 0; a < kAttivita; ++a) corso.execute({1000 + a, numeroDocumento(a + 1).substr(2)});
      c.execute("INSERT OR IGNORE INTO VociSpesa (CodVoceSpesa, Descrizione) VALUES ('b', 'Personale')");
      c.execute("INSERT INTO SottoVociSpesa (CodVoceSpesa, CodSottoVoceSpesa, Descrizione) VALUES ('b', 5, 'Docenza')");
      c.execute("INSERT INTO VociSpesaDirettiva (CodVoceSpesa, CodDocumento, AnnoGestione, CostoIndirettoFunzionamento)"
                " VALUES ('b', '5', '2008', 'N')");
      // The other documents: of this operator, numbered after the file's, without shares.
      db::Statement altro = c.prepare(
          "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, TipoGiustif,"
          " NumFattura, Descrizione, Data, Riferimento, Riferimento_CodFisc, ImportoTotaleEuro, ImportoParzialeEuro)"
          " VALUES ('A', 1234, ?1, '9999', 1, ?2, 'Materiale', '2007-05-01', 'Altro', '09999999999', 500, 500)");
      for (int i = 0; i < kAltri; ++i)
        altro.execute({numeroDocumento(n + 1 + i), "V/" + std::to_string(i + 1)});
      t.commit();
    }
    stato().gPercorsoDB = percorsoDB;
    stato().gTipoInstallazione = "StandAlone";
    stato().gSceltaForfaitPratica = "N";
    stato().gGrupOpe = "A";
    stato().gOperatore = "1234";
    ultimoDocumento = c.scalar("SELECT max(rowid) FROM ElencoGiustif").asInteger();
    ultimaQuota = c.scalar("SELECT coalesce(max(rowid), 0) FROM GiustifCorsi").asInteger();
    scriviPratica(c, n, unFornitore);
    const std::string nome = transmission::CreaFileExport(c, {"A", 1234, 5, "2008", "12/2008"},
                                                          {"mail@esempio.it", "N", false}, uscita.path(),
                                                          transmission::Layout::Trasmissione);
    if (nome.empty()) {
      std::string messaggi;
      for (const auto& m : rt.messages) messaggi += m.title + ": " + m.text + " | ";
      throw std::runtime_error("the export wrote no file: " + messaggi);
    }
    file = (uscita.path() / nome).string();
    disfa();
  }

  // The database as before the run: the file's documents and shares taken out.
  void disfa() {
    db::Connection& c = connessione();
    db::Transaction t(c);
    c.execute("DELETE FROM GiustifCorsi WHERE rowid > ?1", {ultimaQuota});
    c.execute("DELETE FROM ElencoGiustif WHERE rowid > ?1", {ultimoDocumento});
    t.commit();
  }
};

// One case at a time: the database of the case in hand.
Ambiente& ambiente(int n, bool unFornitore) {
  static std::unique_ptr<Ambiente> a;
  static std::pair<int, bool> caso{0, false};
  if (!a || caso != std::make_pair(n, unFornitore)) {
    if (a) connessione().close();
    a.reset();
    a = std::make_unique<Ambiente>(n, unFornitore);
    caso = {n, unFornitore};
  }
  return *a;
}

std::map<std::pair<int, bool>, double> secondiBase;  // by case; the floor runs first

void BM_ImportOrdinario_Base(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool unFornitore = state.range(1) != 0;
  Ambiente& a = ambiente(n, unFornitore);
  db::Connection& c = connessione();
  double secondi = 0;
  for (auto _ : state) {
    const auto inizio = std::chrono::steady_clock::now();
    {
      // The page cache the program's run works with: the floor must not pay for a smaller one.
      const db::WidePageCache cache(c);
      scriviPratica(c, n, unFornitore);
    }
    secondi += std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    state.PauseTiming();
    a.disfa();
    state.ResumeTiming();
  }
  secondiBase[{n, unFornitore}] = secondi / static_cast<double>(state.iterations());
  state.counters["us_per_doc"] = secondi / static_cast<double>(state.iterations()) / n * 1e6;
}

void BM_ImportOrdinario(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool unFornitore = state.range(1) != 0;
  Ambiente& a = ambiente(n, unFornitore);
  db::Connection& c = connessione();
  double secondi = 0;
  for (auto _ : state) {
    import::ContestoImport ctx;
    import::CorsaImport corsa;
    corsa.file = a.file;
    corsa.fermaSuErrore = false;
    corsa.chiediSovrascrittura = false;
    corsa.percorsoDB = a.percorsoDB;
    corsa.cartellaProgramma = stato().gCartellaProgramma;
    a.rt.clearRecord();
    a.rt.queueAnswer(forms::Answer::OK);  // the flat-rate CIF notice; the rest take their default
    const auto inizio = std::chrono::steady_clock::now();
    const import::EsitoImport esito = import::ImportaDatiEsterni(ctx, c, corsa);
    secondi += std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    state.PauseTiming();
    const double documenti =
        c.scalar("SELECT count(*) FROM ElencoGiustif WHERE rowid > ?1 AND ProgrGiustificativo <> '000000'",
                 {a.ultimoDocumento})
            .number();
    const double quote = c.scalar("SELECT count(*) FROM GiustifCorsi WHERE rowid > ?1", {a.ultimaQuota}).number();
    // Every record in, nothing refused: otherwise the figure measures something else.
    if (esito != import::EsitoImport::Terminata || documenti != n || quote != n * kQuotePerDocumento) {
      std::string messaggi;
      for (const auto& m : a.rt.messages) messaggi += m.title + ": " + m.text + " | ";
      state.SkipWithError(("the import did not take the whole file (" + std::to_string(documenti) + " documents, " +
                           std::to_string(quote) + " shares): " + messaggi +
                           vordan::testing::readBytes(ctx.PercorsoFileLog).substr(0, 4000))
                              .c_str());
      return;
    }
    a.disfa();
    state.ResumeTiming();
  }
  const double perRun = secondi / static_cast<double>(state.iterations());
  state.counters["us_per_doc"] = perRun / n * 1e6;
  if (secondiBase[{n, unFornitore}] > 0) state.counters["rapporto"] = perRun / secondiBase[{n, unFornitore}];
}

// Each case's floor right before it, on the same database. The one-supplier run stays at
// 10,000 while the commit's look-up of the documents of one supplier and date grows with
// the square of their number (100,000 of them would take the better part of an hour).
void Casi(benchmark::internal::Benchmark* b) { b->ArgNames({"documenti", "un_fornitore"}); }
BENCHMARK(BM_ImportOrdinario_Base)->Apply(Casi)->Args({1000, 0})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportOrdinario)->Apply(Casi)->Args({1000, 0})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportOrdinario_Base)->Apply(Casi)->Args({10000, 0})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportOrdinario)->Apply(Casi)->Args({10000, 0})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportOrdinario_Base)->Apply(Casi)->Args({100000, 0})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportOrdinario)->Apply(Casi)->Args({100000, 0})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportOrdinario_Base)->Apply(Casi)->Args({10000, 1})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportOrdinario)->Apply(Casi)->Args({10000, 1})->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
