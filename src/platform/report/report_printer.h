#pragma once
// A rendered report painted on a paged device (the preview, the printer, a PDF file), each
// page numbered at its foot on the right. The HTML our templates write is laid out and
// drawn by our own boxes (html_subset.h, page_layout.h, page_painter.h), with the geometry
// Qt's text document gives it but at a fraction of the cost; any other HTML goes through
// the text document (text_document.h).
#include <string>

#include "platform/report/report_data.h"

class QPagedPaintDevice;

namespace vordan::report {

// Answers false when the device cannot be painted on.
bool printReport(const RenderedReport& report, QPagedPaintDevice& device);

// The same through Qt's text document, whatever the HTML.
bool printWithTextDocument(const RenderedReport& report, QPagedPaintDevice& device);

// Whether our own boxes read `html` (or it goes through the text document).
bool readByOwnLayout(const std::string& html);

// Whether our own boxes lay `report` out on `device`'s pages: they read its HTML, and it
// holds nothing they leave to the text document (a character its font does not have,
// something wider than the page even drawn smaller).
bool laidOutByOwnLayout(const RenderedReport& report, QPagedPaintDevice& device);

}  // namespace vordan::report
