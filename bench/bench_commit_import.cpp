// The ordinary import's commit of N staged documents (invoices) and 4N cost shares on them,
// every one new, into a database that already holds 100,000 other documents of the same
// operator with 4 shares each, for N = 10,000 and 100,000; against the floor under it: one
// prepared INSERT of the same documents and one of the same shares, in one transaction,
// both with the wide page cache the import's run gives its commit.
// The staged invoices come from 2,000 suppliers, or all from one supplier on one date (the
// second argument: 1), where every look-up meets the same supplier and date. Each run is
// undone and the rows staged again outside the timing. The counter "rapporto" is the
// commit's time per row over the floor's; "us_per_doc" shows whether the time per row stays
// flat as N grows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base_dati_prova.h"
#include "core/connessioni.h"
#include "core/stato_globale.h"
#include "import/commit_documenti.h"
#include "import/commit_quote.h"
#include "import/contesto_import.h"
#include "numero_documento.h"
#include "platform/db/connection.h"
#include "platform/db/page_cache.h"
#include "platform/db/statement.h"
#include "platform/forms/scripted_runtime.h"

namespace {

using namespace vordan;

constexpr int kAltri = 100000;  // documents already stored
constexpr int kQuotePerDocumento = 4;
constexpr int kAttivita = 1000;
constexpr int kFornitori = 2000;
constexpr const char* kPratica = "P7/2008";

std::string codiceFiscale(int i) { return "FRN" + numeroDocumento(i % kFornitori) + "0000000"; }
// The supplier of every staged invoice in the one-supplier case, whom no stored document has.
constexpr const char* kFornitoreUnico = "FRNUNICO00000000";

// Staged document i (0-based) and the number the commit gives it.
std::string numeroFile(int i) { return numeroDocumento(i + 1); }
std::string numeroAssegnato(int i) { return numeroDocumento(kAltri + 1 + i); }

void riempi(db::Connection& c) {
  db::Transaction t(c);
  c.execute("INSERT OR IGNORE INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('C', 777, 'Ente')");
  for (int v = 0; v < kQuotePerDocumento; ++v) {
    const std::string voce(1, static_cast<char>('A' + v));
    c.execute("INSERT OR IGNORE INTO VociSpesa (CodVoceSpesa) VALUES (?1)", {voce});
    c.execute("INSERT OR IGNORE INTO SottoVociSpesa (CodVoceSpesa, CodSottoVoceSpesa) VALUES (?1, 1)", {voce});
  }
  db::Statement corso = c.prepare(
      "INSERT INTO Corsi (IdAttivita, IdCorsoPrincipale, GrupOpe, Operatore, ProgrAttivita, AnnoInizio,"
      " ProgrAccorp, CodDiret, AnnGest, NumPratica, CodPercorso)"
      " VALUES (?1, ?1, 'C', 777, ?2, '2008', 0, 10, '2008', ?3, 1)");
  for (int a = 0; a < kAttivita; ++a) corso.execute({a + 1, numeroDocumento(a + 1), kPratica});
  db::Statement documento = c.prepare(
      "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, GrupOpe_UT,"
      " Operatore_UT, ProgrGiustificativo_UT, TipoGiustif, NumFattura, Descrizione, Data, Riferimento_CodFisc,"
      " ImportoTotaleEuro, ImportoParzialeEuro)"
      " VALUES ('C', 777, ?1, '9999', 'C', 777, ?1, 1, ?2, 'Materiale', '2007-05-01', ?3, 1000, 600)");
  db::Statement quota = c.prepare(
      "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, CodVoceSpesa,"
      " CodSottoVoceSpesa, QuotaParteEuro, AnnualitaCif) VALUES ('C', 777, ?1, ?2, ?3, 1, 100, '9999')");
  for (int i = 0; i < kAltri; ++i) {
    const std::string numero = numeroDocumento(i + 1);
    documento.execute({numero, "V/" + std::to_string(i + 1), codiceFiscale(i)});
    for (int q = 0; q < kQuotePerDocumento; ++q)
      quota.execute({numero, 1 + (i + q) % kAttivita, std::string(1, static_cast<char>('A' + q))});
  }
  t.commit();
}

// The values of staged document i, as the loader and the checks leave them; from one
// supplier when `fornitori` is 1.
std::vector<Variant> documento(int i, int fornitori) {
  return {i + 1, numeroFile(i), "F/" + std::to_string(i + 1),
          fornitori == 1 ? std::string(kFornitoreUnico) : codiceFiscale(i), 800.0 + i % 97, 176.0};
}
constexpr const char* kStagedDocumento =
    "INSERT INTO ElencoGiustif_PROVVI (NUM_RIGA, GrupOpe_UT, Operatore_UT, ProgrGiustificativo_UT, GrupOpe_VD,"
    " Operatore_VD, TipoGiustif, NumFattura, Descrizione, Data, Riferimento_CodFisc, ImponibileTotEuro, IVATotEuro,"
    " AltriOneriEuro) VALUES (?1, 'C', 777, ?2, 'C', 777, 1, ?3, 'Docenza', '2008-03-01', ?4, ?5, ?6, 0)";
constexpr const char* kBaseDocumento =
    "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, GrupOpe_UT, Operatore_UT,"
    " ProgrGiustificativo_UT, TipoGiustif, NumFattura, Descrizione, Data, Riferimento_CodFisc, ImponibileTotEuro,"
    " IVATotEuro, AltriOneriEuro, ImportoTotaleEuro, ImportoParzialeEuro, CostoIndirettoFunzionamento)"
    " VALUES ('C', 777, ?7, '9999', 'C', 777, ?2, 1, ?3, 'Docenza', '2008-03-01', ?4, ?5, ?6, 0, ?5 + ?6, ?5 + ?6,"
    " 'N')";

// Share k on staged document k / 4, item A..D, the document's number already assigned (as
// the walk after the documents' commit leaves it).
std::vector<Variant> quota(int k) {
  const int i = k / kQuotePerDocumento;
  return {k + 1, numeroFile(i), numeroAssegnato(i), 1 + k % kAttivita,
          std::string(1, static_cast<char>('A' + k % kQuotePerDocumento)), 50.0 + k % 13};
}
constexpr const char* kStagedQuota =
    "INSERT INTO GiustifCorsi_PROVVI (NUM_RIGA, GrupOpe_UT, Operatore_UT, ProgrGiustificativo_UT, GrupOpe_VD,"
    " Operatore_VD, ProgrGiustificativo_VD, IDAttivita, CodVoceSpesa, CodSottoVoceSpesa, QuotaParte, QuotaParteEuro,"
    " AnnualitaCif, QPdelegata) VALUES (?1, 'C', 777, ?2, 'C', 777, ?3, ?4, ?5, 1, ?6 * 1936.27, ?6, '9999', 'N')";
constexpr const char* kBaseQuota =
    "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, CodVoceSpesa,"
    " CodSottoVoceSpesa, QuotaParte, QuotaParteEuro, AnnualitaCif, QPdelegata)"
    " VALUES ('C', 777, ?3, ?4, ?5, 1, ?6 * 1936.27, ?6, '9999', 'N')";

struct Ambiente {
  vordan::testing::TempFolder cartella;
  forms::ScriptedRunTime rt;
  std::int64_t ultimoDocumento = 0, ultimaQuota = 0;
  Ambiente() {
    resetStato();
    forms::setRunTime(&rt);
    stato().gGrupOpe = "C";
    stato().gOperatore = "777";
    database::prova::copiaBaseDatiCorrente(cartella.path() / "Quinterell.mdb");
    connessione().open(cartella.path() / "Quinterell.mdb", PasswordBaseDati, db::Mode::Shared);
    riempi(connessione());
    ultimoDocumento = connessione().scalar("SELECT max(rowid) FROM ElencoGiustif").asInteger();
    ultimaQuota = connessione().scalar("SELECT max(rowid) FROM GiustifCorsi").asInteger();
  }
  // The definitive tables as filled, and the staging tables holding the N documents.
  void metti(int n, int fornitori) {
    db::Connection& c = connessione();
    db::Transaction t(c);
    c.execute("DELETE FROM GiustifCorsi WHERE rowid > ?1", {ultimaQuota});
    c.execute("DELETE FROM ElencoGiustif WHERE rowid > ?1", {ultimoDocumento});
    c.execute("DELETE FROM GiustifCorsi_PROVVI");
    c.execute("DELETE FROM ElencoGiustif_PROVVI");
    db::Statement d = c.prepare(kStagedDocumento);
    for (int i = 0; i < n; ++i) d.execute(documento(i, fornitori));
    db::Statement q = c.prepare(kStagedQuota);
    for (int k = 0; k < n * kQuotePerDocumento; ++k) q.execute(quota(k));
    t.commit();
  }
};

Ambiente& ambiente() {
  static std::unique_ptr<Ambiente> a = std::make_unique<Ambiente>();
  return *a;
}

std::map<int, double> secondiPerRigaBase;  // by N; the floor runs first

void BM_CommitImport_Base(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Ambiente& a = ambiente();
  double secondi = 0;
  for (auto _ : state) {
    state.PauseTiming();
    a.metti(n, kFornitori);
    std::vector<std::vector<Variant>> documenti, quote;
    for (int i = 0; i < n; ++i) {
      documenti.push_back(documento(i, kFornitori));
      documenti.back().push_back(numeroAssegnato(i));
    }
    for (int k = 0; k < n * kQuotePerDocumento; ++k) quote.push_back(quota(k));
    state.ResumeTiming();
    const auto inizio = std::chrono::steady_clock::now();
    db::Connection& c = connessione();
    const db::WidePageCache cache(c);  // as the import's run has it
    db::Transaction t(c);
    db::Statement d = c.prepare(kBaseDocumento);
    for (const auto& v : documenti) d.execute(v);
    db::Statement q = c.prepare(kBaseQuota);
    for (const auto& v : quote) q.execute(v);
    t.commit();
    secondi += std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
  }
  secondiPerRigaBase[n] = secondi / (static_cast<double>(state.iterations()) * n);
  state.counters["us_per_doc"] = secondiPerRigaBase[n] * 1e6;
}
BENCHMARK(BM_CommitImport_Base)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The documents' commit, then the shares', as the ordinary import runs them. The floor is
// the same for one supplier or many: its INSERTs look nothing up.
void BM_CommitImport(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int fornitori = static_cast<int>(state.range(1));
  Ambiente& a = ambiente();
  double secondi = 0;
  for (auto _ : state) {
    state.PauseTiming();
    a.metti(n, fornitori);
    import::ContestoImport ctx;
    state.ResumeTiming();
    const auto inizio = std::chrono::steady_clock::now();
    {
      // The page cache the import's run gives its commit.
      const db::WidePageCache cache(connessione());
      import::Carica_Dati_su_Definitivo_Giustificativi(ctx, connessione(), "N");
      import::Carica_Dati_su_Definitivo_QQPP(ctx, connessione());
    }
    secondi += std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    if (ctx.NumGiustAcquisiti != n || ctx.NumQQPPAcquisiti != n * kQuotePerDocumento) {
      state.SkipWithError("not every staged document and share was committed as new");
      return;
    }
  }
  const double perRiga = secondi / (static_cast<double>(state.iterations()) * n);
  state.counters["us_per_doc"] = perRiga * 1e6;
  if (secondiPerRigaBase[n] > 0) state.counters["rapporto"] = perRiga / secondiPerRigaBase[n];
}
BENCHMARK(BM_CommitImport)
    ->Args({10000, kFornitori})
    ->Args({100000, kFornitori})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
