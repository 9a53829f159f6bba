/*
 * Runs the export command. It asks for a folder, checks that the folder exists and accepts new
 * files, builds the key and the context from the working state, and lets CreaFileExport write the
 * file there. Every failure ends in one message box, and the exported name is kept in
 * gNomeFileEsportato.
 */
#include "transmission/comando_export.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "core/connessioni.h"
#include "core/errore_intercettato.h"
#include "core/resoconti.h"
#include "core/sfoglia_cartella.h"
#include "core/stato_globale.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"
#include "platform/text/crlf.h"
#include "platform/text/runtime_error.h"
#include "transmission/crea_file.h"

namespace vordan::transmission {

namespace {

using text::CRLF;

// A folder that is gone (a removed drive) or that refuses new files fails here, before the
// run takes the dossier's next number for a file that could not be written.
void verificaCartella(const std::string& cartella) {
  std::error_code ec;
  // The error_code overload keeps a missing folder from throwing inside the filesystem call, so it
  // raises PathNotFound here instead.
  if (!std::filesystem::is_directory(cartella, ec)) raise(errors::PathNotFound);
  // Creating a file in a directory needs both write and search permission on it.
  if (::access(cartella.c_str(), W_OK | X_OK) != 0) raise(errors::PermissionDenied);
}

}  // namespace

std::string MessaggioEsportazione(const std::string& nome, const std::string& cartella) {
  return std::string("Esportazione effettuata.") + CRLF + CRLF + "Il file <" + nome +
         "> è stato salvato nella cartella : " + CRLF + CRLF + cartella;
}

std::string EseguiExport(Layout layout) {
  std::string cartella = SfogliaCartella(TitoloSceltaCartella);
  // An empty answer is a cancel, so the command returns before the state or the dossier's counter
  // is touched.
  if (cartella.empty()) return {};
  // The trailing "/" is what the closing message shows with the folder.
  if (cartella.back() != '/') cartella += '/';

  StatoGlobale& s = stato();
  // Cleared first so that any failure leaves it "".
  s.gNomeFileEsportato.clear();
  try {
    const ChiavePratica chiave{s.gGrupOpe, NumeroOperatore(s.gOperatore), s.gCodDiret,
                               s.gAnnGest, s.gNumPratica};
    const ContestoExport contesto{s.gEMail, s.gSceltaForfaitPratica, s.gDirettivaMultiop,
                                  ModalitaDebug()};
    // Checked before CreaFileExport, which takes the dossier's next number.
    verificaCartella(cartella);
    {
      // The hourglass ends with this block, before any message box.
      forms::ScopedHourglass clessidra;
      forms::DoEvents();
      s.gNomeFileEsportato = CreaFileExport(connessione(), chiave, contesto, cartella, layout);
    }
    if (s.gNomeFileEsportato.empty()) return {};
    forms::DoEvents();
    forms::MsgBox(MessaggioEsportazione(s.gNomeFileEsportato, cartella), forms::Buttons::OK,
                  forms::Icon::Information, TitoloEsportazione);
    return s.gNomeFileEsportato;
  } catch (...) {
    const ErroreIntercettato errore = erroreCorrente();
    forms::MsgBox("Errore " + std::to_string(errore.numero) + CRLF + errore.descrizione,
                  forms::Buttons::OK, forms::Icon::Exclamation, TitoloErroreCartella);
    forms::DoEvents();
  }
  return {};
}

}  // namespace vordan::transmission
