/*
 * Finds credit notes (TipoGiustif 4) that have no NumFatturaAcc. It writes their list to a file in
 * the program folder, shows it, then asks the user for consent. Yes deletes those rows in one
 * transaction. No closes the connection and ends the program.
 */
#include "maintenance/note_accredito.h"

#include <filesystem>
#include <string>

#include "core/conversioni.h"
#include "core/stato_globale.h"
#include "import/riepilogo_import.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/forms/runtime.h"
#include "platform/text/textfile.h"

namespace vordan::maintenance {

namespace {

// The same condition builds both the SELECT that lists the rows and the DELETE that removes them,
// so the user sees the same selection that is deleted.
constexpr const char* CondizioneAnomalia = " FROM ElencoGiustif WHERE TipoGiustif=4 AND NumFatturaAcc IS NULL";
constexpr const char* FileElenco = "AnomalieNoteAccredito";

// "Label" padded to the common width, then " - " and the value.
std::string rigaElenco(std::string etichetta, const std::string& valore) {
  // 26 is the length of the longest label, "Progressivo Giustificativo". "Data Fattura" (12
  // characters) therefore gets 14 spaces, and the dashes line up. A longer label would not be cut.
  constexpr std::size_t Larghezza = 26;
  if (etichetta.size() < Larghezza) etichetta.append(Larghezza - etichetta.size(), ' ');
  return etichetta + " - " + valore + "\r\n";
}

// The list of the anomalous notes, by the documents' key; empty when there is none.
std::string elencoNoteAnomale(db::Connection& connessione) {
  db::Recordset note;
  note.open(connessione, std::string("SELECT *") + CondizioneAnomalia +
                             " ORDER BY GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif");
  // An empty result means no anomaly, and ControllaNoteAccredito returns at once.
  if (note.eof()) return {};
  std::string testo = "Elenco delle note di accredito mancanti di fattura di riferimento.\r\n\r\n";
  for (; !note.eof(); note.moveNext()) {
    testo += rigaElenco("Progressivo Giustificativo", ConvertiInTesto(note.field("ProgrGiustificativo"), "str"));
    testo += rigaElenco("Numero Fattura", ConvertiInTesto(note.field("NumFattura"), "str"));
    testo += rigaElenco("Data Fattura", ConvertiInTesto(note.field("Data"), "str"));
    testo += rigaElenco("Descrizione", ConvertiInTesto(note.field("Descrizione"), "str"));
    testo += "\r\n";
  }
  return testo;
}

}  // namespace

void ControllaNoteAccredito(db::Connection& connessione) {
  const std::string elenco = elencoNoteAnomale(connessione);
  // Without anomalous notes, nothing is written, shown or asked.
  if (elenco.empty()) return;
  const std::filesystem::path percorso = std::filesystem::path(stato().gCartellaProgramma) / FileElenco;
  text::writeAllText(percorso, elenco);

  forms::MsgBox(
      "A causa di un precedente errore dell'applicativo \r\n"
      "è stato possibile inserire note di accredito incomplete.\r\n"
      "Ne verrà ora visualizzato l'elenco.\r\n"
      "Successivamente queste dovranno essere rimosse.",
      forms::Buttons::OK, forms::Icon::Information, "Note Accredito Incomplete");
  // A list that cannot be shown is reported by the viewer's own message; the question
  // still follows, since the user must decide either way.
  import::VisLog(percorso.string());

  const auto risposta = forms::MsgBox(
      std::string("Per poter procedere con l'utilizzo dell'applicativo è necessario rimuovere "
                  "tali Giustificativi.\r\n"
                  "In caso contrario l'applicativo verrà terminato. Procedere con la "
                  "cancellazione?\r\n"
                  "In caso di dubbio premere 'NO' e contattare ") +
          IndirizzoAssistenza,
      forms::Buttons::YesNo, forms::Icon::None, "Anomalie nelle note di accredito");
  if (risposta != forms::Answer::Yes) {
    connessione.close();
    forms::runTime().endProgram();
  }
  db::Transaction transazione(connessione);
  // The delete runs inside its own transaction and is committed as one step.
  connessione.execute(std::string("DELETE") + CondizioneAnomalia);
  transazione.commit();
}

}  // namespace vordan::maintenance
