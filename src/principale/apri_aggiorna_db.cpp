#include "principale/apri_aggiorna_db.h"

#include <filesystem>
#include <string>

#include "core/cartella_programma.h"
#include "core/cfileini.h"
#include "core/connessioni.h"
#include "core/errore_intercettato.h"
#include "principale/avvio.h"
#include "principale/scala_struttura.h"
#include "core/splash_screen.h"
#include "core/stato_globale.h"
#include "import/import_interrotto.h"
#include "maintenance/pulizia_avvio.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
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

// Whether another program or workstation holds the file, or no usable provider is named:
// the refusals the exclusive reopening's own message speaks of.
bool rifiutoDiMultiutenza(const RuntimeError& errore) {
  return errore.number() == db::errors::FileInUse || errore.number() == ProviderNonTrovato;
}

void apriConnessione() {
  if (stato().gTipoInstallazione != "StandAlone") {
    ConnettiDB("ADO");
    return;
  }
  // A file that is no database of ours, or that cannot be read or written, is told for what
  // it is (the opening's own error, as for the shared opening), never as other users.
  try {
    ApriConnessioneEsclusiva();
    return;
  } catch (const RuntimeError& errore) {
    if (!rifiutoDiMultiutenza(errore)) throw;
  } catch (...) {
    (void)erroreCorrente();  // told by the reopening below, which meets it again
  }
  SplashScreen::chiudiSeVisibile();
  if (!RiapriConnessioneEsclusiva()) {
    // The refusal may be a database just restored that does not open (its error was shown).
    forms::MsgBox("Esistono altri utenti connessi alla base dati. Impossibile procedere" +
                  maintenance::AvvisoBaseDatiPrimaDelRecupero(stato().gPercorsoDB));
    forms::runTime().endProgram();
  }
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
    // A database just restored that cannot be used: the one it replaced is still there.
    forms::MsgBox("Errore " + std::to_string(errore.number()) + "\r\n" + errore.description() +
                      maintenance::AvvisoBaseDatiPrimaDelRecupero(stato().gPercorsoDB),
                  Buttons::OK, Icon::Critical, "Errore di inizializzazione");
  }
  forms::runTime().endProgram();
}

}  // namespace

void ApriAggiornaDB(Avvio& avvio) {
  try {
    leggiPosizioni();
    // An import stopped half-way is undone before anything reads the database; a start
    // that may not undo it ends there, the database unopened.
    std::error_code ec;
    if (fs::exists(import::NomeSegnoImport(stato().gPercorsoDB), ec)) SplashScreen::chiudiSeVisibile();
    import::RipristinaImportInterrotto(stato().gPercorsoDB);
    verificaPresenzaBaseDati();
    apriConnessione();
    maintenance::PulisciFileAbbandonati(stato().gCartellaProgramma, stato().gPercorsoDB,
                                        connessione().mode() == db::Mode::Exclusive);
    ScalaStruttura(avvio.avanzamento());
    maintenance::ScartaBaseDatiPrimaDelRecupero(stato().gPercorsoDB);
    impostaFileAiuto();
    impostaIndirizzoServer();
  } catch (const RuntimeError& errore) {
    segnalaErroreApertura(errore);
  }
}

}  // namespace vordan
