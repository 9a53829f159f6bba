// The main window's commands: every guard in its order, the exact messages, the window
// each command opens, the connection it leaves behind, and the enabling of the commands.
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "principale/main_comandi.h"
#include "principale/main_finestra.h"
#include "mondo_main.h"
#include "platform/db/connection.h"

namespace vordan::testing {
namespace {

using forms::Icon;

// A message as the command must show it. The multi-user refusal is the connection
// module's own message: only its title is pinned here.
struct Messaggio {
  // A bare {"text"} expects a message with the default title and no icon.
  std::string testo;
  std::string titolo = std::string(forms::defaultTitle());
  Icon icona = Icon::None;
};
// The text "*" makes the comparison skip the text and check only title and icon.
const Messaggio Multiutenza{"*", "Vordan - Multiutenza.", Icon::Critical};

const Messaggio SoloServer{"Questa funzione è abilitata solo per la postazione 'SERVER'",
                           "Postazione 'CLIENT'.", Icon::Information};
const Messaggio SenzaObbligo{
    "ATTENZIONE: la pratica selezionata appartiene ad una direttiva per la quale NON è "
    "obbligatorio, ai fini dell'invio del rendiconto, il caricamento dei dati dei giustificativi "
    "e delle quote parte.",
    "Pratica senza obbligo giustificativi.", Icon::Information};
const Messaggio SenzaPercorso{
    "Per la pratica selezionata i dati dei corsi non sono aggiornati (manca il Codice "
    "Percorso).\r\nE' necessario procedere all'aggiornamento riscaricando la pratica.",
    "Dati pratica non aggiornati", Icon::Information};
const Messaggio SceltaCIF{
    "La presente base dati contiene pratiche appartenenti a direttivie per le quali è prevista "
    "\r\nl'indicazione della modalità di gestione dei Costi Indiretti di Funzionamento,\r\n"
    "(gestione Forfettaria o NON Forfettaria).\r\nATTENZIONE: tale scelta, una volta "
    "effettuata, interesserà TUTTE le convenzioni dell'operatore che rientrano in quella "
    "annualità.\r\nE' necessario porre la massima attenzione in questa operazione.\r\nIn caso "
    "di dubbio, prima di procedere, è opportuno consultare la guida un linea.",
    "Funzionalità non disponibile", Icon::Information};
// Shared by two refusals that differ only in their title.
const std::string PrimaScaricare =
    "E' necessario prima scaricare una pratica tramite la funzione RILASCIO PRATICHE";

// One row of the guard table: the workstation to prepare, the command to call directly, the
// messages it must show in order and the modal windows it must open in order.
struct Caso {
  const char* descrizione;
  Postazione postazione;
  std::function<void()> comando;
  std::vector<Messaggio> messaggi;
  std::vector<std::string> finestre;  // shown modally, in order
};

// Starts from the default workstation, which the rows written as {} use as a SERVER alone with a
// dossier loaded, and applies one change.
Postazione postazione(const std::function<void(Postazione&)>& modifica) {
  Postazione p;
  modifica(p);
  return p;
}
Postazione client() { return postazione([](Postazione& p) { p.ruolo = "CLIENT"; }); }
Postazione serverConClient() { return postazione([](Postazione& p) { p.clientConnesso = true; }); }
// The role is a parameter so that a CLIENT row can show that the missing path code is reported
// before the SERVER-only refusal.
Postazione senzaPercorso(const std::string& ruolo = "SERVER") {
  return postazione([&](Postazione& p) {
    p.ruolo = ruolo;
    p.senzaPercorso = true;
  });
}
Postazione senzaObbligo() { return postazione([](Postazione& p) { p.senzaObbligo = true; }); }
Postazione sceltaCIFMancante() {
  return postazione([](Postazione& p) { p.sceltaCIFMancante = true; });
}
Postazione senzaPratica() { return postazione([](Postazione& p) { p.praticaCaricata = false; }); }
// The DEBUG command line adds a reminder before the emptying command's own refusal.
Postazione clientInDebug() {
  return postazione([](Postazione& p) {
    p.ruolo = "CLIENT";
    p.rigaComando = "DEBUG";
  });
}

// The table is built once, on the first call, and kept for the whole run; each row's command is a
// free function of the commands namespace.
const std::vector<Caso>& casi() {
  using namespace comandi;
  // Where a row lists several messages the order is checked too: a connected CLIENT gives the
  // multi-user refusal first and the command's own message after it.
  static const std::vector<Caso> tabella = {
      // A CLIENT workstation: the SERVER's commands refuse, the others work.
      {"ClientRilascio", client(), cmdRilascio, {SoloServer}, {}},
      {"ClientStampa", client(), cmdStampa, {SoloServer}, {}},
      {"ClientImport", client(), cmdImportaEsporta, {SoloServer}, {}},
      {"ClientBackup", client(), cmdBackup, {SoloServer}, {}},
      {"ClientCompatta", client(), SSCommand1, {SoloServer}, {}},
      {"ClientSvuota", client(), CmdSvuotaDB,
       {{"Funzionalità disponibile solo per installazioni tipo 'SERVER'."}}, {}},
      {"ClientGiustificativi", client(), cmdGiustificativi, {}, {"CercaDaMain"}},
      {"ClientQuoteParte", client(), cmdQP, {}, {"SelMetodoImp"}},
      {"ClientSede", client(), cmdCIFsedeOrg, {}, {"RendiconCIFsede"}},
      {"ClientAssistenza", client(), cmdMailHelp,
       {{"Verrà ora precompilata una mail da inviare all'assitenza Brenvo\r\nE' opportuno "
         "indicare il numero di telefono, la persona di riferimento e il tipo di problema "
         "riscontrato",
         std::string(forms::defaultTitle()), Icon::Information}},
       {"frmEmail"}},
      {"ClientOpzioni", client(), cmdOpzioni, {}, {"frmOpzioni"}},
      {"ClientGrafico", client(), cmdGrafico, {}, {"Grafico"}},
      {"DebugClientSvuota", clientInDebug(), CmdSvuotaDB,
       {{"Occorre ricordarsi di gestire i campi contatore perchè dopo una serie di "
         "cancellazioni potrebbero raggiungere il limite"},
        {"Funzionalità disponibile solo per installazioni tipo 'SERVER'."}},
       {}},

      // A SERVER while another workstation is connected.
      {"ConnessoRilascio", serverConClient(), cmdRilascio,
       {Multiutenza,
        {"Per poter utilizzare questa funzione non deve essere connesso alcun 'CLIENT'."}},
       {}},
      {"ConnessoStampa", serverConClient(), cmdStampa,
       {Multiutenza, {"Altre postazioni 'CLIENT' sono connesse alla base dati."}}, {}},
      {"ConnessoImport", serverConClient(), cmdImportaEsporta,
       {Multiutenza, {"La funzionalità è disponibile solo se non è connesso alcun 'CLIENT'."}},
       {}},
      {"ConnessoBackup", serverConClient(), cmdBackup, {Multiutenza}, {}},
      {"ConnessoSvuota", serverConClient(), CmdSvuotaDB,
       {Multiutenza, {"Funzionalità disponibile solo se non sono connessi altri 'CLIENT'."}}, {}},
      {"ConnessoCompatta", serverConClient(), SSCommand1,
       {Multiutenza, {"Questa funzionalità è attiva solo se non è connesso alcun CLIENT"}}, {}},

      // A SERVER alone.
      {"ServerRilascio", {}, cmdRilascio, {}, {"TipoScaricoPratica"}},
      {"ServerStampa", {}, cmdStampa, {}, {"StQuoteParte"}},
      {"ServerImport", {}, cmdImportaEsporta, {}, {"ImportaEsporta"}},
      {"ServerSvuota", {}, CmdSvuotaDB, {}, {"FrmSvuotaDB"}},
      {"ServerCompatta", {}, SSCommand1,
       {{"Compattazione e ripristino della base dati effettuato."}}, {}},

      // A dossier downloaded before the course path code existed.
      {"PercorsoQuoteParte", senzaPercorso(), cmdQP, {SenzaPercorso}, {}},
      {"PercorsoImportPrimaDelRuolo", senzaPercorso("CLIENT"), cmdImportaEsporta,
       {SenzaPercorso}, {}},
      {"PercorsoGiustificativi", senzaPercorso(), cmdGiustificativi, {}, {"CercaDaMain"}},

      // A directive that does not require documents: a notice, then the window.
      {"ObbligoGiustificativi", senzaObbligo(), cmdGiustificativi, {SenzaObbligo},
       {"CercaDaMain"}},
      {"ObbligoQuoteParte", senzaObbligo(), cmdQP, {SenzaObbligo}, {"SelMetodoImp"}},
      {"ObbligoSede", senzaObbligo(), cmdCIFsedeOrg, {SenzaObbligo}, {"RendiconCIFsede"}},

      // The CIF choice a dossier requires is missing.
      {"CifGiustificativi", sceltaCIFMancante(), cmdGiustificativi, {SceltaCIF}, {}},
      {"CifQuoteParte", sceltaCIFMancante(), cmdQP, {SceltaCIF}, {}},
      {"CifSede", sceltaCIFMancante(), cmdCIFsedeOrg, {SceltaCIF}, {}},
      {"CifImport", sceltaCIFMancante(), cmdImportaEsporta, {SceltaCIF}, {}},

      // No working dossier.
      {"SenzaPraticaCriteri", senzaPratica(), cmdSelezion,
       {{PrimaScaricare, "Impostazione Criteri", Icon::Critical}}, {}},
      {"SenzaPraticaQuoteParte", senzaPratica(), cmdQP,
       {{PrimaScaricare, "Rilevazione Spese", Icon::Critical}}, {}},
  };
  return tabella;
}

class ComandiMain : public MondoMain {};

class GuardieMain : public MondoMain, public ::testing::WithParamInterface<Caso> {};

// Calls the command directly, not through the window. The count is asserted first so the loop
// below never indexes past the messages shown.
TEST_P(GuardieMain, RefuseWithTheirMessagesOrOpenTheWindow) {
  const Caso& caso = GetParam();
  prepara(caso.postazione);
  caso.comando();
  ASSERT_EQ(rt.messages.size(), caso.messaggi.size());
  for (std::size_t i = 0; i < caso.messaggi.size(); ++i) {
    const Messaggio& atteso = caso.messaggi[i];
    const auto& visto = rt.messages[i];
    // The wildcard row's text is owned by the connection module and only its title and icon are
    // checked.
    if (atteso.testo != "*") {
      EXPECT_EQ(visto.text, atteso.testo);
    }
    EXPECT_EQ(visto.title, atteso.titolo);
    EXPECT_EQ(visto.icon, atteso.icona);
  }
  EXPECT_EQ(rt.modalForms, caso.finestre);
  // No row opens a modeless window; the backup, which does, is covered by the connection test
  // below.
  EXPECT_TRUE(rt.modelessForms.empty());
  // Whatever happened, the window goes on working with the database; after a refused
  // exclusive reopening the connection is the shared one again.
  EXPECT_TRUE(stato().gConnessione && stato().gConnessione->isOpen());
  // Only with a CLIENT connected is the exclusive reopening refused; the shared mode must then be
  // usable again.
  if (caso.postazione.clientConnesso) {
    EXPECT_TRUE(connessioneUsabile(db::Mode::Shared));
  }
}

// Test names come from `descrizione`, so each description must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Comandi, GuardieMain, ::testing::ValuesIn(casi()),
                         [](const auto& info) { return std::string(info.param.descrizione); });

// One test on purpose: each step starts from the connection the step before it left, so reordering
// the calls changes what is checked.
TEST_F(ComandiMain, ExclusiveCommandsHandleTheConnectionAroundTheirWindow) {
  prepara({});
  // The download menu works on the database alone; afterwards it is shared again.
  rt.onModal([](forms::Form&) { EXPECT_TRUE(connessioneUsabile(db::Mode::Exclusive)); });
  comandi::cmdRilascio();
  EXPECT_TRUE(connessioneUsabile(db::Mode::Shared));

  // The statements run on the structure layer, the daily connection closed meanwhile.
  rt.onModal([](forms::Form&) {
    EXPECT_FALSE(stato().gConnessione->isOpen());
    EXPECT_TRUE(stato().gDatabaseDAO && stato().gDatabaseDAO->isOpen());
  });
  comandi::cmdStampa();
  // Once the print window closes, the structure layer is closed again and the daily shared
  // connection reopened.
  EXPECT_FALSE(stato().gDatabaseDAO->isOpen());
  EXPECT_TRUE(connessioneUsabile(db::Mode::Shared));

  // The import and export, and the emptying, keep the connection as they leave it.
  comandi::cmdImportaEsporta();
  // The import and export window leaves the connection exclusive, and the emptying below starts
  // from that state.
  EXPECT_TRUE(connessioneUsabile(db::Mode::Exclusive));
  comandi::CmdSvuotaDB();
  EXPECT_TRUE(connessioneUsabile(db::Mode::Exclusive));

  // The compaction reopens the shared connection.
  comandi::SSCommand1();
  EXPECT_TRUE(connessioneUsabile(db::Mode::Shared));

  // The backup window stays open without modality.
  comandi::cmdBackup();
  EXPECT_EQ(rt.modelessForms, std::vector<std::string>{"frmBackup"});
}

// The directive table is outdated and the path code is missing too: the directive message comes
// first and the path message never shows, only the request to download the dossier again.
TEST_F(ComandiMain, CostSharesRefuseAnOutdatedDirectiveTableFirst) {
  esegui("UPDATE Direttiva SET TipoAttRendiconto = ''");
  prepara(senzaPercorso());
  comandi::cmdQP();
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[0].text,
            "La tabella delle direttive non è aggiornata, non è possibile individuare le "
            "tipologie di attività alle quali associare le spese.");
  EXPECT_EQ(rt.messages[0].title, forms::defaultTitle());
  EXPECT_EQ(rt.messages[1].text,
            "E' necessario effettuare lo scarico/riscarico di una pratica tramite la funzione "
            "RILASCIO PRATICHE");
  EXPECT_EQ(rt.messages[1].title, "Rilevazione Spese");
  EXPECT_EQ(rt.messages[1].icon, Icon::Critical);
  EXPECT_TRUE(rt.modalForms.empty());
}

// The method choice window reads this caller name to know it was opened from the main window.
TEST_F(ComandiMain, CostSharesNameTheCallerOfTheMethodChoice) {
  prepara({});
  comandi::cmdQP();
  EXPECT_EQ(stato().gChiamanteSelCorsoQP, "MAIN");
}

// A flag left set by the statement's selection is cleared by the main window's command before its
// choice window opens first.
TEST_F(ComandiMain, DossierChoiceFromTheMainWindow) {
  prepara({});
  stato().gSelezioneDaRendiconto = true;
  comandi::cmdSelezion();
  ASSERT_FALSE(rt.modalForms.empty());
  EXPECT_EQ(rt.modalForms[0], "Selezion");
  EXPECT_FALSE(stato().gSelezioneDaRendiconto);
}

// With no CIF expense items for the directive the command refuses and opens nothing.
TEST_F(ComandiMain, HeadOfficeSharesRefuseADirectiveWithoutCIFItem) {
  esegui("DELETE FROM VociSpesaDirettiva");
  prepara({});
  comandi::cmdCIFsedeOrg();
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text,
            "Per la direttiva selezionata non è prevista la gestione dei costi indiretti di "
            "funzionamento.\r\nIn caso di dubbio è opporuno aggiornare le tabelle di decodifica "
            "riscaricando la pratica.");
  EXPECT_EQ(rt.messages[0].title, "Costi Indiretti di funzionamento non previsti.");
  EXPECT_TRUE(rt.modalForms.empty());
}

// With the operator on flat rate and the dossier's choice "S", the command reminds instead of
// refusing as the CifSede row does, then opens its window.
TEST_F(ComandiMain, HeadOfficeSharesOfAFlatRateDossierRemindFirst) {
  esegui("UPDATE Operatore SET ForfaitCIF = 'S'");
  prepara(sceltaCIFMancante());
  stato().gSceltaForfaitPratica = "S";
  comandi::cmdCIFsedeOrg();
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].title, "PROMEMORIA gestione CIF a forfait.");
  EXPECT_EQ(rt.messages[0].text,
            "Si ricorda che è stata effettuata la SCELTA DELLA MODALITA' DI GESTIONE DEI COSTI "
            "INDIRETTI DI FUNZIONAMENTO 'A FORFAIT' \r\n\r\nI giustificativi che si intendono "
            "utilizzare per l'inserimento di quote parte relative ai Costi Diretti \r\nnon "
            "dovrebbero essere collegati a quote parte a livello di sede organismo.\r\nL'accesso "
            "a questa sezione è quindi consentito per poter rimuovere eventuali quote parte "
            "inserite erroneamente.");
  EXPECT_EQ(rt.modalForms, std::vector<std::string>{"RendiconCIFsede"});
}

// Answering No to the question asks no version check of the services; the single message recorded
// is that question.
TEST_F(ComandiMain, VersionCheckAsksFirstAndHelpOpensItsTopic) {
  prepara(client());
  rt.queueAnswer(forms::Answer::No);
  comandi::cmdInfo();
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text,
            "Confermando l'operazione verrà effettuata la verifica della versione "
            "dell'applicativo e verranno scaricate eventuali informazioni aggiuntive.\r\n"
            "(è necessario che la connessione ad internet sia stata attivata.)");
  EXPECT_EQ(rt.messages[0].title, "Controllo Versione");
  EXPECT_EQ(rt.messages[0].buttons, forms::Buttons::YesNo);

  // The help file is written at the path the state names before help is asked for; its content
  // does not matter here.
  stato().gFileAiuto = (cartella / "Quinterell.hlp").string();
  writeBytes(cartella / "Quinterell.hlp", "aiuto");
  comandi::cmdHelp();
  ASSERT_EQ(rt.helpRequests.size(), 1u);
  // 20000 is the same help context the main window carries.
  EXPECT_EQ(rt.helpRequests[0].context, 20000);
}

// --- The window's controls.

void clic(QLabel& etichetta) {
  const QPointF centro(etichetta.width() / 2.0, etichetta.height() / 2.0);
  QMouseEvent rilascio(QEvent::MouseButtonRelease, centro, etichetta.mapToGlobal(centro),
                       Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&etichetta, &rilascio);
}

// What one action showed: each message as "title|text", the modal windows in order, and whether it
// ended the program. The defaulted == compares all three.
struct Registrato {
  std::vector<std::string> messaggi;
  std::vector<std::string> finestre;
  bool fine = false;
  bool operator==(const Registrato&) const = default;
};

struct Coppia {
  const char* pulsante;
  const char* etichetta;
};

class DidascalieMain : public MondoMain, public ::testing::WithParamInterface<Coppia> {
 protected:
  // Clears the record first so each action is compared alone; the end of the program is caught so
  // the exit command can be compared like the others.
  Registrato registra(const std::function<void()>& azione) {
    rt.clearRecord();
    Registrato r;
    try {
      azione();
    } catch (const forms::EndProgram&) {
      r.fine = true;
    }
    for (const auto& m : rt.messages) r.messaggi.push_back(m.title + "|" + m.text);
    r.finestre = rt.modalForms;
    return r;
  }
};

// Clicking a command's button and clicking its caption must show exactly the same. On a CLIENT
// workstation the SERVER-only commands refuse with a message, giving both runs something to
// compare.
TEST_P(DidascalieMain, RunExactlyTheirButtonsCommand) {
  prepara(client());
  Main finestra;
  rt.showModeless(finestra);
  const Registrato conPulsante =
      registra([&] { finestra.control<QPushButton>(GetParam().pulsante)->click(); });
  // The exit closed the connection on its way out.
  if (!stato().gConnessione->isOpen()) ConnettiDB("ADO");
  const Registrato conEtichetta =
      registra([&] { clic(*finestra.control<QLabel>(GetParam().etichetta)); });
  EXPECT_EQ(conEtichetta, conPulsante);
  // Guards against an empty comparison: every pair except cmdAggInst must show a message, a window
  // or the end of the program.
  EXPECT_FALSE(conPulsante.messaggi.empty() && conPulsante.finestre.empty() &&
               !conPulsante.fine && std::string(GetParam().pulsante) != "cmdAggInst")
      << "the command showed nothing to compare";
}

// Test names come from the caption, so each caption name must be unique.
INSTANTIATE_TEST_SUITE_P(
    Comandi, DidascalieMain,
    ::testing::Values(Coppia{"cmdRilascio", "xlblRilascio"}, Coppia{"cmdSelezion", "xlblSelezion"},
                      Coppia{"cmdGiustificativi", "xlblGiustificativi"}, Coppia{"cmdQP", "xlblQP"},
                      Coppia{"cmdCIFsedeOrg", "xlblCIFsedeOrg"}, Coppia{"cmdStampa", "xlblStampa"},
                      Coppia{"cmdImportaEsporta", "xLblImpExp"}, Coppia{"cmdBackup", "xlblBackup"},
                      Coppia{"CmdSvuotaDB", "xlblSvuotaDB"}, Coppia{"cmdAggInst", "xlblAggiorna"},
                      Coppia{"cmdMailHelp", "xlblContatta"}, Coppia{"cmdOpzioni", "xlblOpzioni"},
                      Coppia{"cmdHelp", "xlblAiuto"}, Coppia{"cmdEsci", "xlblEsci"}),
    [](const auto& info) { return std::string(info.param.etichetta); });

// The enabling returns the widgets it touched in order, the twelve buttons and then their twelve
// captions; the seven controls listed below must stay enabled while the others are disabled.
TEST_F(ComandiMain, EnablingTouchesTheTwelveCommandsAndTheirCaptionsInOrder) {
  Main finestra;
  std::vector<std::string> nomi;
  for (QWidget* w : finestra.AbilitaComandi(false)) {
    nomi.push_back(w->objectName().toStdString());
    EXPECT_FALSE(w->isEnabled()) << nomi.back();
  }
  EXPECT_EQ(nomi, (std::vector<std::string>{
                      "cmdRilascio", "cmdSelezion", "cmdGiustificativi", "cmdQP", "cmdStampa",
                      "cmdImportaEsporta", "cmdBackup", "cmdAggInst", "cmdMailHelp", "cmdOpzioni",
                      "cmdHelp", "cmdEsci", "xlblRilascio", "xlblSelezion", "xlblGiustificativi",
                      "xlblQP", "xlblStampa", "xLblImpExp", "xlblBackup", "xlblAggiorna",
                      "xlblContatta", "xlblOpzioni", "xlblAiuto", "xlblEsci"}));
  for (const char* intatto : {"cmdCIFsedeOrg", "xlblCIFsedeOrg", "CmdSvuotaDB", "xlblSvuotaDB",
                              "SSCommand1", "cmdInfo", "cmdGrafico"})
    EXPECT_TRUE(finestra.control<QWidget>(intatto)->isEnabled()) << intatto;

  // Enabling again must reach every widget the disabling reached.
  for (QWidget* w : finestra.AbilitaComandi(true)) EXPECT_TRUE(w->isEnabled());
}

}  // namespace
}  // namespace vordan::testing
