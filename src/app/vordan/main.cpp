// Vordan: resolves the program folder, binds the forms run time to Qt and runs the
// start-up road; then the message loop while the main frame is open.
#include <QApplication>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/cartella_programma.h"
#include "core/frm_impostazioni.h"
#include "core/principale/avvio.h"
#include "core/principale/mdi_main.h"
#include "core/stato_globale.h"
#include "platform/forms/qt_runtime.h"
#include "platform/forms/runtime.h"
#include "platform/text/runtime_error.h"

namespace {

int eseguiProgramma(QApplication& app) {
  try {
    vordan::Avvio avvio;
    avvio.load();
    return vordan::cornicePrincipaleMostrata() ? app.exec() : 0;
  } catch (const vordan::forms::EndProgram&) {
    return 0;
  } catch (const vordan::RuntimeError& e) {
    vordan::forms::MsgBox(std::to_string(e.number()) + " - " + e.description(),
                          vordan::forms::Buttons::OK, vordan::forms::Icon::Critical);
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The program ends through its own exit road, not when a window happens to close.
  QApplication::setQuitOnLastWindowClosed(false);
  vordan::forms::QtRunTime runTime;
  vordan::forms::setRunTime(&runTime);

  const vordan::RigaComando riga =
      vordan::leggiRigaComando(std::vector<std::string>(argv + 1, argv + argc));
  vordan::impostaCartellaProgramma(vordan::risolviCartellaProgramma(
      riga, std::getenv("VORDAN_CARTELLA"),
      QCoreApplication::applicationDirPath().toStdString() + "/vordan"));
  vordan::stato().gRigaComando = riga.argomenti;
  vordan::registraDialoghiPrimaInstallazione();

  const int esito = eseguiProgramma(app);
  vordan::chiudiCornicePrincipale();
  return esito;
}
