#include "principale/main_comandi.h"

#include <string>

#include "cif/frm_grafico.h"
#include "cif/rendicon_cif_sede.h"
#include "cif/scelta_cif.h"
#include "core/aiuto.h"
#include "core/connessioni.h"
#include "core/fatti_pratica.h"
#include "core/frm_opzioni.h"
#include "principale/selezion.h"
#include "documents/cerca.h"
#include "documents/cerca_da_main.h"
#include "dossiers/tipo_scarico_pratica.h"
#include "import/importa_esporta.h"
#include "maintenance/frm_backup.h"
#include "maintenance/frm_svuota_db.h"
#include "reports/st_quote_parte.h"
#include "server/controllo_versione.h"
#include "server/frm_email.h"
#include "shares/apri_selezion.h"
#include "shares/sel_metodo_imp.h"
#include "core/resoconti.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/forms/runtime.h"

namespace vordan::comandi {

using forms::Answer;
using forms::Buttons;
using forms::Icon;

namespace {

constexpr long ArgomentoAiutoMain = 20000;

constexpr const char* PrimaScaricarePratica =
    "E' necessario prima scaricare una pratica tramite la funzione RILASCIO PRATICHE";

void avviso(std::string_view testo) { forms::MsgBox(testo); }

// The shared connection again, after a task that worked on the database alone.
void riapriCondivisa() {
  connessione().close();
  ConnettiDB("ADO");
}

// The dossier test of the cost shares: the directive table must list the activity types
// that the shares may go to.
bool TipiAttivitaDirettivaPresenti() {
  if (stato().gTipoAttRendiconto != " )") return true;
  avviso(
      "La tabella delle direttive non è aggiornata, non è possibile individuare le tipologie di "
      "attività alle quali associare le spese.");
  forms::MsgBox(
      "E' necessario effettuare lo scarico/riscarico di una pratica tramite la funzione "
      "RILASCIO PRATICHE",
      Buttons::OK, Icon::Critical, "Rilevazione Spese");
  return false;
}

void promemoriaCIFForfait() {
  forms::MsgBox(
      "Si ricorda che è stata effettuata la SCELTA DELLA MODALITA' DI GESTIONE DEI COSTI "
      "INDIRETTI DI FUNZIONAMENTO 'A FORFAIT' \r\n\r\n"
      "I giustificativi che si intendono utilizzare per l'inserimento di quote parte relative "
      "ai Costi Diretti \r\n"
      "non dovrebbero essere collegati a quote parte a livello di sede organismo.\r\n"
      "L'accesso a questa sezione è quindi consentito per poter rimuovere eventuali quote "
      "parte inserite erroneamente.",
      Buttons::OK, Icon::Information, "PROMEMORIA gestione CIF a forfait.");
}

}  // namespace

bool SoloPostazioneServer() {
  if (stato().gRuoloPostazione == "SERVER") return true;
  forms::MsgBox("Questa funzione è abilitata solo per la postazione 'SERVER'", Buttons::OK,
                Icon::Information, "Postazione 'CLIENT'.");
  return false;
}

bool NessunClientConnesso(std::string_view testoAvviso) {
  if (RiapriConnessioneEsclusiva()) return true;
  if (!testoAvviso.empty()) avviso(testoAvviso);
  ConnettiDB("ADO");
  return false;
}

void AvvisoSenzaObbligoGiustificativi() {
  if (DirettivaConObbligoGiustificativi()) return;
  forms::MsgBox(
      "ATTENZIONE: la pratica selezionata appartiene ad una direttiva per la quale NON è "
      "obbligatorio, ai fini dell'invio del rendiconto, il caricamento dei dati dei "
      "giustificativi e delle quote parte.",
      Buttons::OK, Icon::Information, "Pratica senza obbligo giustificativi.");
}

bool SceltaCIFEffettuata() {
  if (SceltaForfaitPresente()) return true;
  MsgSceltaForfaitCIF();
  return false;
}

bool DatiCorsiAggiornati() {
  if (!EsistonoCorsiSenzaPercorso(stato().gNumPratica)) return true;
  forms::MsgBox(
      "Per la pratica selezionata i dati dei corsi non sono aggiornati (manca il Codice "
      "Percorso).\r\nE' necessario procedere all'aggiornamento riscaricando la pratica.",
      Buttons::OK, Icon::Information, "Dati pratica non aggiornati");
  return false;
}

void cmdRilascio() {
  if (!SoloPostazioneServer()) return;
  if (!NessunClientConnesso("Per poter utilizzare questa funzione non deve essere connesso alcun 'CLIENT'."))
    return;
  dossiers::MostraTipoScaricoPratica();
  riapriCondivisa();
}

void cmdSelezion() {
  if (!stato().gPraticaCaricata) {
    forms::MsgBox(PrimaScaricarePratica, Buttons::OK, Icon::Critical, "Impostazione Criteri");
    return;
  }
  stato().gSelezioneDaRendiconto = false;
  Selezion selezion;
  forms::runTime().showModal(selezion);
}

void cmdGiustificativi() {
  AvvisoSenzaObbligoGiustificativi();
  if (!SceltaCIFEffettuata()) return;
  documents::MostraCercaDaMain();
}

void cmdQP() {
  AvvisoSenzaObbligoGiustificativi();
  if (!TipiAttivitaDirettivaPresenti()) return;
  if (!SceltaCIFEffettuata()) return;
  if (!DatiCorsiAggiornati()) return;
  if (!stato().gPraticaCaricata) {
    forms::MsgBox(PrimaScaricarePratica, Buttons::OK, Icon::Critical, "Rilevazione Spese");
    return;
  }
  stato().gChiamanteSelCorsoQP = "MAIN";
  // The cost-share forms' criteria command opens the dossier choice, which lives here.
  shares::ApriSelezion() = [] { MostraSelezion(); };
  shares::MostraSelMetodoImp();
}

void cmdCIFsedeOrg() {
  AvvisoSenzaObbligoGiustificativi();
  if (!SceltaCIFEffettuata()) return;
  if (DirettivaSenzaVoceCIF()) {
    forms::MsgBox(
        "Per la direttiva selezionata non è prevista la gestione dei costi indiretti di "
        "funzionamento.\r\nIn caso di dubbio è opporuno aggiornare le tabelle di decodifica "
        "riscaricando la pratica.",
        Buttons::OK, Icon::Information, "Costi Indiretti di funzionamento non previsti.");
    return;
  }
  const StatoGlobale& s = stato();
  if (s.gSceltaForfaitPratica == "S" && LeggiFlagForfaitCIF(s.gCodDiret, s.gAnnGest))
    promemoriaCIFForfait();
  cif::MostraRendiconCIFsede([](ChiamanteRendiconCIF& finestra) {
    documents::Cerca cerca(finestra);
    forms::runTime().showModal(cerca);
  });
}

void cmdStampa() {
  if (!SoloPostazioneServer()) return;
  if (!NessunClientConnesso("Altre postazioni 'CLIENT' sono connesse alla base dati.")) return;
  // The window takes the file to itself while it is open and gives it back as it closes.
  reports::MostraStQuoteParte();
}

void cmdImportaEsporta() {
  if (!SceltaCIFEffettuata()) return;
  if (!DatiCorsiAggiornati()) return;
  if (!SoloPostazioneServer()) return;
  if (!NessunClientConnesso("La funzionalità è disponibile solo se non è connesso alcun 'CLIENT'."))
    return;
  // The import and the export leave the connection as they need it.
  import::MostraImportaEsporta();
}

void cmdBackup() {
  if (!SoloPostazioneServer()) return;
  if (!NessunClientConnesso("")) return;
  maintenance::MostraFrmBackup();
}

void CmdSvuotaDB() {
  if (ModalitaDebug())
    avviso(
        "Occorre ricordarsi di gestire i campi contatore perchè dopo una serie di "
        "cancellazioni potrebbero raggiungere il limite");
  if (stato().gRuoloPostazione != "SERVER") {
    avviso("Funzionalità disponibile solo per installazioni tipo 'SERVER'.");
    return;
  }
  if (!RiapriConnessioneEsclusiva()) {
    ConnettiDB("ADO");
    avviso("Funzionalità disponibile solo se non sono connessi altri 'CLIENT'.");
    return;
  }
  maintenance::MostraFrmSvuotaDB();
  // A window closed because the connection could not be reopened leaves it closed.
  if (!connessione().isOpen()) ConnettiDB("ADO");
}

void SSCommand1() {
  if (!SoloPostazioneServer()) return;
  if (!NessunClientConnesso("Questa funzionalità è attiva solo se non è connesso alcun CLIENT"))
    return;
  connessione().close();
  Compattazione();
  ConnettiDB("ADO");
}

void cmdInfo() {
  const Answer risposta = forms::MsgBox(
      "Confermando l'operazione verrà effettuata la verifica della versione dell'applicativo e "
      "verranno scaricate eventuali informazioni aggiuntive.\r\n"
      "(è necessario che la connessione ad internet sia stata attivata.)",
      Buttons::YesNo, Icon::None, "Controllo Versione");
  if (risposta == Answer::Yes) ControlloVersione();
}

void cmdMailHelp() {
  forms::MsgBox(
      "Verrà ora precompilata una mail da inviare all'assitenza Brenvo\r\n"
      "E' opportuno indicare il numero di telefono, la persona di riferimento e il tipo di "
      "problema riscontrato",
      Buttons::OK, Icon::Information);
  server::FrmEmail assistenza;
  forms::runTime().showModal(assistenza);
}

void cmdOpzioni() {
  frmOpzioni opzioni;
  forms::runTime().showModal(opzioni);
}

void cmdHelp() { MostraAiuto(ArgomentoAiutoMain); }

void cmdGrafico() { cif::MostraGraficoCIF(); }

}  // namespace vordan::comandi
