// The import/export menu driven as the user drives it: each road opens its window over the
// menu and comes back to it; the developers' merge only in developer mode.
#include <gtest/gtest.h>

#include <QPushButton>
#include <string>
#include <vector>

#include "base_dati_core.h"
#include "comandi_form.h"
#include "import/importa_esporta.h"

namespace vordan::testing {
namespace {

class MenuImportaEsporta : public ConBaseDati {};

TEST_F(MenuImportaEsporta, OgniStradaApreLaSuaFinestraETornaAlMenu) {
  forms::Form* menu = nullptr;
  rt.onModal([&](forms::Form& f) {
    menu = &f;
    EXPECT_EQ(forms::fromQt(f.windowTitle()), "Importa / Esporta");
    prova::clicca(f, "CmdEsporta");
    EXPECT_EQ(rt.activeForms().back(), &f);
    prova::clicca(f, "CmdImporta");
    EXPECT_EQ(rt.activeForms().back(), &f);
    prova::clicca(f, "cmdEsci");
    EXPECT_FALSE(f.isLoaded());
  });
  rt.onModal([](forms::Form& f) { prova::clicca(f, "cmdEsci"); });  // the export window
  rt.onModal([](forms::Form&) {});                                  // the import window
  import::MostraImportaEsporta();
  EXPECT_NE(menu, nullptr);
  EXPECT_EQ(rt.modalForms, (std::vector<std::string>{"ImportaEsporta", "Trasmis", "Importa"}));
  EXPECT_TRUE(rt.messages.empty());
}

TEST_F(MenuImportaEsporta, LUnificazioneSoloInModalitaSviluppo) {
  for (const char* riga : {"", "debug", "DEBUG x", "TEST", "DEBUG"}) {
    SCOPED_TRACE(riga);
    stato().gRigaComando = riga;
    bool visibile = false;
    rt.onModal([&](forms::Form& f) {
      visibile = f.control<QPushButton>("cmdImpMarvosti")->isVisibleTo(&f);
    });
    import::MostraImportaEsporta();
    EXPECT_EQ(visibile, std::string(riga) == "DEBUG");
  }
}

}  // namespace
}  // namespace vordan::testing
