#pragma once
// The administration's services, answered from a fixture folder. No HTTP here: a request
// is a path and a body, a reply a status and bytes (Windows-1252, CR LF).
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "scelta_cif.h"

namespace standin {

struct Risposta {
  int stato = 200;
  std::string corpo;
  std::string tipo = "text/plain; charset=windows-1252";
  // The settings key of the service that answered ("OPERATORE", "LISTAPRATICHE" for a
  // bridge request to it, ...); "" for an unknown route. Failure modes are chosen by it.
  std::string servizio;
};

class Servizi {
 public:
  explicit Servizi(std::filesystem::path fixture);

  // A POST (or, for the identity page only, a GET) to `percorso` with `corpo`; the upload
  // route takes a transmission file's name and lines rather than a form.
  Risposta rispondi(std::string_view percorso, std::string_view corpo);

  // The CIF choices kept in `file` between runs (SceltaCifScritta::conservaIn).
  std::string conservaSceltaCifIn(const std::filesystem::path& file) {
    return sceltaCif_.conservaIn(file);
  }

  // The tokens handed out by the identity page so far.
  bool tokenValido(const std::string& token) const;

 private:
  Risposta rispondiPonte(std::string_view corpo);
  Risposta rispondiUpload(std::string_view corpo) const;
  Risposta paginaIdentita();
  std::string nuovoToken();

  std::filesystem::path fixture_;
  mutable std::mutex mutex_;
  std::set<std::string> token_;
  unsigned long long contatore_ = 0;
  SceltaCifScritta sceltaCif_;
};

// "ERRORE: " and the reason, with a line end: every marker the program searches ("ERRORE",
// "ERRORE:", "Errore" aside) finds it, and it never holds "<h", which would make it a page.
std::string testoErrore(std::string_view motivo);

// Lines ended by CR LF whatever the fixture file used (a checkout may have turned them
// into LF); a last line without an end gets one.
std::string conAcapoWindows(std::string_view testo);

// The operator reply: "oper.txt", its lines, an empty line, "compo.txt", its lines, "EOF".
std::string pacchettoOperatore(std::string_view oper, std::string_view compo);

// A download reply: the length of the bundle in decimal digits, "#", the bundle.
std::string conPrefissoLunghezza(std::string_view pacchetto);

}  // namespace standin
