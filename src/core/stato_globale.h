#pragma once
// The working state of the program: the public variables of the shared module, with
// their own names. One instance for the process; tests reset it with resetStato().
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/stato_cerca.h"

namespace vordan {

class cFileINI;
namespace db {
class Connection;
}

struct StatoGlobale {
  StatoGlobale();
  ~StatoGlobale();
  StatoGlobale(StatoGlobale&&) noexcept;
  StatoGlobale& operator=(StatoGlobale&&) noexcept;

  // Installation and workstation.
  std::string gCartellaProgramma;  // with a trailing "/"
  std::string gPostazione;
  std::string gTipoInstallazione;  // "StandAlone" or "Multiutenza"
  std::string gRuoloPostazione;    // "SERVER" or "CLIENT"
  std::string gPercorsoDB;
  std::string gNomeFileDB;
  std::string gFileAiuto;
  std::unique_ptr<cFileINI> gFileINI;  // created on first use
  // The two handles on the database file, never open together: the daily connection
  // (ADO) and the exclusive one for structure work (DAO). Reach them through
  // connessione() and databaseDAO(), which create them, closed, on first use.
  std::unique_ptr<db::Connection> gConnessione;
  std::unique_ptr<db::Connection> gDatabaseDAO;
  bool gSplashVisibile = false;
  std::string gRigaComando;  // the whole command line ("DEBUG", "TEST" or "")
  std::string gIndirizzoServer;  // scheme and host of the service addresses, for messages
  std::string gPrefissoHost;
  bool gVersioneControllata = false;

  // Operator and working dossier.
  std::string gGrupOpe;
  std::string gOperatore;
  std::string gDenominazione;
  int gCodDiret = 0;
  std::string gAnnGest;
  std::string gNumPratica;
  bool gPraticaCaricata = false;
  std::string gAnnoFormativo;
  bool gDirettivaMultiop = false;
  std::string gNumDetermina;
  std::string gDataDetermina;
  std::string gTipoAttRendiconto;
  std::string gVoceSpesaCIF;
  std::string gCodVoceSpesa;  // the item chosen for a new cost share
  std::string gRegimeContabile;
  std::string gValuta;
  std::string gAnnualitaCIF;
  std::string gGruppoVociSpesa;
  std::string gSceltaForfaitPratica;
  std::string gSceltaForfaitOperatore;
  bool gR1Stampato = false;
  bool gConsuntivoStampato = false;
  bool gRevisoreRichiesto = false;
  bool gControlloCIFSessione = false;
  bool gPrimaInstallazione = false;
  std::string gAttivitaCIFEscluse;  // comma-separated IdAttivita that may not carry CIF
  std::array<std::string, 11> gCriteriFiltro;  // head-office list: 0 expression, 1-8 criteria

  // The fields of the last record line parsed (slots 0 to 50).
  std::array<std::string, 51> gCampiRecord;

  // Callers and pickers.
  std::string gChiamanteCerca;
  std::string gChiamanteSelezion;
  std::string gChiamanteSelCorsoQP;
  std::string gEsitoScelta;
  std::string gFormRitorno;
  bool gSelezioneDaRendiconto = false;
  bool gRicaricaCriteri = false;
  bool gPrimaAttivazioneSelezion = false;  // the dossier choice is not yet activated
  bool gPrimaAttivazioneCIFSede = false;   // the head-office share window is not yet activated
  std::string gPartnerCodFiscale;        // the partner of the document being charged
  bool gAggiornaIntestazione = false;    // the activity picker rebuilds its list
  long gIdAttivitaScelta = -1;           // the activity last confirmed in the picker
  long gIdCorsoPadre = -1;               // the parent course the parent-course view shows

  // Server requests.
  std::string gServizioURL;
  std::string gCorpoRichiesta;
  std::string gPercorsoServizio;  // the current service's path, for messages

  // Export.
  std::string gNomeFileEsportato;  // the last export's file, without folder; "" when none

  // User options and checks.
  bool gOptSottolinea = false;  // highlight options of the main window's command captions
  bool gOptAumenta = false;
  bool gOptCambia = false;
  std::string gEMail;
  bool gEMailValida = false;

  // Report printing.
  bool gStampaRiuscita = false;
  // Whether the last report routine that ran ended at the print dialog's Annulla: then
  // gStampaRiuscita is False as well (so a run of several prints stops there), but the
  // caller tells no failure.
  bool stampaAnnullata = false;
  std::vector<std::pair<std::string, std::string>> gParametriReport;
  std::string gUltimaSQLDebug;  // the developer console's last statement, offered again

  // Start-up lists.
  std::vector<std::string> gPraticheSenzaPercorso;
  std::vector<std::string> gPraticheCorsi;

  // The document picker's exchange with its callers and the document editor.
  StatoCerca cerca;
};

StatoGlobale& stato();
db::Connection& connessione();  // gConnessione
db::Connection& databaseDAO();  // gDatabaseDAO
void resetStato();  // a fresh state, as at program start

}  // namespace vordan
