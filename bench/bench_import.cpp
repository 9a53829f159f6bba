// The staging of a file of 100,000 cost-share records (C, full layout, every line valid)
// through the import's loader, against the floor under it: the same 100,000 staged rows
// written by one prepared INSERT with bound values in one transaction. The file is written
// once; both runs start from an emptied staging table.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base_dati_prova.h"
#include "core/connessioni.h"
#include "core/stato_globale.h"
#include "import/carica_quote.h"
#include "import/contesto_import.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/forms/scripted_runtime.h"

namespace {

using namespace vordan;

constexpr int kRecord = 100000;

// Record k: one of 20,000 documents, one of 40 activities, one of five items with its
// sub-item, amounts with cents, a delegated share now and then.
struct Quota {
  std::string progr;
  int attivita;
  std::string voce;
  int sottoVoce;
  double euro;
  std::string delegata;
};

Quota quota(int k) {
  char progr[8];
  std::snprintf(progr, sizeof progr, "%06d", k % 20000 + 1);
  return {progr, 1 + k % 40, std::string(1, static_cast<char>('a' + k % 5)), 1 + k % 31,
          10.0 + (k % 99991) / 100.0, k % 7 == 0 ? "S" : "N"};
}

std::string riga(const Quota& q) {
  char euro[32];
  std::snprintf(euro, sizeof euro, "%.2f", q.euro);
  return "#C#,#A#,#1234#,#" + q.progr + "#,#A#,#1234#,#" + std::to_string(q.attivita) +
         "#,#2008#,#1#,#2008#,#" + q.voce + "#,#" + std::to_string(q.sottoVoce) + "#,#0#,#" +
         euro + "#,#E#,#9999#,#" + q.delegata + "#,#123#\r\n";
}

// The rows the loader stages for the records of the file, column for column.
constexpr const char* kInsert =
    "INSERT INTO GiustifCorsi_PROVVI (NUM_RIGA, IMPORTABILE, GrupOpe_UT, GrupOpe_VD,"
    " Operatore_UT, Operatore_VD, ProgrGiustificativo_UT, GrupOpe_Att, Operatore_Att,"
    " ProgrAttivita, AnnoInizio, ProgrAccorp, AnnGest, CodVoceSpesa, CodSottoVoceSpesa,"
    " QuotaParte, QuotaParteEuro, AnnualitaCif, QPdelegata)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19)";

std::vector<Variant> valori(int k) {
  const Quota q = quota(k);
  return {k + 1,  false, "A",       "D",    1234,        42,     q.progr,
          "A",    1234,  std::to_string(q.attivita),     "2008", 1,      "2008",
          q.voce, q.sottoVoce, static_cast<double>(static_cast<long long>(q.euro * 1936.27 + 0.5)),
          q.euro, "9999", q.delegata};
}

struct Ambiente {
  vordan::testing::TempFolder cartella;
  forms::ScriptedRunTime rt;
  import::ContestoImport ctx;
  std::vector<std::vector<Variant>> righe;
  Ambiente() {
    resetStato();
    forms::setRunTime(&rt);
    stato().gGrupOpe = "D";
    stato().gOperatore = "42";
    database::prova::copiaBaseDatiCorrente(cartella.path() / "Quinterell.mdb");
    connessione().open(cartella.path() / "Quinterell.mdb", PasswordBaseDati, db::Mode::Shared);
    ctx.TipoTracciato = "Vordan";
    ctx.PercorsoFileImport = (cartella.path() / "Vordan_123_5_2008_12-2008_1.A1234").string();
    std::string testo;
    for (int k = 0; k < kRecord; ++k) testo += riga(quota(k));
    vordan::testing::writeBytes(ctx.PercorsoFileImport, testo);
    righe.reserve(kRecord);
    for (int k = 0; k < kRecord; ++k) righe.push_back(valori(k));
  }
};

Ambiente& ambiente() {
  static std::unique_ptr<Ambiente> a = std::make_unique<Ambiente>();
  return *a;
}

double secondiPerRigaBase = 0;  // set by the baseline, which runs first

// The floor: the staging table emptied and the rows written, in one transaction.
void BM_CaricaQuote_Base(benchmark::State& state) {
  Ambiente& a = ambiente();
  db::Connection& c = connessione();
  double secondi = 0;
  for (auto _ : state) {
    const auto inizio = std::chrono::steady_clock::now();
    db::Transaction t(c);
    c.execute("DELETE FROM GiustifCorsi_PROVVI");
    db::Statement inserisci = c.prepare(kInsert);
    for (const auto& r : a.righe) inserisci.execute(r);
    t.commit();
    secondi += std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
  }
  secondiPerRigaBase = secondi / (static_cast<double>(state.iterations()) * kRecord);
  state.counters["righe_al_s"] =
      benchmark::Counter(kRecord, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CaricaQuote_Base)->Unit(benchmark::kMillisecond);

// The loader: every line read, split, checked and staged through the frame.
void BM_CaricaQuote(benchmark::State& state) {
  Ambiente& a = ambiente();
  double secondi = 0;
  for (auto _ : state) {
    const auto inizio = std::chrono::steady_clock::now();
    if (!import::Carica_Dati_In_Appoggio_QQPP(a.ctx, connessione())) {
      state.SkipWithError("the loader failed");
      return;
    }
    secondi += std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
  }
  // Every record staged, none refused: otherwise the figure measures something else.
  const Variant esito = connessione().scalar(
      "SELECT count(*) * 1000000 + count(ERRORE) FROM GiustifCorsi_PROVVI");
  if (esito.number() != kRecord * 1000000.0) {
    state.SkipWithError("the loader did not stage every record cleanly");
    return;
  }
  state.counters["righe_al_s"] =
      benchmark::Counter(kRecord, benchmark::Counter::kIsIterationInvariantRate);
  if (secondiPerRigaBase > 0) {
    state.counters["rapporto"] =
        secondi / (static_cast<double>(state.iterations()) * kRecord) / secondiPerRigaBase;
  }
}
BENCHMARK(BM_CaricaQuote)->Unit(benchmark::kMillisecond);

}  // namespace
