#include "maintenance/quote_cif_forfait.h"

#include <string>
#include <string_view>

#include "core/connessioni.h"
#include "core/conversioni.h"
#include "core/copie_sicurezza.h"
#include "core/record.h"
#include "core/resoconti.h"
#include "core/stato_globale.h"
#include "maintenance/riepilogo_quote.h"
#include "maintenance/segno_controlli.h"
#include "platform/db/connection.h"
#include "platform/forms/runtime.h"
#include "platform/text/convert.h"

namespace vordan::maintenance {

namespace {

using forms::Buttons;
using forms::Icon;

// Uncertified activities with TipoPOR 4 (the activity table is Corsi).
constexpr std::string_view AttivitaNonCertificate =
    " FROM Corsi WHERE (Corsi.Certificato633 IS NULL OR Corsi.Certificato633 <> 'S')"
    " AND Corsi.TipoPOR = 4";
// Flat-rate CIF shares on those activities (the shares table is GiustifCorsi).
const std::string QuoteForfaitNonCertificate =
    " GiustifCorsi.ProgrGiustificativo = '000000' AND GiustifCorsi.AnnualitaCif = '0000'"
    " AND GiustifCorsi.IdAttivita IN (SELECT Corsi.IdAttivita" +
    std::string(AttivitaNonCertificate) + ")";

// The shares are many: without such an activity, which the few activities answer at once,
// no share can be one of those and the shares are not read.
bool esistonoAttivitaNonCertificate(db::Connection& connessione) {
  return !connessione.scalar("SELECT 1" + std::string(AttivitaNonCertificate) + " LIMIT 1")
              .isNull();
}
// ... whose final statement is not printed.
constexpr const char* ConsuntivoNonStampato =
    " AND (GiustifCorsi.ConsuntivoStampato IS NULL OR GiustifCorsi.ConsuntivoStampato <> 'S')";

constexpr const char* TitoloControllo = "Vordan controllo su quote parte CIF.";

[[noreturn]] void terminaSenzaAccessoEsclusivo() {
  forms::MsgBox(
      "Altri utenti sono connessi alla base dati, non è possibile effettaure la copia di backup "
      "nè proseguire nell'aggiornamento dei dati. L'applicativo verrà terminato.",
      Buttons::OK, Icon::Information,
      "Aggiornamento effettuabile solo in modalità di accesso esclusivo ai dati.");
  forms::runTime().endProgram();
}

// Without the dated copy of the database file nothing may be removed: the user is told
// that the check runs again at the next start.
void avvisaRimozioneSaltata() {
  forms::MsgBox(
      "Non è stato possibile effettuare la copia di backup della base dati.\r\n"
      "Le quote parte CIF a FORFAIT su attività non ancora certificate non sono state rimosse: "
      "il controllo verrà ripetuto al prossimo avvio dell'applicativo.",
      Buttons::OK, Icon::Exclamation, TitoloControllo);
}

// The notice, the report and the deletion of `righe`, on a connection that holds the
// database exclusively.
void rimuovi(db::Connection& esclusiva, const std::string& righe) {
  forms::MsgBox(
      "E' stato effettuato un controllo sulle quote parte CIF a FORFAIT presenti nella base "
      "dati.\r\n\r\n"
      "Sono state individuate quote parte CIF su attività che non risultano ancora "
      "Certificate.\r\n"
      "Ciò è dovuto alla precedente gestione 'automatica' delle quote parte CIF a Forfait.\r\n\r\n"
      "Le attività interessate sono le seguenti:\r\n" +
          righe +
          "\r\n\r\nTali quote parte verranno ora rimosse.\r\n\r\n\r\n"
          "  E' necessario verificare le pratiche coinvolte.",
      Buttons::OK, Icon::Information, TitoloControllo);
  SalvaTestoSuFile("ElencoQQPPcifForfaitDaRimuovere", "ResocontiVD", righe,
                   "Contenente l'elenco delle pratiche per le quali erano presenti \r\n"
                   "quote parte CIF su attività non ancora certificate.");
  EliminaQuoteCIFForfaitNonCertificate(esclusiva);
}

void riapriNormale() {
  connessione().close();
  ConnettiDB("ADO");
}

}  // namespace

void CompletaFlagBloccoQuote(db::Connection& connessione) {
  // Both flags in one reading of the shares; only the rows missing one are written.
  db::Transaction transazione(connessione);
  connessione.execute(
      "UPDATE GiustifCorsi SET"
      " ConsuntivoStampato = CASE WHEN ConsuntivoStampato IS NULL OR ConsuntivoStampato = ''"
      " THEN 'N' ELSE ConsuntivoStampato END,"
      " RevisoreRichiesto = CASE WHEN RevisoreRichiesto IS NULL OR RevisoreRichiesto = ''"
      " THEN 'N' ELSE RevisoreRichiesto END"
      " WHERE " + std::string(CondizioneFlagBloccoMancanti));
  transazione.commit();
}

std::string ElencoQuoteCIFForfaitDaRimuovere(db::Connection& connessione) {
  if (!esistonoAttivitaNonCertificate(connessione)) return {};
  auto lettura = connessione.prepare(
      std::string("SELECT Corsi.NumPratica, Corsi.IdAttivita, GiustifCorsi.QuotaParteEuro"
                  " FROM GiustifCorsi INNER JOIN Corsi ON GiustifCorsi.IdAttivita = Corsi.IdAttivita"
                  " WHERE") +
      QuoteForfaitNonCertificate + ConsuntivoNonStampato + " ORDER BY GiustifCorsi.CodGiustificativo");
  std::string righe;
  while (lettura.step()) {
    // A share without an amount is listed with none, as a text joined to Null reads.
    const Variant importo = lettura.column(2);
    righe += ConvertiInTesto(lettura.column(0), "str") + " - " +
             ConvertiInTesto(lettura.column(1), "str") + " - Importo qp CIF euro " +
             (importo.isNull() ? std::string() : text::CStr(importo)) + "\r\n";
  }
  return righe;
}

void EliminaQuoteCIFForfaitNonCertificate(db::Connection& connessione) {
  db::Transaction transazione(connessione);
  connessione.execute(std::string("DELETE FROM GiustifCorsi WHERE") + QuoteForfaitNonCertificate +
                      ConsuntivoNonStampato);
  transazione.commit();
}

std::string ElencoPraticheDaSbloccareTesto(db::Connection& connessione) {
  if (!esistonoAttivitaNonCertificate(connessione)) return {};
  auto lettura = connessione.prepare(
      std::string("SELECT Corsi.NumPratica, Corsi.CodDiret, Corsi.AnnGest"
                  " FROM GiustifCorsi INNER JOIN Corsi ON GiustifCorsi.IdAttivita = Corsi.IdAttivita"
                  " WHERE") +
      QuoteForfaitNonCertificate +
      " AND GiustifCorsi.ConsuntivoStampato = 'S' AND GiustifCorsi.TXconR1 = 0"
      " GROUP BY Corsi.NumPratica, Corsi.CodDiret, Corsi.AnnGest"
      " ORDER BY Corsi.NumPratica, Corsi.CodDiret, Corsi.AnnGest");
  std::string righe;
  while (lettura.step()) {
    righe += ConvertiInTesto(lettura.column(0), "str") + " - " +
             ConvertiInTesto(lettura.column(1), "str") + " - " +
             ConvertiInTesto(lettura.column(2), "str") + "\r\n";
  }
  return righe;
}

void RimuoviQuoteCIFNonCertificate() {
  // Written only when a share misses a flag, which the checks' summary answers at once.
  if (QuoteConFlagBloccoMancanti(connessione())) CompletaFlagBloccoQuote(connessione());
  if (ElencoQuoteCIFForfaitDaRimuovere(connessione()).empty()) return;
  AnomaliaControlliAvvio();

  // The exclusive reopening proves that no other workstation is connected; the copy needs
  // the file free, and the deletion is made holding it exclusively again, so that no other
  // workstation can connect between the copy and the deletion.
  if (!RiapriConnessioneEsclusiva()) terminaSenzaAccessoEsclusivo();
  connessione().close();
  if (!CreaBackupDBVersione("Vordan")) {
    ConnettiDB("ADO");
    avvisaRimozioneSaltata();
    return;
  }
  if (!RiapriConnessioneEsclusiva()) terminaSenzaAccessoEsclusivo();
  // Read again under exclusive access: what is shown and reported is what is deleted.
  const std::string righe = ElencoQuoteCIFForfaitDaRimuovere(connessione());
  if (!righe.empty()) rimuovi(connessione(), righe);
  riapriNormale();
}

void ElencaPraticheDaSbloccare(db::Connection& connessione) {
  const std::string righe = ElencoPraticheDaSbloccareTesto(connessione);
  if (righe.empty()) return;
  AnomaliaControlliAvvio();
  forms::MsgBox(
      "E' stato effettuato un controllo sulle quote parte CIF a FORFAIT presenti nella base "
      "dati.\r\n\r\n"
      "Sono state individuate quote parte CIF su attività che non risultano ancora Certificate\r\n"
      "e per le quali è già stato stampato il consuntivo e richiesto il revisore.\r\n"
      "Ciò è dovuto alla precedente gestione 'automatica' delle quote parte CIF a Forfait.\r\n\r\n"
      "E' necessario utilizzare la nuova versione di TM5800 che prevede, in fase di avvio,\r\n"
      "un automatismo correttivo per le pratiche in questa situazione.\r\n"
      "Se tale operazione non verrà effettuata non sarà possibile procedere alla gestione dei "
      "dati riconosciuti ed alla stampa del modello R1.\r\n"
      "Le pratiche interessate sono le seguenti (l'elenco potrebbe risultare troncato se troppo "
      "lungo):\r\n\r\n" +
          righe + "\r\n\r\n",
      Buttons::OK, Icon::Information, "Controllo pratiche a stato 40 con quote parte CIF .");
  SalvaTestoSuFile("ElencoPraticheDaSbloccare", "ResocontiVD", righe,
                   "Contenente l'elenco delle pratiche con Consuntivo stampato \r\n"
                   "e per le quali sono presenti quote parte CIF a forfait.");
}

}  // namespace vordan::maintenance
