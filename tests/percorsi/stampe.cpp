#include "stampe.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/report/pdf_writer.h"

namespace vordan::percorsi {

StampantePdf::StampantePdf(std::filesystem::path cartella) : cartella_(std::move(cartella)) {
  std::filesystem::create_directories(cartella_);
  report::setReportOutput(this);
}

StampantePdf::~StampantePdf() = default;

void StampantePdf::print(const report::RenderedReport& r) {
  const auto file = cartella_ / ("stampa_" + std::to_string(file_.size() + 1) + ".pdf");
  report::writePdf(r, file);
  file_.push_back(file);
}

std::string StampantePdf::testo() const {
  std::string tutto;
  for (const auto& f : file_) tutto += testoPdf(f) + "\n";
  return tutto;
}

std::string testoPdf(const std::filesystem::path& file) {
  const std::filesystem::path testo = file.string() + ".txt";
  const std::string comando = "pdftotext -layout '" + file.string() + "' '" + testo.string() + "'";
  if (std::system(comando.c_str()) != 0) return "";
  std::ifstream in(testo, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace vordan::percorsi
