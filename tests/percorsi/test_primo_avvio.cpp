// The first run of the demo as a new user makes it: the operator's installation with the
// notices and questions it brings, the download of every dossier the stand-in lists, the
// refresh of the course data and the client companies that come with the dossiers.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "comandi_form.h"
#include "core/stato_globale.h"
#include "percorso.h"
#include "principale/main_comandi.h"

namespace vordan::percorsi {
namespace {

using forms::Answer;

class PrimoAvvio : public Percorso {};

// The user's first start: each notice and question in order, the operator and its
// installation in the database, nothing left of the installation's files.
TEST_F(PrimoAvvio, TheOperatorsInstallationShowsItsNoticesAndReachesTheMainWindow) {
  ASSERT_NO_FATAL_FAILURE(primoAvvio());
  for (const auto& n : notizie()) std::printf("MSG %s\n---\n", n.c_str());
  for (const auto& n : rt.modalForms) std::printf("MODAL %s\n", n.c_str());
  for (const auto& n : rt.modelessForms) std::printf("MODELESS %s\n", n.c_str());
  for (const auto& n : rt.inputs) std::printf("INPUT %s | %s\n", n.title.c_str(), n.prompt.c_str());
  for (const auto& n : rt.helpRequests) std::printf("HELP %s %ld\n", n.file.c_str(), n.context);
  for (const auto& n : rt.shellOpened) std::printf("SHELL %s\n", n.c_str());

  EXPECT_EQ(stato().gGrupOpe, "A");
  EXPECT_EQ(stato().gOperatore, "1234");
  EXPECT_EQ(righe("SELECT GrupOpe, Operatore, RegimeContabile FROM Operatore"),
            (Righe{{"A", "1234", "F"}}));
  EXPECT_EQ(valore("SELECT count(*) FROM Installazione WHERE NumInstall IS NOT NULL"), "1");
  for (const char* resto : {"oper.txt", "compo.txt", "$tmpDenOp.tx1"})
    EXPECT_FALSE(fs::exists(demo() / resto)) << resto;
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
  for (const auto& n : notizie()) std::printf("MSG %s\n---\n", n.c_str());
  for (const auto& n : rt.modalForms) std::printf("MODAL %s\n", n.c_str());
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
  comandi::cmdRilascio();
  for (const auto& n : notizie()) std::printf("MSG %s\n---\n", n.c_str());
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
