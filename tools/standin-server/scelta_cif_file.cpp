// The CIF choices in their state file, one line each, fields apart by one blank:
//   <operator folder> flag S|N
//   <operator folder> convenzioni F|R
//   <operator folder> pratica <dossier number> F|R
// A line starting with ";" is a comment; an empty line is nothing. Both are kept where they
// are when the file is replaced.
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <vector>

#include "platform/text/atomic_replace.h"
#include "scelta_cif.h"

namespace standin {
namespace {

constexpr const char* kIntestazione =
    "; standin-server: the CIF choices written to it (operator, what, value)\n";

// A line (its CR taken off) that the reading skips: a comment or an empty line.
bool rigaSaltata(const std::string& riga) { return riga.empty() || riga.front() == ';'; }

std::vector<std::string> paroleDellaRiga(const std::string& riga) {
  std::vector<std::string> parole;
  std::istringstream in(riga);
  for (std::string parola; in >> parola;) parole.push_back(parola);
  return parole;
}

}  // namespace

std::string SceltaCifScritta::conservaIn(const std::filesystem::path& file) {
  std::lock_guard lock(mutex_);
  file_ = file;
  ultimaLettura_.clear();
  return prendiDalFile();
}

void SceltaCifScritta::aggiornaDalFile() {
  if (file_.empty()) return;
  if (const std::string avviso = prendiDalFile(); !avviso.empty())
    std::cerr << "standin-server: " << avviso << std::endl;
}

std::string SceltaCifScritta::prendiDalFile() {
  // What was read, or why nothing was: each kept apart by its first letter, so that a
  // file unchanged since it was last taken costs no reading of its lines, nor a second
  // notice of the same fault.
  std::string lettura;
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) {
    lettura = "-assente";
  } else {
    std::ifstream in(file_, std::ios::binary);
    if (!std::filesystem::is_regular_file(file_, ec) || !in)
      lettura = "-illeggibile";
    else
      lettura = "+" + std::string(std::istreambuf_iterator<char>(in), {});
  }
  if (lettura == ultimaLettura_) return {};
  ultimaLettura_ = lettura;
  perOperatore_.clear();
  guasto_.clear();
  const std::string comeFixture = ": le scelte CIF sono quelle della fixture";
  const std::string stato = "stato " + file_.string();
  if (lettura == "-assente") return stato + " assente" + comeFixture;
  if (lettura.front() == '-') {
    guasto_ = stato + " " + lettura.substr(1);
    return guasto_ + comeFixture;
  }

  std::map<std::string, Scelte> lette;
  // One line into `lette`; false when it is no choice.
  const auto leggiRiga = [&lette](const std::vector<std::string>& parole) {
    if (parole.size() == 3 && parole[1] == "flag") {
      const auto flag = letteraTra(parole[2], "SN");
      if (flag) lette[parole[0]].flag = flag;
      return flag.has_value();
    }
    if (parole.size() == 3 && parole[1] == "convenzioni") {
      const auto codice = letteraTra(parole[2], "FR");
      if (codice) lette[parole[0]].convenzioni = codice;
      return codice.has_value();
    }
    if (parole.size() == 4 && parole[1] == "pratica") {
      const auto codice = letteraTra(parole[3], "FR");
      if (codice) lette[parole[0]].pratiche[parole[2]] = *codice;
      return codice.has_value();
    }
    return false;
  };
  std::istringstream in(lettura.substr(1));
  std::string riga;
  for (int numero = 1; std::getline(in, riga); ++numero) {
    if (!riga.empty() && riga.back() == '\r') riga.pop_back();
    if (rigaSaltata(riga)) continue;
    if (!leggiRiga(paroleDellaRiga(riga))) {
      guasto_ = stato + " non valido (riga " + std::to_string(numero) + ")";
      return guasto_ + comeFixture;
    }
  }
  perOperatore_ = std::move(lette);
  return {};
}

std::string SceltaCifScritta::testoDelloStato() const {
  // Each choice held, as "<operator> <what>" and its value, in the order a new file lists them.
  std::vector<std::pair<std::string, std::string>> scelte;
  for (const auto& [operatore, s] : perOperatore_) {
    if (s.flag) scelte.emplace_back(operatore + " flag", std::string(1, *s.flag));
    if (s.convenzioni) scelte.emplace_back(operatore + " convenzioni", std::string(1, *s.convenzioni));
    for (const auto& [pratica, codice] : s.pratiche)
      scelte.emplace_back(operatore + " pratica " + pratica, std::string(1, codice));
  }
  std::map<std::string, const std::string*> daScrivere;
  for (const auto& [chi, valore] : scelte) daScrivere[chi] = &valore;

  // The file as it was: a line the reading skips stays as it is, where it is; the first line
  // of a choice takes the value now held, or goes when none is held any more (a dossier's,
  // after the choice of every dossier); a later line of the same choice goes.
  const std::string prima = ultimaLettura_.rfind('+', 0) == 0 ? ultimaLettura_.substr(1) : "";
  std::string testo = prima.empty() ? kIntestazione : "";
  std::istringstream in(prima);
  for (std::string riga; std::getline(in, riga);) {
    std::string senzaCr = riga;
    if (!senzaCr.empty() && senzaCr.back() == '\r') senzaCr.pop_back();
    if (rigaSaltata(senzaCr)) {
      testo += riga + "\n";
      continue;
    }
    std::vector<std::string> parole = paroleDellaRiga(senzaCr);
    const std::string valore = parole.back();
    parole.pop_back();
    std::string chi;
    for (const std::string& parola : parole) chi += (chi.empty() ? "" : " ") + parola;
    const auto trovata = daScrivere.find(chi);
    if (trovata == daScrivere.end()) continue;
    testo += *trovata->second == valore ? riga + "\n" : chi + " " + *trovata->second + "\n";
    daScrivere.erase(trovata);
  }
  for (const auto& [chi, valore] : scelte)
    if (daScrivere.count(chi) > 0) testo += chi + " " + valore + "\n";
  return testo;
}

std::string SceltaCifScritta::salva() {
  const std::string testo = testoDelloStato();
  // The file named when the server started: a link there is followed, as for a settings file.
  if (const std::error_code ec = vordan::text::replaceFile(file_, testo, vordan::text::Links::Follow))
    return "stato " + file_.string() + " non salvato: " + ec.message();
  ultimaLettura_ = "+" + testo;
  return {};
}

}  // namespace standin
