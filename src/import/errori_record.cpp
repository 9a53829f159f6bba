/*
 * Turns a record error code into the text for a B or C line. Each public function first asks its
 * own kind's catalogue (messaggioB or messaggioC), which answers the codes only that kind has or
 * words differently and hands every other code to messaggioComune. A code none of them knows comes
 * back null, and descrizione then writes the fixed unknown-error text. The row is copied into the
 * result exactly as given, right after its kind's prefix.
 */
#include "import/errori_record.h"

#include <string>

namespace vordan::import {

namespace {

// The messages both kinds share; the codes one kind does not know are left out of its
// catalogue below.
const char* messaggioComune(std::int16_t codice) {
  // Shared by both kinds: B and C reach this switch only when their own switch has not matched, so
  // a code listed in a kind's switch never gets the shared wording for that kind.
  switch (codice) {
    case 1:
      return "E' POSSIBILE IMPORTARE DATI ESCLUSIVAMENTE PER ATTIVITA' CONTENUTE NELLE PRATICHE GIA' "
             "SCARICATE DA INTERNET.";
    case 3:
      return "IL TOTALE ALLIEVI FREQUENTANTI DEVE ESSERE SUPERIORE A 0.";
    case 4:
      return "IL TOTALE ALLIEVI FREQUENTANTI PER UN INTERVENTO HANDICAP DEVE ESSERE COMPRESO TRA 1 E 3.";
    case 5:
      return "L'IMPORTO SPESE SOSTENUTE NON PUO' ESSERE INFERIORE A 0.";
    case 6:
      return "I DATI RELATIVI ALLA SEDE PRESSO CUI SONO DISPONIBILI I GIUSTIFICATIVI SONO OBBLIGATORI.";
    case 7:
      return "SEDE PRESSO CUI SONO DISPONIBILI I GIUSTIFICATIVI: CODICE ISTAT DEL COMUNE NON VALIDO.";
    case 8:
      return "SEDE PRESSO CUI SONO DISPONIBILI I GIUSTIFICATIVI: IL CAP DEVE ESSERE NUMERICO E DI 5 CIFRE.";
    case 9:
      return "SEDE PRESSO CUI SONO DISPONIBILI I GIUSTIFICATIVI: NUMERO DI TELEFONO NON VALIDO.";
    case 11:
      return "RECORD GIA' PRESENTE NELLA BASE DATI, L'UTENTE HA DECISO DI NON SOVRASCRIVERE.";
    case 13:
      return "LE ORE SVOLTE E I VALORI ATTESI DEVONO ESSERE INDICATI PER TUTTI I CENTRI DI COSTO PRESENTI IN "
             "ISTRUTTORIA";
    case 15:
      return "IL RECORD CORRISPONDE AD UN CORSO ACCORPATO, NON E' PRESENTE NEL FILE IL RECORD RELATIVO AL CORSO "
             "PRINCIPALE.";
    case 16:
      return "IL RECORD CORRISPONDE AD UN INTERVENTO HANDICAP, NON E' PRESENTE NEL FILE IL RECORD RELATIVO AL "
             "CORSO IN CUI SI REALIZZA L'INTEGRAZIONE.";
    case 17:
      return "IL RECORD, RELATIVO AD UN CORSO ACCORPATO, VIENE RIFIUTATO IN QUANTO E' STATO RIFIUTATO QUELLO "
             "RELATIVO AL CORSO PRINCIPALE.";
    case 18:
      return "IL RECORD, RELATIVO AD UN INTERVENTO HANDICAP, VIENE RIFIUTATO IN QUANTO E' STATO RIFIUTATO "
             "QUELLO RELATIVO AL CORSO IN CUI SI REALIZZA L'INTEGRAZIONE.";
    case 19:
      return "ANOMALIA: CORSO ACCORPATO O INTERVENTO HANDICAP CONTROLLATO PRIMA DEL PRINCIPALE/PADRE!!!";
    // Null, not an empty message: descrizione tests for null to choose the unknown-error text.
    default:
      return nullptr;
  }
}

// Kind B's own codes. Codes 2 and 24 are also in messaggioC with different wording, so each kind
// keeps its own text for them. Code 10, for example, is only in C's catalogue: for B it passes to
// messaggioComune, comes back null and becomes "ERRORE SCONOSCIUTO.".
const char* messaggioB(std::int16_t codice) {
  switch (codice) {
    case 2:
      return "E' POSSIBILE GESTIRE ESCLUSIVAMENTE I QUADRIMESTRI NON INFERIORI AL 3° 2000, E LA CHIUSURA.";
    case 24:
      return "L'ATTIVITA' FORMATIVA RISULTA GIA' RENDICONTATA IN MODO DEFINITIVO.";
    default:
      return messaggioComune(codice);
  }
}

// Kind C's own codes, among them the cost-centre checks (10, 14, 20 to 23) and 12, for a C line
// with no matching B line; every other code goes to the shared messages.
const char* messaggioC(std::int16_t codice) {
  switch (codice) {
    case 2:
      return "E' POSSIBILE GESTIRE ESCLUSIVAMENTE QUADRIMESTRI non inferiori al 3-2000";
    case 10:
      return "CENTRO DI COSTO NON VALIDO.";
    case 12:
      return "RECORD SENZA CORRISPONDENTE RECORD DI TIPO B.";
    case 14:
      return "CENTRO DI COSTO NON APPROVATO IN ISTRUTTORIA.";
    case 20:
      return "IL VALORE ATTESO SUPERA QUELLO INDICATO IN ISTRUTTORIA SULLO STESSO CENTRO DI COSTO";
    case 21:
      return "LA SOMMA DEI V.A. ALL'INTERNO DEI CENTRI DI COSTO CHE CONCORRONO AL "
             "CALCOLO DEL TOTALE ISTRUTTORIA, NON DEVE SUPERARE IL TOTALE ALLIEVI FREQUENTANTI NEL QUADRIMESTRE";
    case 22:
      return "I SINGOLI V.A. ALL'INTERNO DEI CENTRI DI COSTO CHE NON CONCORRONO AL "
             "CALCOLO DEL TOTALE ISTRUTTORIA, NON DEVONO SUPERARE IL TOTALE ALLIEVI FREQUENTANTI NEL "
             "QUADRIMESTRE";
    case 23:
      return "LE ORE INDICATE SULLA SPESA 11.3 NON POSSONO SUPERARE IL TOTALE ORE IN ISTRUTTORIA";
    case 24:
      return "L'ATTIVITA' FORMATIVA RISULTA GIA' RENDICONTATA IN MODO DEFINITIVO";
    default:
      return messaggioComune(codice);
  }
}

// Traced: tipo "#C#,", riga "X", codice 10 gives "RIGA: #C#,X", then CR LF, "Err. 10: CENTRO DI
// COSTO NON VALIDO." and the closing LF CR CR LF.
std::string descrizione(std::string_view tipo, std::string_view riga, std::int16_t codice, const char* messaggio) {
  std::string testo = "RIGA: ";
  testo += tipo;
  testo += riga;
  testo += "\r\nErr. " + std::to_string(codice) + ": ";
  testo += messaggio != nullptr ? messaggio : "ERRORE SCONOSCIUTO.";
  testo += "\n\r\r\n";
  return testo;
}

}  // namespace

std::string DescrizioneErroreRecordB(std::string_view riga, std::int16_t codice) {
  return descrizione("#B#,", riga, codice, messaggioB(codice));
}

std::string DescrizioneErroreRecordC(std::string_view riga, std::int16_t codice) {
  return descrizione("#C#,", riga, codice, messaggioC(codice));
}

}  // namespace vordan::import
