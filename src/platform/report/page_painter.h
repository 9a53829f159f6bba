#pragma once
// Our own pages (page_layout.h) painted on a device: the cells' backgrounds and borders, then
// the text, a glyph run for each font of a page, each page numbered at its foot. Qt header:
// include from this folder's .cpp files only.
#include "platform/report/page_layout.h"

class QPagedPaintDevice;

namespace vordan::report {

// Answers false when the device cannot be painted on.
bool paintPages(const PageLayout& layout, QPagedPaintDevice& device);

}  // namespace vordan::report
