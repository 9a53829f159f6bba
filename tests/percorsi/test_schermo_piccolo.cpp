// Every window of the program on a 1280x1024 screen, built at 144 dots per inch (a large
// font) and at 96 (SCHERMO_DPI): each opens wholly on the screen, title bar and commands
// included; where its controls cannot shrink so far its content scrolls inside it, and the
// commands outside the scrolling part stay inside the window; every box and drop-down list
// shows whole the value it shows and the widest it may hold, and every short box the user
// types into shows whole the widest value the user may type there.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <QScrollBar>
#include <QScreen>
#include <exception>
#include <functional>
#include <string>

#include "../platform/forms/testo_intero.h"
#include "apri_finestre.h"
#include "cif/frm_filtro.h"
#include "cif/frm_grafico.h"
#include "comandi_form.h"
#include "core/connessioni.h"
#include "core/frm_impostazioni.h"
#include "core/frm_opzioni.h"
#include "core/frm_pwd.h"
#include "core/frm_server_client.h"
#include "core/splash_screen.h"
#include "core/stato_globale.h"
#include "core/visualizzatore_testo.h"
#include "documents/sel_corso_partner.h"
#include "dossiers/frm_list_prat_aggiorna.h"
#include "import/contesto_import.h"
#include "import/frm_opzioni_import.h"
#include "maintenance/frm_svuota_db.h"
#include "manutenzione.h"
#include "percorso.h"
#include "platform/forms/runtime.h"
#include "platform/forms/value_width.h"
#include "platform/forms/window_placement.h"
#include "principale/avvio.h"
#include "principale/mdi_main.h"
#include "reports/codici_cup.h"
#include "reports/conto_economico.h"
#include "server/frm_email.h"
#include "server/frm_inst_oper.h"
#include "server/frm_mail_agg_inst.h"
#include "server/frm_nreg.h"
#include "shares/corso_padre_form.h"
#include "transmission/frm_inet.h"
#include "transmission/frm_vis_diario.h"
#include "transmission/ind_mail.h"
#include "valori_interi.h"

namespace vordan::percorsi {
namespace {

// Whether `control` lies inside a scrolling part of `window`: the user scrolls to it.
bool scorre(const QWidget& control, const QWidget& window) {
  for (const QWidget* w = control.parentWidget(); w != nullptr && w != &window; w = w->parentWidget())
    if (qobject_cast<const QAbstractScrollArea*>(w) != nullptr) return true;
  return false;
}

// The boxes whose text is an amount or a code of figures: they take no letter.
bool soloCifre(const QLineEdit& box) {
  static const QStringList nomi{"txtCodOpe", "txtImponibileTotEuro", "txtIVATotEuro", "txtAltriOneriEuro"};
  return nomi.contains(box.objectName());
}

class SchermoPiccolo : public Percorso {
 protected:
  void SetUp() override {
    Percorso::SetUp();
    ASSERT_NO_FATAL_FAILURE(primoAvvioConPraticaScelta(praticheDemo().front()));
  }

  // The window placed and shown as the program's run time shows it, then measured.
  void sulloSchermo(forms::Form& f) {
    SCOPED_TRACE(f.objectName().toStdString());
    forms::placeOverOpener(f, nullptr);
    f.show();
    QApplication::processEvents();
    ASSERT_NE(f.screen(), nullptr);
    EXPECT_EQ(f.screen()->size(), QSize(1280, 1024));
    EXPECT_EQ(f.logicalDpiY(), SCHERMO_DPI);
    const QRect schermo = f.screen()->availableGeometry();
    const QRect finestra = f.frameGeometry();
    EXPECT_TRUE(schermo.contains(finestra))
        << finestra.x() << "," << finestra.y() << " " << finestra.width() << "x" << finestra.height();
    for (const QAbstractButton* comando : f.findChildren<QAbstractButton*>()) {
      if (!comando->isVisibleTo(&f) || scorre(*comando, f)) continue;
      const QRect dove(comando->mapTo(&f, QPoint(0, 0)), comando->size());
      EXPECT_TRUE(f.rect().contains(dove)) << comando->objectName().toStdString() << " at " << dove.x() << ","
                                           << dove.y() << " in " << f.width() << "x" << f.height();
    }
    // The way out is never scrolled away (the main frame scrolls the main window whole).
    const auto* esci = f.findChild<QAbstractButton*>("cmdEsci");
    if (esci != nullptr && esci->isVisibleTo(&f) && f.objectName() != "MDI_Main") {
      EXPECT_FALSE(scorre(*esci, f)) << "cmdEsci";
    }
    for (const std::string& tagliato : testing::valoriTagliati(f)) ADD_FAILURE() << tagliato;
    ASSERT_NO_FATAL_FAILURE(digitaIlPiuLargo(f));
    ++viste;
  }
  // Into each short box the user can type into (a code, a number, a date without its mask:
  // a length limit of at most forms::maxWholeLength), the user types the widest value it
  // takes: as many of the widest capital or digit as the limit allows, of the widest digit
  // where the box takes no letter. The box, its line selected from start to end, keeps both
  // ends where it paints (no scrolling hides the start). What the box held is typed back.
  void digitaIlPiuLargo(forms::Form& f) {
    for (QLineEdit* box : f.findChildren<QLineEdit*>()) {
      if (!box->isVisibleTo(&f) || !box->isEnabled() || box->isReadOnly() || !box->inputMask().isEmpty() ||
          box->echoMode() != QLineEdit::Normal || box->maxLength() > forms::maxWholeLength)
        continue;
      const std::string nome = box->objectName().toStdString();
      SCOPED_TRACE(nome);
      ASSERT_EQ(f.control<QLineEdit>(nome.c_str()), box) << "two boxes named alike";
      const QString prima = box->text();
      const QChar largo = testing::piuLargoIn(*box, soloCifre(*box) ? QStringLiteral("0123456789")
                                                                  : QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
      const QString valore(box->maxLength(), largo);
      ASSERT_NO_FATAL_FAILURE(prova::digita(f, nome.c_str(), forms::fromQt(valore)));
      if (!soloCifre(*box)) {
        EXPECT_EQ(box->text(), valore) << "a box of figures?";
      }
      const std::string nascosto = testing::testoNascosto(*box);
      EXPECT_EQ(nascosto, "") << f.objectName().toStdString() << " / " << nome;
      ASSERT_NO_FATAL_FAILURE(prova::digita(f, nome.c_str(), forms::fromQt(prima)));
    }
  }
  // Opens `nome` through `apri` and measures it.
  void apri(const std::string& nome, const std::function<void()>& apertura) {
    SCOPED_TRACE(nome);
    bool vista = false;
    inFinestra(nome, [&](forms::Form& f) {
      vista = true;
      sulloSchermo(f);
    });
    try {
      apertura();
    } catch (const std::exception& e) {
      ADD_FAILURE() << nome << ": " << e.what();
    }
    EXPECT_TRUE(vista) << ::testing::PrintToString(notizie());
  }
  int viste = 0;
};

TEST_F(SchermoPiccolo, TheMainWindowAndTheSharesWindowsFitTheScreen) {
  sulloSchermo(cornicePrincipale());
  // The main window inside the frame: whole, or scrolling inside it.
  auto* area = cornicePrincipale().findChild<QMdiArea*>();
  ASSERT_NE(area, nullptr);
  ASSERT_FALSE(area->subWindowList().isEmpty());
  const QRect principale = area->subWindowList().front()->geometry();
  const bool scorre = area->verticalScrollBar()->isVisible() || area->horizontalScrollBar()->isVisible();
  EXPECT_TRUE(area->viewport()->rect().contains(principale) || scorre)
      << principale.width() << "x" << principale.height() << " in " << area->viewport()->width() << "x"
      << area->viewport()->height();
  for (const bool perDocumento : {true, false}) {
    SCOPED_TRACE(perDocumento ? "RendiconR" : "Rendicon");
    EXPECT_TRUE(apriQuote(*this, perDocumento, [this](forms::Form& f) { sulloSchermo(f); }))
        << ::testing::PrintToString(notizie());
  }
  apri("RendiconCIFsede", dallaPrincipale(*this, "cmdCIFsedeOrg"));
  apri("StQuoteParte", dallaPrincipale(*this, "cmdStampa"));
  shares::CorsoPadre padre;  // opened by a document's share on a course: measured as built
  sulloSchermo(padre);
  apri("Grafico", modale<cif::Grafico>());
  apri("FrmFiltro", modale<cif::FrmFiltro>());
  EXPECT_EQ(viste, 10);
}

TEST_F(SchermoPiccolo, TheDocumentWindowsFitTheScreen) {
  inFinestra("CercaDaMain", [&](forms::Form& registro) {
    sulloSchermo(registro);
    apri("Fatture", [&] { prova::clicca(registro, "cmd_Nuovo"); });
  });
  premiComando("cmdGiustificativi");
  apri("SelCorsoPartner", [] {
    documents::SelCorsoPartner finestra(connessione());
    forms::runTime().showModal(finestra);
  });
  EXPECT_EQ(viste, 3);
}

TEST_F(SchermoPiccolo, TheDossierAndSelectionWindowsFitTheScreen) {
  apri("Selezion", dallaPrincipale(*this, "cmdSelezion"));
  inFinestra("TipoScaricoPratica", [&](forms::Form& menu) {
    sulloSchermo(menu);
    for (const char* comando : {"cmdIntestatario", "CmdNonIntestatario"}) {
      inFinestra("FrmPwd", [&](forms::Form& f) {
        sulloSchermo(f);
        prova::scrivi(f, "txtEmail", "segreteria@valmora.it");
        prova::clicca(f, "CmdConferma");
      });
      apri(*comando == 'c' ? "FrmListPrat" : "FrmListPratNonIntest", [&] { prova::clicca(menu, comando); });
    }
  });
  premiComando("cmdRilascio");
  apri("FrmListPratAggiorna", dossiers::MostraFrmListPratAggiorna);
  EXPECT_EQ(viste, 7);
}

TEST_F(SchermoPiccolo, TheImportExportAndMaintenanceWindowsFitTheScreen) {
  apri("ImportaEsporta", dallaPrincipale(*this, "cmdImportaEsporta"));
  scriptato().queueOpenFile("");  // the file dialog the import window opens, cancelled
  apri("Importa", dalMenu(*this, "CmdImporta"));
  apri("Trasmis", dalMenu(*this, "CmdEsporta"));
  apri("frmOpzioniImport", [] {
    import::ContestoImport ctx;
    import::MostraFrmOpzioniImport(ctx);
  });
  apri("FrmSvuotaDB", maintenance::MostraFrmSvuotaDB);
  apri("frmInet", transmission::MostraInvioDati);
  apri("frmVisDiario", transmission::MostraDiarioTrasmissioni);
  apri("IndMail", transmission::MostraIndMail);
  apri("frmCodiciCUP", reports::MostraCodiciCUP);
  apri("ContoEconomico", reports::MostraContoEconomico);
  // Its window stays open beside the main window: measured, then left by its Esci.
  finestraBackup(*this, 0, [this](forms::Form& f) { sulloSchermo(f); });
  EXPECT_EQ(viste, 11);
}

TEST_F(SchermoPiccolo, TheDialogsFitTheScreen) {
  apri("frmOpzioni", dallaPrincipale(*this, "cmdOpzioni"));
  apri("FrmPwd", modale<FrmPwd>());
  apri("frmServerClient", modale<frmServerClient>());
  apri("Frm_Impostazioni", modale<Frm_Impostazioni>());
  apri("frmEmail", modale<server::FrmEmail>());
  apri("frmInstOper", server::MostraFrmInstOper);
  apri("frmMailAggInst", [] { server::MostraFrmMailAggInst(); });
  apri("FrmnReg", [] { server::MostraFrmnReg(connessione(), stato().gGrupOpe, stato().gOperatore); });
  const fs::path testo = demo() / "prova.log";
  testing::writeBytes(testo, "Ora inizio elaborazione: 09:05:07\r\n");
  apri("frmVisualizzaTesto", [&] { VisualizzaTestoEAttendi(testo); });
  Avvio avvio;
  sulloSchermo(avvio);
  SplashScreen presentazione;
  sulloSchermo(presentazione);
  EXPECT_EQ(viste, 11);
}

}  // namespace
}  // namespace vordan::percorsi
