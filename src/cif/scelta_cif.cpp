/*
 * Reads the CIF choice from the daily connection: the directive-year flag, a dossier's recorded
 * choice, the first operator's choice, and whether any activity falls under a directive that asks
 * for a choice. LeggiSceltaForfaitPratica reads the flag before the dossier's row, and
 * SceltaForfaitPresente combines the last two reads. Only LeggiSceltaForfaitPratica catches
 * errors; the other functions leave them to the caller.
 */
#include "cif/scelta_cif.h"

#include <exception>

#include "core/conversioni.h"
#include "core/errore_intercettato.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/forms/runtime.h"

namespace vordan {

bool LeggiFlagForfaitCIF(int CodDiret, const std::string& AnnGest) {
  if (CodDiret == 0) return false;  // no directive chosen yet: nothing to ask
  // The CASE turns any existing row into 1 or 0, so a null result means no Direttiva row matched
  // the code and year.
  const Variant obbligo = connessione().scalar(
      "SELECT CASE WHEN FlagForfaitCIF = 'S' THEN 1 ELSE 0 END FROM Direttiva"
      " WHERE CodDiret = ?1 AND AnnGest = ?2",
      {CodDiret, AnnGest});
  if (obbligo.isNull()) {
    forms::MsgBox("Per la direttiva indicata nel file" + std::to_string(CodDiret) + "-" + AnnGest +
                      " Non è stato possibile individuare il criterio di Obbligatorietà della "
                      "scelta della modalità di gestione dei CIF  ",
                  forms::Buttons::OK, forms::Icon::Information, "Dati Incompleti.");
    // Unknown obligation: the safe side is to ask for the choice rather than let CIF
    // shares of an unchecked mode be recorded.
    return true;
  }
  return obbligo.number() != 0;
}

std::string LeggiSceltaForfaitPratica(const std::string& NumPratica, int CodDiret,
                                      const std::string& AnnGest) {
  try {
    // A directive-year that does not ask for a choice answers "N" without reading the dossier. An
    // unknown one gets true after its message, so it goes on to the read.
    if (!LeggiFlagForfaitCIF(CodDiret, AnnGest)) return "N";
    return ConvertiInTesto(
        connessione().scalar(
            "SELECT ForfaitCIF FROM ConvenzioneSceltaCIFAnnualita WHERE NumPratica = ?1",
            {NumPratica}),
        "str");
  } catch (const std::exception&) {
    // Any std::exception from either read ends here, including one from the flag's read. The
    // number and description come from erroreCorrente(), not from the caught object, and "" is
    // returned.
    const ErroreIntercettato errore = erroreCorrente();
    forms::MsgBox(std::to_string(errore.numero) + " - " + errore.descrizione +
                      "\r\nA causa di questa anomalia è necessario riavviare l'applicativo, se "
                      "il problema persiste è necessario contattare l'assistenza riportando "
                      "questo messaggio.",
                  forms::Buttons::OK, forms::Icon::Critical, "LeggiSceltaForfaitPratica");
    return "";
  }
}

std::string LeggiSceltaForfaitOperatore() {
  // Only the row that sorts first by GrupOpe and then Operatore is read; other operators' values
  // are never seen.
  return ConvertiInTesto(
      connessione().scalar("SELECT ForfaitCIF FROM Operatore ORDER BY GrupOpe, Operatore LIMIT 1"),
      "str");
}

bool EsistonoPraticheObbligoScelta() {
  return connessione()
             .scalar(
                 "SELECT count(*) AS NumeroPraticheObbligoScelta FROM Corsi INNER JOIN Direttiva"
                 " ON Corsi.CodDiret = Direttiva.CodDiret AND Corsi.AnnGest = Direttiva.AnnGest"
                 " WHERE Direttiva.FlagForfaitCIF = 'S'")
             .number() > 0;
}

bool SceltaForfaitPresente() {
  // When no activity needs the choice, the operator is not read. For example, a count of 3 with
  // operator value "" gives false.
  return !EsistonoPraticheObbligoScelta() || !LeggiSceltaForfaitOperatore().empty();
}

void MsgSceltaForfaitCIF() {
  forms::MsgBox(
      "La presente base dati contiene pratiche appartenenti a direttivie per le quali è "
      "prevista \r\n"
      "l'indicazione della modalità di gestione dei Costi Indiretti di Funzionamento,\r\n"
      "(gestione Forfettaria o NON Forfettaria).\r\n"
      "ATTENZIONE: tale scelta, una volta effettuata, interesserà TUTTE le convenzioni "
      "dell'operatore che rientrano in quella annualità.\r\n"
      "E' necessario porre la massima attenzione in questa operazione.\r\n"
      "In caso di dubbio, prima di procedere, è opportuno consultare la guida un linea.",
      forms::Buttons::OK, forms::Icon::Information, "Funzionalità non disponibile");
}

}  // namespace vordan
