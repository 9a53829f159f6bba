#include "platform/report/page_foot.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QString>

#include "platform/report/report_colors.h"

namespace vordan::report {

namespace {

// The band at the foot of each page that holds its number, in inches.
constexpr double FootInches = 0.25;

}  // namespace

double footHeight(const QPagedPaintDevice& device) { return device.logicalDpiY() * FootInches; }

void paintPageNumber(QPainter& painter, const QPagedPaintDevice& device, int number) {
  // The document's default font, on the device.
  const QFont font(QFont(), &device);
  const QFontMetricsF metrics(font, &device);
  const QString text = QString::number(number);
  painter.resetTransform();
  painter.setFont(font);
  painter.setPen(ReportTextColor);
  painter.drawText(
      QPointF(device.width() - metrics.horizontalAdvance(text), device.height() - metrics.descent()),
      text);
}

}  // namespace vordan::report
