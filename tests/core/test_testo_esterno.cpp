// Outside text in a message: cut by letters and by lines, and quick in a real box whatever
// its shape.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "core/testo_esterno.h"
#include "testi_esterni_grandi.h"

namespace vordan {
namespace {

std::string ripetuto(const std::string& pezzo, int volte) {
  std::string testo;
  for (int i = 0; i < volte; ++i) testo += pezzo;
  return testo;
}

const std::string TroncatoCaratteri =
    "\r\n[...] (messaggio troncato: mostrati i primi 3000 caratteri di ";
const std::string TroncatoRighe = "\r\n[...] (messaggio troncato: mostrate le prime 50 righe di ";

TEST(TestoEsternoMostrato, CutAtThreeThousandLettersOrFiftyLinesWhicheverComesFirst) {
  const std::string tremila = ripetuto("èab", 1000);  // 3,000 letters, "è" two bytes each
  const std::string cinquanta = ripetuto("riga\r\n", 49) + "riga";
  struct Caso {
    const char* nome;
    std::string testo;
    std::string mostrato;
  };
  const std::vector<Caso> casi = {
      {"empty", "", ""},
      {"3,000 letters", tremila, tremila},
      {"one letter more", tremila + "x", tremila + TroncatoCaratteri + "3001)"},
      // The cut falls between letters, never inside one.
      {"a two-byte letter past the limit", tremila + "è", tremila + TroncatoCaratteri + "3001)"},
      {"50 lines", cinquanta, cinquanta},
      {"50 lines and their last break", cinquanta + "\r\n", cinquanta + "\r\n"},
      {"51 lines", cinquanta + "\r\nx", cinquanta + TroncatoRighe + "51)"},
      {"an empty 51st line", cinquanta + "\r\n\r\n", cinquanta + TroncatoRighe + "51)"},
      // Each of CR LF, LF and CR ends a line, as the box breaks them.
      {"LF", ripetuto("a\n", 60), ripetuto("a\n", 49) + "a" + TroncatoRighe + "60)"},
      {"CR", ripetuto("a\r", 60), ripetuto("a\r", 49) + "a" + TroncatoRighe + "60)"},
      {"LF CR is two", ripetuto("a\n\r", 30),
       ripetuto("a\n\r", 24) + "a\n" + TroncatoRighe + "60)"},
      // Long lines reach the letters first; short lines the lines first.
      {"long lines", ripetuto(std::string(99, 'z') + "\r\n", 40),
       ripetuto(std::string(99, 'z') + "\r\n", 29) + std::string(71, 'z') + TroncatoCaratteri +
           "4040)"},
      {"200,000 short lines", ripetuto("r\r\n", 200000),
       ripetuto("r\r\n", 49) + "r" + TroncatoRighe + "200000)"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    EXPECT_TRUE(TestoEsternoMostrato(c.testo) == c.mostrato) << TestoEsternoMostrato(c.testo);
  }
}

// What a box showed of a reply of megabytes took it most of a minute to lay out; what it
// shows now is on the screen at once, whatever the reply's shape. The real box, under the
// offscreen platform the tests run with.
TEST(TestoEsternoMostrato, ARealBoxShowsEveryShapeInUnderASecond) {
  for (const auto& [forma, testo] : testing::TestiEsterniGrandi("ERRORE: ")) {
    SCOPED_TRACE(forma);
    const forms::RecordedMessage m{
        "Il server ha restituito il seguente messaggio di errore: \r\n\r\n" +
            TestoEsternoMostrato(testo) + "\r\n\r\nRiprovare.",
        "Errore restituito dal Server", forms::Icon::Critical, forms::Buttons::OK};
    EXPECT_LT(testing::SecondiPerMostrare(m), testing::SecondiBoxAlMassimo);
  }
}

// The box lays a tab out to the next tab stop: a server's text of tabs is as tall as it is
// long, and gets the scrolling area as any text taller than the screen, so the box stays on
// the screen with its button in sight, at once.
TEST(TestoEsternoMostrato, ATextOfTabsKeepsTheBoxAndItsButtonOnTheScreen) {
  const std::pair<const char*, std::string> casi[] = {
      {"300 tabs", std::string(300, '\t')},
      {"2 MB of tabs", std::string(2u << 20, '\t')},
  };
  for (const auto& [forma, testo] : casi) {
    SCOPED_TRACE(forma);
    const forms::RecordedMessage m{
        "Il server ha restituito il seguente messaggio di errore: \r\n\r\n" + TestoEsternoMostrato(testo),
        "Errore restituito dal Server", forms::Icon::Critical, forms::Buttons::OK};
    const double secondi = testing::SecondiPerMostrare(m, [](QMessageBox& box) {
      const QRect schermo = box.screen()->availableGeometry();
      EXPECT_TRUE(schermo.contains(box.frameGeometry()))
          << box.frameGeometry().height() << " px high on " << schermo.height();
      const QAbstractButton* ok = box.button(QMessageBox::Ok);
      EXPECT_TRUE(ok != nullptr && ok->isVisible() &&
                  schermo.contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size())))
          << "the OK button out of sight";
    });
    EXPECT_LT(secondi, testing::SecondiBoxAlMassimo);
  }
}

}  // namespace
}  // namespace vordan
