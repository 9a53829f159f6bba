#include "cif/allineamento_cif.h"

#include <exception>
#include <filesystem>
#include <string_view>
#include <vector>

#include "cif/controlli_cif.h"
#include "cif/file_scelta_cif.h"
#include "cif/scelta_cif.h"
#include "cif/scelta_cif_regole.h"
#include "core/connessioni.h"
#include "core/conversioni.h"
#include "core/copie_sicurezza.h"
#include "core/errore_intercettato.h"
#include "core/resoconti.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/forms/runtime.h"
#include "platform/text/textfile.h"

namespace vordan::cif {

namespace {

using forms::Answer;
using forms::Buttons;
using forms::Icon;

constexpr std::string_view CrLf = "\r\n";

// The dossiers of directives that need the choice with a share of any kind, the choice
// differing from the operator's, the share not printed in the final statement.
constexpr std::string_view GiunzionePratiche =
    " FROM ((ConvenzioneSceltaCIFAnnualita INNER JOIN Direttiva ON"
    " (ConvenzioneSceltaCIFAnnualita.CodDiret = Direttiva.CodDiret) AND"
    " (ConvenzioneSceltaCIFAnnualita.AnnGest = Direttiva.AnnGest)) INNER JOIN Corsi ON"
    " ConvenzioneSceltaCIFAnnualita.NumPratica = Corsi.NumPratica) INNER JOIN GiustifCorsi ON"
    " Corsi.IdAttivita = GiustifCorsi.IdAttivita"
    " WHERE Direttiva.FlagForfaitCIF='S'"
    " AND ConvenzioneSceltaCIFAnnualita.ForfaitCIF<>?1"
    " AND (GiustifCorsi.ConsuntivoStampato<>'S' OR GiustifCorsi.ConsuntivoStampato IS NULL)";

void informa(const std::string& testo, const std::string& titolo) {
  forms::MsgBox(testo, Buttons::OK, Icon::Information, titolo);
}

void svuotaScelteConvenzioni() { connessione().execute("Delete from ConvenzioneSceltaCIFAnnualita"); }

void memorizzaSceltaPratica(const std::string& pratica, const std::string& scelta) {
  connessione().execute("Update ConvenzioneSceltaCIFAnnualita SET ForfaitCIF=?1 where NumPratica=?2",
                        {scelta, pratica});
}

// The program folder as shown in a message, without its final separator.
std::string cartellaSenzaSeparatore() {
  std::string cartella = stato().gCartellaProgramma;
  while (!cartella.empty() && (cartella.back() == '/' || cartella.back() == '\\'))
    cartella.pop_back();
  return cartella;
}

void aggiornamentoRiuscito() {
  forms::runTime().setHourglass(false);
  informa("Aggiornamento effettuato con successo.", "Allineamento scelta gestione CIF centrale.");
}

// The central choice wins over a contradicting local one; CIF shares of the kind the central
// choice excludes go, once the user has seen the dossiers and confirmed.
void risolviDiscordanza(const std::string& centrale, const std::string& locale) {
  forms::MsgBox(
      "La scelta della modalità di gestione dei Costi Indiretti di Funzionamento, registrata "
      "sugli archivi centrali,\r\ndifferisce da quella presente in locale.\r\nIl valore locale ('" +
      locale + "') deve essere aggiornato ad '" + centrale +
      "'\r\nNel caso in cui vengano riscontrate incoerenze nella gestione delle quote parte "
      "relative ai costi indiretti di funzionamento,\r\nverrà fornito il dettaglio delle anomalie "
      "rilevate.");
  ScriviSceltaForfaitOperatore(connessione(), centrale);

  const std::string elenco = ElencaPraticheSceltaIncoerente();
  if (elenco.empty()) {
    forms::runTime().setHourglass(false);
    forms::MsgBox("Nessuna anomalia riscontrata");
    return;
  }
  // Counted before the user is asked, so that what goes is what the user confirmed.
  const long quote = ContaCIFIncoerenti();
  text::writeAllText(std::filesystem::path(stato().gCartellaProgramma) / FilePresenzaQuoteCIFanomale,
                     elenco + std::string(CrLf));
  forms::runTime().setHourglass(false);
  const std::string domanda =
      "Per le seguenti pratiche è stata rilevata una situazione non corretta.\r\n"
      "La scelta della modalità di gestione dei CIF non corrisponde alla tipologia di quote parte "
      "inserite.\r\n"
      "Confermando l'operazione verranno rimosse tutte le loro quote parte relative ai Costi "
      "Indiretti di Funzionamento, \r\n"
      "che dovranno essere reinserite nella modalità corretta.\r\n"
      "(E' stato creato il file" +
      cartellaSenzaSeparatore() + "/" + FilePresenzaQuoteCIFanomale +
      " contenente l'elenco completo delle pratiche che presentano anomalie.)\r\n"
      "Rispondendo 'NO' non verrà effettuato alcun aggiornamento ma non sarà possibile procedere "
      "nell'utilizzo dell'applicativo.\r\n" +
      elenco + "\r\nProcedere con l'aggiornamento?";
  if (forms::MsgBox(domanda, Buttons::YesNo, Icon::None, "Incoerenza parametri gestione CIF") !=
      Answer::Yes) {
    svuotaScelteConvenzioni();
    forms::runTime().endProgram();
  }
  EliminaCIFIncoerenti(quote);

  if (!ElencaPraticheStampateIncoerenti().empty()) {
    forms::runTime().setHourglass(false);
    forms::MsgBox(
        "E' stata rilevata la presenza di pratiche che prevedono la scelta della modalità di "
        "gestione dei costi indiretti di funzionamento per le quali la scelta registrata non è "
        "coerente con le quote parte CIF presenti in locale.\r\n"
        "Non è possibile procdedere alla correzione automatica in quanto tali quote parte "
        "risultano trasmesse con il consuntivo.Contattare l'assistenza riportando questo "
        "messaggio.");
    forms::MsgBox("Non è possibile proseguire nell'utilizzo dell'applicativo.", Buttons::OK,
                  Icon::Critical, "Chiusura Vordan.");
    forms::runTime().endProgram();
  }
}

void allineaSceltaOperatoreAllaPrimaLettura(FinestraRichiesta& f, const std::string& centrale,
                                            const std::string& locale) {
  switch (ClassificaCoppia(centrale, locale)) {
    case EsitoCoppia::Allineate:
      aggiornamentoRiuscito();
      break;
    case EsitoCoppia::SoloCentrale:
      ScriviSceltaForfaitOperatore(connessione(), centrale);
      aggiornamentoRiuscito();
      break;
    case EsitoCoppia::Discordanti:
      risolviDiscordanza(centrale, locale);
      break;
    case EsitoCoppia::NessunaScelta:
      informa(
          "La scelta della modalità di gestione dei Costi Indiretti di Funzionamento non risulta "
          "essere stata Registrata.\r\nE' indispensabile accedere alla sezione Impostazioni per "
          "effettuarla.",
          "Controllo scelta CIF Operatore.");
      break;
    case EsitoCoppia::SoloLocale:
      ScriviFlagSceltaCIF(f, locale);
      break;
    case EsitoCoppia::NonConfrontabile:
      break;
  }
}

constexpr std::string_view TerzaRigaForfetizzazione =
    "Fino a quando tale operazione non verrà efettuata la maggior parte delle funzionalità "
    "dell'applicativo non saranno operative.";
constexpr std::string_view SecondaRigaVerifica =
    "Occorre accedere alla sezione impostazione criteri e verificare l'impostazione della "
    "modalità di gestione dei CIF (Forfait o non-forfait)";

void avvisoForfetizzazione(std::string_view prima, std::string_view seconda) {
  informa(std::string(prima) + std::string(CrLf) + std::string(seconda) + std::string(CrLf) +
              std::string(TerzaRigaForfetizzazione),
          "Forfetizzazione CIF");
}

void azzeraSceltaOperatore() {
  AzzeraSceltaForfaitOperatore(connessione());
  stato().gSceltaForfaitOperatore.clear();
  stato().gSceltaForfaitPratica.clear();
}

bool confrontaFlagCentrale(FinestraRichiesta& f) {
  const std::string centrale = LeggiFlagSceltaCIFCentrale(f);
  forms::runTime().setHourglass(false);
  const std::string locale = LeggiSceltaForfaitOperatore();
  if (centrale.empty() || LetturaCifFallita(centrale)) {
    forms::MsgBox(
        "A causa di una anomalia non è stato possibile verificare sugli archivi centrali la "
        "modalità di gestione dei Costi Indiretti di funzionamento.\r\n"
        "Verrà quindi mantenuta l'impostazione registrata nel database locale che potrebbe non "
        "essere quella corretta.\r\n"
        "In fase di stampa e trasmissione da TM5800 la verifica verrà nuovamente effettuata.",
        Buttons::OK, Icon::Critical, "Verifica scelta modalità gestione CIF");
    return true;
  }
  switch (ClassificaCoppia(centrale, locale)) {
    case EsitoCoppia::NessunaScelta:
      avvisoForfetizzazione(
          "La scelta sulla modalità di gestione dei Costi Indiretti di Funzionamento non è ancora "
          "stata operata.",
          "Occorre accedere alla sezione impostazione criteri e impostare la modalità di gestione "
          "dei CIF (Forfait o non-forfait)");
      break;
    case EsitoCoppia::SoloLocale:
      avvisoForfetizzazione(
          "La scelta sulla modalità di gestione dei Costi Indiretti di Funzionamento, presente in "
          "Locale non risulta registrata in Centrale.",
          SecondaRigaVerifica);
      azzeraSceltaOperatore();
      break;
    case EsitoCoppia::SoloCentrale:
      avvisoForfetizzazione(
          "La scelta sulla modalità di gestione dei Costi Indiretti di Funzionamento, presente in "
          "Centrale non risulta registrata in Locale.",
          SecondaRigaVerifica);
      break;
    case EsitoCoppia::Discordanti:
      avvisoForfetizzazione(
          "La scelta sulla modalità di gestione dei Costi Indiretti di Funzionamento, presente in "
          "Centrale non risulta allineata con quella in Locale.",
          SecondaRigaVerifica);
      azzeraSceltaOperatore();
      break;
    case EsitoCoppia::Allineate:
    case EsitoCoppia::NonConfrontabile:
      break;
  }
  return true;
}

void controlloNonSuperato() {
  informa(
      "I dati presenti negli archivi centrali non sono coerenti con quelli presenti nella base "
      "dati locale.\r\nOccorre accedere alla sezione impostazione criteri e verificare "
      "l'impostazone della modalità di gestione dei CIF (Forfait o non-forfait)",
      "Controllo coerenza non superato.");
}

void verificaEffettuata() { informa("La verifica è stata effettuata.", "Controllo coerenza dati"); }

// The choice to write centrally for a dossier, from the operator's central flag.
std::string codiceCentraleDi(const std::string& flag) {
  if (flag == "S") return "F";
  if (flag == "N") return "R";
  return "";
}

}  // namespace

// --- First filling.

std::string AggiornaTabellaSceltaPraticheCIF(FinestraRichiesta& f, const MostraAttesa& attesa) {
  if (!EsistonoPraticheObbligoScelta() || EsistonoPraticheSenzaSceltaCIF()) return "";
  StatoGlobale& s = stato();
  informa(
      "Verrà ora effettuato l'aggiornamento della nuova tabella SceltaPraticheCIF\r\n"
      "Tale aggiornamento deve essere effettuato in modalità mono-utenza.\r\n"
      "Assicurarsi che nessuna altra postazione sia connessa alla base dati.",
      "Aggiornamento base dati");
  // A workstation that stays connected would hold the user here for good: Annulla ends the
  // program as a failed filling does, before anything has been copied or written.
  while (!RiapriConnessioneEsclusiva())
    if (forms::MsgBox("Altri utenti sono connessi alla base dati. Tali collegamenti devono essere chiusi",
                      Buttons::RetryCancel) != Answer::Retry)
      forms::runTime().endProgram();
  Crea_DB_Backup(s.gPercorsoDB);
  attesa(true);
  if (!LeggiSceltaCIFConvenzioni(f, [] { return CaricaSceltaCifPratiche(); })) {
    informa(
        "L'aggiornamento dei dati non è andato a buon fine.\r\n"
        "L'applicazione deve essere terminata.\r\n"
        "E' possibile ritentare l'aggiornamento riavviando l'applicativo.\r\n"
        "Se l'anomalia dovesse ripresentarsi contattare l'assitenza tecnica riportando questo "
        "messaggio",
        "Allineamento scelta modalità gestione CIF.");
    svuotaScelteConvenzioni();
    forms::runTime().endProgram();
  }
  CaricaPraticheATS();
  const std::string centrale = LeggiFlagSceltaCIFCentrale(f);
  const std::string locale = LeggiSceltaForfaitOperatore();
  allineaSceltaOperatoreAllaPrimaLettura(f, centrale, locale);
  // A flag that could not be read is no choice: the operator's choice stays the local one.
  s.gSceltaForfaitOperatore = FlagCentraleLetto(centrale) ? centrale : locale;
  s.gControlloCIFSessione = true;
  return centrale;
}

void CaricaPraticheATS() {
  try {
    // Only the dossiers of directives that need the choice: the directive is joined inner.
    connessione().execute(
        "INSERT INTO PraticheATS ( NumPratica, CodDiret, AnnGest )"
        " SELECT DISTINCT Corsi.NumPratica, Corsi.CodDiret, Corsi.AnnGest"
        " FROM Corsi INNER JOIN Direttiva ON (Direttiva.CodDiret = Corsi.CodDiret)"
        " AND (Direttiva.AnnGest = Corsi.AnnGest)"
        " WHERE Corsi.NumPratica NOT IN (SELECT NumPratica FROM ConvenzioneSceltaCIFAnnualita"
        " WHERE NumPratica IS NOT NULL)"
        " AND Direttiva.FlagForfaitCIF='S'"
        " AND Corsi.NumPratica NOT IN (SELECT NumPratica FROM PraticheATS"
        " WHERE NumPratica IS NOT NULL)");
  } catch (const std::exception&) {
    erroreCorrente();
    if (ModalitaDebug()) forms::MsgBox("resume");
  }
}

// --- Once-per-run check.

void BypassControlloCIFSessione() {
  StatoGlobale& s = stato();
  if (s.gRigaComando != "DEBUG" || s.gControlloCIFSessione) return;
  if (forms::MsgBox("Vuoi BYPASSARE IL CONTROLLO CtrlCentraleForfaitSessione?", Buttons::YesNo,
                    Icon::None, "OPZIONI RISERVATE ALLA MODALITA' DEBUG") == Answer::Yes)
    s.gControlloCIFSessione = true;
}

bool LeggiFlagSceltaCIF(FinestraRichiesta& f) {
  try {
    return confrontaFlagCentrale(f);
  } catch (const std::exception&) {
    const ErroreIntercettato errore = erroreCorrente();
    if (!ModalitaDebug()) return false;
    forms::MsgBox(errore.descrizione);
    return true;
  }
}

bool ControllaSceltaCIFUnica() {
  auto lettura = connessione().prepare(
      "SELECT DISTINCT ConvenzioneSceltaCIFAnnualita.ForfaitCIF"
      " FROM ConvenzioneSceltaCIFAnnualita INNER JOIN Direttiva ON"
      " (ConvenzioneSceltaCIFAnnualita.AnnGest = Direttiva.AnnGest) AND"
      " (ConvenzioneSceltaCIFAnnualita.CodDiret = Direttiva.CodDiret)"
      " WHERE Direttiva.FlagForfaitCIF='S'");
  int scelte = 0;
  while (lettura.step()) ++scelte;
  return scelte > 1;
}

bool pratichePrecedenteSceltaNonRendicontate() {
  auto lettura = connessione().prepare("SELECT DISTINCT ConvenzioneSceltaCIFAnnualita.NumPratica" +
                                       std::string(GiunzionePratiche));
  lettura.bind(1, LeggiSceltaForfaitOperatore());
  return lettura.step();
}

bool VerificaPratichePrecGestione(FinestraRichiesta& f) {
  struct Riga {
    std::string pratica;
    std::string scelta;
  };
  std::vector<Riga> righe;
  {
    auto lettura = connessione().prepare(
        "SELECT DISTINCT ConvenzioneSceltaCIFAnnualita.NumPratica,"
        " ConvenzioneSceltaCIFAnnualita.ForfaitCIF" +
        std::string(GiunzionePratiche) + " ORDER BY ConvenzioneSceltaCIFAnnualita.NumPratica");
    lettura.bind(1, LeggiSceltaForfaitOperatore());
    while (lettura.step())
      righe.push_back({ConvertiInTesto(lettura.column(0), "str"),
                       ConvertiInTesto(lettura.column(1), "str")});
  }
  MsgDebug("problema nel ciclo?");
  // A dossier the archive cannot be read for counts as a difference: nothing confirms it.
  for (const Riga& r : righe)
    if (r.scelta != LeggiSceltaCIFPratica(f, r.pratica)) return false;
  return true;
}

void CtrlCentraleForfaitSessione(FinestraRichiesta& f, const MostraAttesa& attesa) {
  if (!EsistonoPraticheObbligoScelta()) return;
  informa(
      "La procedura deve collegarsi ad internet per accedere agli archivi centrali della "
      "Formazione Professionale\r\n"
      "ed effettuare la verifica delle impostazioni della modalità di gestione dei Costi "
      "Indiretti di Funzionamento.\r\n"
      "Procedere solo se la connessione ad internet è attiva.",
      "Verifica della modalità di gestione dei Costi Indiretti di Funzionamento.");
  forms::runTime().setHourglass(true);
  attesa(true);
  if (!LeggiFlagSceltaCIF(f)) {
    forms::runTime().setHourglass(false);
    attesa(false);
    controlloNonSuperato();
    return;
  }
  if (!ControllaSceltaCIFUnica()) {
    forms::runTime().setHourglass(false);
    attesa(false);
    verificaEffettuata();
    return;
  }
  if (!pratichePrecedenteSceltaNonRendicontate()) return;
  if (!VerificaPratichePrecGestione(f)) {
    forms::runTime().setHourglass(false);
    controlloNonSuperato();
    return;
  }
  forms::runTime().setHourglass(false);
  verificaEffettuata();
  attesa(false);
}

// --- Repair of the per-dossier choices.

void AllineaPraticheSenzaScelta(FinestraRichiesta& f, const std::string& sceltaCentrale,
                                const MostraAttesa& attesa) {
  if (ElencaPraticheSenzaScelta().empty() || sceltaCentrale == "X") return;
  informa(
      "E' necessario effettuare un aggiornamento dei dati negli archivi centrali.\r\n"
      "Accertarsi che la connessione ad Internet sia attiva.",
      "Allineamento dati su archivio centrale.");
  attesa(true);
  StatoGlobale& s = stato();
  for (std::string pratica = ElencaPraticheSceltaNonValida(); !pratica.empty();
       pratica = ElencaPraticheSceltaNonValida()) {
    std::string letta = LeggiSceltaCIFPratica(f, pratica);
    // A failed read would be stored, found invalid again and asked for without end.
    if (LetturaCifFallita(letta)) break;
    if (!SceltaLocaleValida(letta)) {
      const std::string scrivere = codiceCentraleDi(LeggiFlagSceltaCIFCentrale(f));
      // "X", "" or a failed read: nothing to write for the dossier.
      if (scrivere.empty()) break;
      if (!ScriviSceltaCIFPratica(f, pratica, scrivere)) {
        informa(
            "L'allineamento dei dati della modalità di gestione dei Costi Indiretti di "
            "Funzionamento non è andato a buon fine.\r\n"
            "Si rende necessario riavviare l'applicativo.Se il problema persiste, contattare "
            "l'assistenza riportando questo messaggio.",
            "Errore pratica " + pratica);
        forms::runTime().endProgram();
      }
      letta = LeggiSceltaCIFPratica(f, pratica);
      if (!SceltaLocaleValida(letta)) break;
    }
    memorizzaSceltaPratica(pratica, letta);
  }
  s.gSceltaForfaitPratica = LeggiSceltaForfaitPratica(s.gNumPratica, s.gCodDiret, s.gAnnGest);
  attesa(false);
}

}  // namespace vordan::cif
