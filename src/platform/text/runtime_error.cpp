/*
 * Turns a run-time error number into its description and throws it. errorDescription picks the
 * text by number: English for the general errors, Italian for the file errors from 52 to 76 except
 * 54, and a generic text for any number it does not list. raise puts that text and the number into
 * a RuntimeError and throws it, so a handler tests number() rather than the wording.
 */
#include "platform/text/runtime_error.h"

namespace vordan {

std::string errorDescription(long number) {
  // The file errors are told in Italian, as the database errors are: the user reads them
  // in the program's own messages ("Crea_DB_Backup - 61 - Disco pieno").
  switch (number) {
    case 5:
      return "Invalid procedure call or argument";
    case 6:
      return "Overflow";
    case 7:
      return "Out of memory";
    case 9:
      return "Subscript out of range";
    case 11:
      return "Division by zero";
    case 13:
      return "Type mismatch";
    case 52:
      return "Nome o numero di file non valido";
    case 53:
      return "Impossibile trovare il file";
    case 54:
      return "Bad file mode";
    case 55:
      return "File già aperto";
    case 57:
      return "Errore di I/O della periferica";
    case 58:
      return "File già esistente";
    case 61:
      return "Disco pieno";
    case 62:
      return "Input oltre la fine del file";
    case 67:
      return "Troppi file";
    case 68:
      return "Periferica non disponibile";
    case 70:
      return "Autorizzazione negata";
    case 71:
      return "Disco non pronto";
    case 75:
      return "Errore di accesso al percorso/file";
    case 76:
      return "Impossibile trovare il percorso";
    case 91:
      return "Object variable or With block variable not set";
    case 94:
      return "Invalid use of Null";
    // Unlisted numbers, zero and negatives included, all get this text; 8 or 100, for instance,
    // read as application-defined.
    default:
      return "Application-defined or object-defined error";
  }
}

// The number goes into the exception unchanged, so an unknown number keeps its value even though
// its text is generic.
void raise(long number) { throw RuntimeError(number, errorDescription(number)); }

}  // namespace vordan
