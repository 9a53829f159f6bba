/*
 * Checks each dossier's CIF choice in ConvenzioneSceltaCIFAnnualita against the CIF shares it
 * holds in GiustifCorsi on document ProgrDocumentoCIF. It lists the dossiers at fault and counts
 * or deletes the shares a choice excludes. Each count and its deletion are built from one shared
 * SQL fragment, so the number the user confirms and the rows deleted come from the same condition.
 * A confirmed removal deletes inside a db::Transaction and throws before commit when the deleted
 * number differs. The listing routines catch any std::exception, show it in a message box and
 * return what they had gathered.
 */
#include "cif/controlli_cif.h"

#include <exception>
#include <string_view>
#include <vector>

#include "cif/documento_cif.h"
#include "cif/quote_cif.h"
#include "core/conversioni.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/forms/runtime.h"
#include "platform/text/runtime_error.h"

namespace vordan {

namespace {

// Separator of the lists: elencaIncoerenti puts it before each dossier, and
// ElencaPraticheSenzaScelta puts it after each one.
constexpr std::string_view CrLf = "\r\n";

// Dossiers that need the choice (their activity's directive-year says so) and are known
// neither with a choice nor as waiting for one.
constexpr std::string_view CondizionePraticheSenzaScelta =
    " FROM Corsi INNER JOIN Direttiva ON Direttiva.AnnGest = Corsi.AnnGest"
    " AND Direttiva.CodDiret = Corsi.CodDiret"
    " WHERE Direttiva.FlagForfaitCIF = 'S'"
    " AND NOT EXISTS (SELECT 1 FROM ConvenzioneSceltaCIFAnnualita AS c"
    " WHERE c.NumPratica = Corsi.NumPratica)"
    " AND NOT EXISTS (SELECT 1 FROM PraticheATS AS a WHERE a.NumPratica = Corsi.NumPratica)";

// Matches a choice other than 'S' or 'N', a Null or an empty one. Only dossiers with at least one
// activity in Corsi come out, and DISTINCT keeps one line per dossier whatever its number of
// activities.
constexpr std::string_view SelezionePraticheSceltaNonValida =
    "SELECT DISTINCT Corsi.NumPratica FROM Corsi INNER JOIN ConvenzioneSceltaCIFAnnualita"
    " ON Corsi.NumPratica = ConvenzioneSceltaCIFAnnualita.NumPratica"
    " WHERE ConvenzioneSceltaCIFAnnualita.ForfaitCIF NOT IN ('S', 'N')"
    " OR ConvenzioneSceltaCIFAnnualita.ForfaitCIF IS NULL"
    " OR ConvenzioneSceltaCIFAnnualita.ForfaitCIF = ''"
    " ORDER BY Corsi.NumPratica";

struct SceltaPratica {
  std::string numPratica;
  std::string scelta;  // "" for Null
};

std::vector<SceltaPratica> scelteDellePratiche() {
  std::vector<SceltaPratica> scelte;
  auto lettura = connessione().prepare(
      "SELECT NumPratica, ForfaitCIF FROM ConvenzioneSceltaCIFAnnualita ORDER BY NumPratica");
  while (lettura.step())
    scelte.push_back({ConvertiInTesto(lettura.column(0), "str"),
                      ConvertiInTesto(lettura.column(1), "str")});
  return scelte;
}

template <class Forfait, class Annualita>
std::string elencaIncoerenti(Forfait esisteForfait, Annualita esisteAnnualita) {
  std::string testo;
  // Only "S" and "N" are tested, so any other choice, an empty one included, is never listed. With
  // dossiers A and B at fault the result is CR LF A CR LF B, leading separator included.
  for (const auto& [pratica, scelta] : scelteDellePratiche()) {
    // Both asked for every dossier, as the rule reads.
    const bool annualita = esisteAnnualita(pratica);
    const bool forfait = esisteForfait(pratica);
    if ((scelta == "S" && annualita) || (scelta == "N" && forfait))
      testo += std::string(CrLf) + pratica;
  }
  return testo;
}

// The dossier's CIF shares, not printed, of one kind.
std::string condizioneQuotePratica(bool forfait) {
  // ?1 is the dossier, ?2 the document number and ?3 the flat-rate year "0000". forfait picks the
  // shares of that year, otherwise every other year; printed shares (ConsuntivoStampato 'S') are
  // left out.
  return std::string(
             " FROM GiustifCorsi WHERE IdAttivita IN"
             " (SELECT IdAttivita FROM Corsi WHERE NumPratica = ?1)"
             " AND ProgrGiustificativo = ?2 AND AnnualitaCif ") +
         (forfait ? "= ?3" : "<> ?3") +
         " AND (ConsuntivoStampato <> 'S' OR ConsuntivoStampato IS NULL)";
}

// Uses the same fragment and parameters as eliminaQuotePratica, so the count matches what that
// deletion removes.
long contaQuotePratica(const std::string& numPratica, bool forfait) {
  return static_cast<long>(ConvertiInNumero(
      connessione().scalar("SELECT count(*)" + condizioneQuotePratica(forfait),
                           {numPratica, cif::ProgrDocumentoCIF, cif::AnnualitaForfait})));
}

long eliminaQuotePratica(const std::string& numPratica, bool forfait) {
  return static_cast<long>(
      connessione().execute("DELETE" + condizioneQuotePratica(forfait),
                            {numPratica, cif::ProgrDocumentoCIF, cif::AnnualitaForfait}));
}

// Runs the per-dossier step of the incoherent shares; `passo` counts or deletes.
template <class Passo>
long perOgniPraticaIncoerente(Passo passo) {
  long totale = 0;
  for (const auto& [pratica, scelta] : scelteDellePratiche()) {
    // Pairs dossiers as elencaIncoerenti does: a "S" dossier passes its per-year shares (false), a
    // "N" one its flat-rate shares (true), and the results are summed over all dossiers.
    if (scelta == "S" && EsisteCIFAnnualitaPratica(pratica)) totale += passo(pratica, false);
    if (scelta == "N" && EsisteCIFForfaitPratica(pratica)) totale += passo(pratica, true);
  }
  return totale;
}

[[noreturn]] void rifiutaRimozioneConfermate() {
  throw RuntimeError(errors::InvalidProcedureCall,
                     "Le quote parte CIF da rimuovere non corrispondono a quelle confermate: "
                     "nessuna quota parte è stata rimossa.");
}

// The table's name goes into the statement, so only the two tables of choices are taken.
std::string condizioneModalitaContraria(const std::string& tabella, const std::string& scelta) {
  if (tabella != "ConvenzioneSceltaCIFAnnualita" && tabella != "VariazioneSceltaCIFAnnualita")
    raise(errors::InvalidProcedureCall);
  // "S" excludes the per-year shares (AnnualitaCif other than "0000") and "N" the flat-rate ones.
  // Unlike condizioneQuotePratica, printed shares are included, and every dossier named in the
  // table is covered.
  return " FROM GiustifCorsi WHERE IdAttivita IN (SELECT IdAttivita FROM Corsi"
         " WHERE NumPratica IN (SELECT NumPratica FROM " +
         tabella + ")) AND ProgrGiustificativo = ?1 AND AnnualitaCif " +
         (scelta == "S" ? "<> ?2" : "= ?2");
}

void mostraErrore(const std::exception& errore) { forms::MsgBox(errore.what()); }

}  // namespace

bool EsistonoPraticheSenzaSceltaCIF() {
  const Variant numero = connessione().scalar(
      "SELECT count(*) AS NumRec" + std::string(CondizionePraticheSenzaScelta));
  return ConvertiInNumero(numero) == 0;
}

std::string ElencaPraticheSceltaIncoerente() {
  return elencaIncoerenti(EsisteCIFForfaitPratica, EsisteCIFAnnualitaPratica);
}

std::string ElencaPraticheStampateIncoerenti() {
  return elencaIncoerenti(EsisteCIFForfaitPraticaConsuntivo,
                          EsisteCIFAnnualitaPraticaConsuntivo);
}

long ContaCIFIncoerenti() { return perOgniPraticaIncoerente(contaQuotePratica); }

void EliminaCIFIncoerenti(long quoteConfermate) {
  db::Transaction transazione(connessione());
  // Deletion and count happen in one pass: if the user confirmed 12 shares and 13 are deleted, the
  // throw skips the commit.
  if (perOgniPraticaIncoerente(eliminaQuotePratica) != quoteConfermate) rifiutaRimozioneConfermate();
  transazione.commit();
}

// No transaction and no confirmed count here: the caller gets the deleted number back.
long EliminaCIFForfaitPratica(const std::string& NumPratica) {
  return eliminaQuotePratica(NumPratica, true);
}

long EliminaCIFAnnualitaPratica(const std::string& NumPratica) {
  return eliminaQuotePratica(NumPratica, false);
}

long ContaCIFModalitaContraria(const std::string& Tabella, const std::string& Scelta) {
  // An invalid choice returns 0 before the table name is checked, so an unknown table with such a
  // choice raises nothing.
  if (Scelta != "S" && Scelta != "N") return 0;
  return static_cast<long>(ConvertiInNumero(
      connessione().scalar("SELECT count(*)" + condizioneModalitaContraria(Tabella, Scelta),
                           {cif::ProgrDocumentoCIF, cif::AnnualitaForfait})));
}

void EliminaCIFModalitaContraria(const std::string& Tabella, const std::string& Scelta,
                                 long quoteConfermate) {
  if (Scelta != "S" && Scelta != "N") return;
  auto& c = connessione();
  db::Transaction transazione(c);
  const long long eliminate =
      c.execute("DELETE" + condizioneModalitaContraria(Tabella, Scelta),
                {cif::ProgrDocumentoCIF, cif::AnnualitaForfait});
  if (eliminate != quoteConfermate) rifiutaRimozioneConfermate();
  transazione.commit();
}

std::string ElencaPraticheSenzaScelta() {
  std::string testo;
  try {
    {
      // The inner scope ends this statement before the second read is prepared. The two reads
      // cannot repeat a dossier: the first needs it absent from the choice table, the second needs
      // it present there.
      auto senzaScelta = connessione().prepare(
          "SELECT DISTINCT Corsi.NumPratica" + std::string(CondizionePraticheSenzaScelta) +
          " ORDER BY Corsi.NumPratica");
      while (senzaScelta.step())
        testo += ConvertiInTesto(senzaScelta.column(0), "str") + std::string(CrLf);
    }
    auto nonValida = connessione().prepare(SelezionePraticheSceltaNonValida);
    while (nonValida.step())
      testo += ConvertiInTesto(nonValida.column(0), "str") + std::string(CrLf);
  } catch (const std::exception& errore) {
    // Under DEBUG too: repeating a failed read would only fail again.
    mostraErrore(errore);
  }
  return testo;
}

std::string ElencaPraticheSceltaNonValida() {
  try {
    auto lettura = connessione().prepare(SelezionePraticheSceltaNonValida);
    // Only the first row, the lowest dossier number, is read.
    if (lettura.step()) return ConvertiInTesto(lettura.column(0), "str");
  } catch (const std::exception& errore) {
    mostraErrore(errore);
  }
  return "";
}

}  // namespace vordan
