// Zentri: registers the components listed in Zentri.ini beside the executable. It shows
// no window of its own; only failures appear, as messages.
#include <QApplication>

#include "core/cartella_programma.h"
#include "platform/forms/program_icon.h"
#include "platform/forms/qt_runtime.h"
#include "platform/forms/runtime.h"
#include "registrar/zentri.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  vordan::forms::setProgramIcon();
  vordan::forms::QtRunTime runTime;
  vordan::forms::setRunTime(&runTime);

  const std::filesystem::path cartella = QCoreApplication::applicationDirPath().toStdString();
  vordan::impostaCartellaProgramma(cartella);
  try {
    vordan::registrar::avviaZentri(cartella, vordan::registrar::cartellaSistema());
  } catch (const vordan::forms::EndProgram&) {
  }
  return 0;
}
