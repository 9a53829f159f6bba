#include "maintenance/controlli_avvio.h"

#include <functional>
#include <map>
#include <optional>
#include <set>

#include "core/caratteri_utf8.h"
#include "core/conversioni.h"
#include "core/errore_intercettato.h"
#include "core/modifica_schema.h"
#include "core/resoconti.h"
#include "core/stato_globale.h"
#include "maintenance/riepilogo_quote.h"
#include "maintenance/segno_controlli.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/structure.h"
#include "platform/forms/runtime.h"
#include "platform/text/runtime_error.h"

namespace vordan::maintenance {

namespace {

constexpr const char* CopiaSottoVoci = "SottoVociSpesaOriginale";

double numero(const Variant& valore) { return valore.isNull() ? 0 : ConvertiInNumero(valore); }

// A failed read of the allowed values is told as number " - " description; the list read
// so far stands.
void segnalaErroreLettura() {
  const ErroreIntercettato errore = erroreCorrente();
  AnomaliaControlliAvvio();
  forms::MsgBox(std::to_string(errore.numero) + " - " + errore.descrizione);
}

// Text folded as the columns compare it (without regard to case, ASCII letters only).
std::string senzaMaiuscole(std::string testo) {
  for (char& c : testo)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return testo;
}

// The values of `colonnaControllata` on each dossier's shares (all its directives and
// years), by dossier number folded; read from the checks' summary of the shares (one row
// per activity and item), not from every share. A share without a value is never outside
// a list.
using ValoriPratiche = std::map<std::string, std::set<std::string>>;

ValoriPratiche leggiValoriPratiche(db::Connection& connessione, const char* colonnaControllata) {
  auto lettura = connessione.prepare(
      std::string("SELECT Corsi.NumPratica, ") + colonnaControllata + " FROM Corsi INNER JOIN " +
      TabellaQuoteControlli(connessione) +
      " AS GiustifCorsi ON Corsi.IdAttivita = GiustifCorsi.IdAttivita"
      " WHERE " + colonnaControllata + " IS NOT NULL GROUP BY Corsi.NumPratica, " +
      colonnaControllata);
  ValoriPratiche valori;
  while (lettura.step())
    valori[senzaMaiuscole(ConvertiInTesto(lettura.column(0), "str"))].insert(
        senzaMaiuscole(ConvertiInTesto(lettura.column(1), "str")));
  return valori;
}

bool valoreFuoriElenco(const std::set<std::string>& valoriPratica,
                       const std::vector<std::string>& ammessi) {
  std::set<std::string> elenco;
  for (const std::string& valore : ammessi) elenco.insert(senzaMaiuscole(valore));
  for (const std::string& valore : valoriPratica)
    if (!elenco.count(valore)) return true;
  return false;
}

// " N1, N2": the dossiers (each once, in the order read) with a share whose
// `colonnaControllata` lies outside the values `ammessi` gives for the dossier's directive
// and year. A dossier whose directive admits nothing is not judged.
using ValoriAmmessi = std::function<std::vector<std::string>(int, const std::string&)>;

std::string elencoPratiche(db::Connection& connessione, const std::string& condizionePratiche,
                           const ValoriAmmessi& ammessi, const char* colonnaControllata) {
  auto pratiche = connessione.prepare(
      // The dossiers with shares: the activities of the checks' summary of the shares,
      // not one search of them per activity.
      "SELECT Corsi.CodDiret, Corsi.AnnGest, Corsi.NumPratica FROM Corsi"
      " WHERE Corsi.IdAttivita IN (SELECT GiustifCorsi.IdAttivita FROM " +
      TabellaQuoteControlli(connessione) + " AS GiustifCorsi)" + condizionePratiche +
      " GROUP BY Corsi.CodDiret, Corsi.AnnGest, Corsi.NumPratica"
      " ORDER BY Corsi.CodDiret, Corsi.AnnGest, Corsi.NumPratica");
  std::string elenco;
  std::set<std::string> elencate;  // a dossier number met under two directives: listed once
  std::optional<ValoriPratiche> valoriPratiche;  // read at the first dossier judged
  while (pratiche.step()) {
    const std::string numPratica = ConvertiInTesto(pratiche.column(2), "str");
    // The allowed values are read for every directive and year met, also for a dossier
    // already listed: a read that fails is told to the user every time.
    const std::vector<std::string> valori = ammessi(static_cast<int>(numero(pratiche.column(0))),
                                                    ConvertiInTesto(pratiche.column(1), "str"));
    if (valori.empty() || elencate.count(numPratica)) continue;
    if (!valoriPratiche) valoriPratiche = leggiValoriPratiche(connessione, colonnaControllata);
    const auto valoriPratica = valoriPratiche->find(senzaMaiuscole(numPratica));
    if (valoriPratica == valoriPratiche->end() || !valoreFuoriElenco(valoriPratica->second, valori))
      continue;
    elenco += ", " + numPratica;
    elencate.insert(numPratica);
  }
  return elenco.empty() ? elenco : elenco.substr(1);
}

}  // namespace

bool ControllaTipoAttRendiconto(db::Connection& connessione) {
  const Variant righe = connessione.scalar(
      "SELECT COUNT(*) AS NumRec FROM Direttiva WHERE TipoAttRendiconto = '' AND CodDiret = 1");
  return numero(righe) <= 1;
}

bool ControllaFlagForfaitCIF(db::Connection& connessione) {
  const Variant righe = connessione.scalar(
      "SELECT COUNT(*) FROM Direttiva WHERE FlagForfaitCIF IS NULL OR FlagForfaitCIF = ''");
  return numero(righe) <= 0;
}

std::vector<std::string> LeggiTipoAttRendicontoDirettiva(db::Connection& connessione,
                                                         int codDiret, const std::string& annGest) {
  std::vector<std::string> tipi;
  try {
    db::Recordset direttiva;
    direttiva.open(connessione,
                   "SELECT TipoAttRendiconto FROM Direttiva WHERE CodDiret = ?1 AND AnnGest = ?2",
                   {codDiret, annGest});
    // No row for the directive and year: the read fails as any read past the end does.
    const std::string testo = ConvertiInTesto(direttiva.field("TipoAttRendiconto"), "str");
    for (std::size_t i = 0; i < testo.size();) {
      const std::size_t dopo = utf8::afterCharacter(testo, i);
      tipi.push_back(testo.substr(i, dopo - i));
      i = dopo;
    }
  } catch (const std::exception&) {
    segnalaErroreLettura();
  }
  return tipi;
}

std::vector<std::string> LeggiVociSpesaDirettiva(db::Connection& connessione, int codDiret,
                                                 const std::string& annGest) {
  std::vector<std::string> voci;
  try {
    auto lettura = connessione.prepare(
        "SELECT CodVoceSpesa FROM VociSpesaDirettiva WHERE CodDocumento = ?1 AND AnnoGestione = ?2");
    lettura.bindAll({codDiret, annGest});
    while (lettura.step()) voci.push_back(ConvertiInTesto(lettura.column(0), "str"));
  } catch (const std::exception&) {
    segnalaErroreLettura();
  }
  return voci;
}

std::string ControllaTipiAttivitaQuote(db::Connection& connessione) {
  return elencoPratiche(
      connessione, "",
      [&](int codDiret, const std::string& annGest) {
        return LeggiTipoAttRendicontoDirettiva(connessione, codDiret, annGest);
      },
      "Corsi.TipoAttivita");
}

std::string ControllaVociSpesaQuote(db::Connection& connessione) {
  if (ModalitaDebug()) return "";
  return elencoPratiche(
      connessione, " AND Corsi.AnnGest > '2006'",
      [&](int codDiret, const std::string& annGest) {
        return LeggiVociSpesaDirettiva(connessione, codDiret, annGest);
      },
      "GiustifCorsi.CodVoceSpesa");
}

void ControllaPianoDeiConti2005(db::Connection& connessione) {
  try {
    // The shares are many: they are looked at only when the directive-year has
    // activities, which the few activities answer at once.
    const bool quote =
        !connessione
             .scalar("SELECT 1 FROM Corsi WHERE Corsi.CodDiret = 46 AND Corsi.AnnGest = '2005'"
                     " LIMIT 1")
             .isNull() &&
        !connessione
             .scalar("SELECT 1 FROM GiustifCorsi WHERE GiustifCorsi.CodVoceSpesa IN"
                     " ('a', 'b', 'c', 'd', 'e') AND GiustifCorsi.IdAttivita IN (SELECT"
                     " Corsi.IdAttivita FROM Corsi WHERE Corsi.CodDiret = 46 AND"
                     " Corsi.AnnGest = '2005') LIMIT 1")
             .isNull();
    if (!quote) {
      db::Transaction transazione(connessione);
      connessione.execute(
          "DELETE FROM VociSpesaDirettiva WHERE CodDocumento = 46 AND AnnoGestione = '2005'"
          " AND CodVoceSpesa IN ('a', 'b', 'c', 'd', 'e')");
      transazione.commit();
      return;
    }
    AnomaliaControlliAvvio();
    forms::MsgBox(
        "Attenzione: nella base dati di Vordan sono state inserite quote parte su voci di spesa "
        "ora non piu' previste.\r\n"
        "Per la direttiva 46-2005 il piano dei conti è infatti variato.\r\n"
        "Le voci di spesa 'c', 'd' ed 'e' sono state sostituite da 'f', 'g', 'h', 'i' ed 'l'.\r\n"
        "Queste quote parte devono essere 'spostate' sulle corrispondenti nuove voci.\r\n"
        "Sino a quando i dati non verranno corretti non potrà essere garantito il corretto\r\n"
        "funzionamento di Vordan ed TM5800 nell'ambito della gestione della direttiva 46-2005.",
        forms::Buttons::OK, forms::Icon::Information, "Aggiornamento Piano dei Conti.");
  } catch (const std::exception&) {
    erroreCorrente();  // checked again at the next start
    AnomaliaControlliAvvio();
  }
}

void CorreggiMinuscoleSottoVoci(db::Connection& connessione) {
  try {
    db::Transaction transazione(connessione);
    // Only the rows that change are written (the column compares without regard to case).
    connessione.execute(
        "UPDATE SottoVociSpesa SET CodVoceSpesa = lower(CodVoceSpesa)"
        " WHERE CodVoceSpesa <> lower(CodVoceSpesa) COLLATE BINARY");
    transazione.commit();
  } catch (const std::exception&) {
    erroreCorrente();  // corrected at a later start
    AnomaliaControlliAvvio();
  }
}

bool ControllaAssocVoceSpesa(db::Connection& connessione) {
  const Variant righe = connessione.scalar(
      "SELECT count(*) AS numRec FROM SottoVociSpesa WHERE CodVoceSpesa = AssocVoceSpesa");
  return numero(righe) > 0;
}

bool CopiaSottoVociDisponibile(db::Connection& connessione) {
  if (!db::tableExists(connessione, CopiaSottoVoci)) return false;
  return numero(connessione.scalar(std::string("SELECT count(*) FROM ") + CopiaSottoVoci)) > 0;
}

void AvvisaCopiaSottoVociNonDisponibile() {
  forms::MsgBox(
      "E' stata rilevata la presenza di record anomali nella tabella SottoVociSpesa .\r\n"
      "La correzione automatica non è possibile perchè la tabella SottoVociSpesaOriginale, "
      "da cui ripristinarla, è assente o vuota: la tabella SottoVociSpesa non è stata "
      "modificata.\r\n"
      "Occorre contattare l'assistenza tecnica riportando questo messaggio.",
      forms::Buttons::OK, forms::Icon::Exclamation);
}

void RipristinaSottoVociSpesa() {
  db::Connection& dao = databaseDAO();
  db::Transaction transazione(dao);
  if (!CopiaSottoVociDisponibile(dao))
    throw RuntimeError(errors::InvalidProcedureCall,
                       "La tabella SottoVociSpesaOriginale è assente o vuota: la tabella "
                       "SottoVociSpesa non è stata ripristinata.");
  CopiaDatiTabella("SottoVociSpesa", CopiaSottoVoci);
  transazione.commit();
}

void CorreggiFlagCIF_4_2013(db::Connection& connessione) {
  try {
    db::Transaction transazione(connessione);
    connessione.execute(
        "UPDATE Direttiva SET FlagForfaitCIF = 'N' WHERE CodDiret = 4 AND AnnGest = '2013'");
    transazione.commit();
  } catch (const std::exception&) {
    erroreCorrente();
    AnomaliaControlliAvvio();
    MsgDebug("");
  }
}

}  // namespace vordan::maintenance
