/*
 * Backs the dossier-choice window with queries on the Corsi table and with the apply that switches
 * the working dossier. The list loaders and display helpers only read the database and return
 * values; the apply alone changes shared state, through the [Impostazioni] keys of fileINI() and
 * the fields of stato(). Inside ApplicaSelezione the order matters: refusal checks with messages,
 * the lock read, the keys with rollback, LeggiImpostazioni, the state reads, the lock notice, then
 * the caller's CIF step and the partner notice. Each refusal or caught exception gives the user a
 * message and makes the apply answer false.
 */
#include "principale/selezione_pratica.h"

#include <exception>
#include <utility>

#include "cif/scelta_cif.h"
#include "core/cfileini.h"
#include "core/conversioni.h"
#include "core/errore_intercettato.h"
#include "core/fatti_pratica.h"
#include "principale/avviso_partner.h"
#include "core/selezione_lavoro.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/forms/runtime.h"
#include "platform/text/convert.h"

namespace vordan {

namespace {

using forms::Buttons;
using forms::Icon;

constexpr const char* TitoloSelezione = "Impostazione Criteri";

// Reads every row left in the statement and converts its first column with the "str" conversion; a
// statement with no rows gives an empty list.
std::vector<std::string> testiPrimaColonna(db::Statement& righe) {
  std::vector<std::string> testi;
  while (righe.step()) testi.push_back(ConvertiInTesto(righe.column(0), "str"));
  return testi;
}

// The refusals' warning box, always under the window's criteria title.
void avvisa(const std::string& testo) {
  forms::MsgBox(testo, Buttons::OK, Icon::Exclamation, TitoloSelezione);
}

// A dossier downloaded before this version lacks what the program now relies on: the
// client companies of a directive that manages them and has a CIF item, or the path code
// of an activity.
bool scaricataPrimaDellAggiornamento(const SceltaPratica& scelta) {
  // Both run: the second leaves gVoceSpesaCIF on the chosen directive's CIF item.
  const bool committenti = LeggiGestioneCommittenti(scelta.codDiret, scelta.annGest);
  const bool voceCIF = LeggiVoceSpesaCIF(scelta.codDiret, scelta.annGest);
  if (committenti && voceCIF &&
      !EsisteScaricoAziende(scelta.numPratica, scelta.annGest, scelta.codDiret))
    return true;
  // Reached only when the company check did not already answer true.
  return EsistonoCorsiSenzaPercorso(scelta.numPratica);
}

// Why the restore would refuse the dossier, which would end the program after emptying
// the saved selection: "" when it will accept it. The restore looks for the working
// operator's activities of the directive-year and reads the determination of the first.
std::string motivoRifiutoRipristino(const SceltaPratica& scelta) {
  // The activity must belong to the working group and operator held in the global state, not just
  // to the chosen directive-year, or the restore would not find it.
  const StatoGlobale& s = stato();
  auto attivita = connessione().prepare(
      "SELECT NumDetermina, DataDetermina FROM Corsi WHERE GrupOpe = ?1 AND Operatore = ?2 "
      "AND AnnGest = ?3 AND CodDiret = ?4 AND NumPratica = ?5 ORDER BY IdAttivita LIMIT 1");
  // Leading and trailing blanks are stripped before binding, while the refusal message shows the
  // operator as stored; an all-blank operator becomes "" because erase(0, npos) empties it and the
  // second erase then does nothing.
  std::string operatore = s.gOperatore;
  operatore.erase(0, operatore.find_first_not_of(' '));
  operatore.erase(operatore.find_last_not_of(' ') + 1);
  attivita.bindAll({s.gGrupOpe, operatore, scelta.annGest, scelta.codDiret, scelta.numPratica});
  if (!attivita.step())
    return "La pratica " + scelta.numPratica + " non risulta tra le attività dell'operatore " +
           s.gGrupOpe + " - " + s.gOperatore +
           " per la direttiva e l'anno di gestione indicati.\r\nNon è possibile selezionarla.";
  // A found activity still fails when either determination column is NULL; an empty string is not
  // NULL and passes.
  if (attivita.column(0).isNull() || attivita.column(1).isNull())
    return "Per la pratica " + scelta.numPratica +
           " mancano il numero o la data della determina di approvazione.\r\nNon è possibile "
           "selezionarla.";
  return "";
}

// Writes the selection into [Impostazioni]. When a key cannot be written the keys already
// written get their earlier values back, the user is told, and the answer is false.
bool scriviSelezione(const SceltaPratica& scelta) {
  const StatoGlobale& s = stato();
  cFileINI& ini = fileINI();
  ini.setSezione("Impostazioni");
  // Six keys, always written in this order; Valuta is fixed to EURO whatever was stored before.
  const std::pair<const char*, std::string> chiavi[] = {
      {"GrupOpe", s.gGrupOpe},
      {"Operatore", s.gOperatore},
      {"CodDiret", std::to_string(scelta.codDiret)},
      {"AnnGest", scelta.annGest},
      {"NumPratica", scelta.numPratica},
      {"Valuta", "EURO"}};
  std::vector<std::pair<const char*, std::string>> precedenti;
  for (const auto& [chiave, valore] : chiavi) {
    // The earlier value is read before the write so that it can be put back; a missing key reads
    // as "".
    const std::string prima = ini.Leggi(chiave, "");
    // A result of 0 from Scrivi counts as a failed write.
    if (ini.Scrivi(chiave, valore) == 0) {
      // Only the keys already written are restored, newest first; the key that failed is not
      // touched. Example: a failure on AnnGest (the fourth key) writes back CodDiret, then
      // Operatore, then GrupOpe with their earlier values.
      for (auto it = precedenti.rbegin(); it != precedenti.rend(); ++it)
        ini.Scrivi(it->first, it->second);
      avvisa("Impossibile salvare la pratica scelta nel file " + ini.NomeFile() +
             ".\r\nLa pratica di lavoro non è stata cambiata.");
      return false;
    }
    precedenti.emplace_back(chiave, prima);
  }
  return true;
}

// The checks that come before anything is written; false when the dossier is refused.
bool praticaSelezionabile(const SceltaPratica& scelta) {
  // Checked first, so that no query runs with an empty dossier number.
  if (scelta.numPratica.empty()) {
    avvisa("Selezionare la pratica da utilizzare.");
    return false;
  }
  if (scaricataPrimaDellAggiornamento(scelta)) {
    forms::MsgBox(
        "La pratica che si intende selezionare risulta essere stata scaricata prima "
        "dell'aggiornamento dell'applicativo.\r\nPer poterla selezionare si rende prima "
        "necessario effetuarne nuovamente lo scarico.");
    return false;
  }
  const std::string rifiuto = motivoRifiutoRipristino(scelta);
  if (!rifiuto.empty()) {
    avvisa(rifiuto);
    return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> CaricaAnniGestione() {
  // GROUP BY gives each year once, however many activities share it.
  auto anni = connessione().prepare("SELECT AnnGest FROM Corsi GROUP BY AnnGest ORDER BY AnnGest");
  return testiPrimaColonna(anni);
}

std::vector<VoceDirettiva> CaricaDirettive(const std::string& annGest) {
  auto direttive = connessione().prepare(
      "SELECT Corsi.CodDiret, Direttiva.Descrizione FROM Corsi INNER JOIN Direttiva"
      " ON Corsi.CodDiret = Direttiva.CodDiret AND Corsi.AnnGest = Direttiva.AnnGest"
      " WHERE Corsi.AnnGest = ?1 GROUP BY Corsi.CodDiret, Direttiva.Descrizione"
      " ORDER BY Corsi.CodDiret");
  direttive.bindAll({annGest});
  std::vector<VoceDirettiva> voci;
  while (direttive.step()) {
    // The directive code is read as a number and truncated to int, so 12.0 becomes 12 and the
    // entry reads "12  " plus the description.
    const int codice = static_cast<int>(direttive.column(0).number());
    voci.push_back(
        {codice, std::to_string(codice) + "  " + ConvertiInTesto(direttive.column(1), "str")});
  }
  return voci;
}

std::vector<std::string> CaricaPratiche(const std::string& annGest, int codDiret) {
  auto pratiche = connessione().prepare(
      "SELECT NumPratica FROM Corsi WHERE AnnGest = ?1 AND CodDiret = ?2"
      " GROUP BY NumPratica ORDER BY NumPratica");
  // Both conditions are bound, so a dossier number is listed only under the directive-year it
  // belongs to.
  pratiche.bindAll({annGest, codDiret});
  return testiPrimaColonna(pratiche);
}

std::string AnnoFormativoDi(const std::string& annGest) {
  if (!text::IsNumeric(Variant(annGest))) return "";
  // The year is read as a number and one is subtracted; a text such as "abc" fails IsNumeric and
  // returns "" before any conversion.
  return text::CStr(text::CDbl(Variant(annGest)) - 1) + "/" + annGest;
}

Determina LeggiDetermina(const std::string& annGest, int codDiret, const std::string& numPratica) {
  auto determina = connessione().prepare(
      "SELECT NumDetermina, DataDetermina FROM Corsi WHERE AnnGest = ?1 AND CodDiret = ?2"
      " AND NumPratica = ?3 GROUP BY NumDetermina, DataDetermina"
      " ORDER BY NumDetermina, DataDetermina");
  determina.bindAll({annGest, codDiret, numPratica});
  // No activity row gives both fields as "".
  if (!determina.step()) return {};
  // GROUP BY and ORDER BY make the first distinct number-and-date pair the one shown when the
  // activities of the dossier differ.
  return {ConvertiInTesto(determina.column(0), "str"), ConvertiInTesto(determina.column(1), "str")};
}

std::string MostraGestioneCIFPratica(const std::string& numPratica, int codDiret,
                                     const std::string& annGest) {
  // No dossier, or a directive without the forfait CIF flag, gives no caption before the dossier's
  // choice is read.
  if (numPratica.empty() || !LeggiFlagForfaitCIF(codDiret, annGest)) return "";
  const std::string scelta = LeggiSceltaForfaitPratica(numPratica, codDiret, annGest);
  if (scelta == "S") return DidascaliaCIFForfait;
  if (scelta == "N") return DidascaliaCIFPuntuale;
  return "";
}

std::optional<std::string> TestoRegimeContabile(const std::string& regime) {
  // An empty regime is a known value with its own text; only a non-empty unknown code gives
  // nullopt.
  if (regime.empty()) return "non indicato";
  if (regime == "F") return "Anno Formativo";
  if (regime == "S") return "Anno Solare";
  return std::nullopt;
}

std::vector<std::string> VociSceltaGestioneCIF() {
  return {"Scelta non ancora operata.", "Tramite forfetizzazione CIF.",
          "Tramite Quote Parte Sede-Organismo (CIF non forfetizzati)"};
}

// Indices follow the order of VociSceltaGestioneCIF: "" selects entry 0, "S" entry 1, "N" entry 2;
// any other code gives -1.
int IndiceSceltaGestioneCIF(const std::string& sceltaOperatore) {
  if (sceltaOperatore.empty()) return 0;
  if (sceltaOperatore == "S") return 1;
  if (sceltaOperatore == "N") return 2;
  return -1;
}

bool ChiamatoDaRendiconto() {
  const std::string& chiamante = stato().gChiamanteSelezion;
  // Exact comparison: a caller name with other case or extra blanks is not a statement caller.
  return chiamante == "RENDICON" || chiamante == "RENDICONR";
}

void AvvisaBlocchiPratica() {
  const StatoGlobale& s = stato();
  const std::string pratica = "Per la pratica " + s.gNumPratica;
  const std::string nonModificabile =
      "\r\nNon sarà possibile modificare la situazione delle quote parte e dei giustificativi "
      "collegati alla pratica.";
  const auto notizia = [](const std::string& testo, const char* titolo) {
    forms::MsgBox(testo, Buttons::OK, Icon::Information, titolo);
  };
  // The else-if chain shows one notice at most: when R1 and the final statement are both printed,
  // only the R1 notice appears.
  if (s.gR1Stampato) {
    notizia(pratica + " è già avvenuta la stampa del Modello R1." + nonModificabile,
            "Dati Consuntivo già Stampati.");
  } else if (s.gConsuntivoStampato) {
    notizia(pratica + " è già avvenuta la stampa del Consuntivo." + nonModificabile,
            "Dati Consuntivo già Stampati.");
  } else if (s.gRevisoreRichiesto) {
    notizia(pratica +
                " è già avvenuta la stampa del Consuntivo.\r\nSarà possibile unicamente "
                "specificare la data di quietanza per i giustificativi collegati alla pratica.",
            "Revisore già richiesto.");
  }
}

bool ApplicaSelezione(const SceltaPratica& scelta, const std::function<void()>& gestioneCIF) {
  StatoGlobale& s = stato();
  try {
    if (!praticaSelezionabile(scelta)) return false;
    // Read before anything is written, so that a failure cannot leave the new working
    // dossier with the previous dossier's locks.
    const BlocchiPratica blocchi = LeggiBlocchiPratica(scelta.numPratica);
    // When writing fails the rollback has already run and the user has been told, so returning
    // false is enough.
    if (!scriviSelezione(scelta)) return false;

    LeggiImpostazioni();  // ends the program when the selection does not fit after all
    LeggiGruppoVociSpesa();
    // These reads follow LeggiImpostazioni because they work on the settings it has just restored.
    s.gTipoAttRendiconto = LeggiTipoAttRendiconto();
    s.gRevisoreRichiesto = blocchi.revisore;
    s.gConsuntivoStampato = blocchi.consuntivo;
    s.gR1Stampato = blocchi.r1;
    // Uses s.gNumPratica, set by LeggiImpostazioni from the key just written, together with the
    // chosen directive and year.
    s.gSceltaForfaitPratica =
        LeggiSceltaForfaitPratica(s.gNumPratica, scelta.codDiret, scelta.annGest);
    // Must follow the three lock assignments, because it reads them from the global state.
    AvvisaBlocchiPratica();

    // An empty function skips the CIF step without error.
    if (gestioneCIF) gestioneCIF();
    if (ChiamatoDaRendiconto()) s.gRicaricaCriteri = true;
    AvvisaPartnerNonSelezionabili(scelta.numPratica);
    return true;
  } catch (const std::exception&) {
    // Any std::exception below the checks lands here; the box shows the number and description
    // that erroreCorrente() reports, as "number - description".
    const ErroreIntercettato errore = erroreCorrente();
    forms::MsgBox(std::to_string(errore.numero) + " - " + errore.descrizione, Buttons::OK,
                  Icon::Critical, TitoloSelezione);
    return false;
  }
}

}  // namespace vordan
