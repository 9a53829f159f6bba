// Opens the emptying window for real on a demo folder, for the screenshot script: the
// folder gets a current database holding the tests' small archive (dossiers with shares,
// two CIF years) and settings that name the provider; the window runs under Qt as the
// program shows it, on the connection opened exclusively as the main window leaves it.
//   svuota_schermo FOLDER
#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <string>

#include "base_dati_prova.h"
#include "core/cartella_programma.h"
#include "core/cfileini.h"
#include "core/connessioni.h"
#include "core/stato_globale.h"
#include "core/titolo_applicazione.h"
#include "maintenance/frm_svuota_db.h"
#include "platform/db/connection.h"
#include "platform/forms/qt_runtime.h"
#include "platform/forms/runtime.h"
#include "platform/forms/translations.h"
#include "platform/text/textfile.h"
#include "test_svuota_archivio.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  using namespace vordan;
  if (argc != 2) {
    std::fprintf(stderr, "uso: svuota_schermo CARTELLA\n");
    return 2;
  }
  QApplication app(argc, argv);
  forms::installItalianTranslations(app);
  forms::setDefaultTitle(std::string(TitoloApplicazione));
  forms::QtRunTime runTime;
  forms::setRunTime(&runTime);

  const fs::path cartella = fs::absolute(argv[1]);
  fs::create_directories(cartella);
  const fs::path percorso = cartella / "Quinterell.mdb";
  fs::remove(percorso);
  database::prova::copiaBaseDatiCorrente(percorso);
  impostaCartellaProgramma(cartella);
  text::writeAllText(cartella / "Vordan.INI",
                     "[Installazione]\r\nTipo=Multiutenza\r\nPROVIDER=Microsoft.Jet.OLEDB.4.0\r\n");
  fileINI().setNomeFile("Vordan.INI");
  stato().gPercorsoDB = percorso.string();
  stato().gTipoInstallazione = "Multiutenza";
  stato().gRuoloPostazione = "SERVER";
  stato().gGrupOpe = "A";
  stato().gOperatore = "123";
  connessione().open(percorso, PasswordBaseDati, db::Mode::Exclusive);
  testing::riempiArchivioSvuotamento(connessione());

  maintenance::MostraFrmSvuotaDB();
  connessione().close();
  return 0;
}
