// Where windows open: over the window they were opened from, wholly on the screen. The
// offscreen platform has a screen of known size, so the real windows are measured too.
#include <gtest/gtest.h>

#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <vector>

#include "platform/forms/qt_runtime.h"
#include "platform/forms/window_placement.h"
#include "test_form.h"

namespace vordan::forms {
namespace {

TEST(WindowPlacement, CentresOverTheOpenerAsFarAsTheAvailableAreaAllows) {
  // The area of a 1280x1024 screen below a 30-pixel panel.
  const QRect area(0, 30, 1280, 994);
  struct Case {
    const char* what;
    QRect frame;
    QRect opener;
    QRect placed;
  };
  const Case cases[] = {
      {"fits over the opener", QRect(0, 0, 200, 100), QRect(100, 100, 400, 300),
       QRect(200, 200, 200, 100)},
      {"opener at the lower right", QRect(0, 0, 600, 500), QRect(980, 824, 300, 200),
       QRect(680, 524, 600, 500)},
      {"opener at the upper left, above the panel", QRect(0, 0, 600, 500),
       QRect(-50, 0, 300, 200), QRect(0, 30, 600, 500)},
      {"no opener: over the area", QRect(0, 0, 480, 394), QRect(), QRect(400, 330, 480, 394)},
      {"taller than the area", QRect(0, 0, 600, 1200), QRect(980, 824, 300, 200),
       QRect(680, 30, 600, 994)},
  };
  for (const Case& c : cases) EXPECT_EQ(placedOver(c.frame, c.opener, area), c.placed) << c.what;
}

TEST(WindowPlacement, AWrappedTextInALargeFontOpensWholeWithTheBoxesBelowIt) {
  // A notice of a few lines above a row of three boxes, in a font large enough that the
  // window would like more than the two thirds of the screen Qt gives a new window at most.
  QWidget window;
  QFont large = window.font();
  large.setPointSize(14);
  window.setFont(large);
  auto* layout = new QVBoxLayout(&window);
  auto* notice = new QLabel(QStringLiteral(
      "La procedura di prova si collega al servizio per ricevere i dati della pratica: "
      "inserire la parola chiave e l'indirizzo, poi confermare per proseguire oppure "
      "annullare per tornare alla finestra di partenza senza alcuna modifica."));
  notice->setWordWrap(true);
  layout->addWidget(notice);
  auto* row = new QHBoxLayout;
  layout->addLayout(row);
  QLineEdit* boxes[3];
  for (QLineEdit*& box : boxes) row->addWidget(box = new QLineEdit);
  ASSERT_GT(window.sizeHint().width(), QGuiApplication::primaryScreen()->size().width() * 2 / 3);

  placeOverOpener(window, nullptr);
  window.show();
  QCoreApplication::processEvents();
  EXPECT_GE(notice->height(), notice->heightForWidth(notice->width()));
  for (const QLineEdit* box : boxes) EXPECT_GE(box->height(), box->minimumSizeHint().height());
}

// A window whose controls cannot shrink into the screen: its content scrolls inside it, the
// row of commands at its foot stays outside the scrolling part, and what was hidden, laid
// over the rest or shown stays so.
TEST(WindowPlacement, ContentTooLargeForTheScreenScrollsWithTheCommandsInView) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* grid = new QFrame;
  grid->setMinimumSize(area.width() + 200, area.height() + 200);
  layout->addWidget(grid);
  auto* waiting = new QLabel(QStringLiteral("Attendere..."));
  layout->addWidget(waiting);
  waiting->hide();
  // More commands than one row of the screen holds: they go on in further rows.
  auto* commands = new QHBoxLayout;
  std::vector<QPushButton*> buttons;
  for (int i = 0; i < 12; ++i) {
    buttons.push_back(new QPushButton(QStringLiteral("Comando numero %1").arg(i)));
    commands->addWidget(buttons.back());
  }
  commands->addWidget(new QLabel(QStringLiteral(" Esci ")));
  layout->addLayout(commands);
  auto* overlay = new QLabel(QStringLiteral("sopra"), &window);  // laid over, in no layout
  overlay->setGeometry(10, 20, 30, 40);

  placeOverOpener(window, nullptr);
  window.show();
  QCoreApplication::processEvents();

  EXPECT_TRUE(area.contains(window.frameGeometry()));
  auto* scroll = window.findChild<QScrollArea*>();
  ASSERT_NE(scroll, nullptr);
  EXPECT_TRUE(scroll->widget()->isAncestorOf(grid));
  EXPECT_TRUE(scroll->widget()->isAncestorOf(overlay));
  EXPECT_EQ(overlay->geometry(), QRect(10, 20, 30, 40));
  EXPECT_FALSE(overlay->isHidden());
  EXPECT_TRUE(waiting->isHidden());
  for (const QPushButton* b : buttons) {
    EXPECT_FALSE(scroll->isAncestorOf(b));
    EXPECT_TRUE(b->isVisible());
    EXPECT_TRUE(window.rect().contains(QRect(b->mapTo(&window, QPoint()), b->size())));
  }
  // Shown again, it is left as it is.
  window.hide();
  placeOverOpener(window, nullptr);
  EXPECT_EQ(window.findChildren<QScrollArea*>().size(), 1);
}

class OpenedWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    setRunTime(&rt);
    area = QGuiApplication::primaryScreen()->availableGeometry();
    // The opener in the lower right corner of the screen, where a window manager would
    // otherwise leave the next window hanging off the edge.
    rt.showModeless(opener);
    opener.resize(area.width() / 4, area.height() / 4);
    opener.move(area.right() + 1 - opener.frameGeometry().width(),
                area.bottom() + 1 - opener.frameGeometry().height());
  }
  void TearDown() override { setRunTime(nullptr); }

  // Shows `form` modally, measures it once it is up, and closes it.
  void showModalAndMeasure(testing::TestForm& form) {
    form.whenActivated = [&] {
      QTimer::singleShot(0, &form, [&] {
        frame = form.frameGeometry();
        transientParent = form.windowHandle()->transientParent();
        form.unload();
      });
    };
    QTimer::singleShot(5000, &form, [&] { form.unload(); });
    rt.showModal(form);
  }

  QtRunTime rt;
  testing::Log log;
  testing::TestForm opener{"Registro", log};
  QRect area;
  QRect frame;
  QWindow* transientParent = nullptr;
};

TEST_F(OpenedWindows, ALargeFormOverAnOpenerAtTheCornerOpensWhollyOnTheScreen) {
  testing::TestForm editor("Fatture", log);
  editor.resize(area.width() * 3 / 4, area.height() * 3 / 4);
  showModalAndMeasure(editor);

  EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width()
                                    << "x" << frame.height();
  EXPECT_EQ(frame.bottomRight(), area.bottomRight());
  EXPECT_EQ(transientParent, opener.windowHandle());
}

TEST_F(OpenedWindows, ASmallFormOpensCentredOverItsOpenerAndAboveIt) {
  testing::TestForm picker("Cerca", log);
  picker.resize(opener.width() / 2, opener.height() / 2);
  showModalAndMeasure(picker);

  const QPoint offset = frame.center() - opener.frameGeometry().center();
  EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
  EXPECT_EQ(transientParent, opener.windowHandle());

  // Shown without modality it opens the same way; once on screen, it stays where it is.
  testing::TestForm list("Elenco", log);
  list.resize(picker.size());
  rt.showModeless(list);
  EXPECT_LE((list.frameGeometry().center() - opener.frameGeometry().center()).manhattanLength(),
            2);
  list.move(area.topLeft());
  rt.showModeless(list);
  EXPECT_EQ(list.frameGeometry().topLeft(), area.topLeft());
  list.unload();
}

}  // namespace
}  // namespace vordan::forms
