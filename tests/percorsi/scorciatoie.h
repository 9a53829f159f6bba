#pragma once
// The shortcuts a road's source takes past the user's way into the program: a command of
// the program or a window's handler called as a function, a window opened by its opener
// rather than by the command that opens it, a control set or clicked directly rather than
// through the helpers that type and click as the user's hand does, a hidden control pressed
// past the list of those a road may press. Read from the source text (its comments, strings
// and characters left out), each with its file and line. Header-only.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace vordan::percorsi {

// The ways past the user's, each let by name to the files that need it.
enum class Via { Comando, Finestra, Controllo, Nascosto };

// A file whose source may take the shortcuts of one way, and why.
struct Eccezione {
  const char* file;  // its name in tests/percorsi
  Via via;
  const char* perche;
};

struct Scorciatoia {
  std::string file;
  int riga = 0;
  std::string cosa;  // what the road does, and the user's way instead
  bool operator==(const Scorciatoia&) const = default;
};

inline void PrintTo(const Scorciatoia& s, std::ostream* os) { *os << s.file << ':' << s.riga << ": " << s.cosa; }

namespace dettaglio {

inline bool diNome(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The name or number written just before `i` (a literal's prefix: u8, L, R ...).
inline std::string prima(const std::string& s, std::size_t i) {
  std::size_t inizio = i;
  while (inizio > 0 && diNome(s[inizio - 1])) --inizio;
  return s.substr(inizio, i - inizio);
}

// Where `cerca` next ends from `da`, or the text's end.
inline std::size_t fineDi(const std::string& s, const std::string& cerca, std::size_t da) {
  const std::size_t dove = s.find(cerca, da);
  return dove == std::string::npos ? s.size() : dove + cerca.size();
}

// Where the comment or literal that starts at `i` ends; `i` itself when none starts there (a
// quote after a number is a digit separator: 1'000).
inline std::size_t fineDelNonCodice(const std::string& s, std::size_t i) {
  const char c = s[i];
  const char dopo = i + 1 < s.size() ? s[i + 1] : '\0';
  if (c == '/' && dopo == '/') return std::min(s.find('\n', i), s.size());
  if (c == '/' && dopo == '*') return fineDi(s, "*/", i + 2);
  const std::string prefisso = prima(s, i);
  if (c == '"' && !prefisso.empty() && prefisso.back() == 'R') {
    const std::size_t aperta = s.find('(', i);
    if (aperta == std::string::npos) return s.size();
    return fineDi(s, ")" + s.substr(i + 1, aperta - i - 1) + "\"", aperta);
  }
  const bool carattere = c == '\'' && (prefisso.empty() || prefisso == "u8" || prefisso == "L" ||
                                        prefisso == "u" || prefisso == "U");
  if (c != '"' && !carattere) return i;
  std::size_t fine = i + 1;
  while (fine < s.size() && s[fine] != c && s[fine] != '\n') fine += s[fine] == '\\' ? 2 : 1;
  return std::min(fine + 1, s.size());
}

// `sorgente` with its comments, strings and characters blanked out, its lines kept.
inline std::string soloCodice(const std::string& sorgente) {
  std::string codice = sorgente;
  for (std::size_t i = 0; i < sorgente.size();) {
    const std::size_t fine = fineDelNonCodice(sorgente, i);
    if (fine == i) {
      ++i;
      continue;
    }
    for (; i < fine; ++i)
      if (codice[i] != '\n') codice[i] = ' ';
  }
  return codice;
}

struct Forma {
  Via via;
  std::regex cerca;  // its first group names what the road called or set
  const char* invece;
};

inline const std::vector<Forma>& forme() {
  static const std::vector<Forma> tutte{
      {Via::Comando, std::regex(R"(\bcomandi\s*::\s*(\w+))"),
       "a command of the program called as a function: a road presses its button (premiComando)"},
      {Via::Comando,
       std::regex(R"(\b((?:cmd|Cmd|SSCommand)\w*|\w+_(?:Click|DblClick|Change|KeyPress|KeyDown|KeyUp|GotFocus|)"
                  R"(LostFocus|Validate|Timer))\s*\()"),
       "a command of the program or a window's handler called as a function: a road presses the "
       "button or works the control"},
      // MostraErrore is the application's own box for what no handler trapped: the roads
      // stand in for its event dispatch with it.
      {Via::Finestra, std::regex(R"(\b(Mostra(?!Errore\b)\w*|showModal|showModeless)\s*\()"),
       "a window opened directly: a road opens it by the command that opens it"},
      {Via::Controllo,
       std::regex(R"((?:\.|->)\s*(setText|setPlainText|insertPlainText|setValue|setChecked|setCurrentIndex|)"
                  R"(setCurrentText|setEditText|setCurrentRow|setCurrentCell|setDate|setTime|setDateTime|)"
                  R"(setSelected|selectRow|click|animateClick|toggle)\s*\()"),
       "a control set or clicked directly: a road types, clicks and picks through the helpers "
       "(prova::digita, prova::clicca, scegliVoce ...), as the user's hand"},
      {Via::Controllo, std::regex(R"(\b(emit|Q_EMIT)\b)"), "a control's signal sent by hand: a road works the control"},
      {Via::Nascosto, std::regex(R"(\bprova\s*::\s*(cliccaNascosto)\b)"),
       "a hidden control pressed past the list: a road presses one through cliccaNascosto of "
       "comandi_nascosti.h, which takes only the names listed there"},
  };
  return tutte;
}

inline bool permessa(const std::string& file, Via via, const std::vector<Eccezione>& eccezioni) {
  const std::string nome = std::filesystem::path(file).filename().string();
  return std::any_of(eccezioni.begin(), eccezioni.end(),
                     [&](const Eccezione& e) { return e.via == via && nome == e.file; });
}

}  // namespace dettaglio

// The shortcuts of `sorgente`, the text of `file`, in the order of its lines; those of a way
// that `eccezioni` lets to the file are left out.
inline std::vector<Scorciatoia> scorciatoie(const std::string& file, const std::string& sorgente,
                                            const std::vector<Eccezione>& eccezioni) {
  const std::string codice = dettaglio::soloCodice(sorgente);
  // By where the name called or set stands: one the forms both see (comandi::cmdQP) told once.
  std::map<std::ptrdiff_t, std::string> trovate;
  for (const dettaglio::Forma& forma : dettaglio::forme()) {
    if (dettaglio::permessa(file, forma.via, eccezioni)) continue;
    for (auto m = std::sregex_iterator(codice.begin(), codice.end(), forma.cerca); m != std::sregex_iterator(); ++m)
      trovate.emplace(m->position(1), (*m)[1].str() + ": " + forma.invece);
  }
  std::vector<Scorciatoia> tutte;
  for (const auto& [dove, cosa] : trovate)
    tutte.push_back({file, 1 + static_cast<int>(std::count(codice.begin(), codice.begin() + dove, '\n')), cosa});
  return tutte;
}

// Those of every source (.cpp, .h) of the folder `cartella`, file by file in name order.
inline std::vector<Scorciatoia> scorciatoieDellaCartella(const std::filesystem::path& cartella,
                                                         const std::vector<Eccezione>& eccezioni) {
  std::vector<std::filesystem::path> sorgenti;
  for (const auto& voce : std::filesystem::directory_iterator(cartella))
    if (voce.path().extension() == ".cpp" || voce.path().extension() == ".h") sorgenti.push_back(voce.path());
  std::sort(sorgenti.begin(), sorgenti.end());
  std::vector<Scorciatoia> tutte;
  for (const auto& sorgente : sorgenti) {
    std::ifstream in(sorgente, std::ios::binary);
    std::ostringstream testo;
    testo << in.rdbuf();
    const std::vector<Scorciatoia> sue = scorciatoie(sorgente.string(), testo.str(), eccezioni);
    tutte.insert(tutte.end(), sue.begin(), sue.end());
  }
  return tutte;
}

}  // namespace vordan::percorsi
