#pragma once
// The words of a PDF file as pdftotext (poppler-utils) reads them, each with its page and
// its box in points: what the tests of the printed layouts look at, as a reader would (a
// date broken across two lines is two words, not the date; a word past the page's edge is
// cut off).
#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace vordan::testing {

struct ParolaPdf {
  int pagina = 0;  // from 1
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  double larghezzaPagina = 0;
  std::string testo;
};

inline std::vector<ParolaPdf> parolePdf(const std::filesystem::path& file) {
  const std::string comando = "pdftotext -bbox '" + file.string() + "' - 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> uscita(popen(comando.c_str(), "r"), pclose);
  std::string xml;
  char buffer[4096];
  std::size_t letti;
  while (uscita && (letti = fread(buffer, 1, sizeof buffer, uscita.get())) > 0)
    xml.append(buffer, letti);
  static const std::regex elemento(
      R"re(<page width="([0-9.]+)"|<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  std::vector<ParolaPdf> parole;
  int pagina = 0;
  double larghezza = 0;
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), elemento);
       it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    if (m[1].matched) {
      ++pagina;
      larghezza = std::stod(m[1]);
      continue;
    }
    std::string testo = m[6];
    for (const auto& [entita, carattere] :
         {std::pair<std::string, std::string>{"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"},
          {"&quot;", "\""}, {"&apos;", "'"}, {"\xEF\xAC\x81", "fi"}, {"\xEF\xAC\x83", "ffi"},
          {"\xEF\xAC\x80", "ff"}, {"\xEF\xAC\x82", "fl"}})
      for (std::size_t i; (i = testo.find(entita)) != std::string::npos;)
        testo.replace(i, entita.size(), carattere);
    parole.push_back({pagina, std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), std::stod(m[5]),
                      larghezza, testo});
  }
  return parole;
}

// The tokens of `attesi` (dates, codes, amounts: no blanks) that the PDF does not hold as
// one whole word, and the words that reach past the right edge of their page.
inline std::vector<std::string> paroleSpezzateOTagliate(const std::filesystem::path& file,
                                                        const std::vector<std::string>& attesi) {
  const std::vector<ParolaPdf> parole = parolePdf(file);
  std::vector<std::string> difetti;
  for (const std::string& atteso : attesi) {
    bool intero = false;
    for (const ParolaPdf& p : parole) intero = intero || p.testo == atteso;
    if (!intero) difetti.push_back("spezzata: " + atteso);
  }
  for (const ParolaPdf& p : parole)
    if (p.xMax > p.larghezzaPagina) difetti.push_back("tagliata: " + p.testo);
  if (parole.empty()) difetti.push_back("nessuna parola");
  return difetti;
}

}  // namespace vordan::testing
