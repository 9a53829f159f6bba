// Vordan: resolves the program folder, binds the forms run time to Qt and runs the
// start-up road; then the message loop while the main frame is open.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "core/cartella_programma.h"
#include "core/errore_intercettato.h"
#include "core/frm_impostazioni.h"
#include "principale/avvio.h"
#include "principale/main_uscita.h"
#include "principale/mdi_main.h"
#include "core/stato_globale.h"
#include "core/titolo_applicazione.h"
#include "pagina_web.h"
#include "platform/browser/engine_setup.h"
#include "platform/forms/program_icon.h"
#include "platform/forms/qt_runtime.h"
#include "platform/forms/runtime.h"
#include "platform/forms/translations.h"
#include "platform/text/runtime_error.h"

namespace {

// The end of the program asked for from inside an event handler (the main window's exit,
// a failed check in a window): the exception must not unwind through Qt's own frames, and
// nothing waiting further down the stack (a modal loop, the rest of a command) may run on.
// So the run ends here and now: the database left in order, then the process.
[[noreturn]] void terminaDaEvento() {
  vordan::ChiusuraOrdinata();
  std::fflush(nullptr);
  std::_Exit(0);
}

class ApplicazioneVordan : public QApplication {
 public:
  using QApplication::QApplication;

  bool notify(QObject* destinatario, QEvent* evento) override {
    try {
      return QApplication::notify(destinatario, evento);
    } catch (const vordan::forms::EndProgram&) {
      terminaDaEvento();
    } catch (const std::exception&) {
      // A failure that no handler trapped: the user is told, and the windows stay usable.
      vordan::MostraErrore(vordan::erroreCorrente());
      return true;
    }
  }
};

int eseguiProgramma(QApplication& app) {
  try {
    vordan::Avvio avvio;
    avvio.load();
    return vordan::cornicePrincipaleMostrata() ? app.exec() : 0;
  } catch (const vordan::forms::EndProgram&) {
    vordan::ChiusuraOrdinata();
    return 0;
  } catch (const vordan::RuntimeError& e) {
    vordan::forms::MsgBox(std::to_string(e.number()) + " - " + e.description(),
                          vordan::forms::Buttons::OK, vordan::forms::Icon::Critical);
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  vordan::browser::prepareWebEngine();
  ApplicazioneVordan app(argc, argv);
  vordan::forms::setProgramIcon();
  // The program ends through its own exit road, not when a window happens to close.
  QApplication::setQuitOnLastWindowClosed(false);
  // The program speaks Italian whatever the machine's locale; without Qt's catalogue only
  // Qt's own buttons and dialogs stay in English.
  vordan::forms::installItalianTranslations(app);
  vordan::forms::setDefaultTitle(std::string(vordan::TitoloApplicazione));
  vordan::forms::QtRunTime runTime;
  vordan::forms::setRunTime(&runTime);

  const vordan::RigaComando riga =
      vordan::leggiRigaComando(std::vector<std::string>(argv + 1, argv + argc));
  vordan::impostaCartellaProgramma(vordan::risolviCartellaProgramma(
      riga, std::getenv("VORDAN_CARTELLA"),
      QCoreApplication::applicationDirPath().toStdString() + "/vordan"));
  vordan::stato().gRigaComando = riga.argomenti;
  vordan::registraDialoghiPrimaInstallazione();
  vordan::collegaPaginaWeb();

  const int esito = eseguiProgramma(app);
  vordan::chiudiCornicePrincipale();
  return esito;
}
