#pragma once
// The printer of the roads: every report the program sends to the printer is written as a
// PDF file into a folder, as a user's PDF printer would, and read back as text.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/report/report_output.h"

namespace vordan::percorsi {

class StampantePdf final : public report::ReportOutput {
 public:
  explicit StampantePdf(std::filesystem::path cartella);
  ~StampantePdf() override;
  void preview(const report::RenderedReport& r) override { print(r); }
  void print(const report::RenderedReport& r) override;

  // The files printed, in order.
  const std::vector<std::filesystem::path>& file() const { return file_; }
  // The text of every printed file, through pdftotext, one after the other.
  std::string testo() const;

 private:
  std::filesystem::path cartella_;
  std::vector<std::filesystem::path> file_;
};

// The text of a PDF file (pdftotext -layout).
std::string testoPdf(const std::filesystem::path& file);

}  // namespace vordan::percorsi
