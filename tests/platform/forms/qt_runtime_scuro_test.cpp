// The Qt binding's message and input boxes on a dark desktop with a large system font: each
// text reads on its background, each picture stands out, no caption is cut and the box
// fits on the screen. With FOTO_DIR set, each box is also kept there as a picture
// ("scatola-NAME.png").
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "desktop_scuro.h"
#include "leggibilita.h"
#include "platform/forms/qt_runtime.h"

namespace vordan::forms {
namespace {

// The program's longest question: the CIF anomalies' notice with the dossiers it found.
std::string avvisoAnomalieCIF() {
  // Forty dossier lines, each ended by CR LF, lengthen the question so the size checks face a tall
  // text.
  std::string elenco;
  for (int n = 1; n <= 40; ++n) elenco += "2026/" + std::to_string(4100 + 7 * n) + "\r\n";
  return "Per le seguenti pratiche è stata rilevata una situazione non corretta.\r\n"
         "La scelta della modalità di gestione dei CIF non corrisponde alla tipologia di quote "
         "parte inserite.\r\n"
         "Confermando l'operazione verranno rimosse tutte le loro quote parte relative ai "
         "Costi Indiretti di Funzionamento, \r\n"
         "che dovranno essere reinserite nella modalità corretta.\r\n"
         "(E' stato creato il file/home/ornella.varzi/Documenti/Programmi/Quinterell/"
         "PraticheConQuoteCIFanomale.txt contenente l'elenco completo delle pratiche che "
         "presentano anomalie.)\r\n"
         "Rispondendo 'NO' non verrà effettuato alcun aggiornamento ma non sarà possibile "
         "procedere nell'utilizzo dell'applicativo.\r\n" +
         elenco + "\r\nProcedere con l'aggiornamento?";
}

// Runs the real Qt binding on a dark palette with a large font, the conditions under which each
// box is checked.
class BoxOnADarkDesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    setRunTime(&rt);
    // TearDown resets these in the reverse order of SetUp: the large font goes first, then the
    // dark desktop.
    scuro.emplace();
    grande.emplace();
  }
  void TearDown() override {
    grande.reset();
    scuro.reset();
    setRunTime(nullptr);
  }

  // Looks at the next box `ask` puts up as soon as it is up, then closes it.
  void guarda(const std::string& nome, const std::function<void()>& ask) {
    // The timer, at interval 0, keeps firing inside the modal loop that ask() runs. Ticks that
    // come before the box is up return at once; the first one that finds the box stops the timer,
    // checks the box and rejects it. vista turns a box that never appeared into a failure rather
    // than a silent pass.
    SCOPED_TRACE(nome);
    bool vista = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      user.stop();
      vista = true;
      // Pending events are processed first so the box has finished its layout before its geometry
      // is read and its picture taken.
      QApplication::processEvents();
      difetti(nome, *box);
      // Rejecting ends the box's loop, so ask() returns; the answer is not looked at.
      box->reject();
    });
    user.start(0);
    ask();
    EXPECT_TRUE(vista);
  }

  static void difetti(const std::string& nome, QDialog& box) {
    // The picture is kept only when FOTO_DIR is set. mkpath creates the folder and any missing
    // parents.
    if (const char* cartella = std::getenv("FOTO_DIR")) {
      QDir().mkpath(QString::fromLocal8Bit(cartella));
      box.grab().save(QString::fromLocal8Bit(cartella) + "/scatola-" +
                      QString::fromStdString(nome) + ".png");
    }
    // Each defect found becomes its own non-fatal failure, so one run reports every defect of
    // every box.
    for (const std::string& difetto : vordan::testing::difettiVisibili(box))
      ADD_FAILURE() << difetto;
    // Only pictures the user can see, such as the box's icon, are held to the minimum contrast.
    for (const QLabel* figura : box.findChildren<QLabel*>())
      if (figura->isVisibleTo(&box) && !figura->pixmap().isNull() &&
          vordan::testing::contrastoFigura(figura) < vordan::testing::ContrastoMinimo)
        ADD_FAILURE() << vordan::testing::nomeDi(figura) << ": picture lost on its background";
    // The available geometry leaves out the desktop's panels, and the frame geometry includes the
    // title bar, so the box fits only if its whole window lies inside.
    const QRect schermo = box.screen()->availableGeometry();
    const QRect finestra = box.frameGeometry();
    EXPECT_LE(finestra.width(), schermo.width()) << "wider than the screen";
    EXPECT_LE(finestra.height(), schermo.height()) << "taller than the screen";
    EXPECT_TRUE(schermo.contains(finestra)) << "not all on the screen";
  }

  QtRunTime rt;
  std::optional<vordan::testing::DarkDesktop> scuro;
  std::optional<vordan::testing::LargeFont> grande;
};

TEST_F(BoxOnADarkDesktop, EachKindOfBoxReadsWholeAndFitsTheScreen) {
  struct Case {
    const char* nome;
    Buttons buttons;
    Icon icon;
    std::string text;
  };
  // One case per icon, plus both question button sets and the longest text, shown with no icon.
  const Case cases[] = {
      {"informazione", Buttons::OK, Icon::Information, "Aggiornamento effettuato con successo."},
      {"avviso", Buttons::OK, Icon::Exclamation,
       "Il codice fiscale indicato per il docente non è valido."},
      {"errore", Buttons::OK, Icon::Critical,
       "Si è verificato un errore durante il salvataggio dei dati.\r\nErrore 3022: valore "
       "duplicato nell'indice."},
      {"domanda", Buttons::YesNo, Icon::Question, "Confermi l'eliminazione della pratica?"},
      {"domanda-annulla", Buttons::YesNoCancel, Icon::Question, "Salvare le modifiche effettuate?"},
      {"anomalie-cif", Buttons::YesNo, Icon::None, avvisoAnomalieCIF()},
  };
  for (const Case& c : cases)
    guarda(c.nome,
           [&] { rt.message(c.text, c.buttons, c.icon, "Incoerenza parametri gestione CIF"); });
  // The input box goes through the same checks.
  guarda("input", [&] {
    rt.input("Inserire la password di accesso all'archivio centrale:", "Accesso", "Valdesca");
  });
}

}  // namespace
}  // namespace vordan::forms
