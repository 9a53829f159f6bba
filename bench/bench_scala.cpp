// The structure ladder on a database of the 3.0 structure holding many documents and cost
// shares: every step from 2.6.0 to the look-up indexes, in the ladder's order, on the exclusive
// connection, against a raw copy of the same rows into a current database. Two sizes, a
// quarter and the whole, show whether the cost grows with the rows alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base_dati_precedente.h"
#include "base_dati_prova.h"
#include "core/cartella_programma.h"
#include "core/connessioni.h"
#include "core/stato_globale.h"
#include "database/generazioni.h"
#include "database/indici_ricerca.h"
#include "database/struttura_260_310.h"
#include "database/struttura_310_334.h"
#include "database/struttura_34x_cup.h"
#include "platform/db/connection.h"
#include "platform/forms/scripted_runtime.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
namespace db = vordan::db;
namespace database = vordan::database;
using vordan::Variant;

constexpr int QuotePerDocumento = 4;
constexpr int Attivita = 50;

// The rows every database of the run holds: one operator, its directive, its activities,
// `documenti` documents (the first is the CIF pool) and four cost shares each.
void popola(db::Connection& c, int documenti) {
  db::Transaction t(c);
  c.execute("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('A', 123, 'Ente')");
  c.execute("INSERT INTO Direttiva (CodDiret, AnnGest, Descrizione) VALUES (5, '2006', 'D')");
  auto corso = c.prepare(
      "INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, CodDiret, AnnGest, NumPratica, "
      "NumDetermina, DataDetermina, DenCorso) VALUES (?1, 'A', 123, 5, '2006', 'P1', 'D1', "
      "'01/02/2006', 'Corso')");
  for (int a = 1; a <= Attivita; ++a) corso.execute({a});
  auto documento = c.prepare(
      "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, "
      "Descrizione, ImportoTotaleEuro, ImportoParzialeEuro, CostoIndirettoFunzionamento) "
      "VALUES ('A', 123, ?1, 1, 'Fattura', 1000, 1000, ?2)");
  auto quota = c.prepare(
      "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
      "CodVoceSpesa, CodSottoVoceSpesa, PercAttribuzione, QuotaParteEuro) "
      "VALUES ('A', 123, ?1, ?2, 'b', 1, 25, 250)");
  for (int d = 0; d < documenti; ++d) {
    char numero[16];
    std::snprintf(numero, sizeof numero, "%06d", d);
    documento.execute({std::string(numero), d == 0 ? "S" : "N"});
    for (int q = 0; q < QuotePerDocumento; ++q)
      quota.execute({std::string(numero), 1 + (d + q) % Attivita});
  }
  t.commit();
}

// The 3.0 database of each size, made once for the whole run.
const fs::path& modello30(int documenti) {
  static vordan::testing::TempFolder cartella;
  static std::map<int, fs::path> modelli;
  auto& percorso = modelli[documenti];
  if (percorso.empty()) {
    percorso = cartella / ("modello30_" + std::to_string(documenti) + ".mdb");
    database::prova::CreaBaseDatiPrecedente(percorso, database::PassoStruttura::DB310);
    db::Connection c;
    c.open(percorso, vordan::PasswordBaseDati, db::Mode::Exclusive);
    popola(c, documenti);
  }
  return percorso;
}

using Passo = std::function<bool(db::Connection&)>;

// The steps a 3.0 database meets, in the order the ladder runs them (the 2.6.0 repair
// first: a 3.0 database has no head-office shares yet).
const std::vector<Passo>& passiDellaScala() {
  static const std::vector<Passo> passi = {
      database::AggiornaStrutturaDB260,
      [](db::Connection& c) { return database::AggiornaStrutturaDB310(c); },
      [](db::Connection& c) {
        return database::AggiornaStrutturaDB320ConRegime(c, [] { return std::string("F"); });
      },
      database::AggiornaStrutturaDB330,
      database::VerificaStrutturaDB,
      database::AggiornaStrutturaDirettiva,
      database::AggiornaStrutturaSottoVoci,
      database::AggiornaStrutturaPartnerDelega,
      database::AggiornaStrutturaDB332,
      database::AggiornaStrutturaDB334,
      database::AggiornaStrutturaDB351,
      database::AggiornaStrutturaDB353,
      database::AggiornaStrutturaDB355,
      database::AggiornaStrutturaDB356,
      database::AggiornaStrutturaCorsiCUP,
      database::AggiornaStrutturaIndici,
  };
  return passi;
}

void contatori(benchmark::State& state, int documenti) {
  state.counters["documenti"] = documenti;
  state.counters["quote"] = documenti * QuotePerDocumento;
}

void BM_ScalaDa30(benchmark::State& state) {
  const int documenti = static_cast<int>(state.range(0));
  const fs::path& modello = modello30(documenti);
  vordan::testing::TempFolder cartella;
  const fs::path percorso = cartella / "Quinterell.mdb";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(percorso);
    fs::copy_file(modello, percorso);
    vordan::resetStato();
    vordan::impostaCartellaProgramma(cartella.path());
    vordan::stato().gPercorsoDB = percorso.string();
    vordan::forms::ScriptedRunTime rt;
    vordan::forms::setRunTime(&rt);
    db::Connection c;
    c.open(percorso, vordan::PasswordBaseDati, db::Mode::Exclusive);
    state.ResumeTiming();

    for (const Passo& passo : passiDellaScala()) {
      if (!passo(c)) {
        state.SkipWithError(rt.messages.empty() ? "a step failed" : rt.messages.back().text.c_str());
        break;
      }
    }

    state.PauseTiming();
    // A climb that lost rows measures nothing.
    if (c.scalar("SELECT COUNT(*) FROM GiustifCorsi WHERE AnnualitaCif IS NOT NULL").asInteger() !=
        documenti * QuotePerDocumento)
      state.SkipWithError("the cost shares did not all reach the current structure");
    c.close();
    vordan::forms::setRunTime(nullptr);
    state.ResumeTiming();
  }
  contatori(state, documenti);
}

// The floor: the same rows copied with one INSERT ... SELECT a table into a current
// database, the CIF year written as the 3.2.0 step writes it.
void BM_CopiaGrezza(benchmark::State& state) {
  const int documenti = static_cast<int>(state.range(0));
  const fs::path& modello = modello30(documenti);
  vordan::testing::TempFolder cartella;
  const fs::path percorso = cartella / "Quinterell.mdb";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(percorso);
    database::prova::copiaBaseDatiCorrente(percorso);
    db::Connection c;
    c.open(percorso, vordan::PasswordBaseDati, db::Mode::Exclusive);
    state.ResumeTiming();

    c.execute("ATTACH DATABASE ?1 AS vecchia KEY ?2",
              {modello.string(), std::string(vordan::PasswordBaseDati)});
    {
      db::Transaction t(c);
      c.execute("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione, RegimeContabile) "
                "SELECT GrupOpe, Operatore, Denominazione, 'F' FROM vecchia.Operatore");
      c.execute("INSERT INTO Direttiva (CodDiret, AnnGest, Descrizione) "
                "SELECT CodDiret, AnnGest, Descrizione FROM vecchia.Direttiva");
      c.execute("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, CodDiret, AnnGest, NumPratica, "
                "NumDetermina, DataDetermina, DenCorso) SELECT IdAttivita, GrupOpe, Operatore, "
                "CodDiret, AnnGest, NumPratica, NumDetermina, DataDetermina, DenCorso "
                "FROM vecchia.Corsi");
      c.execute("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, "
                "TipoGiustif, Descrizione, ImportoTotaleEuro, ImportoParzialeEuro, "
                "CostoIndirettoFunzionamento) SELECT GrupOpe, Operatore, ProgrGiustificativo, "
                "CASE ProgrGiustificativo WHEN '000000' THEN '2005' ELSE '9999' END, TipoGiustif, "
                "Descrizione, ImportoTotaleEuro, ImportoParzialeEuro, CostoIndirettoFunzionamento "
                "FROM vecchia.ElencoGiustif");
      c.execute("INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, "
                "IdAttivita, CodVoceSpesa, CodSottoVoceSpesa, PercAttribuzione, QuotaParteEuro) "
                "SELECT GrupOpe, Operatore, ProgrGiustificativo, CASE ProgrGiustificativo WHEN "
                "'000000' THEN '2005' ELSE '9999' END, IdAttivita, CodVoceSpesa, "
                "CodSottoVoceSpesa, PercAttribuzione, QuotaParteEuro FROM vecchia.GiustifCorsi");
      t.commit();
    }
    c.execute("DETACH DATABASE vecchia");

    state.PauseTiming();
    c.close();
    state.ResumeTiming();
  }
  contatori(state, documenti);
}

// A quarter and the whole: 12,500 documents with 50,000 shares, 50,000 with 200,000.
BENCHMARK(BM_ScalaDa30)->Arg(12500)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_CopiaGrezza)->Arg(12500)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
