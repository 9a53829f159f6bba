// The help window that the main window opens after an installation goes beside the main
// frame, never over it, as far as the screen allows.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <vector>

#include "principale/posizione_aiuto.h"

namespace vordan::testing {
namespace {

// One layout case: the frame, the help window's wished size and the screen, with the rectangles
// expected for the frame and the help window.
struct CasoPosizione {
  const char* nome;
  QRect cornice;
  QSize aiuto;
  QRect schermo;
  QRect corniceAttesa;
  QRect aiutoAtteso;
};

// The help window takes the frame's top and height, not its wished 560. Example: a frame from
// x=100, 1024 wide, ends at 1124, which leaves 796 to the right on a 1920 screen, so 680 fits at
// x=1124. At x=500 only 1920-1524=396 remains, and the help window takes all of it. At x=880 just
// 16 remain, so it goes left at 880-680=200.
TEST(PosizioneAiuto, BesideTheFrameAsTheScreenAllows) {
  const QRect schermo(0, 0, 1920, 1080);
  const QRect stretto(0, 0, 1280, 860);
  const std::vector<CasoPosizione> casi = {
      {"room on the right: the wished width", {100, 50, 1024, 720}, {680, 560}, schermo,
       {100, 50, 1024, 720}, {1124, 50, 680, 720}},
      {"less room on the right: all of it", {500, 50, 1024, 720}, {680, 560}, schermo,
       {500, 50, 1024, 720}, {1524, 50, 396, 720}},
      {"no room on the right: the left", {880, 50, 1024, 720}, {680, 560}, schermo,
       {880, 50, 1024, 720}, {200, 50, 680, 720}},
      {"room only once the frame is at the left edge", {128, 70, 1024, 720}, {680, 560}, stretto,
       {0, 70, 1024, 720}, {1024, 70, 256, 720}},
      {"no room at all: over the frame's right side", {0, 0, 1200, 800}, {680, 560}, stretto,
       {0, 0, 1200, 800}, {1040, 0, 240, 800}},
      {"a frame taller than the screen: the screen's height", {0, 0, 1024, 900}, {680, 560},
       stretto, {0, 0, 1024, 900}, {1024, 0, 256, 860}},
      {"a screen that does not start at 0", {2020, 100, 1024, 720}, {680, 560},
       {1920, 0, 1920, 1080}, {2020, 100, 1024, 720}, {3044, 100, 680, 720}},
  };
  for (const CasoPosizione& c : casi) {
    SCOPED_TRACE(c.nome);
    const PosizioniAffiancate p = AffiancaAllaCornice(c.cornice, c.aiuto, c.schermo);
    EXPECT_EQ(p.cornice, c.corniceAttesa);
    EXPECT_EQ(p.aiuto, c.aiutoAtteso);
  }
}

// AffiancaAiuto is called with a child of the frame, not the frame itself; the help widget carries
// the object name "helpWindow".
TEST(PosizioneAiuto, TheOpenHelpWindowIsMovedBesideTheMainWindow) {
  const QRect schermo = QGuiApplication::primaryScreen()->availableGeometry();
  QWidget cornice;
  QWidget figlia(&cornice);
  // The frame covers half the screen from its top-left corner, which leaves room on the right.
  cornice.setGeometry(schermo.left(), schermo.top(), schermo.width() / 2, schermo.height() / 2);
  cornice.show();
  QWidget aiuto;
  aiuto.setObjectName(QStringLiteral("helpWindow"));
  // The help window starts exactly over the frame, so the test can only pass if it is moved.
  aiuto.setGeometry(cornice.geometry());
  aiuto.show();
  AffiancaAiuto(figlia);
  EXPECT_FALSE(aiuto.frameGeometry().intersects(cornice.frameGeometry()));
  // QRect::right() is the frame's last column, so right()+1 means the help window touches the
  // frame with no gap.
  EXPECT_EQ(aiuto.frameGeometry().left(), cornice.frameGeometry().right() + 1);
}

}  // namespace
}  // namespace vordan::testing
