// The start-up road, from the program's start to the main frame, with a restored working
// dossier, on a database without expense documents and on one with 50,000 documents and
// 200,000 cost shares; against its floor in the same run: the encrypted database opened
// with its key, one read, and a bare main window shown with its events processed.
// The version check's reply is a stand-in that answers at once: the network's time is not
// the start-up's own. The first start after the data were written runs the data checks
// and leaves the mark of a clean start; the starts measured skip them while it holds.
// BM_AvvioSenzaSegno measures the start that runs them: the mark cleared before each one.
// BM_QuoteScritte measures what the mark's triggers cost a writer: 20,000 cost shares
// inserted in one transaction on a database without the mark's objects (the floor), with
// them and the mark already cleared (what every writer but the first pays), and with the
// mark clean (the first row clears it).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <string>

#include "core/cartella_programma.h"
#include "core/connessioni.h"
#include "core/modifica_schema.h"
#include "principale/avvio.h"
#include "principale/mdi_main.h"
#include "core/stato_globale.h"
#include "database/base_dati_vuota.h"
#include "platform/db/connection.h"
#include "platform/db/derived_key.h"
#include "platform/forms/scripted_runtime.h"
#include "platform/settings/computer_name.h"
#include "server/controllo_trasferimento.h"
#include "servizio_versione_corrente.h"
#include "temp_folder.h"

namespace {

using vordan::Variant;
namespace fs = std::filesystem;

constexpr int QuotePerDocumento = 4;
constexpr int Attivita = 50;

void popola(const fs::path& percorso, int documenti) {
  vordan::CreaBaseDatiVuota(percorso);
  vordan::db::Connection c;
  c.open(percorso, vordan::PasswordBaseDati, vordan::db::Mode::Exclusive);
  vordan::db::Transaction t(c);
  c.execute("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('A', 123, 'Ente')");
  c.execute("INSERT INTO Installazione (GrupOpe, Operatore, NumInstall) VALUES ('A', 123, 77)");
  c.execute("INSERT INTO Direttiva (CodDiret, AnnGest, Descrizione) VALUES (5, '2006', 'D')");
  auto corso = c.prepare(
      "INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, CodDiret, AnnGest, NumPratica, "
      "NumDetermina, DataDetermina, CodPercorso) VALUES (?1, 'A', 123, 5, '2006', 'P1', 'D1', "
      "'01/02/2006', 1)");
  for (int a = 1; a <= Attivita; ++a) corso.execute({a});
  auto documento = c.prepare(
      "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, "
      "TipoGiustif, Descrizione, ImportoTotaleEuro) VALUES ('A', 123, ?1, '9999', 1, 'Fattura', 1000)");
  auto quota = c.prepare(
      "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
      "CodVoceSpesa, CodSottoVoceSpesa, AnnualitaCif, QuotaParteEuro) "
      "VALUES ('A', 123, ?1, ?2, 'b', ?3, '9999', 100)");
  for (int d = 1; d <= documenti; ++d) {
    char numero[16];
    std::snprintf(numero, sizeof numero, "%06d", d);
    documento.execute({std::string(numero)});
    for (int q = 0; q < QuotePerDocumento; ++q)
      quota.execute({std::string(numero), 1 + (d + q) % Attivita, q + 1});
  }
  t.commit();
}

// The program folder of the road: the database with `documenti` documents and its settings.
void preparaCartella(const vordan::testing::TempFolder& cartella, int documenti) {
  const fs::path percorso = cartella / "Quinterell.mdb";
  popola(percorso, documenti);
  vordan::testing::writeBytes(
      cartella / "Vordan.INI",
      "[Installazione]\r\nTipo=StandAlone\r\nPROVIDER=Microsoft.Jet.OLEDB.4.0\r\nVersione=SERVER\r\n"
      "[BaseDati]\r\nDatabase=" + percorso.string() + "\r\nNFileDB=Quinterell.mdb\r\n"
      "[CONNESSIONE]\r\nNREG=http://127.0.0.1/fp/x.jsp\r\n[APPRENDISTATO]\r\n"
      "[Versione320]\r\nAnnualitaCIF=2006\r\nDATICOMMITTENTI=http://x/z\r\n"
      "[Impostazioni]\r\nGrupOpe=A\r\nOperatore=123\r\nCodDiret=5\r\nAnnGest=2006\r\nNumPratica=P1\r\n");
  vordan::testing::writeBytes(cartella / "Quinterell.hlp", "");
  vordan::settings::setComputerNameOverride("POSTAZIONE1");
  vordan::impostaFonteFormatoData([] { return std::string("%d/%m/%Y"); });
  vordan::impostaFabbricaControllo(
      [] { return std::make_unique<vordan::testing::ServizioVersioneCorrente>(); });
}

// One start to the main frame, closed again.
bool avvia(const vordan::testing::TempFolder& cartella) {
  // Each start derives the database's key anew, as a new process would.
  vordan::db::forgetDerivedKeys();
  vordan::resetStato();
  vordan::impostaCartellaProgramma(cartella.path());
  vordan::forms::ScriptedRunTime rt;
  vordan::forms::setRunTime(&rt);
  {
    vordan::Avvio avvio;
    avvio.load();
  }
  const bool mostrata = vordan::cornicePrincipaleMostrata();
  vordan::chiudiCornicePrincipale();
  vordan::stato().gConnessione->close();
  vordan::forms::setRunTime(nullptr);
  return mostrata;
}

void BM_AvvioFinoAllaCornice(benchmark::State& state) {
  vordan::testing::TempFolder cartella;
  preparaCartella(cartella, static_cast<int>(state.range(0)));
  // The first start after the data were written completes and checks them once.
  if (!avvia(cartella)) state.SkipWithError("the road did not reach the frame");
  for (auto _ : state) {
    if (!avvia(cartella)) state.SkipWithError("the road did not reach the frame");
  }
}
BENCHMARK(BM_AvvioFinoAllaCornice)->Arg(0)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The first start after a working day: the mark cleared (as any write clears it) outside
// the timing, so every start runs the data checks and leaves the mark clean again.
void BM_AvvioSenzaSegno(benchmark::State& state) {
  vordan::testing::TempFolder cartella;
  preparaCartella(cartella, static_cast<int>(state.range(0)));
  // The first start completes the data once (the shares' lock flags) and creates the mark.
  if (!avvia(cartella)) state.SkipWithError("the road did not reach the frame");
  for (auto _ : state) {
    state.PauseTiming();
    {
      vordan::db::Connection c;
      c.open(cartella / "Quinterell.mdb", vordan::PasswordBaseDati, vordan::db::Mode::Exclusive);
      c.execute("UPDATE _ControlliAvvio SET Pulito = 0");
    }
    state.ResumeTiming();
    if (!avvia(cartella)) state.SkipWithError("the road did not reach the frame");
  }
}
BENCHMARK(BM_AvvioSenzaSegno)->Arg(0)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The floor: the encrypted database opened with its key, one read, a bare main window shown
// with its events processed.
void BM_PavimentoAvvio(benchmark::State& state) {
  vordan::testing::TempFolder cartella;
  const fs::path percorso = cartella / "Quinterell.mdb";
  popola(percorso, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    vordan::db::forgetDerivedKeys();
    vordan::db::Connection c;
    c.open(percorso, vordan::PasswordBaseDati);
    benchmark::DoNotOptimize(c.scalar("SELECT count(*) FROM Corsi"));
    QMainWindow finestra;
    finestra.show();
    QApplication::processEvents();
    finestra.close();
    c.close();
  }
}
BENCHMARK(BM_PavimentoAvvio)->Arg(0)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(20);

constexpr int DocumentiScritti = 5000;

// 0: no mark objects; 1: the objects, the mark cleared; 2: the objects, the mark clean.
void BM_QuoteScritte(benchmark::State& state) {
  vordan::testing::TempFolder cartella;
  const fs::path percorso = cartella / "Quinterell.mdb";
  if (state.range(0) == 0) {
    popola(percorso, DocumentiScritti);
  } else {
    preparaCartella(cartella, DocumentiScritti);
    if (!avvia(cartella)) state.SkipWithError("the road did not reach the frame");
  }
  for (auto _ : state) {
    state.PauseTiming();
    {
      vordan::db::Connection c;
      c.open(percorso, vordan::PasswordBaseDati, vordan::db::Mode::Exclusive);
      if (state.range(0) > 0)
        c.execute("UPDATE _ControlliAvvio SET Pulito = ?1", {state.range(0) == 2 ? 1 : 0});
      auto quota = c.prepare(
          "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
          "CodVoceSpesa, CodSottoVoceSpesa, AnnualitaCif, QuotaParteEuro) "
          "VALUES ('A', 123, ?1, ?2, 'b', ?3, '9999', 100)");
      state.ResumeTiming();
      {
        vordan::db::Transaction t(c);
        for (int d = 1; d <= DocumentiScritti; ++d) {
          char numero[16];
          std::snprintf(numero, sizeof numero, "%06d", d);
          for (int q = 0; q < QuotePerDocumento; ++q)
            quota.execute({std::string(numero), 1 + (d + q) % Attivita, 10 + q});
        }
        state.PauseTiming();
      }  // rolled back: every iteration writes the same rows
    }
    state.ResumeTiming();
  }
  state.counters["per_quota_us"] = benchmark::Counter(
      static_cast<double>(DocumentiScritti * QuotePerDocumento),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_QuoteScritte)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
