/*
 * Sends every report the program prints or previews to numbered PDF files in one folder and reads
 * them back as text through pdftotext. It also holds the road steps that print the draft
 * statements and the summary. The constructor registers the printer as the report output, so
 * reports go to it from then on.
 */
#include "stampe.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "comandi_form.h"
#include "percorso.h"
#include "platform/report/pdf_writer.h"

namespace vordan::percorsi {

StampantePdf::StampantePdf(std::filesystem::path cartella) : cartella_(std::move(cartella)) {
  std::filesystem::create_directories(cartella_);
  report::setReportOutput(this);
}

StampantePdf::~StampantePdf() = default;

void StampantePdf::print(const report::RenderedReport& r) {
  // Numbered from 1 for each printer: stampa_1.pdf, stampa_2.pdf and so on. file() sorts by name,
  // so stampa_10 comes before stampa_2.
  report::writePdf(r, cartella_ / ("stampa_" + std::to_string(++stampati_) + ".pdf"));
}

std::vector<std::filesystem::path> StampantePdf::file() const {
  std::vector<std::filesystem::path> pdf;
  for (const auto& voce : std::filesystem::directory_iterator(cartella_))
    if (voce.path().extension() == ".pdf") pdf.push_back(voce.path());
  std::sort(pdf.begin(), pdf.end());
  return pdf;
}

std::string StampantePdf::testo() const {
  std::string tutto;
  for (const auto& f : file()) tutto += testoPdf(f) + "\n";
  return tutto;
}

void stampaBozzeDiTutteLeQuote(Percorso& percorso) {
  // The handler is set before the print command, so it is ready when the window opens; cmdAnnul
  // then closes it.
  percorso.inFinestra("StQuoteParte", [](forms::Form& f) {
    prova::clicca(f, "optTutti");
    prova::clicca(f, "cmdConfer");
    prova::clicca(f, "cmdAnnul");
  });
  percorso.premiComando("cmdStampa");
}

void stampaRiepilogo(Percorso& percorso, forms::Form& f) {
  // The answer is registered before the click that raises the question.
  percorso.rispondi("verrà prodotta la stampa in modalità BOZZA del conto economico", forms::Answer::Yes);
  prova::clicca(f, "CmdContoEconomico");
}

std::vector<std::string> parole(const std::string& testo) {
  std::vector<std::string> elenco;
  std::string parola;
  // The trailing space flushes the last word.
  for (char c : testo + " ") {
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f') {
      if (!parola.empty()) elenco.push_back(parola);
      parola.clear();
    } else {
      parola += c;
    }
  }
  return elenco;
}

std::string testoPdf(const std::filesystem::path& file) {
  const std::filesystem::path testo = file.string() + ".txt";
  const std::string comando = "pdftotext -layout '" + file.string() + "' '" + testo.string() + "'";
  // If pdftotext fails, the text is empty; otherwise it is read from the .txt file written beside
  // the PDF.
  if (std::system(comando.c_str()) != 0) return "";
  std::ifstream in(testo, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace vordan::percorsi
