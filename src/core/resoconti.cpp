/*
 * Writes user reports into dated files under the program folder and gates the developer messages
 * on the "DEBUG" command line.
 */
#include "core/resoconti.h"

#include <filesystem>

#include "core/stato_globale.h"
#include "platform/forms/runtime.h"
#include "platform/text/clock.h"
#include "platform/text/format.h"
#include "platform/text/runtime_error.h"
#include "platform/text/textfile.h"

namespace vordan {
namespace fs = std::filesystem;

void SalvaTestoSuFile(const std::string& lista, const std::string& cartella,
                      const std::string& testo, const std::string& messaggio) {
  // The two parts are joined as plain text, so the separator between them must come from one of
  // them.
  const std::string percorsoCartella = stato().gCartellaProgramma + cartella;
  std::error_code ec;
  if (!fs::is_directory(percorsoCartella, ec)) {
    // Only the last folder level is created, so a missing parent fails here and raises
    // PathNotFound.
    fs::create_directory(percorsoCartella, ec);
    if (ec) raise(errors::PathNotFound);
  }
  const Date adesso = text::Now();
  const std::string nomeFile = lista + text::Format(adesso, "dd-mm-yyyy") + "-" +
                               text::Format(adesso, "hh-mm-ss") + ".txt";
  // Through the one atomic replace: a report of the same second is never cut short first.
  text::writeAllText(fs::path(percorsoCartella) / nomeFile, testo + "\r\n");
  forms::MsgBox("Nella cartella \r\n" + percorsoCartella + "\r\nE' stato creato il file \r\n" +
                nomeFile + "\r\n" + messaggio);
}

bool ModalitaDebug() { return stato().gRigaComando == "DEBUG"; }

bool RiprendiInDebug(const std::string& domanda) {
  // Outside "DEBUG" the question is never shown, because && stops at the first false. Under
  // "DEBUG" only Retry gives true.
  return ModalitaDebug() && forms::MsgBox(domanda, forms::Buttons::RetryCancel) == forms::Answer::Retry;
}

void MsgDebug(const std::string& testo) {
  if (ModalitaDebug()) forms::MsgBox("MODALITA' DEBUG:\r\n" + testo);
}

void MostraConflittoSalvataggio() { forms::MsgBox(MsgConflittoSalvataggio); }

}  // namespace vordan
