#include "principale/apri_aggiorna_db.h"

#include <filesystem>
#include <string>

#include "core/cartella_programma.h"
#include "core/cfileini.h"
#include "core/completamento_ini.h"
#include "core/connessioni.h"
#include "core/conversioni.h"
#include "core/manutenzione_avvio.h"
#include "core/modifica_schema.h"
#include "principale/avvio.h"
#include "principale/avviso_partner.h"
#include "principale/servizi_attesi.h"
#include "core/resoconti.h"
#include "core/splash_screen.h"
#include "core/stato_globale.h"
#include "database/regime_contabile.h"
#include "database/tabelle_decodifica.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"
#include "platform/text/runtime_error.h"

namespace vordan {
namespace fs = std::filesystem;
using forms::Buttons;
using forms::Icon;

namespace {

std::string senzaSpazi(const std::string& s) {
  const auto inizio = s.find_first_not_of(' ');
  if (inizio == std::string::npos) return {};
  return s.substr(inizio, s.find_last_not_of(' ') - inizio + 1);
}

void leggiPosizioni() {
  StatoGlobale& s = stato();
  cFileINI& ini = fileINI();
  ini.setSezione("BaseDati");
  s.gNomeFileDB = ini.Leggi("NFileDB", "");
  ini.setSezione("CONNESSIONE");
  s.gPrefissoHost.clear();
  ini.setSezione("BaseDati");
  s.gPercorsoDB = percorsoLocale(ini.Leggi("Database", ""));
}

void verificaPresenzaBaseDati() {
  const std::string& percorso = stato().gPercorsoDB;
  std::error_code ec;
  if (!senzaSpazi(percorso).empty() && fs::is_regular_file(percorso, ec)) return;
  SplashScreen::chiudiSeVisibile();
  forms::MsgBox("File base dati non presente." + percorso +
                    "\r\nNon è possibile utilizzare il programma.\r\n\r\n"
                    "La base dati è stata rimossa o spostata ",
                Buttons::OK, Icon::Critical, "Errore: Base dati non trovata");
  forms::runTime().endProgram();
}

void apriConnessione() {
  if (stato().gTipoInstallazione != "StandAlone") {
    ConnettiDB("ADO");
    return;
  }
  if (!RiapriConnessioneEsclusiva()) {
    forms::MsgBox("Esistono altri utenti connessi alla base dati. Impossibile procedere");
    forms::runTime().endProgram();
  }
}

bool esisteMarcatoreTabelle() {
  return fs::exists(fileNelProgramma(std::string(database::MarcatoreInstallazione))) ||
         fs::exists(fileNelProgramma(std::string(database::MarcatoreAggiornamento)));
}

// A marker file asks for the reference tables: only the SERVER loads them, alone on
// the database.
void caricaTabelleRiferimento(Avvio& avvio) {
  if (stato().gRuoloPostazione != "SERVER") return;
  if (!esisteMarcatoreTabelle()) return;
  if (!RiapriConnessioneEsclusiva()) {
    forms::MsgBox(
        "E' stata rilevata la presenza di file di dati da acquisire.\r\n"
        "Per poter procedere con l'aquisizione è necessario che alla base dati \r\n"
        "sia connessa la sola postazione SERVER.",
        Buttons::OK, Icon::Information, "Acquisizione dati");
    forms::runTime().endProgram();
  }
  connessione().close();
  ConnettiDB("DAO");
  database::InstallaAggiornaTabelleDecodifica(databaseDAO(), avvio.avanzamento());
  databaseDAO().close();
  ConnettiDB("ADO");
  EliminaDirettiveSenzaCorsi();
}

void avvisaTabellaDirettiveDaAggiornare(const char* ultimaRiga, const char* titolo) {
  forms::MsgBox(std::string("Al fine di aggiornare la tabella delle Direttive, occorre effettuare "
                            "lo scarico di una pratica (qualsiasi). \r\n"
                            "Effettuare tale operazione dalla postazione 'SERVER.\r\n") +
                    ultimaRiga,
                Buttons::OK, titolo ? Icon::Information : Icon::None, titolo ? titolo : "");
}

void verificaFormatoData() {
  const std::string formato = LeggiFormatoDataSistema();
  if (formato == "gg/MM/aaaa" || formato == "dd/MM/yyyy") return;
  forms::MsgBox("L'impostazione locale del formato della data ( '" + formato +
                    "' ) non corrsiponde allo standard 'gg/MM/aaaa'.\r\n"
                    "Accedere a Start/Impostazioni/Pannello di controllo/ Opzioni Internazionali "
                    "/ Data ed impostare il formato suggerito.\r\n"
                    "Non verrà garantito il corretto funzionamento dell'applicativo.",
                Buttons::OK, Icon::Information, "Verifica formato data di sistema.");
}

void ripristinaSottoVoci() {
  if (!ControllaAssocVoceSpesa()) return;
  if (stato().gRuoloPostazione != "SERVER") {
    forms::MsgBox(
        "E' stata rilevata la presenza di record anomali nella tabella SottoVociSpesa .\r\n"
        "Per effettuare la correzione automatica è necessario avviare l'applicativo sulla "
        "postazione 'SERVER' in monoutenza.");
    connessione().close();
    forms::runTime().endProgram();
  }
  if (!RiapriConnessioneEsclusiva()) forms::runTime().endProgram();
  connessione().close();
  ConnettiDB("DAO");
  CopiaDatiTabella("SottoVociSpesa", "SottoVociSpesaOriginale");
  databaseDAO().close();
  ConnettiDB("ADO");
}

void controlliAvvio() {
  StatoGlobale& s = stato();
  s.gVersioneControllata = false;
  ControllaQuoteSedeZero();
  ControllaPianoDeiConti2005();
  ControllaSedeOrganismoAnomali();
  AvvisaPartnerNonSelezionabili("");
  s.gControlloCIFSessione = false;
  verificaFormatoData();
  ripristinaSottoVoci();
  CorreggiPartnerDenomNull();
}

void controllaCoerenzaQuoteCIF() {
  if (!EsisteTabella("ConvenzioneSceltaCIFAnnualita")) return;
  if (ControllaAnomalieQuoteCIF().empty()) return;
  std::string cartella = stato().gCartellaProgramma;
  cartella.pop_back();
  forms::MsgBox(
      "E' stata rilevata una situazione anomala per le quote parte relative ai Costi Indiretti "
      "di funzionamento.\r\n"
      "Per le seguenti pratiche esistono quote parte non coerenti con la tipologia di gestione "
      "scelta.\r\nE' stato creato il file \r\n" +
          cartella + "/ElencoPraticheAnomaliaQQPPcif.txt\r\ncontenente tale elenco",
      Buttons::OK, Icon::Information, "Controllo coerenza pratiche e quote parte CIF.");
  forms::MsgBox(
      "E' possibile riavviare l'applicativo per tentare la correzione automatica\r\n"
      "Se il problema persiste contattare l'assitenza riportando questo messaggio.",
      Buttons::OK, Icon::Information, "Chiusura applicazione");
  forms::runTime().endProgram();
}

void controllaDatiCorsi() {
  AggiornaTipoPor();
  const auto risposta = forms::MsgBox(
      "Confermando l'operazione, verrà effettuata una verifica sulle pratiche presenti nella "
      "base dati,\r\n al fine di accertare se è necessario procedere ad un loro aggiornamento.\r\n"
      "Il tempo necessario al controllo è proporzionale al numero di pratiche presenti.\r\n\r\n"
      "(Per alleggerire il controllo vengono escluse dallo stesso le pratiche appartenenti \r\n"
      "ad anni gestione anteriori al 2008 e quelle il cui rendiconto risulta già Trasmesso.\r\n"
      "(Nella scheda Impostazione Criteri, in fase di selezione di una pratica, l'applicativo \r\n"
      "informerà comunque sulla necessità di riscaricare la pratica selzionata).\r\n\r\n"
      "Procedere ora al controllo?",
      Buttons::YesNo, Icon::None, "Controllo Dati Corsi.");
  if (risposta != forms::Answer::Yes) return;

  std::string elenco;
  {
    forms::ScopedHourglass clessidra;
    elenco = ElencaPraticheSenzaPercorso();
  }
  if (elenco.empty()) {
    forms::MsgBox(
        "Controllo effettuato, non risultano pratiche da aggiornare a causa della nuova "
        "struttura della base dati.",
        Buttons::OK, Icon::Information);
    return;
  }
  forms::MsgBox(
      "E' necessario riscaricare le seguenti pratiche al fine di aggiornare i nuovi dati "
      "previsti dalla tabella Corsi (Codice Percorso).\r\n" +
          elenco +
          "Le pratiche in elenco non potranno essere gestite fino a quando non verranno "
          "aggornate.",
      Buttons::OK, Icon::Information, "Dati Corsi non completi");
  SalvaTestoSuFile("ElencoPraticheDaRiscaricare", "ResocontiVD", elenco,
                   "Contenente l'elenco delle pratiche che è necessario riscaricare \r\n"
                   "per poter acquisire i nuovi dati previsti nella tabella Corsi.");
}

void impostaFileAiuto() {
  StatoGlobale& s = stato();
  s.gFileAiuto = s.gCartellaProgramma + "Quinterell.hlp";
  if (!fs::exists(fileNelProgramma("Quinterell.hlp"))) {
    SplashScreen::chiudiSeVisibile();
    forms::MsgBox("File di Aiuto non presente", Buttons::OK, Icon::Exclamation, "Imposta Aiuto");
  }
}

// The scheme and host of the NREG service address: the text before the first "/" after
// the scheme's "://" (a fixed 8th character would cut an https address after "https:/").
// An address with no path after the host is the host itself, as the requests read it,
// rather than a reason to stop the start-up.
void impostaIndirizzoServer() {
  fileINI().setSezione("CONNESSIONE");
  const std::string url = fileINI().Leggi("NREG", "");
  const auto schema = url.find("://");
  // No scheme and host at all: the settings file is damaged.
  if (schema == std::string::npos || schema + 3 >= url.size()) raise(errors::InvalidProcedureCall);
  const auto barra = url.find('/', schema + 3);
  stato().gIndirizzoServer = barra == std::string::npos ? url : url.substr(0, barra);
}

void segnalaErroreApertura(const RuntimeError& errore) {
  SplashScreen::chiudiSeVisibile();
  if (errore.number() == 3045) {
    forms::MsgBox(
        "Il file della base dati risulta essere già utilizzato da un altro applicativo.\r\n"
        "E' possibile che l'applicativo TM5800 sia in esecuzione.\r\n"
        "In tal caso occorre prima chiuderlo.",
        Buttons::OK, Icon::Exclamation, "Errore di accesso alla base dati.");
  } else {
    forms::MsgBox("Errore " + std::to_string(errore.number()) + "\r\n" + errore.description(),
                  Buttons::OK, Icon::Critical, "Errore di inizializzazione");
  }
  forms::runTime().endProgram();
}

}  // namespace

void ApriAggiornaDB(Avvio& avvio) {
  try {
    leggiPosizioni();
    verificaPresenzaBaseDati();
    apriConnessione();
    CompletaINIVersione320();
    database::LeggiRegimeContabile(connessione());
    caricaTabelleRiferimento(avvio);
    if (!ControllaTipoAttRendiconto()) {
      avvisaTabellaDirettiveDaAggiornare(
          "Senza tale aggiornamento non sarà possibile utilizzare l'applicativo.", nullptr);
    }
    controlliAvvio();
    controllaCoerenzaQuoteCIF();
    if (!ControllaFlagForfaitCIF()) {
      avvisaTabellaDirettiveDaAggiornare(
          "Senza tale aggiornamento non è possibile garantire il corretto funzionamento "
          "dell'applicativo.",
          "Tabella Direttiva NON aggiornata");
    }
    controllaDatiCorsi();
    CorreggiVoceQuoteCIF();
    CorreggiFlagCIF_4_2013();
    impostaFileAiuto();
    impostaIndirizzoServer();
  } catch (const RuntimeError& errore) {
    segnalaErroreApertura(errore);
  }
}

}  // namespace vordan
