/*
 * Makes a style's standard icon follow a widget's text colour. When the text is light and every
 * pixmap of the icon is a dark glyph, each pixmap is refilled in that colour; otherwise the
 * style's icon is returned as it is.
 */
#include "platform/forms/command_icon.h"

#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

namespace vordan::forms {
namespace {

// Every pixel that shows is black or nearly so (its edges may be half transparent).
bool isBlackGlyph(const QImage& image) {
  bool seen = false;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      if (qAlpha(pixel) < 32) continue;
      if (qMax(qMax(qRed(pixel), qGreen(pixel)), qBlue(pixel)) > 64) return false;
      seen = true;
    }
  // An image with no pixel at least that opaque counts as no glyph, so a fully transparent pixmap
  // keeps the original icon.
  return seen;
}

QPixmap inColour(const QPixmap& glyph, const QColor& colour) {
  QPixmap painted = glyph;
  QPainter painter(&painted);
  // SourceIn keeps each pixel's alpha and takes the fill colour, so the glyph's shape and
  // half-transparent edges stay.
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  painter.fillRect(painted.rect(), colour);
  return painted;
}

}  // namespace

QIcon standardIconFor(const QWidget* command, QStyle::StandardPixmap picture) {
  const QIcon icon = command->style()->standardIcon(picture, nullptr, command);
  const QColor text = command->palette().color(command->foregroundRole());
  if (qGray(text.rgb()) < 64) return icon;  // black already reads on the button
  QIcon painted;
  QList<QSize> sizes = icon.availableSizes();
  if (sizes.isEmpty()) sizes = {QSize(16, 16), QSize(32, 32)};
  for (const QSize& size : sizes) {
    const QPixmap pixmap = icon.pixmap(size);
    // A single coloured or light pixmap returns the whole style icon, so no icon comes back with
    // some sizes repainted and others not.
    if (!isBlackGlyph(pixmap.toImage())) return icon;
    painted.addPixmap(inColour(pixmap, text));
  }
  return painted;
}

}  // namespace vordan::forms
