#include "core/impostazioni_installazione.h"

#include <filesystem>
#include <string>

#include "core/cartella_programma.h"
#include "core/cfileini.h"
#include "core/completamento_ini.h"
#include "core/splash_screen.h"
#include "core/stato_globale.h"
#include "platform/forms/runtime.h"

namespace vordan {

namespace {

std::function<void()>& dialogoPrimaInstallazione() {
  static std::function<void()> dialogo;
  return dialogo;
}

constexpr const char* TitoloErroreIniziale = "Errore di inizializzazione";

std::string messaggioAzzeramento() {
  return std::string("E' stata rilevata una situazione anomala in fase di inizializzazione.\r\n") +
         "Le impostazioni di " + NomeFileINI + " non sono valide.\r\n" +
         "Il programma verrà terminato.\r\n"
         "La procedura cercherà di correggere il problema automaticamente.\r\n"
         "Sarà chiesta nuovamente l'impostazione dell'installazione.\r\n"
         "Eventuali dati salvati non verranno persi.\r\n"
         "Premere 'Ok' quindi riavviare il programma.\r\n"
         "Se il problema persiste, contattare l'assistenza tecnica.";
}

// Writes the database's path and name; true when both read back as written.
bool scriviBaseDati(cFileINI& ini, const std::string& percorso, const std::string& nome) {
  ini.setSezione("BaseDati");
  ini.Scrivi("Database", percorso);
  ini.Scrivi("NFileDB", nome);
  return ini.Leggi("Database", "") == percorso && ini.Leggi("NFileDB", "") == nome;
}

}  // namespace

void impostaDialogoPrimaInstallazione(std::function<void()> dialogo) {
  dialogoPrimaInstallazione() = std::move(dialogo);
}

void segnalaINIMancante() {
  forms::MsgBox(std::string("Impossibile trovare il file ") + NomeFileINI +
                    "\r\nLa procedura verrà terminata.",
                forms::Buttons::OK, forms::Icon::Critical, TitoloErroreIniziale);
  forms::runTime().endProgram();
}

void LeggiImpostazioniInstallazione() {
  StatoGlobale& s = stato();
  cFileINI& ini = fileINI();
  if (!std::filesystem::exists(fileNelProgramma(NomeFileINI))) segnalaINIMancante();

  ini.setNomeFile(fileNelProgramma(NomeFileINI).string());
  ini.setSezione("Installazione");
  s.gTipoInstallazione = ini.Leggi("Tipo", "");
  s.gRuoloPostazione = ini.Leggi("Versione", "");

  if (s.gTipoInstallazione.empty()) {
    // The splash screen would cover the dialog; the flag stays set as the road expects.
    if (s.gSplashVisibile) SplashScreen::chiudi();
    if (dialogoPrimaInstallazione()) dialogoPrimaInstallazione()();
    // The type goes last, and only once the database reads back as chosen: a type kept
    // without its database would stop every later start for want of it, never asking again.
    if (!scriviBaseDati(ini, s.gPercorsoDB, s.gNomeFileDB)) return;
    ini.setSezione("Installazione");
    ini.Scrivi("Tipo", s.gTipoInstallazione);
  } else if (s.gTipoInstallazione != "StandAlone" && s.gTipoInstallazione != "Multiutenza") {
    forms::MsgBox(messaggioAzzeramento(), forms::Buttons::OK, forms::Icon::Critical,
                  TitoloErroreIniziale);
    AzzeraImpostazioniInstallazione();
    forms::runTime().endProgram();
  }
}

void AzzeraImpostazioniInstallazione() {
  cFileINI& ini = fileINI();
  ini.setSezione("BaseDati");
  ini.Scrivi("Database", "");
  ini.Scrivi("NFileDB", "");
  ini.setSezione("Installazione");
  ini.Scrivi("Tipo", "");
}

}  // namespace vordan
