/*
 * Builds the start-up form with a waiting panel titled INSTALLAZIONE, then runs the first start-up
 * steps on load. Those steps are the splash screen, the check that the settings file exists, the
 * completion of its missing sections, the read of the installation settings and the move into the
 * program folder.
 */
#include "core/avvio.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>
#include <filesystem>

#include "core/cartella_programma.h"
#include "core/completamento_ini.h"
#include "core/impostazioni_installazione.h"
#include "core/splash_screen.h"
#include "core/stato_globale.h"
#include "platform/forms/runtime.h"

namespace vordan {

Avvio::Avvio() : Form("Avvio") {
  setWindowTitle(QStringLiteral("Vordan"));
  auto* layout = new QVBoxLayout(this);
  Panel_Attesa_ = new QFrame(this);
  Panel_Attesa_->setObjectName("Panel_Attesa");
  Panel_Attesa_->setFrameShape(QFrame::Panel);
  Panel_Attesa_->setFrameShadow(QFrame::Raised);
  auto* pannello = new QVBoxLayout(Panel_Attesa_);
  lblTitolo_ = new QLabel(QStringLiteral("INSTALLAZIONE"), Panel_Attesa_);
  lblTitolo_->setObjectName("lblTitolo");
  lblTitolo_->setAlignment(Qt::AlignCenter);
  pannello->addWidget(lblTitolo_);
  layout->addWidget(Panel_Attesa_);
}

// Answers false on every call, since nothing here shows the main frame.
bool cornicePrincipaleMostrata() {
  // The main frame comes with the rest of the road.
  return false;
}

void Avvio::onLoad() {
  StatoGlobale& s = stato();

  Panel_Attesa_->hide();
  forms::DoEvents();

  // gSplashVisibile turns true only after the splash has been shown and pending events processed.
  s.gSplashVisibile = false;
  SplashScreen::mostra();
  forms::DoEvents();
  s.gSplashVisibile = true;

  // Nothing below may touch the settings file before this check.
  if (!std::filesystem::exists(fileNelProgramma(NomeFileINI))) segnalaINIMancante();
  // Each completion runs only when its section is missing, so a file that already has it is not
  // rewritten; both run before the installation settings are read.
  if (!EsisteSezioneINI("APPRENDISTATO")) CompletaINIApprendistato();
  if (!EsisteSezioneINI("Installazione")) CompletaINIInstallazione();
  LeggiImpostazioniInstallazione();
  // Relative paths used from here on resolve against the program folder.
  std::filesystem::current_path(s.gCartellaProgramma);
}

}  // namespace vordan
