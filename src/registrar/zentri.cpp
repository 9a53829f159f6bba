/*
 * Registers the components listed in the [DLL] section of the program's INI file. Each key File1,
 * File2 and so on names a library. The library is looked up in the program folder whatever the
 * case of its name, moved into the system folder and then loaded there, and its DllRegisterServer
 * entry point is called. A missing library is reported and skipped. An error thrown while a
 * component is activated is reported and the program is ended.
 */
#include "registrar/zentri.h"

#include <cstdlib>

#include "core/cfileini.h"
#include "core/sposta_file.h"
#include "platform/forms/runtime.h"
#include "platform/text/runtime_error.h"
#include "platform/text/textfile.h"
#include "registrar/componente.h"

namespace vordan::registrar {
namespace fs = std::filesystem;

namespace {

// Tells the user which file is missing and from which folder, and that registration goes on with
// the other files.
void segnalaFileMancante(const std::string& nomeFile, const fs::path& cartellaProgramma) {
  const std::string cartella = cartellaProgramma.string();
  forms::MsgBox("Impossibile trovare '" + nomeFile + "' assicurarsi che sia nella cartella '" +
                    cartella + "'.\r\n\r\n" +
                    "Il programma procederà con la registrazione degli altri file, sarebbe "
                    "opportuno rilanciare il Zentri.exe dopo aver copiato il file '" +
                    nomeFile + "' nella cartella '" + cartella + "'.",
                forms::Buttons::OK, forms::Icon::Critical, TitoloProgramma);
}

// After the message the program is ended, so no later component in the list is processed.
void segnalaRegistrazioneFallita(const std::string& nomeFile) {
  forms::MsgBox("La registrazione del file: " + nomeFile + " non è andata a buon fine.\r\n" +
                    "Molto probabilmente il file non si trova nel path di sistema del SO. "
                    "(es: C:\\WinNT\\System32)\r\n" +
                    "Si consiglia di rilanciare " + TitoloProgramma,
                forms::Buttons::OK, forms::Icon::Critical, "ERRORE");
  forms::runTime().endProgram();
}

}  // namespace

fs::path cartellaSistema() {
  const char* ambiente = std::getenv("VORDAN_CARTELLA_SISTEMA");
  // An unset or empty VORDAN_CARTELLA_SISTEMA falls back to /usr/local/lib/vordan.
  return (ambiente && *ambiente) ? fs::path(ambiente) : fs::path("/usr/local/lib/vordan");
}

bool AttivaComponente(const std::string& nomeFile, bool registra,
                      const fs::path& cartellaProgramma, const fs::path& cartellaSistema) {
  const auto origine = text::findFileNoCase(cartellaProgramma, nomeFile);
  // A directory with the component's name counts as missing.
  if (!origine || !fs::is_regular_file(*origine)) {
    segnalaFileMancante(nomeFile, cartellaProgramma);
    return false;
  }
  const fs::path destinazione = cartellaSistema / nomeFile;
  // The component's name in the system folder is the one it is registered under: a link
  // there gives way to the component, and whatever it led to (perhaps a library another
  // program installed) is not overwritten.
  SpostaFile(*origine, destinazione, text::Links::Replace);
  // The entry point is called on the copy in the system folder, not on the file in the program
  // folder.
  const auto esito = chiamaPuntoIngresso(
      destinazione, registra ? "DllRegisterServer" : "DllUnregisterServer");
  // True only when the library loaded, the entry point exists and it answered 0.
  return esito && *esito == 0;
}

void avviaZentri(const fs::path& cartellaProgramma, const fs::path& cartellaSistema) {
  // The run traps every error and goes on; the first error is what the check after
  // each component reads, so an earlier failure also ends the run there.
  long erroreRegistrato = 0;

  const auto ini = text::findFileNoCase(cartellaProgramma, NomeFileINIZentri);
  if (!ini) {
    forms::MsgBox(std::string("Impossibile trovare il file ") + NomeFileINIZentri +
                      "\r\nLa procedura verrà terminata.",
                  forms::Buttons::OK, forms::Icon::Critical, "Errore di inizializzazione");
    forms::runTime().endProgram();
  }

  cFileINI fileIni;
  fileIni.setNomeFile(ini->string());
  fileIni.setSezione("DLL");
  // Keys are read from File1 upward and the first missing or empty key ends the list: with File1
  // and File3 only, File3 is never read.
  for (long n = 1;; ++n) {
    const std::string chiave = "File" + std::to_string(n);
    const std::string nomeFile = fileIni.Leggi(chiave, "");
    if (nomeFile.empty()) break;
    try {
      AttivaComponente(nomeFile, true, cartellaProgramma, cartellaSistema);
    } catch (const RuntimeError& e) {
      // Only the first error number is kept; later errors leave it unchanged.
      if (erroreRegistrato == 0) erroreRegistrato = e.number();
    } catch (const std::exception&) {
      // Exceptions that carry no runtime error number are recorded as errors::PathFileAccess.
      if (erroreRegistrato == 0) erroreRegistrato = errors::PathFileAccess;
    }
    if (erroreRegistrato != 0) segnalaRegistrazioneFallita(nomeFile);
  }
}

}  // namespace vordan::registrar
