/*
 * Carries out the change of the CIF management choice picked in the combo. The combo text becomes
 * a code through LeggiSceltaCIFCombo, and the central flag is read. Then one of three paths runs:
 * registering a choice when the central flag is "X", realigning the local data when the new choice
 * equals the central one, or changing the choice. The change path runs the dossier checks of
 * PraticheCifModificabili351, downloads the change data, asks whether the shares of the opposite
 * mode may be removed, then writes and verifies the choice centrally. Only after that does it
 * rewrite the local tables in a transaction. The public entry points wrap all of this so that the
 * hourglass is reset on every exit and a cancelled request or an exception ends in a message.
 */
#include "cif/variazione_scelta_cif.h"

#include <charconv>
#include <exception>
#include <optional>

#include "cif/annullo_richiesta_cif.h"
#include "cif/controlli_cif.h"
#include "cif/elenco_pratiche_cif.h"
#include "cif/prima_scelta_cif.h"
#include "cif/richieste_scelta_cif.h"
#include "cif/scelta_cif.h"
#include "cif/scelta_cif_regole.h"
#include "cif/servizi_cif.h"
#include "core/conversioni.h"
#include "core/resoconti.h"
#include "core/stato_globale.h"
#include "core/testo_esterno.h"
#include "platform/db/connection.h"
#include "platform/forms/runtime.h"

namespace vordan::cif {

namespace {

using forms::Answer;
using forms::Buttons;
using forms::Icon;

// The local table holding each dossier's new ForfaitCIF. Counting and removing the opposite-mode
// shares, and the alignment queries, all read it.
constexpr const char* TabellaVariazione = "VariazioneSceltaCIFAnnualita";
constexpr const char* TitoloVariazione = "Variazione della modalità di gestione dei CIF";

// The pointer goes back to the default on every way out.
struct PuntatoreAllaFine {
  // Runs on every way out of the enclosing scope, returns and exceptions alike, so the hourglass
  // never stays on after the command.
  ~PuntatoreAllaFine() { forms::runTime().setHourglass(false); }
};

// Removes every "EOF" marker, so "P1\r\nP2EOF" becomes "P1\r\nP2". The search restarts where the
// erased text stood.
std::string senzaEOF(std::string testo) {
  for (auto da = testo.find("EOF"); da != std::string::npos; da = testo.find("EOF", da))
    testo.erase(da, 3);
  return testo;
}

// The year as a number when it is a whole number strictly between 1900 and 2100.
std::optional<int> annoValido(const std::string& anno) {
  int valore = 0;
  // The whole text must be digits: "2024" gives 2024, while "2024 " or "20x4" fail because `fine`
  // stops short of the end. "1900" and "2100" are rejected by the range that follows.
  const auto [fine, errore] = std::from_chars(anno.data(), anno.data() + anno.size(), valore);
  if (errore != std::errc() || fine != anno.data() + anno.size() || anno.empty()) return {};
  if (valore <= 1900 || valore >= 2100) return {};
  return valore;
}

void messaggioVerificheNonUltimabili() {
  forms::MsgBox(
      "Non è possibile procedere con le verifiche dei dati. Non è stato possibile determinare "
      "l'annualità più recente.",
      Buttons::OK, Icon::Information, "Verifiche non ultimabili.");
}

// A list of dossiers that did not come: a reply cut short or a read that failed.
bool elencoNonRicevuto(const std::string& risposta) {
  // An empty reply or one recognised as a failed read both count as not received, so the caller
  // reports NonCompletati instead of treating the text as a blocking list.
  return risposta.empty() || LetturaCifFallita(risposta);
}

// Shows the blocking list, keeps it in its file of the program folder and says where.
void segnalaElencoBloccante(const std::string& spiegazione, const std::string& risposta,
                            const char* nomeFile) {
  // The same text, with its markers removed, is both shown to the user and saved to the file.
  const std::string elenco = senzaEOF(risposta);
  forms::MsgBox(
      "VARIAZIONE MODALITÀ DI GESTIONE DEI COSTI INDIRETTI DI FUNZIONAMENTO NON PERMESSA\r\n" +
          spiegazione + TestoEsternoMostrato(elenco),
      Buttons::OK, Icon::Information, "Esito Controllo Variazione Scelta.");
  SalvaElencoPratiche(elenco, nomeFile,
                      "L'elenco delle pratiche a stato 40 o superiore la cui presenza impedisce la "
                      "variazione della scelta della modalità di gestione dei CIF",
                      "Elenco pratiche rendicontate sull'annualità più recente.");
}

// The removal question of a change; the count shown is the one the removal will meet.
bool confermaRimozione(const std::string& descrizione, long quote, const char* conseguenza,
                       const char* domanda) {
  // Returns true only on Yes; closing the box or answering No keeps the shares.
  return forms::MsgBox("Sono presenti quote parte CIF gestite nella modalità " + descrizione +
                           "\r\n" + conseguenza + "\r\nQuote parte CIF da rimuovere: " +
                           std::to_string(quote) + "\r\n" + domanda,
                       Buttons::YesNo, Icon::None, "") == Answer::Yes;
}

void messaggioSceltaNonRegistrata() {
  forms::MsgBox(
      "La registrazione presso gli archivi centrali della scelta della modalità di gestione dei "
      "Costi Indiretti di Funzionamento NON è andata a buon fine.\r\n"
      "Sarà necessario ripetere l'operazione. Se l'anomalia persisite contattare l'assistenza "
      "tecnica riportando questo messaggio.",
      Buttons::OK, Icon::Information, "Scelta NON registrata.");
}

// The data the change rests on did not all come: nothing was changed, the user may retry.
void messaggioControlliNonCompletati() {
  forms::MsgBox(
      "Lo scarico dei dati necessari per la verifica della possibilità della variazione non è "
      "andato a buo fine.\r\n"
      "Non è possibile procedere con la variazione.\r\n"
      "E' possibile ritentare l'operazione, se il problema persiste contattare l'assistenza "
      "riportando questo messaggio.",
      Buttons::OK, Icon::Critical, "Controlli non completati");
}

// The dossier's choice is read again after the operator's choice changes, for the current dossier,
// director and management year held in the global state.
void aggiornaSceltaDiLavoro(const std::string& nuova) {
  StatoGlobale& s = stato();
  s.gSceltaForfaitOperatore = nuova;
  s.gSceltaForfaitPratica = LeggiSceltaForfaitPratica(s.gNumPratica, s.gCodDiret, s.gAnnGest);
}

// Central "X": the choice is registered centrally, then locally.
void registraSceltaNuova(const RichiesteSceltaCif& richieste, const std::string& nuova) {
  // Only the "S" choice is checked against dossiers at stato 40 or later; "N" goes straight to the
  // central write.
  if (nuova == "S") {
    const std::string elenco = richieste.elencoPraticheStato40();
    // When the list does not clear the way, nothing is written, either centrally or locally.
    if (!ViaLiberaForfait(elenco)) {
      forms::runTime().setHourglass(false);
      SegnalaPraticheBloccantiForfait(
          "Sugli archivi centrali è stata rilevata la presenza di pratiche stato 40 o "
          "successivo.\r\n",
          elenco,
          "\r\nPer poter attivare la modalità di Forfetizzazione è prima necessario "
          "chiederne lo sblocco.",
          "Scelta non consentita");
      return;
    }
  }
  // A choice the archive did not take is not kept locally either: the two would disagree.
  if (!richieste.scriviFlag(nuova)) {
    forms::runTime().setHourglass(false);
    messaggioSceltaNonRegistrata();
    return;
  }
  // The local write comes only after the central write succeeded, and the session's working choice
  // follows it.
  ScriviSceltaForfaitCIFlocale(nuova);
  aggiornaSceltaDiLavoro(nuova);
}

// The new choice is the central one: the local data follow it.
void allineaAllaSceltaCentrale(const RichiesteSceltaCif& richieste, const std::string& locale,
                               const std::string& nuova) {
  long quote = 0;
  // No local choice yet: the central data are downloaded and checked before anything is written
  // locally.
  if (locale.empty()) {
    if (!richieste.scaricaVerifica()) {
      forms::MsgBox(
          "Non è stato possibile verificare i dati presenti in centrale.\r\n"
          " E' necessaro riavviare l'applicativo.\r\n"
          " se il problema dovesse ripresentarsi contattare l'assistenza ripostando questo "
          "messaggio.",
          Buttons::OK, Icon::Information, "Controllo dati pratiche CIF");
      forms::runTime().endProgram();
    }
    // Shares are counted only when no local choice existed and the local dossier choices disagree
    // with the change table. With a local choice already present, `quote` stays 0.
    if (!VerificaSceltePraticheAllineate()) quote = ContaCIFModalitaContraria(TabellaVariazione, nuova);
  }
  // On confirmation, the local choice and the removal of the counted shares are committed
  // together. This path returns before the session flags at the end are set.
  if (quote != 0) {
    forms::runTime().setHourglass(false);
    if (!confermaRimozione(DescrizioneModalitaContraria(nuova), quote,
                           "Confermando l'operazione tali quote verranno rimosse in automatico.",
                           "Proseguire con la rimozione?"))
      return;
    auto& c = connessione();
    db::Transaction transazione(c);
    ScriviSceltaForfaitCIFlocale(nuova);
    EliminaCIFModalitaContraria(TabellaVariazione, nuova, quote);
    transazione.commit();
    return;
  }
  {
    auto& c = connessione();
    db::Transaction transazione(c);
    // The dossier and operator data are realigned only when there was no local choice. Otherwise
    // only the operator's choice is written.
    if (locale.empty()) AllineaDatiConvenzionieOperatoreLocale(nuova);
    ScriviSceltaForfaitCIFlocale(nuova);
    transazione.commit();
  }
  // Marks the CIF check as done for the session and makes the new choice the working one.
  stato().gControlloCIFSessione = true;
  stato().gSceltaForfaitOperatore = nuova;
}

// The new choice is the opposite of the central one.
void cambiaScelta(const RichiesteSceltaCif& richieste, const std::string& nuova) {
  AnnualitaVariazione annualita;
  // `annualita` is filled only when the checks allow the change. Each failure shows a different
  // message and changes nothing.
  const EsitoControlliVariazione esito = PraticheCifModificabili351(richieste, annualita);
  if (esito == EsitoControlliVariazione::NonCompletati) {
    forms::runTime().setHourglass(false);
    messaggioControlliNonCompletati();
    return;
  }
  if (esito == EsitoControlliVariazione::NonConsentita) {
    forms::runTime().setHourglass(false);
    forms::MsgBox("Sono presenti quote parte CIF gestite nella modalità " +
                      DescrizioneModalitaContraria(nuova) +
                      "\r\nTali quote parte sono collegate a pratiche non modificabili in quanto "
                      "sono stati trasmessi \r\nlo stato 40 o lo stato 60.\r\n"
                      "Per poter operare la variazione è necessario richiedere lo sblocco di "
                      "queste pratiche.",
                  Buttons::OK, Icon::Information, "Variazione non consentita");
    MsgDebug("Alt");
    return;
  }
  // The download uses the earliest start date and the latest year found by the checks, so the
  // count below reads the data for those dates.
  if (!richieste.scaricaVariazione(annualita.dataInizioMinima, annualita.annoGestioneMax)) {
    forms::runTime().setHourglass(false);
    messaggioControlliNonCompletati();
    return;
  }
  // Counted as the removal will count them: what the user confirms is what goes.
  const long quote = ContaCIFModalitaContraria(TabellaVariazione, nuova);
  if (quote != 0) {
    forms::runTime().setHourglass(false);
    const bool conferma = confermaRimozione(
        DescrizioneModalitaContraria(nuova), quote,
        "Confermando l'operazione tali quote dovranno essere rimosse in automatico.",
        "Proseguire con l'aggiornamento?");
    MsgDebug("Alt");
    if (!conferma) return;
    // The hourglass is turned back on for the central requests that follow the confirmation.
    forms::runTime().setHourglass(true);
  }
  // The choice is verified centrally only after the write reports success. Either failure stops
  // the change before any local data is touched.
  if (!richieste.scriviSceltaConvenzioni(annualita.dataInizioMinima, annualita.annoGestioneMax,
                                         nuova) ||
      !VerificaSceltaInCentrale(richieste)) {
    forms::runTime().setHourglass(false);
    messaggioSceltaNonRegistrata();
    return;
  }
  // The local realignment and the removal of the counted shares commit together.
  try {
    auto& c = connessione();
    db::Transaction transazione(c);
    AllineaDatiConvenzionieOperatoreLocale(nuova);
    EliminaCIFModalitaContraria(TabellaVariazione, nuova, quote);
    transazione.commit();
  } catch (const std::exception& errore) {
    // The archive has the new choice; repeating the operation finds the pair aligned and
    // brings the local data after it.
    forms::runTime().setHourglass(false);
    forms::MsgBox(
        "La scelta è stata registrata presso gli archivi centrali, ma l'aggiornamento dei dati "
        "locali NON è andato a buon fine:\r\n" +
            std::string(errore.what()) +
            "\r\nSarà necessario ripetere l'operazione.",
        Buttons::OK, Icon::Information, "Scelta NON registrata.");
    return;
  }
  // The working choice is refreshed only after the local commit, so a failed local update leaves
  // the previous one in use.
  aggiornaSceltaDiLavoro(nuova);
  forms::runTime().setHourglass(false);
  forms::MsgBox(
      "La registrazione presso gli archivi centrali della scelta della modalità di gestione dei "
      "Costi Indiretti di Funzionamento\r\n"
      "è stata effettuata con successo.\r\n"
      "Il criterio appena impostato verrà applicato a tutte le pratiche che prevedono la scelta "
      "della modalità di gestione CIF\r\n"
      "(parte delle direttive appartenenti alla nuova programmazione).",
      Buttons::OK, Icon::Information, "Modalità gestione CIF - Scelta registrata.");
  stato().gControlloCIFSessione = true;
}

// Dispatches on the combo text. An empty choice or an unchanged text returns at once. Anything
// else asks for confirmation, reads the central flag and picks the path.
void eseguiVariazione(const RichiesteSceltaCif& richieste, const std::string& testoCombo,
                      const std::string& testoIniziale) {
  const std::string locale = LeggiSceltaForfaitOperatore();
  // No choice in the combo. A local choice already present is kept; without one, the session is
  // marked as checked and most functions stay unavailable.
  if (testoCombo == VoceSceltaNonOperata) {
    if (!locale.empty()) {
      forms::MsgBox(
          "Non è stata indicata la scelta della modalità di gestione dei Costi Indiretti di "
          "Funzionamento.\r\nVerrà mantenuta la scelta precedentemente indicata.");
      return;
    }
    forms::MsgBox(
        "Non è stata indicata la scelta della modalità di gestione dei Costi Indiretti di "
        "Funzionamento.\r\nFino a quando la scelta non verrà effettuata la maggior parte delle "
        "funzionalità dell'applicativo non saranno operative.");
    stato().gControlloCIFSessione = true;
    return;
  }
  // The text the window started with: no change was made.
  if (testoCombo == testoIniziale) return;
  forms::runTime().setHourglass(false);
  if (forms::MsgBox(
          "La scelta della modalità di gestione dei Costi Indiretti di funzionamento è stata "
          "variata,\r\n"
          "Confermando l'operazione verranno effettuate le verifiche necessarie sui dati "
          "presenti nell'archivio locale e quelli presenti nella base dati centralizzata.\r\n"
          "Se non verrà rilevata alcuna anomalia il valore della nuova scelta verrà registrato "
          "in entrambi gli archivi e applicato per tutte le pratiche che rientrano nella "
          "annualità più recente\r\n"
          "Procedere con l'aggiornamento?",
          Buttons::YesNo, Icon::None, TitoloVariazione) !=
      Answer::Yes)
    return;
  forms::runTime().setHourglass(true);
  // The central flag is read only after the user confirmed, since reading it is a central request.
  const std::string centrale = richieste.leggiFlagCentrale();
  if (!FlagCentraleLetto(centrale)) {  // "Errore" is never compared as a flag
    forms::runTime().setHourglass(false);
    forms::MsgBox(
        "Operazione di verifica sugli archivi centrali non riuscita. Ritentare l'operazione.\r\n"
        "Se l'anomalia persiste contattare l'assistenza tecnica riportando questo messaggio.",
        Buttons::OK, Icon::Information, "Anomalia accesso archivio centrale.");
    return;
  }
  const std::string nuova = LeggiSceltaCIFCombo(testoCombo);
  if (nuova.empty()) {
    // A text none of the list's items: nothing to register, not even centrally.
    MsgDebug("ERRORE");
    return;
  }
  // Example: central "N" and the combo on the forfait item give "S", which reaches cambiaScelta.
  // Central "S" with "S" realigns, and central "X" registers. An empty combo text maps to "X" and
  // also stops here.
  if (nuova == "X") return;  // a central flag with no choice in the list: nothing to do
  if (centrale == "X") return registraSceltaNuova(richieste, nuova);
  if (centrale == nuova) return allineaAllaSceltaCentrale(richieste, locale, nuova);
  cambiaScelta(richieste, nuova);
}

}  // namespace

// Empty text and the "no choice" item map to "X", the forfait item to "S" and the head-office item
// to "N". Any other text gives "".
std::string LeggiSceltaCIFCombo(std::string_view testo) {
  if (testo.empty() || testo == VoceSceltaNonOperata) return "X";
  if (testo == VoceSceltaForfait) return "S";
  if (testo == VoceSceltaSede) return "N";
  return "";
}

EsitoControlliVariazione PraticheCifModificabili351(const RichiesteSceltaCif& richieste,
                                                    AnnualitaVariazione& annualita) {
  using enum EsitoControlliVariazione;
  // Cleared first, so every outcome except Consentita leaves it empty.
  annualita = {};
  const std::string anno = richieste.annoGestioneMax();
  const auto valore = annoValido(anno);
  if (!valore) {
    messaggioVerificheNonUltimabili();
    return NonConsentita;
  }
  const std::string data = richieste.dataInizioMinima(anno);
  // The literal text "null" means the date could not be found. The user is told to restart and the
  // program is ended.
  if (data == "null") {
    forms::MsgBox(
        "Attenzione: non è stato possibile determinare la Data di Inzio più recente delle "
        "attività con anno gestione " +
            anno + "\r\nContattare l'assitenza tecnica riportando questo messaggio.",
        Buttons::OK, Icon::Critical, "Veriazione CIF - Data Inizio minima NON reperibile");
    forms::MsgBox("Si rende necessario riavviare l'applicativo");
    forms::runTime().endProgram();
  }
  MsgDebug("DataInizioMinima VALE: '" + data + "'");
  if (LetturaCifFallita(data)) {
    messaggioVerificheNonUltimabili();
    return NonConsentita;
  }
  // The service always answers something, "nessuna" when no dossier blocks: an empty text is
  // a reply cut short, and a failed read is no answer at all; neither is a list of blocking
  // dossiers.
  const std::string a40 = richieste.praticheA40AnnoMax(anno);
  // A reply that did not arrive is NonCompletati, which invites a retry; a real list of dossiers
  // is NonConsentita.
  if (elencoNonRicevuto(a40)) return NonCompletati;
  // A reply without "nessuna" is taken as a list of blocking dossiers. It is shown, saved to the
  // named file, and the change is refused.
  if (a40.find("nessuna") == std::string::npos) {
    segnalaElencoBloccante(
        "Esistono attività dell'annualità corrente già rendicontate, per poter operare \r\n"
        "la variazione è necessario procedere allo sblocco del rendiconto delle pratiche \r\n"
        "a cui appartengono tali attività\r\n",
        a40, "ElencoPraticheBloccantiVariazioneCIF.txt");
    return NonConsentita;
  }
  // The previous year is the latest year less one: "2024" gives "2023". That year's unreported
  // dossiers are searched from the earliest start date on.
  const std::string precedente = std::to_string(*valore - 1);
  const std::string nonA40 = richieste.praticheNonA40AnnoPrec(precedente, data);
  if (elencoNonRicevuto(nonA40)) return NonCompletati;
  if (nonA40.find("nessuna") == std::string::npos) {
    segnalaElencoBloccante(
        "Esistono attività di annualità precedenti non ancora rendicontate,\r\n"
        "per poter operare la variazione è necessario procedere all'invio del rendiconto \r\n"
        "delle pratiche a cui appartengono tali attività\r\n",
        nonA40, "ElencoPraticheNonRendicontate.txt");
    return NonConsentita;
  }
  // The year and date are returned only here, for the download and the central write of the
  // change.
  annualita = {anno, data};
  return Consentita;
}

// Compares the central choice of the first dossier of the change table, by NumPratica, with its
// local ForfaitCIF. An empty table, NULL values, a failed central read or any exception all give
// false.
bool VerificaSceltaInCentrale(const RichiesteSceltaCif& richieste) {
  MsgDebug("Verifico la scelta a livello operatore e la scelta a livello Convenzione");
  try {
    // Read as the check always has; the answer rests on the dossier below.
    richieste.leggiFlagCentrale();
    std::string pratica;
    std::string scelta;
    {
      auto lettura = connessione().prepare(
          "SELECT NumPratica, ForfaitCIF FROM VariazioneSceltaCIFAnnualita ORDER BY NumPratica");
      if (!lettura.step()) return false;
      if (lettura.column(0).isNull() || lettura.column(1).isNull()) return false;
      pratica = ConvertiInTesto(lettura.column(0), "str");
      scelta = ConvertiInTesto(lettura.column(1), "str");
    }
    const std::string centrale = richieste.sceltaPratica(pratica);
    return !LetturaCifFallita(centrale) && centrale == scelta;
  } catch (const std::exception&) {
    return false;
  }
}

bool VerificaSceltePraticheAllineate() {
  // Counts the dossiers found in both tables with different ForfaitCIF. Dossiers present in only
  // one table are not counted, so zero means aligned.
  const Variant numero = connessione().scalar(
      "SELECT count(*) AS NumRec FROM ConvenzioneSceltaCIFAnnualita, VariazioneSceltaCIFAnnualita"
      " WHERE ConvenzioneSceltaCIFAnnualita.NumPratica = VariazioneSceltaCIFAnnualita.NumPratica"
      " AND ConvenzioneSceltaCIFAnnualita.ForfaitCIF <> VariazioneSceltaCIFAnnualita.ForfaitCIF");
  return ConvertiInNumero(numero) == 0;
}

// Writes the operator's choice, then copies ForfaitCIF from the change table to each convention
// dossier found there. Dossiers not in the change table keep their value.
void AllineaDatiConvenzionieOperatoreLocale(const std::string& nuovaScelta) {
  auto& c = connessione();
  db::Transaction transazione(c);
  ScriviSceltaForfaitOperatore(c, nuovaScelta);
  c.execute(
      "UPDATE ConvenzioneSceltaCIFAnnualita SET ForfaitCIF = (SELECT v.ForfaitCIF FROM"
      " VariazioneSceltaCIFAnnualita v WHERE v.NumPratica = ConvenzioneSceltaCIFAnnualita.NumPratica)"
      " WHERE NumPratica IN (SELECT NumPratica FROM VariazioneSceltaCIFAnnualita)");
  transazione.commit();
}

void EseguiVariazioneSceltaCIF(const RichiesteSceltaCif& richieste, const std::string& testoCombo,
                               const std::string& testoIniziale) {
  // Declared before the try, so the hourglass is reset only after the catch blocks have shown
  // their messages.
  PuntatoreAllaFine puntatore;
  try {
    eseguiVariazione(richieste, testoCombo, testoIniziale);
  } catch (const RichiestaAnnullata&) {
    // The user stopped the change while a request waited: the local choice and shares are
    // written only after the last request, so they are as they were.
    forms::runTime().setHourglass(false);
    forms::MsgBox("Operazione annullata.", Buttons::OK, Icon::Information, TitoloVariazione);
  } catch (const std::exception& errore) {
    // A local write that failed left its transaction undone; the window stays usable.
    forms::runTime().setHourglass(false);
    forms::MsgBox(errore.what(), Buttons::OK, Icon::Critical, TitoloVariazione);
  }
}

void EseguiVariazioneSceltaCIF(FinestraRichiesta& f, const std::string& testoCombo,
                               const std::string& testoIniziale) {
  // The same `controllo` goes into the window copy and into Annullabili, so the window's requests
  // and their wrapper share one control.
  ControlloAnnullabile controllo(f.Inet, f.risposta);
  FinestraRichiesta finestra{f.finestra, controllo, f.WebBrowser1, f.risposta};
  EseguiVariazioneSceltaCIF(Annullabili(RichiesteDellaFinestra(finestra), controllo), testoCombo,
                            testoIniziale);
}

}  // namespace vordan::cif
