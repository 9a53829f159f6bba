// A whole dossier brought in end to end: a file of 100,000 records (20,000 invoices B and
// their 80,000 cost shares C, four activities each, every line valid), written by the real
// export from a consistent dossier, imported through the empty-database run
// (ImportaSuBaseDatiVuota: the road a dossier of that size takes when an installation takes
// it over whole; the ordinary run asks about every overwrite). Against the floor under it:
// the same 20,000 documents and 80,000 shares written into ElencoGiustif and GiustifCorsi by
// two prepared INSERTs with bound values in one transaction. Each run starts from a database
// without documents or shares.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base_dati_prova.h"
#include "core/cartella_programma.h"
#include "core/connessioni.h"
#include "core/stato_globale.h"
#include "import/contesto_import.h"
#include "import/corsa_import.h"
#include "import/run_import.h"
#include "numero_documento.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/forms/scripted_runtime.h"
#include "platform/text/clock.h"
#include "transmission/crea_file.h"

namespace {

using namespace vordan;

constexpr int kDocumenti = 20000;
constexpr int kQuotePerDocumento = 4;
constexpr int kAttivita = 40;

std::string progr(int d) { return numeroDocumento(d + 1); }

// Invoice d: 100 + d % 900 euro taxable, 22% VAT; its four shares of a fifth each, on four
// activities of the dossier.
std::vector<Variant> documento(int d) {
  const double imponibile = 100.0 + d % 900;
  const double iva = imponibile * 0.22;
  return {progr(d), "F-" + std::to_string(d + 1), "Fornitore " + std::to_string(d % 500),
          imponibile, iva, imponibile + iva};
}
std::vector<Variant> quota(int d, int q) {
  const double imponibile = 100.0 + d % 900;
  return {progr(d), 1000 + (d + q * 10) % kAttivita, imponibile * 0.22};
}

constexpr const char* kDocumento =
    "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, TipoGiustif,"
    " CostoIndirettoFunzionamento, NumFattura, Descrizione, Data, Riferimento, Riferimento_CodFisc,"
    " DataQuietanza, ImponibileTotEuro, IVATotEuro, AltriOneriEuro, ImportoTotaleEuro, ImponibileTot, IVATot,"
    " AltriOneri, ImportoTotale, ImportoParzialeEuro, ImportoParziale, CodPag)"
    " VALUES ('A', 1234, ?1, '9999', 1, 'N', ?2, 'Docenza', '2008-03-05', ?3, '01234567890', '2008-04-05',"
    " ?4, ?5, 0, ?6, 1, 1, 0, 1, 0, 0, 2)";
constexpr const char* kQuota =
    "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, CodVoceSpesa,"
    " CodSottoVoceSpesa, QuotaParte, QuotaParteEuro, AnnualitaCif, QPdelegata)"
    " VALUES ('A', 1234, ?1, ?2, 'b', 5, 1, ?3, '9999', 'N')";

void scriviPratica(db::Connection& c) {
  db::Transaction t(c);
  db::Statement d = c.prepare(kDocumento);
  db::Statement q = c.prepare(kQuota);
  for (int i = 0; i < kDocumenti; ++i) {
    d.execute(documento(i));
    for (int k = 0; k < kQuotePerDocumento; ++k) q.execute(quota(i, k));
  }
  t.commit();
}

void svuota(db::Connection& c) {
  c.execute("DELETE FROM GiustifCorsi");
  c.execute("DELETE FROM GiustifSede");
  c.execute("DELETE FROM ElencoGiustif");
}

struct Ambiente {
  vordan::testing::TempFolder cartella;
  vordan::testing::TempFolder uscita;
  forms::ScriptedRunTime rt;
  std::string file;
  std::string percorsoDB;
  Ambiente() {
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
    // The directive-year is shared by several operators: an activity is named by its
    // operator and number.
    for (int a = 0; a < kAttivita; ++a)
      c.execute("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, ProgrAttivita, AnnoInizio, ProgrAccorp,"
                " CodDiret, AnnGest, NumPratica) VALUES (?1, 'A', 1234, ?2, '2008', 1, 5, '2008', '12/2008')",
                {1000 + a, "A1234-" + std::to_string(a + 1)});
    c.execute("INSERT INTO SottoVociSpesa (CodVoceSpesa, CodSottoVoceSpesa, Descrizione) VALUES ('b', 5, 'Docenza')");
    c.execute("INSERT INTO VociSpesaDirettiva (CodVoceSpesa, CodDocumento, AnnoGestione, CostoIndirettoFunzionamento)"
              " VALUES ('b', '5', '2008', 'N')");
    stato().gPercorsoDB = percorsoDB;
    stato().gTipoInstallazione = "StandAlone";
    stato().gSceltaForfaitPratica = "N";
    scriviPratica(c);
    const std::string nome = transmission::CreaFileExport(c, {"A", 1234, 5, "2008", "12/2008"},
                                                          {"mail@esempio.it", "N", true}, uscita.path(),
                                                          transmission::Layout::Trasmissione);
    if (nome.empty()) {
      std::string messaggi;
      for (const auto& m : rt.messages) messaggi += m.title + ": " + m.text + " | ";
      throw std::runtime_error("the export wrote no file: " + messaggi);
    }
    file = (uscita.path() / nome).string();
    svuota(c);
    stato().gGrupOpe = "D";
    stato().gOperatore = "42";
  }
};

Ambiente& ambiente() {
  static std::unique_ptr<Ambiente> a = std::make_unique<Ambiente>();
  return *a;
}

double secondiBase = 0;  // set by the floor, which runs first

void BM_ImportCompleto_Base(benchmark::State& state) {
  ambiente();
  db::Connection& c = connessione();
  double secondi = 0;
  for (auto _ : state) {
    const auto inizio = std::chrono::steady_clock::now();
    scriviPratica(c);
    secondi += std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    state.PauseTiming();
    svuota(c);
    state.ResumeTiming();
  }
  secondiBase = secondi / static_cast<double>(state.iterations());
  state.counters["record_al_s"] = benchmark::Counter(kDocumenti * (1 + kQuotePerDocumento),
                                                     benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ImportCompleto_Base)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportCompleto(benchmark::State& state) {
  Ambiente& a = ambiente();
  db::Connection& c = connessione();
  double secondi = 0;
  for (auto _ : state) {
    import::ContestoImport ctx;
    import::CorsaImport corsa;
    corsa.file = a.file;
    corsa.chiediSovrascrittura = false;
    corsa.percorsoDB = a.percorsoDB;
    corsa.cartellaProgramma = stato().gCartellaProgramma;
    a.rt.clearRecord();
    a.rt.queueAnswer(forms::Answer::Yes);  // go on; the notices take their default
    const auto inizio = std::chrono::steady_clock::now();
    const import::EsitoImport esito = import::ImportaSuBaseDatiVuota(ctx, c, corsa);
    secondi += std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    const double documenti = c.scalar("SELECT count(*) FROM ElencoGiustif WHERE ProgrGiustificativo <> '000000'").number();
    const double quote = c.scalar("SELECT count(*) FROM GiustifCorsi").number();
    // Every record in, nothing refused: otherwise the figure measures something else.
    if (esito != import::EsitoImport::Terminata || documenti != kDocumenti ||
        quote != kDocumenti * kQuotePerDocumento) {
      std::string messaggi;
      for (const auto& m : a.rt.messages) messaggi += m.title + ": " + m.text + " | ";
      state.SkipWithError(("the import did not take the whole file: " + messaggi +
                           vordan::testing::readBytes(ctx.PercorsoFileLog))
                              .c_str());
      return;
    }
    state.PauseTiming();
    svuota(c);
    state.ResumeTiming();
  }
  state.counters["record_al_s"] = benchmark::Counter(kDocumenti * (1 + kQuotePerDocumento),
                                                     benchmark::Counter::kIsIterationInvariantRate);
  if (secondiBase > 0) state.counters["rapporto"] = secondi / static_cast<double>(state.iterations()) / secondiBase;
}
BENCHMARK(BM_ImportCompleto)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
