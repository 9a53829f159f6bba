// The checks of the staged cost shares (references, then activity, document, codes and
// amounts) over N staged shares, every one valid, of a dossier of 5,000 activities and
// 50,000 documents of one operator, for N = 10,000, 50,000 and 100,000; against the floor
// under them: one join reading the same staged rows with their activity and document, and
// the two written back into each row. Both write into the staged rows, so the rows are
// staged again before every iteration, outside the timing, and both run the same three
// iterations. Each size runs twice: with the connection's default page cache, and under the
// wide page cache the import holds for its whole run (the second argument 1), the
// floor under the same cache as the checks it is compared with.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base_dati_prova.h"
#include "core/connessioni.h"
#include "core/stato_globale.h"
#include "import/contesto_import.h"
#include "import/controlli_quote.h"
#include "platform/db/connection.h"
#include "platform/db/page_cache.h"
#include "platform/db/statement.h"
#include "platform/forms/scripted_runtime.h"
#include "numero_documento.h"

namespace {

using namespace vordan;

constexpr int kAttivita = 5000;
constexpr int kDocumenti = 50000;
constexpr int kVoci = 5;  // items A..E of the directive, each with sub-items 1..5
constexpr const char* kPratica = "P7/2008";

// The four-digit number of activity a (0-based).
std::string progrAttivita(int a) {
  char testo[16];
  std::snprintf(testo, sizeof testo, "%04d", a + 1);
  return testo;
}

// Document i (0-based): numbered 000001... in its file, 100001... in this installation.
std::string documentoFile(int i) { return numeroDocumento(i + 1); }
std::string documentoInstallazione(int i) { return numeroDocumento(100001 + i); }

void riempi(db::Connection& c) {
  db::Transaction t(c);
  c.execute("INSERT OR IGNORE INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('C', 777, 'Ente')");
  for (int v = 0; v < kVoci; ++v) {
    const std::string voce(1, static_cast<char>('A' + v));
    c.execute("INSERT OR IGNORE INTO VociSpesa (CodVoceSpesa) VALUES (?1)", {voce});
    c.execute("INSERT OR IGNORE INTO VociSpesaDirettiva (CodVoceSpesa, CodDocumento, AnnoGestione,"
              " CostoIndirettoFunzionamento) VALUES (?1, 10, '2008', 'N')",
              {voce});
    for (int s = 1; s <= kVoci; ++s)
      c.execute("INSERT OR IGNORE INTO SottoVociSpesa (CodVoceSpesa, CodSottoVoceSpesa) VALUES (?1, ?2)", {voce, s});
  }
  db::Statement corso = c.prepare(
      "INSERT INTO Corsi (IdAttivita, IdCorsoPrincipale, GrupOpe, Operatore, ProgrAttivita, AnnoInizio,"
      " ProgrAccorp, CodDiret, AnnGest, NumPratica, CodPercorso)"
      " VALUES (?1, ?1, 'C', 777, ?2, '2008', 0, 10, '2008', ?3, 1)");
  for (int a = 0; a < kAttivita; ++a) corso.execute({a + 1, progrAttivita(a), kPratica});
  // Documents committed by earlier imports, under the keys of their files, each with far
  // more left to share out than its shares take.
  db::Statement documento = c.prepare(
      "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, GrupOpe_UT,"
      " Operatore_UT, ProgrGiustificativo_UT, TipoGiustif, NumFattura, Descrizione, Data, DataQuietanza,"
      " ImportoTotaleEuro, ImportoParzialeEuro)"
      " VALUES ('C', 777, ?1, '9999', 'C', 777, ?2, 1, ?3, 'Materiale didattico', '2008-02-01', '2008-03-05',"
      " 10000, 10000)");
  for (int i = 0; i < kDocumenti; ++i)
    documento.execute({documentoInstallazione(i), documentoFile(i), "F/" + std::to_string(i + 1)});
  t.commit();
}

// The rows the loader stages for records C of the file, column for column: share k on
// document k % 50,000 and activity k % 5,000, one of the directive's items and sub-items.
constexpr const char* kInsert =
    "INSERT INTO GiustifCorsi_PROVVI (NUM_RIGA, IMPORTABILE, GrupOpe_UT, GrupOpe_VD,"
    " Operatore_UT, Operatore_VD, ProgrGiustificativo_UT, GrupOpe_Att, Operatore_Att,"
    " ProgrAttivita, AnnoInizio, ProgrAccorp, AnnGest, CodVoceSpesa, CodSottoVoceSpesa,"
    " QuotaParte, QuotaParteEuro, AnnualitaCif, QPdelegata)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19)";

std::vector<Variant> valori(int k) {
  const double euro = 10.0 + (k % 9973) / 100.0;
  return {k + 1,
          false,
          "C",
          "C",
          777,
          777,
          documentoFile(k % kDocumenti),
          "C",
          777,
          progrAttivita(k % kAttivita),
          "2008",
          0,
          "2008",
          std::string(1, static_cast<char>('A' + k % kVoci)),
          1 + (k / kVoci) % kVoci,
          static_cast<double>(static_cast<long long>(euro * 1936.27 + 0.5)),
          euro,
          "9999",
          k % 7 == 0 ? "S" : "N"};
}

struct Ambiente {
  vordan::testing::TempFolder cartella;
  forms::ScriptedRunTime rt;
  std::map<int, std::vector<std::vector<Variant>>> righe;  // by number of shares
  Ambiente() {
    resetStato();
    forms::setRunTime(&rt);
    stato().gGrupOpe = "C";
    stato().gOperatore = "777";
    database::prova::copiaBaseDatiCorrente(cartella.path() / "Quinterell.mdb");
    connessione().open(cartella.path() / "Quinterell.mdb", PasswordBaseDati, db::Mode::Shared);
    riempi(connessione());
  }
  const std::vector<std::vector<Variant>>& quote(int n) {
    auto& r = righe[n];
    if (r.empty()) {
      r.reserve(static_cast<std::size_t>(n));
      for (int k = 0; k < n; ++k) r.push_back(valori(k));
    }
    return r;
  }
  // The staging table holding exactly the first n shares, none checked yet.
  void metti(int n) {
    db::Connection& c = connessione();
    db::Transaction t(c);
    c.execute("DELETE FROM GiustifCorsi_PROVVI");
    db::Statement inserisci = c.prepare(kInsert);
    for (const auto& r : quote(n)) inserisci.execute(r);
    t.commit();
  }
};

Ambiente& ambiente() {
  static std::unique_ptr<Ambiente> a = std::make_unique<Ambiente>();
  return *a;
}

import::ContestoImport contesto() {
  import::ContestoImport ctx;
  ctx.TipoTracciato = "Vordan";
  ctx.CodDiretFile = "10";
  ctx.AnnGestFile = 2008;
  ctx.NumPraticaFile = kPratica;
  return ctx;
}

// By number of shares and cache (0 default, 1 wide); the baseline runs first.
std::map<std::pair<int, int>, double> secondiPerRigaBase;

// The cache of the run: the wide one of the import, or the connection's own.
std::unique_ptr<db::WidePageCache> cacheDellaCorsa(const benchmark::State& state) {
  if (state.range(1) == 0) return nullptr;
  return std::make_unique<db::WidePageCache>(connessione());
}

// The floor: every staged row read with its activity and document by one join (the engine
// is free to index the look-ups for the one statement) and the two written back into it by
// one prepared UPDATE, as the checks write them, in one transaction. Staged again before every iteration, outside
// the timing, as the checks are.
void BM_ControlliQuote_Base(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Ambiente& a = ambiente();
  const auto cache = cacheDellaCorsa(state);
  db::Connection& c = connessione();
  double secondi = 0;
  for (auto _ : state) {
    state.PauseTiming();
    a.metti(n);
    state.ResumeTiming();
    const auto inizio = std::chrono::steady_clock::now();
    db::Transaction t(c);
    db::Statement s = c.prepare(
        "SELECT p.rowid, Corsi.IdAttivita, ElencoGiustif.ProgrGiustificativo"
        " FROM (GiustifCorsi_PROVVI AS p INNER JOIN Corsi ON Corsi.GrupOpe = p.GrupOpe_VD"
        " AND Corsi.Operatore = p.Operatore_VD AND Corsi.AnnoInizio = p.AnnoInizio"
        " AND Corsi.ProgrAttivita = p.ProgrAttivita AND Corsi.ProgrAccorp = p.ProgrAccorp"
        " AND Corsi.AnnGest = p.AnnGest AND Corsi.NumPratica = ?1)"
        " INNER JOIN ElencoGiustif ON ElencoGiustif.GrupOpe_UT = p.GrupOpe_UT"
        " AND ElencoGiustif.Operatore_UT = p.Operatore_UT"
        " AND ElencoGiustif.ProgrGiustificativo_UT = p.ProgrGiustificativo_UT"
        " WHERE p.ERRORE IS NULL");
    s.bindAll({kPratica});
    db::Statement scrivi = c.prepare(
        "UPDATE GiustifCorsi_PROVVI SET IDAttivita = ?2, ProgrGiustificativo_VD = ?3 WHERE rowid = ?1");
    while (s.step()) scrivi.execute({s.column(0), s.column(1), s.column(2)});
    t.commit();
    secondi += std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
  }
  const Variant scritte = c.scalar(
      "SELECT count(IDAttivita) = ?1 AND count(ProgrGiustificativo_VD) = ?1 FROM GiustifCorsi_PROVVI",
      {n});
  if (scritte.number() != 1) {
    state.SkipWithError("the floor did not tie every share to its activity and document");
    return;
  }
  secondiPerRigaBase[{n, static_cast<int>(state.range(1))}] = secondi / (static_cast<double>(state.iterations()) * n);
  state.counters["righe_al_s"] = benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ControlliQuote_Base)
    ->ArgsProduct({{10000, 50000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Both checks, one after the other, as the import runs them.
void BM_ControlliQuote(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Ambiente& a = ambiente();
  const auto cache = cacheDellaCorsa(state);
  double secondi = 0;
  for (auto _ : state) {
    state.PauseTiming();
    a.metti(n);
    import::ContestoImport ctx = contesto();
    state.ResumeTiming();
    const auto inizio = std::chrono::steady_clock::now();
    const bool esito = import::Controlla_Dati_In_Appoggio_QQPP1e2(ctx, connessione());
    secondi += std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    if (!esito) {
      state.SkipWithError("a check failed");
      return;
    }
  }
  // Every share passed and was tied to its activity and document: otherwise the figure
  // measures something else.
  const Variant esito = connessione().scalar(
      "SELECT count(*) = ?1 AND count(ERRORE) = 0 AND count(IDAttivita) = ?1 AND count(ProgrGiustificativo_VD) = ?1"
      " FROM GiustifCorsi_PROVVI",
      {n});
  if (esito.number() != 1) {
    state.SkipWithError("not every staged share passed both checks");
    return;
  }
  state.counters["righe_al_s"] = benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate);
  const double base = secondiPerRigaBase[{n, static_cast<int>(state.range(1))}];
  if (base > 0) state.counters["rapporto"] = secondi / (static_cast<double>(state.iterations()) * n) / base;
}
BENCHMARK(BM_ControlliQuote)
    ->ArgsProduct({{10000, 50000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
