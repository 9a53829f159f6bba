// "Raggruppamento voci spesa" in the shares form by activity: on the dossier whose directive
// groups its sub-items under macro-items, the grouping window lists the grouped chart and
// narrows it to the macro-item the user picks; on a dossier whose directive groups nothing,
// the program says so.
#include <QComboBox>
#include <QListWidget>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "comandi_form.h"
#include "percorso.h"
#include "pratica_demo.h"
#include "platform/forms/runtime.h"

namespace vordan::percorsi {
namespace {

class Raggruppamento : public Percorso {
 protected:
  void SetUp() override {
    Percorso::SetUp();
    ASSERT_NO_FATAL_FAILURE(primoAvvio());
    ASSERT_NO_FATAL_FAILURE(scarica(praticaDemo("2001/0203")));
    ASSERT_NO_FATAL_FAILURE(scarica(praticaDemo("2001/0405")));
  }

  // The form by activity through the main window's share command and its grouping command
  // pressed; `nelRaggruppamento`, when given, done in the grouping window that opens.
  void raggruppa(std::function<void(forms::Form&)> nelRaggruppamento = {}) {
    inFinestra("SelMetodoImp", [&](forms::Form& metodo) {
      inFinestra("Rendicon", [&](forms::Form& r) {
        if (nelRaggruppamento)
          inFinestra("ContoEconomico", [&](forms::Form& c) {
            nelRaggruppamento(c);
            prova::clicca(c, "cmdAnnul");
          });
        prova::clicca(r, "cmdGruppiSpesa");
        prova::clicca(r, "cmdEsci");
      });
      prova::clicca(metodo, "cmdConfer");
    });
    rt.clearRecord();
    premiComando("cmdQP");
  }

  static std::vector<std::string> elenco(forms::Form& c) {
    std::vector<std::string> voci;
    auto* lista = c.control<QListWidget>("lstSottovoci");
    EXPECT_NE(lista, nullptr);
    for (int i = 0; lista && i < lista->count(); ++i) voci.push_back(lista->item(i)->text().toStdString());
    return voci;
  }
  // The grouped chart's sub-items as the window lists them, those of `condizione`.
  std::vector<std::string> attese(const std::string& condizione) {
    std::vector<std::string> voci;
    for (const auto& r : righe("SELECT CodVoceSpesa || ' - ' || CodSottoVoceSpesa || ' - ' || Descrizione || ' - ' || "
                               "AssocVoceSpesa FROM SottoVociSpesa WHERE AssocVoceSpesa <> '' AND " +
                               condizione + " ORDER BY CodVoceSpesa, CodSottoVoceSpesa"))
      voci.push_back(r[0]);
    return voci;
  }
};

TEST_F(Raggruppamento, TheGroupingDossierListsItsChartByMacroItemTheOtherIsTold) {
  ASSERT_NO_FATAL_FAILURE(scegli(praticaDemo("2001/0405")));
  std::vector<std::string> tutte, gruppoA, gruppoE;
  bool aperta = false;
  raggruppa([&](forms::Form& c) {
    aperta = true;
    tutte = elenco(c);
    ASSERT_NO_FATAL_FAILURE(scegliVoce(c, "cmbGruppo", "a -"));
    gruppoA = elenco(c);
    ASSERT_NO_FATAL_FAILURE(scegliVoce(c, "cmbGruppo", "e -"));
    gruppoE = elenco(c);
  });
  ASSERT_TRUE(aperta) << ::testing::PrintToString(notizie());
  EXPECT_EQ(notizie(), std::vector<std::string>{});
  ASSERT_FALSE(attese("1").empty()) << "the demo chart groups nothing";
  EXPECT_EQ(tutte, attese("1"));
  EXPECT_EQ(gruppoA, attese("AssocVoceSpesa = 'a'"));
  EXPECT_EQ(gruppoE, attese("AssocVoceSpesa = 'e'"));
  EXPECT_FALSE(gruppoA.empty());
  EXPECT_NE(gruppoA, tutte);
  EXPECT_NE(gruppoE, gruppoA);

  ASSERT_NO_FATAL_FAILURE(scegli(praticaDemo("2001/0203")));
  const std::size_t visti = eventi().size();
  raggruppa();
  const std::vector<std::string> tutti = eventi();
  EXPECT_EQ(std::vector<std::string>(tutti.begin() + static_cast<long>(visti), tutti.end()),
            (std::vector<std::string>{"[SelMetodoImp]", "[Rendicon]",
                                      forms::defaultTitle() +
                                          ": La direttiva selezionata non prevede raggruppamenti particolari."}));
}

}  // namespace
}  // namespace vordan::percorsi
