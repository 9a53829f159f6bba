#pragma once
// The printer of the roads: every report the program sends to the printer is written as a
// PDF file into a folder, as a user's PDF printer would, and read back as text.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/report/report_data.h"

#include "platform/report/report_output.h"

namespace vordan::percorsi {

class Percorso;

class StampantePdf final : public report::ReportOutput {
 public:
  explicit StampantePdf(std::filesystem::path cartella);
  ~StampantePdf() override;
  void preview(const report::RenderedReport& r) override { print(r); }
  void print(const report::RenderedReport& r) override;

  // The PDF files of the folder, by name: those printed here and those the program wrote
  // there itself (a PDF destination the user chose in that folder).
  std::vector<std::filesystem::path> file() const;
  // The text of every one of them, through pdftotext, one after the other.
  std::string testo() const;
  const std::filesystem::path& cartella() const { return cartella_; }

 private:
  std::filesystem::path cartella_;
  int stampati_ = 0;
};

// The draft statements of every declared share of the working dossier, printed through the
// main window's print command ("tutte le quote parte dichiarate", "Stampa Bozza", then
// the window closed); the pages go to the printer of the case (a StampantePdf).
void stampaBozzeDiTutteLeQuote(Percorso& percorso);

// In the statements window `f`: the summary ("Conto Economico"), its draft question answered Yes.
void stampaRiepilogo(Percorso& percorso, forms::Form& f);

// The words of `testo` (split at blanks and line ends).
std::vector<std::string> parole(const std::string& testo);

// The text of a PDF file (pdftotext -layout).
std::string testoPdf(const std::filesystem::path& file);

}  // namespace vordan::percorsi
