#include "platform/report/text_document.h"

namespace vordan::report {

std::unique_ptr<QTextDocument> layOut(const RenderedReport& report) {
  auto document = std::make_unique<QTextDocument>();
  document->setHtml(QString::fromStdString(report.html));
  document->setMetaInformation(QTextDocument::DocumentTitle,
                               QString::fromStdString(report.title));
  return document;
}

}  // namespace vordan::report
