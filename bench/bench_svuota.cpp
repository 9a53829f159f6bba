// Emptying a database of 50,000 documents and 200,000 cost shares (1,000 head-office shares
// of one CIF year and its pool): the whole database, and the shares of one dossier that
// holds a quarter of them (each of its documents recomputed, the pool rewritten), the
// latter at 25,000 documents too, to see it grow with its data; each against plain DELETE
// statements of the same rows in one transaction. Every iteration starts from a byte copy
// of the filled database, taken outside the timing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "base_dati_prova.h"
#include "core/connessioni.h"
#include "core/stato_globale.h"
#include "maintenance/svuota_db.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/forms/scripted_runtime.h"
#include "numero_documento.h"

namespace {

using namespace vordan;
namespace fs = std::filesystem;

constexpr int kDocumenti = 50000;  // the sizes: this one and its half
constexpr int kQuotePerDocumento = 4;
constexpr int kAttivita = 20;     // activities 100..119; 100..104 form dossier P1
constexpr int kQuoteSede = 1000;  // head-office shares of 2010 on documents 1..1000

std::string pratica(int attivita) { return "P" + std::to_string(1 + attivita / 5); }

void riempi(db::Connection& c, int kDocumenti) {
  const int kQuote = kDocumenti * kQuotePerDocumento;
  db::Transaction t(c);
  c.execute("INSERT INTO Operatore (GrupOpe, Operatore, RegimeContabile) VALUES ('A', 7, 'F')");
  for (int a = 0; a < kAttivita; ++a)
    c.execute("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, NumPratica, CodDiret, AnnGest)"
              " VALUES (?1, 'A', 7, ?2, 7, '2010')",
              {100 + a, pratica(a)});
  db::Statement documento = c.prepare(
      "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, TipoGiustif,"
      " CostoIndirettoFunzionamento, ImportoTotaleEuro, ImportoParzialeEuro, ImportoParziale)"
      " VALUES ('A', 7, ?1, '9999', 1, 'N', 1000, 500, 968135)");
  for (int i = 1; i <= kDocumenti; ++i) documento.execute({numeroDocumento(i)});
  c.execute("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, TipoGiustif,"
            " ImportoTotaleEuro, ImportoParzialeEuro) VALUES ('A', 7, '000000', '2010', 1, 10000, 9000)");
  // Share k: document k % documents + 1 in pass k / documents (a sub-item of its own per pass).
  db::Statement quota = c.prepare(
      "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, IdAttivita,"
      " CodVoceSpesa, CodSottoVoceSpesa, QuotaParteEuro, QPdelegata)"
      " VALUES ('A', 7, ?1, '9999', ?2, 'a', ?3, 100, 'N')");
  for (int k = 0; k < kQuote; ++k)
    quota.execute({numeroDocumento(k % kDocumenti + 1), 100 + k % kAttivita, 1 + k / kDocumenti});
  c.execute("INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, IdAttivita,"
            " CodVoceSpesa, CodSottoVoceSpesa, QuotaParteEuro) VALUES ('A', 7, '000000', '2010', 100, 'c', 1, 1000)");
  db::Statement sede = c.prepare(
      "INSERT INTO GiustifSede (GrupOpe, Operatore, ProgrGiustificativo, CodVoceSpesa, CodSottoVoceSpesa,"
      " QuotaParteEuro, AnnualitaCif) VALUES ('A', 7, ?1, 'c', 1, 10, '2010')");
  for (int i = 1; i <= kQuoteSede; ++i) sede.execute({numeroDocumento(i)});
  t.commit();
}

// The filled database of each size, made once; each iteration works on a fresh byte copy.
struct Ambiente {
  vordan::testing::TempFolder cartella;
  forms::ScriptedRunTime rt;
  fs::path modello = cartella.path() / "Modello.mdb";
  fs::path lavoro = cartella.path() / "Quinterell.mdb";
  explicit Ambiente(int documenti) {
    resetStato();
    stato().gGrupOpe = "A";
    stato().gOperatore = "7";
    forms::setRunTime(&rt);
    database::prova::copiaBaseDatiCorrente(modello);
    db::Connection c;
    c.open(modello, PasswordBaseDati, db::Mode::Exclusive);
    riempi(c, documenti);
  }
  // A fresh copy open as the daily connection, outside the timing.
  void prepara(benchmark::State& state) {
    state.PauseTiming();
    apri();
    state.ResumeTiming();
  }
  void apri() {
    forms::setRunTime(&rt);
    connessione().close();
    fs::copy_file(modello, lavoro, fs::copy_options::overwrite_existing);
    connessione().open(lavoro, PasswordBaseDati, db::Mode::Exclusive);
  }
};

Ambiente& ambiente(int documenti = kDocumenti) {
  static std::map<int, std::unique_ptr<Ambiente>> ambienti;
  std::unique_ptr<Ambiente>& a = ambienti[documenti];
  if (!a) a = std::make_unique<Ambiente>(documenti);
  return *a;
}

void dueDimensioni(benchmark::internal::Benchmark* b) {
  b->ArgName("documenti")->Arg(kDocumenti / 2)->Arg(kDocumenti)->Unit(benchmark::kMillisecond);
}

long long conta(const char* sql) { return connessione().scalar(sql).asInteger(); }

void BM_SvuotaBaseDati(benchmark::State& state) {
  Ambiente& a = ambiente();
  for (auto _ : state) {
    a.prepara(state);
    maintenance::SvuotaBaseDati(connessione());
  }
  state.counters["quote_rimaste"] = static_cast<double>(conta("SELECT count(*) FROM GiustifCorsi"));
}
BENCHMARK(BM_SvuotaBaseDati)->Unit(benchmark::kMillisecond);

// The baseline: the same tables emptied by plain statements, the shares first (so the
// relation finds none to cascade to).
void BM_SvuotaBaseDati_Base(benchmark::State& state) {
  Ambiente& a = ambiente();
  for (auto _ : state) {
    a.prepara(state);
    db::Connection& c = connessione();
    db::Transaction t(c);
    for (const char* tabella : {"GiustifCorsi", "ElencoGiustif", "GiustifSede", "SommaVociCorsi", "SubTotaliQP"})
      c.execute(std::string("DELETE FROM ") + tabella);
    t.commit();
  }
}
BENCHMARK(BM_SvuotaBaseDati_Base)->Unit(benchmark::kMillisecond);

void BM_SvuotaPratica(benchmark::State& state) {
  Ambiente& a = ambiente(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    a.prepara(state);
    maintenance::EliminaQuotePratiche(connessione(), {"P1"});
  }
  state.counters["quote_rimaste"] = static_cast<double>(conta("SELECT count(*) FROM GiustifCorsi"));
  state.counters["documenti_ricalcolati"] =
      static_cast<double>(conta("SELECT count(*) FROM ElencoGiustif WHERE ImportoParzialeEuro <> 500"));
  state.counters["messaggi"] = static_cast<double>(a.rt.messages.size());
}
BENCHMARK(BM_SvuotaPratica)->Apply(dueDimensioni);

// The baseline: the dossier's shares deleted by one plain statement, nothing recomputed,
// in one pass over the table (the "+" keeps the engine off the activities' index, along
// which it would visit the table once per activity, at twice the cost).
void BM_SvuotaPratica_Base(benchmark::State& state) {
  Ambiente& a = ambiente(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    a.prepara(state);
    db::Connection& c = connessione();
    db::Transaction t(c);
    c.execute("DELETE FROM GiustifCorsi WHERE +IdAttivita IN (SELECT IdAttivita FROM Corsi WHERE NumPratica = ?1)",
              {std::string("P1")});
    t.commit();
  }
}
BENCHMARK(BM_SvuotaPratica_Base)->Apply(dueDimensioni);

// The dossier grid of the window: the distinct dossiers of every share, through the stored
// summary query.
void BM_PraticheConQuote(benchmark::State& state) {
  ambiente().apri();
  std::size_t righe = 0;
  for (auto _ : state) righe = maintenance::PraticheConQuote(connessione()).size();
  state.counters["righe"] = static_cast<double>(righe);
}
BENCHMARK(BM_PraticheConQuote)->Unit(benchmark::kMillisecond);

}  // namespace
