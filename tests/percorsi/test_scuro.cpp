// The windows a user opens from the main window, on a dark desktop with a large system
// font: every text reads on what it is drawn on, no caption, value or picture is cut or
// lost. With FOTO_DIR set, each window is also kept there as a picture ("scuro-NAME.png").
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cif/frm_filtro.h"
#include "cif/frm_grafico.h"
#include "apri_finestre.h"
#include "comandi_form.h"
#include "core/frm_impostazioni.h"
#include "core/frm_opzioni.h"
#include "core/frm_pwd.h"
#include "core/frm_server_client.h"
#include "desktop_scuro.h"
#include "leggibilita.h"
#include "percorso.h"
#include "platform/forms/runtime.h"
#include "platform/forms/window_placement.h"

namespace vordan::percorsi {
namespace {

class DesktopScuro : public Percorso {
 protected:
  void SetUp() override {
    Percorso::SetUp();
    ASSERT_NO_FATAL_FAILURE(primoAvvioConPraticaScelta(praticheDemo().front()));
    scuro.emplace();
    grande.emplace();
  }
  void TearDown() override {
    grande.reset();
    scuro.reset();
    Percorso::TearDown();
  }
  // The window as the user sees it, told when anything in it cannot be read.
  void guarda(forms::Form& f) {
    // Sized and placed as the program's run time does before it first shows a window.
    forms::placeOverOpener(f, nullptr);
    f.show();
    QApplication::processEvents();
    if (const char* cartella = std::getenv("FOTO_DIR")) {
      QDir().mkpath(QString::fromLocal8Bit(cartella));
      f.grab().save(QString::fromLocal8Bit(cartella) + "/scuro-" + f.objectName() + ".png");
    }
    for (const std::string& difetto : testing::difettiVisibili(f)) ADD_FAILURE() << difetto;
    f.hide();
  }
  // Opens `nome` through `apri`, looks at it and, when given, at the windows it opens
  // through its `comandi` buttons.
  void apriEGuarda(const std::string& nome, const std::function<void()>& apri) {
    SCOPED_TRACE(nome);
    bool vista = false;
    inFinestra(nome, [&](forms::Form& f) {
      vista = true;
      guarda(f);
    });
    apri();
    EXPECT_TRUE(vista) << ::testing::PrintToString(notizie());
  }
  std::optional<testing::DarkDesktop> scuro;
  std::optional<testing::LargeFont> grande;
};

TEST_F(DesktopScuro, TheSharesWindowsReadWhole) {
  for (const bool perDocumento : {true, false}) {
    SCOPED_TRACE(perDocumento ? "RendiconR" : "Rendicon");
    EXPECT_TRUE(apriQuote(*this, perDocumento, [this](forms::Form& f) { guarda(f); }))
        << ::testing::PrintToString(notizie());
  }
  apriEGuarda("RendiconCIFsede", dallaPrincipale(*this, "cmdCIFsedeOrg"));
  apriEGuarda("StQuoteParte", dallaPrincipale(*this, "cmdStampa"));
}

TEST_F(DesktopScuro, TheExportWindowReadsWhole) {
  apriEGuarda("Trasmis", dalMenu(*this, "CmdEsporta"));
}

TEST_F(DesktopScuro, TheImportMenuAndWindowReadWhole) {
  apriEGuarda("ImportaEsporta", dallaPrincipale(*this, "cmdImportaEsporta"));
  rt.queueOpenFile("");  // the file dialog the window opens as it shows, given up
  apriEGuarda("Importa", dalMenu(*this, "CmdImporta"));
}

TEST_F(DesktopScuro, TheOtherWindowsReadWhole) {
  apriEGuarda("frmOpzioni", dallaPrincipale(*this, "cmdOpzioni"));
  apriEGuarda("FrmPwd", modale<FrmPwd>());
  apriEGuarda("frmServerClient", modale<frmServerClient>());
  apriEGuarda("Frm_Impostazioni", modale<Frm_Impostazioni>());
  apriEGuarda("FrmFiltro", modale<cif::FrmFiltro>());
  apriEGuarda("Grafico", modale<cif::Grafico>());
}

}  // namespace
}  // namespace vordan::percorsi
