#pragma once
// The import/export menu of the main window, driven as the user drives it: the export of
// the working dossier into a chosen folder, the import of a file through the file dialog,
// the emptying of the whole database; and the rows an export carries, for comparing a
// database before and after a round trip.
#include <filesystem>
#include <string>
#include <vector>

#include "percorso.h"
#include "platform/forms/runtime.h"

namespace vordan::percorsi {

// The export of the working dossier into `cartella`: the full layout ("Esporta"), or the
// reduced one ("Exp ProForma", offered in developer mode). The file written.
fs::path esporta(Percorso& percorso, const fs::path& cartella, bool ridotto = false);

// What the user meets on an import's road, and answers; each is scripted only where the
// road meets it (by default: no question at all).
struct RisposteImport {
  // The button pressed at every overwrite question ("CmdSI", "CmdNOtutti", ...); empty
  // when the rows of the file are new to the database.
  std::string sovrascrittura{};
  // The button pressed at each row's error question, in the order they come.
  std::vector<std::string> errori{};
  // Rows are discarded, and the closing question whether to undo the import is answered
  // No: what was imported is kept.
  bool scartate = false;
  // The file was imported before: the question whether to write its log over is answered
  // OK (otherwise the one that says the log will be written).
  bool logEsistente = false;
  // The import reaches its closing summary, where the user asks for the log (OK) and closes
  // the viewer that shows it; false where the road scripts that end itself.
  bool leggeLog = true;
};

// The import of `file` through the import window: the ordinary one, or the one into an
// empty database (whose opening question, that the database must hold no document, is
// answered Yes).
void importa(Percorso& percorso, const fs::path& file, bool suBaseVuota, const RisposteImport& risposte = {});

// The import's questions on its log, as `risposte` says: the one before the log is written,
// and the closing summary with the viewer of the log.
void istruisciLogImport(Percorso& percorso, const RisposteImport& risposte);

// "Svuota DB" of the whole database.
void svuotaTutto(Percorso& percorso);

// What the file carries, by the documents' own identity (their numbers are given anew):
// the documents and credit notes with shares on the working dossier or at the head office,
// the cost shares of the working dossier, the head-office shares.
Righe documentiEsportati(Percorso& percorso);
Righe quoteEsportate(Percorso& percorso);
Righe quoteSedeEsportate(Percorso& percorso);

}  // namespace vordan::percorsi
