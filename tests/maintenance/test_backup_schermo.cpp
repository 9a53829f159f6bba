// Not a test: the driver of scripts/screenshot-backup.sh. It opens the backup window on a
// demo folder as the main window's backup command does (the connection held exclusively,
// then frmBackup without modality) and, when the window closes, prints what the program
// would go on with: the connection's state and the documents of the database.
//   backup_schermo DEMO_DIR
#include <QApplication>
#include <cstdio>
#include <string>

#include "core/cartella_programma.h"
#include "core/cfileini.h"
#include "core/connessioni.h"
#include "core/stato_globale.h"
#include "core/titolo_applicazione.h"
#include "maintenance/frm_backup.h"
#include "platform/db/connection.h"
#include "platform/forms/form.h"
#include "platform/forms/qt_runtime.h"
#include "platform/forms/runtime.h"
#include "platform/forms/translations.h"

int main(int argc, char** argv) {
  using namespace vordan;
  if (argc != 2) {
    std::fprintf(stderr, "uso: backup_schermo CARTELLA\n");
    return 2;
  }
  QApplication app(argc, argv);
  forms::installItalianTranslations(app);
  forms::setDefaultTitle(std::string(TitoloApplicazione));
  forms::QtRunTime runTime;
  forms::setRunTime(&runTime);
  impostaCartellaProgramma(argv[1]);
  stato().gPercorsoDB = stato().gCartellaProgramma + "Quinterell.mdb";
  fileINI().setNomeFile(stato().gCartellaProgramma + "Vordan.INI");
  connessione().open(stato().gPercorsoDB, PasswordBaseDati, db::Mode::Exclusive);

  maintenance::MostraFrmBackup();
  forms::Form* finestra = forms::runTime().activeForms().back();
  QObject::connect(finestra, &forms::Form::unloaded, &app, [&app] {
    db::Connection& c = connessione();
    std::printf("connessione %s\n", !c.isOpen()                        ? "chiusa"
                                    : c.mode() == db::Mode::Exclusive ? "esclusiva"
                                                                      : "condivisa");
    if (c.isOpen())
      std::printf("documenti %lld\n",
                  static_cast<long long>(c.scalar("SELECT count(*) FROM ElencoGiustif").asInteger()));
    std::fflush(stdout);
    app.quit();
  });
  return app.exec();
}
