/*
 * Tries the own box layout first and falls back to Qt's text document only when that layout gives
 * no pages for the report and device.
 */
#include "platform/report/report_printer.h"

#include <optional>

#include "platform/report/html_subset.h"
#include "platform/report/page_foot.h"
#include "platform/report/page_layout.h"
#include "platform/report/page_painter.h"

namespace vordan::report {

namespace {

// Reads the HTML into boxes and lays them out on the device's pages, leaving room for the
// page-number foot; empty when readHtmlSubset does not read the HTML, otherwise whatever
// layOutPages gives.
std::optional<PageLayout> ownLayout(const RenderedReport& report, QPagedPaintDevice& device) {
  if (const std::optional<HtmlSubset> boxes = readHtmlSubset(report.html))
    return layOutPages(*boxes, device, footHeight(device));
  return std::nullopt;
}

}  // namespace

bool readByOwnLayout(const std::string& html) { return readHtmlSubset(html).has_value(); }

bool laidOutByOwnLayout(const RenderedReport& report, QPagedPaintDevice& device) {
  return ownLayout(report, device).has_value();
}

bool printReport(const RenderedReport& report, QPagedPaintDevice& device) {
  if (const std::optional<PageLayout> pages = ownLayout(report, device))
    return paintPages(*pages, device);
  return printWithTextDocument(report, device);
}

}  // namespace vordan::report
