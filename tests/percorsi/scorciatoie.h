#pragma once
// The shortcuts a road's source takes past the user's way into the program: a command of
// the program or a window's handler called as a function, a window opened by its opener
// rather than by the command that opens it, a control set or clicked directly rather than
// through the helpers that type and click as the user's hand does, a control shown, enabled
// or made writable by hand, an event, signal or method sent to a control by hand, a hidden
// control pressed past the list of those a road may press. Read from the source text (its
// comments, strings and characters left out), each with its file and line. Header-only.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <map>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

namespace vordan::percorsi {

// The ways past the user's, each let by name to the files that need it.
enum class Via { Comando, Finestra, Controllo, Stato, Evento, Nascosto };

// A file whose source may take the shortcuts of one way, and why.
struct Eccezione {
  const char* file;  // its name, or the last folders of its path with it ("support/comandi_form.h")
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
  std::regex cerca;  // the first of its groups that matched names what the road called or set
  const char* invece;
};

// One of `nomi`, as a group of the regular expression.
inline std::string unoDi(const std::vector<std::string>& nomi) {
  std::string gruppo;
  for (const std::string& voce : nomi) gruppo += (gruppo.empty() ? "" : "|") + voce;
  return "(" + gruppo + ")";
}

// A member `nomi` called on an object, whatever class it is named by (b->click(),
// b.QAbstractButton::click()), or taken to be called later (&QPushButton::click).
inline std::regex membro(const std::vector<std::string>& nomi) {
  return std::regex(R"((?:\.|->)\s*(?:\w+\s*::\s*)*)" + unoDi(nomi) + R"(\s*\(|&\s*(?:\w+\s*::\s*)+)" +
                    unoDi(nomi) + R"(\b)");
}

// The same called only: a signal taken by its address is no call (a connection to it).
inline std::regex chiamata(const std::vector<std::string>& nomi) {
  return std::regex(R"((?:\.|->)\s*(?:\w+\s*::\s*)*)" + unoDi(nomi) + R"(\s*\()");
}

// Any of `nomi` called, however qualified or brought in by a using-directive.
inline std::regex nome(const std::vector<std::string>& nomi) { return std::regex(R"(\b)" + unoDi(nomi) + R"(\s*\()"); }

// What a road's source is read for; `comandi` are the program's commands, by name.
inline std::vector<Forma> forme(const std::vector<std::string>& comandi) {
  const char* comando =
      "a command of the program called as a function: a road presses its button (premiComando), "
      "and what no command reaches it drives through comandi_nascosti.h";
  std::vector<Forma> tutte{
      {Via::Comando, std::regex(R"(\bcomandi\s*::\s*(\w+))"), comando},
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
       membro({"setText", "setPlainText", "insertPlainText", "setValue", "setChecked", "setCurrentIndex",
               "setCurrentText", "setEditText", "setCurrentRow", "setCurrentCell", "setDate", "setTime",
               "setDateTime", "setSelected", "selectRow", "click", "animateClick", "toggle", "trigger"}),
       "a control set or clicked directly: a road types, clicks and picks through the helpers "
       "(prova::digita, prova::clicca, scegliVoce ...), as the user's hand"},
      {Via::Stato,
       membro({"show", "showNormal", "showMaximized", "showFullScreen", "hide", "setVisible", "setHidden",
               "setEnabled", "setDisabled", "setReadOnly", "setTabEnabled", "setTabVisible", "setRowHidden",
               "setColumnHidden"}),
       "a control shown, hidden, enabled or made writable by hand: only the program puts its controls "
       "in or out of the user's reach"},
      {Via::Evento,
       nome({"mouseClick", "mousePress", "mouseRelease", "mouseDClick", "mouseMove", "keyClick", "keyClicks",
             "keyPress", "keyRelease", "keyEvent", "keySequence", "sendKeyEvent", "simulateEvent", "sendEvent",
             "postEvent", "invokeMethod"}),
       "an event or a method sent to a control by hand: a road clicks, types and picks through the "
       "helpers, which reach only what the user can"},
      {Via::Evento,
       chiamata({"clicked", "pressed", "released", "toggled", "triggered", "activated", "textChanged",
                 "textEdited", "editingFinished", "returnPressed", "currentIndexChanged", "currentTextChanged",
                 "currentChanged", "currentRowChanged", "stateChanged", "valueChanged", "dateChanged",
                 "cellClicked", "cellDoubleClicked", "cellActivated", "itemClicked", "itemDoubleClicked",
                 "itemActivated", "doubleClicked", "tabBarClicked", "highlighted", "accepted", "rejected",
                 "notify", "invoke"}),
       "a control's signal or method called by hand: a road works the control"},
      {Via::Evento, std::regex(R"(\b(emit|Q_EMIT)\b)"), "a control's signal sent by hand: a road works the control"},
      {Via::Nascosto, std::regex(R"(\bprova\s*::\s*(cliccaNascosto)\b)"),
       "a hidden control pressed past the list: a road presses one through cliccaNascosto of "
       "comandi_nascosti.h, which takes only the names listed there"},
  };
  // With none known, an empty group would take every call.
  if (!comandi.empty()) tutte.push_back({Via::Comando, nome(comandi), comando});
  return tutte;
}

// Whether `eccezioni` let `file` take the way `via`: by its name, or by its path's last parts.
inline bool permessa(const std::string& file, Via via, const std::vector<Eccezione>& eccezioni) {
  const std::string percorso = "/" + std::filesystem::path(file).generic_string();
  return std::any_of(eccezioni.begin(), eccezioni.end(), [&](const Eccezione& e) {
    return e.via == via && percorso.ends_with("/" + std::string(e.file));
  });
}

}  // namespace dettaglio

// The shortcuts of `sorgente`, the text of `file`, in the order of its lines; those of a way
// that `eccezioni` lets to the file are left out. `comandi` names the program's commands,
// caught however a road qualifies them.
inline std::vector<Scorciatoia> scorciatoie(const std::string& file, const std::string& sorgente,
                                            const std::vector<Eccezione>& eccezioni,
                                            const std::vector<std::string>& comandi) {
  const std::string codice = dettaglio::soloCodice(sorgente);
  // By where the name called or set stands: one the forms both see (comandi::cmdQP) told once.
  std::map<std::ptrdiff_t, std::string> trovate;
  for (const dettaglio::Forma& forma : dettaglio::forme(comandi)) {
    if (dettaglio::permessa(file, forma.via, eccezioni)) continue;
    for (auto m = std::sregex_iterator(codice.begin(), codice.end(), forma.cerca); m != std::sregex_iterator(); ++m) {
      std::size_t gruppo = 1;
      while (gruppo + 1 < m->size() && !(*m)[gruppo].matched) ++gruppo;
      trovate.emplace(m->position(gruppo), (*m)[gruppo].str() + ": " + forma.invece);
    }
  }
  std::vector<Scorciatoia> tutte;
  for (const auto& [dove, cosa] : trovate)
    tutte.push_back({file, 1 + static_cast<int>(std::count(codice.begin(), codice.begin() + dove, '\n')), cosa});
  return tutte;
}

}  // namespace vordan::percorsi
