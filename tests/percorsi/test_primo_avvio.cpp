// The first run of the demo as a new user makes it: the operator's installation with the
// notices and questions it brings, the download of every dossier the stand-in lists, the
// refresh of the course data and the client companies that come with the dossiers.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "comandi_form.h"
#include "core/prima_installazione.h"
#include "core/stato_globale.h"
#include "percorso.h"
#include "permessi_proprietario.h"
#include "server/controllo_versione.h"

namespace vordan::percorsi {
namespace {

using forms::Answer;

class PrimoAvvio : public Percorso {};

// The user's first start: each notice and question in order, the operator and its
// installation in the database, nothing left of the installation's files.
TEST_F(PrimoAvvio, TheOperatorsInstallationShowsItsNoticesAndReachesTheMainWindow) {
  ASSERT_NO_FATAL_FAILURE(primoAvvio());
  // Each message by its title and first line.
  std::vector<std::string> incontrati;
  for (const std::string& e : eventi()) incontrati.push_back(e.substr(0, e.find('\r')));
  EXPECT_EQ(incontrati,
            (std::vector<std::string>{
                "Controllo Dati Corsi.: Confermando l'operazione, verrà effettuata una verifica "
                "sulle pratiche presenti nella base dati,",
                "Pratovel 2001: Controllo effettuato, non risultano pratiche da aggiornare a causa "
                "della nuova struttura della base dati.",
                "[frmInstOper]", "[frmMailAggInst]", "[frmConferma]", "? Regime Contabile",
                "Installazione: Verrà ora effettuato il recupero di un numero di installazione",
                "[FrmnReg]",
                "Pratovel 2001: E' necessario procedere con lo scarico di una pratica",
                "Controllo della versione di Vordan.: Al fine di evitare anomalie legate alla "
                "formattazione dei dati da acquisire",
                "Controllo Versione: La presente versione dell'applicativo ( " +
                    TestoVersioneProgramma() + " ) è aggiornata alla versione piu' recente.",
                // The download menu opens by itself on a database without dossiers.
                "[TipoScaricoPratica]"}));
  // The guide opens once the operator is installed.
  ASSERT_EQ(rt.helpRequests.size(), 1u);
  EXPECT_EQ(rt.helpRequests[0].file, demo() / "Quinterell.hlp");
  EXPECT_EQ(stato().gGrupOpe, "A");
  EXPECT_EQ(stato().gOperatore, "1234");
  EXPECT_EQ(righe("SELECT GrupOpe, Operatore, RegimeContabile FROM Operatore"),
            (Righe{{"A", "1234", "F"}}));
  EXPECT_EQ(valore("SELECT count(*) FROM Installazione WHERE NumInstall IS NOT NULL"), "1");
  for (const char* resto : {"oper.txt", "compo.txt", "$tmpDenOp.tx1"})
    EXPECT_FALSE(fs::exists(demo() / resto)) << resto;
}

// A new installation whose settings are chosen in the first-run window: a database in a
// folder named "Dati\sotto" and one in a folder that cannot be written are refused there,
// each with its cause; the database chosen next is the one every later start opens.
TEST_F(PrimoAvvio, TheDatabaseChosenIsTheOneEveryStartOpens) {
  const fs::path ini = demo() / "Vordan.INI";
  testing::writeBytes(ini, std::regex_replace(testing::readBytes(ini), std::regex("\nTipo=[^\r\n]*"), "\nTipo="));
  const fs::path sbagliata = demo() / "Dati\\sotto";
  const fs::path bloccata = demo() / "Sola lettura";
  for (const fs::path& c : {sbagliata, bloccata}) {
    fs::create_directories(c);
    fs::copy_file(demo() / "Quinterell.mdb", c / "Quinterell.mdb");
  }
  fs::permissions(bloccata, fs::perms::owner_read | fs::perms::owner_exec);
  inFinestra("Frm_Impostazioni", [&](forms::Form& f) {
    const testing::SoloPermessiDelProprietario senza;
    for (const fs::path& scelta : {sbagliata / "Quinterell.mdb", bloccata / "Quinterell.mdb", demo() / "Quinterell.mdb"}) {
      if (!f.isLoaded()) break;  // a choice taken closes the window
      scriptato().queueOpenFile(scelta.string());
      prova::clicca(f, "cmdSfoglia");
      prova::clicca(f, "Cmd_Ok");
    }
  });
  istruisciPrimoAvvio();
  const bool arrivato = avvia();
  fs::permissions(bloccata, fs::perms::owner_all);
  ASSERT_TRUE(arrivato) << ::testing::PrintToString(notizie());
  const std::vector<std::string> incontrati = eventi();
  ASSERT_GE(incontrati.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(incontrati.begin(), incontrati.begin() + 3),
            (std::vector<std::string>{"[Frm_Impostazioni]", std::string("Controllo dati: ") + PercorsoLettoDiverso,
                                      std::string("Controllo dati: ") + CartellaDiSolaLettura}));
  EXPECT_EQ(righe("SELECT GrupOpe, Operatore FROM Operatore"), (Righe{{"A", "1234"}}));

  istruisciMenuScaricoLasciato();  // still no dossier
  ASSERT_TRUE(secondoAvvio()) << ::testing::PrintToString(notizie());
  EXPECT_EQ(stato().gPercorsoDB, (demo() / "Quinterell.mdb").string());
  EXPECT_EQ(righe("SELECT GrupOpe, Operatore FROM Operatore"), (Righe{{"A", "1234"}}));
}

class ScaricoPratica : public Percorso, public ::testing::WithParamInterface<PraticaDemo> {};

// Each dossier of the stand-in's lists loads whole through the download menu: its
// activities (only the operator's own of another lead's dossier), their CUP codes and the
// client companies of its directive, with the one closing message.
TEST_P(ScaricoPratica, LoadsItsActivitiesCodesAndClientCompanies) {
  const PraticaDemo& p = GetParam();
  ASSERT_NO_FATAL_FAILURE(primoAvvio());
  rt.clearRecord();
  ASSERT_NO_FATAL_FAILURE(scarica(p));
  EXPECT_TRUE(mostrato("Pratica acquisita correttamente.")) << ::testing::PrintToString(notizie());

  Righe attese;
  for (const auto& r : recordFixture(p, "datipratiche.txt", "corsi.txt")) {
    if (p.capofilaDiverso && r[6].rfind("A1234-", 0) != 0) continue;
    attese.push_back({r[0], r[16]});
  }
  std::sort(attese.begin(), attese.end());
  EXPECT_EQ(righe("SELECT IdAttivita, NumPratica FROM Corsi WHERE NumPratica = '" + p.numPratica +
                  "' ORDER BY 1"),
            attese);

  if (!p.capofilaDiverso) {
    Righe cup;
    for (const auto& r : recordFixture(p, "datipratiche.txt", "CodiceCUP.txt")) cup.push_back({r[0], r[4]});
    std::sort(cup.begin(), cup.end());
    EXPECT_EQ(righe("SELECT IdAttivita, CodiceCUP FROM Corsi WHERE NumPratica = '" + p.numPratica +
                    "' ORDER BY 1"),
              cup);
  }

  Righe aziende;
  for (const auto& r : recordFixture(p, "daticommittenti.txt", "AziendeCorsi.txt"))
    aziende.push_back({r[0], r[2]});
  std::sort(aziende.begin(), aziende.end());
  EXPECT_EQ(righe("SELECT IdAttivita, AzCodice FROM AziendeCorsi WHERE NumPratica = '" +
                  p.numPratica + "' ORDER BY 1, 2"),
            aziende);
}

INSTANTIATE_TEST_SUITE_P(Demo, ScaricoPratica, ::testing::ValuesIn(praticheDemo()),
                         [](const auto& info) { return info.param.nome(); });

// "Completa nuovi dati Corsi" after the downloads: every activity takes the course path
// and relationship type of the stand-in's course-data reply.
TEST_F(PrimoAvvio, TheRefreshOfCourseDataFillsEveryActivity) {
  ASSERT_NO_FATAL_FAILURE(primoAvvioConPratiche());
  rt.clearRecord();
  rispondi("Procedere con l'aggiornamento?", Answer::Yes);
  inFinestra("TipoScaricoPratica", [](forms::Form& f) { prova::clicca(f, "CmdCompletaDatiCorso"); });
  inFinestra("FrmListPratAggiorna", [](forms::Form& f) { prova::clicca(f, "CmdScar"); });
  premiComando("cmdRilascio");
  EXPECT_TRUE(mostrato("L'aggiornamento è stato effettuato per tutte le attività che lo richiedevano."))
      << ::testing::PrintToString(notizie());

  for (const PraticaDemo& p : praticheDemo()) {
    Righe attese;
    std::set<std::string> proprie;
    for (const auto& r : righe("SELECT IdAttivita FROM Corsi WHERE NumPratica = '" + p.numPratica + "'"))
      proprie.insert(r[0]);
    for (const auto& r : recordFixture(p, "aggiornadaticorsi.txt", "CodiciPercorsoRapporto.txt"))
      if (proprie.count(r[0])) attese.push_back({r[0], r[1], r[2]});
    std::sort(attese.begin(), attese.end());
    EXPECT_EQ(righe("SELECT IdAttivita, CodPercorso, TipoRapporto FROM Corsi WHERE NumPratica = '" +
                    p.numPratica + "' ORDER BY 1"),
              attese)
        << p.numPratica;
  }
}

}  // namespace
}  // namespace vordan::percorsi
