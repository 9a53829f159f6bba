#pragma once
// A dark desktop theme for as long as it lives: light text on dark windows, as a user's
// dark colour scheme gives every program; and how readable a control is drawn under it.
// Header-only; needs a QApplication.
#include <QApplication>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdlib>

namespace vordan::testing {

class DarkDesktop {
 public:
  DarkDesktop() {
    QPalette dark = desktop_;
    for (const QPalette::ColorRole role :
         {QPalette::Text, QPalette::WindowText, QPalette::ButtonText, QPalette::BrightText})
      dark.setColor(role, Qt::white);
    for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button})
      dark.setColor(role, QColor(30, 30, 30));
    dark.setColor(QPalette::Link, QColor(41, 128, 185));
    QApplication::setPalette(dark);
  }
  ~DarkDesktop() { QApplication::setPalette(desktop_); }
  DarkDesktop(const DarkDesktop&) = delete;
  DarkDesktop& operator=(const DarkDesktop&) = delete;

 private:
  const QPalette desktop_ = QApplication::palette();
};

// A large system font for as long as it lives, as a user's desktop set to 14 points gives
// every program.
class LargeFont {
 public:
  explicit LargeFont(int points = 14) {
    QFont large = desktop_;
    large.setPointSize(points);
    QApplication::setFont(large);
  }
  ~LargeFont() { QApplication::setFont(desktop_); }
  LargeFont(const LargeFont&) = delete;
  LargeFont& operator=(const LargeFont&) = delete;

 private:
  const QFont desktop_ = QApplication::font();
};

// How far a control's drawn text stands from its drawn background, in grey levels (0 to
// 255): the background is the commonest grey inside its frame, the text the grey furthest
// from it. Black or white text on the program's fixed light greys gives 200 or more; the
// desktop's light text left on them, 40 or less.
inline int drawnContrast(QWidget* control) {
  const QImage image = control->grab().toImage();
  constexpr int Frame = 3;
  std::array<int, 256> count{};
  for (int y = Frame; y < image.height() - Frame; ++y)
    for (int x = Frame; x < image.width() - Frame; ++x) ++count[std::size_t(qGray(image.pixel(x, y)))];
  const int background = int(std::max_element(count.begin(), count.end()) - count.begin());
  int gap = 0;
  for (int grey = 0; grey < 256; ++grey)
    if (count[std::size_t(grey)] > 0) gap = std::max(gap, std::abs(grey - background));
  return gap;
}

}  // namespace vordan::testing
