#pragma once
// Qt's text document layout of a rendered report: the path of any HTML our own boxes do not
// read (report_printer.h). Qt header: include from this folder's .cpp files only.
//
// The page is the device's printable area (its margins are the only ones) less a band at
// the foot for the page number. Lines break only between words, never inside a date, a
// code or an amount, and the columns of every table take their widths from their content:
// each column at least as wide as its longest word (its whole line where the cell is
// "nowrap"), the room left shared out by how much more each column would need to show its
// text on one line. A page whose longest words cannot fit across it is drawn smaller as a
// whole, so that nothing is cut off at its edge.
#include <QTextDocument>
#include <memory>

#include "platform/report/report_data.h"

class QPagedPaintDevice;

namespace vordan::report {

// The report laid out for `device`'s pages: the document, whose page size is one page in its
// own units, and the factor (1 at most) by which it is drawn on the device.
struct LaidOutReport {
  std::unique_ptr<QTextDocument> document;
  qreal scale = 1;
};
LaidOutReport layOut(const RenderedReport& report, QPagedPaintDevice& device);

}  // namespace vordan::report
