// The parent-course view: the course with its site, the site's name cut at 35 characters,
// the site block hidden for multi-operator directives, a site unknown for the course's
// operator, and a course that is not there.
#include <gtest/gtest.h>

#include <QLabel>

#include <map>
#include <string>

#include "dati_rendicon.h"
#include "shares/corso_padre.h"
#include "shares/corso_padre_form.h"

namespace vordan::testing {
namespace {

using forms::Icon;
using shares::CorsoPadre;
using shares::MostraCorsoPadre;

class CorsoPadreProva : public ConRendicon {
 protected:
  void SetUp() override {
    ConRendicon::SetUp();
    corso(201, "C", "00000000007", "2005", 2, "Corso ospitante");
    esegui("UPDATE Corsi SET Componente = 3 WHERE IdAttivita = 201");
    esegui(
        "INSERT INTO Componenti (GrupOpe, Operatore, Componente, Denominazione, TipoCompo, "
        "Indirizzo) VALUES ('A', 5, 3, ?1, 'S', 'Via Drea 1')",
        {std::string("Università «Città» della Formazione Professionale")});
    stato().gAnnoFormativo = "2005/2006";
  }

  // Shows the view for `id` and reads its labels while it is open.
  std::map<std::string, std::string> mostra(long id) {
    stato().gIdCorsoPadre = id;
    std::map<std::string, std::string> etichette;
    rt.onModal([&](forms::Form& f) {
      for (const char* nome : {"lblProgrAttivita", "lblAnnoInizio", "lblAccorp", "lblAnnoFormativo",
                               "lblQualiCap", "lblCompo", "lblDenCompo"}) {
        auto* l = f.control<QLabel>(nome);
        etichette[nome] = l->text().toStdString();
        if (!l->isVisibleTo(&f)) etichette[nome] += " (nascosta)";
      }
    });
    MostraCorsoPadre();
    return etichette;
  }
};

TEST_F(CorsoPadreProva, ShowsTheCourseWithItsSiteCutAt35Characters) {
  const auto e = mostra(201);
  EXPECT_EQ(e.at("lblProgrAttivita"), "00000000007");
  EXPECT_EQ(e.at("lblAnnoInizio"), "2005");
  EXPECT_EQ(e.at("lblAccorp"), "2");
  EXPECT_EQ(e.at("lblAnnoFormativo"), "2005/2006");
  EXPECT_EQ(e.at("lblQualiCap"), "Corso ospitante");
  EXPECT_EQ(e.at("lblCompo"), "3");
  // 35 characters, not bytes: the accented letters count once.
  EXPECT_EQ(e.at("lblDenCompo"), "Università «Città» della Formazione - S - Via Drea 1");
  EXPECT_TRUE(rt.messages.empty());
}

TEST_F(CorsoPadreProva, SiteOfAnotherOperatorOrMultiOperatorDirectiveLeavesNoSite) {
  esegui("UPDATE Componenti SET Operatore = 6");
  auto e = mostra(201);
  EXPECT_EQ(e.at("lblCompo"), "");
  EXPECT_EQ(e.at("lblDenCompo"), "");

  esegui("UPDATE Componenti SET Operatore = 5");
  stato().gDirettivaMultiop = true;
  e = mostra(201);
  EXPECT_EQ(e.at("lblCompo"), "3 (nascosta)");
  EXPECT_EQ(e.at("lblQualiCap"), "Corso ospitante");
}

TEST_F(CorsoPadreProva, MissingCourseIsToldAndTheWindowCloses) {
  for (long id : {-1L, 999L}) {
    rt.messages.clear();
    stato().gIdCorsoPadre = id;
    CorsoPadre finestra;
    rt.showModal(finestra);
    EXPECT_FALSE(finestra.isLoaded());
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].text, "ANOMALIA: Corso non trovato ! ");
    EXPECT_EQ(rt.messages[0].title, "Corso padre");
    EXPECT_EQ(rt.messages[0].icon, Icon::Critical);
    EXPECT_EQ(stato().gIdCorsoPadre, id);  // nothing written
  }
}

}  // namespace
}  // namespace vordan::testing
