/*
 * Builds the layer's errors. makeError picks a fixed Italian description for each known number,
 * quotes the subject into it where the text names one, and appends an optional detail. Numbers
 * with no entry get a generic description. engineFull checks the stored engine code for a full
 * disk or database.
 */
#include "platform/db/errors.h"

#include "platform/db/sqlite.h"

namespace vordan::db {

namespace {

// Wraps the subject in single quotes with no escaping; an empty subject shows as ''.
std::string quoted(const std::string& subject) { return "'" + subject + "'"; }

// Only the cases that quote s use it. For the other numbers a subject passed in is dropped
// silently.
std::string standardDescription(long number, const std::string& s) {
  switch (number) {
    case errors::InvalidArgument: return "Argomento non valido.";
    case errors::TableExists: return "La tabella " + quoted(s) + " esiste già.";
    case errors::ObjectExists: return "L'oggetto " + quoted(s) + " esiste già.";
    case errors::NoCurrentRecord: return "Nessun record corrente.";
    // The fixed text names no column; engineError appends the failed columns as the detail.
    case errors::DuplicateKey:
      return "Le modifiche richieste non sono state apportate perché creerebbero valori "
             "duplicati nell'indice, nella chiave primaria o nella relazione.";
    case errors::FileNotFound: return "Impossibile trovare il file " + quoted(s) + ".";
    case errors::ReadOnly:
      return "Impossibile aggiornare. La base dati o l'oggetto è di sola lettura.";
    case errors::FileInUse: return "Impossibile utilizzare " + quoted(s) + "; file già in uso.";
    case errors::CannotOpen: return "Impossibile aprire il file " + quoted(s) + ".";
    case errors::NullInPrimaryKey:
      return "L'indice o la chiave primaria non può contenere un valore Null (campo " +
             quoted(s) + ").";
    case errors::ObjectNotFound:
      return "Impossibile trovare la tabella o la query di input " + quoted(s) + ".";
    case errors::FieldTooSmall:
      return "Il campo " + quoted(s) +
             " è troppo piccolo per accettare la quantità di dati che si è tentato di "
             "aggiungere.";
    case errors::FieldDefinedTwice:
      return "Impossibile definire il campo " + quoted(s) + " più di una volta.";
    case errors::RelatedRecordsExist:
      return "Impossibile eliminare o modificare il record perché la tabella " + quoted(s) +
             " include record correlati.";
    case errors::RelatedRecordRequired:
      return "Impossibile aggiungere o modificare il record. È necessario un record "
             "correlato nella tabella " + quoted(s) + ".";
    case errors::Locked:
      return "Impossibile aggiornare; la base dati è bloccata da un altro utente.";
    case errors::IllegalOperation: return "Operazione non consentita in questo contesto.";
    case errors::NotUpdatable: return "Il recordset o il campo non è aggiornabile.";
    case errors::ItemNotFound:
      return "Elemento " + quoted(s) + " non trovato nell'insieme.";
    case errors::FieldInIndex:
      return "Impossibile eliminare il campo " + quoted(s) + ": fa parte di un indice.";
    case errors::InRelationship:
      return "Impossibile eliminare o modificare " + quoted(s) +
             ": fa parte di una o più relazioni.";
    case errors::RequiredIsNull:
      return "Il campo " + quoted(s) +
             " non può contenere un valore Null perché è obbligatorio.";
    case errors::ValidationRule:
      return "Uno o più valori non sono consentiti dalla regola " + quoted(s) + ".";
    case errors::UnrecognizedFormat:
      // The text names both causes, because engineError maps every SQLITE_NOTADB here with only
      // the file as subject.
      return "Formato di base dati non riconosciuto " + quoted(s) +
             ": il file non è una base dati oppure la password è errata.";
    case errors::NumericOverflow: return "Overflow del campo numerico " + quoted(s) + ".";
    case errors::ConversionError:
      return "Errore di conversione del tipo di dati (campo " + quoted(s) + ").";
    case errors::ObjectClosed: return "Operazione non consentita se l'oggetto è chiuso.";
    case errors::RowChanged:
      return "Impossibile individuare la riga per l'aggiornamento. Alcuni valori potrebbero "
             "essere stati modificati dopo l'ultima lettura.";
    // Unlisted numbers fall here, ProviderError among them. engineError builds its ProviderError
    // descriptions directly instead.
    default: return "Errore della base dati.";
  }
}

}  // namespace

DbError makeError(long number, const std::string& subject, const std::string& detail) {
  std::string description = standardDescription(number, subject);
  // The detail follows after one space. For example, 3051 for "dati.mdb" with detail "unable to
  // open database file" reads "Impossibile aprire il file 'dati.mdb'. unable to open database
  // file".
  if (!detail.empty()) description += " " + detail;
  return DbError(number, description);
}

// Only the primary code is compared, so any extended variant of SQLITE_FULL counts. The 0 of a
// refusal by the layer never counts.
bool DbError::engineFull() const { return (engineCode_ & 0xff) == SQLITE_FULL; }

}  // namespace vordan::db
