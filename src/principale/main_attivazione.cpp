// The main window's Load and Activate, and the hover highlight of its command captions.
#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <exception>

#include "cif/allineamento_cif.h"
#include "core/aiuto.h"
#include "core/caratteri_utf8.h"
#include "core/errore_intercettato.h"
#include "core/fatti_pratica.h"
#include "core/opzioni_evidenziazione.h"
#include "core/una_alla_volta.h"
#include "principale/main_collegamenti.h"
#include "principale/main_finestra.h"
#include "dossiers/frm_list_prat.h"
#include "server/controllo_trasferimento.h"
#include "server/controllo_versione.h"
#include "server/morna.h"
#include "server/stato_richiesta.h"
#include "platform/transfer/transfer_control.h"
#include "core/stato_globale.h"
#include "core/titolo_applicazione.h"
#include "database/nomi.h"
#include "platform/forms/controls.h"
#include "platform/forms/runtime.h"
#include "platform/text/clock.h"
#include "principale/posizione_aiuto.h"
#include "versione.h"

namespace vordan {

namespace {

constexpr long ArgomentoAiutoMain = 20000;
constexpr std::size_t LunghezzaDenominazione = 58;

using forms::toQt;

void impostaColore(QLabel& label, const QColor& colore) {
  QPalette tavolozza = label.palette();
  tavolozza.setColor(QPalette::WindowText, colore);
  label.setPalette(tavolozza);
}

}  // namespace

TestoDenominazione DenominazioneOperatore(const std::string& denominazione) {
  // The name is shown whole; a long one also in the tooltip, for a banner too narrow.
  return {"-  " + denominazione,
          utf8::characterCount(denominazione) <= LunghezzaDenominazione ? "" : denominazione};
}

void Main::onLoad() { PassiCaricamento(); }

void Main::RipetiCaricamento() { PassiCaricamento(); }

void Main::PassiCaricamento() {
  const std::string& riga = stato().gRigaComando;
  PrimaAttivazione = true;
  // The notices ignore the case of the argument; every other effect needs it exact.
  if (database::stessoNome(riga, "DEBUG"))
    forms::MsgBox("E' STATA ATTIVATA LA MODALITA' DEBUG");
  else if (database::stessoNome(riga, "TEST"))
    forms::MsgBox(
        "E' STATA ATTIVATA LA MODALITA' TEST, I DATI SARANNO ACQUISITI DAL DB DI TEST 817A");
  cmdGrafico_->setVisible(riga == "DEBUG");
  HelpContextID = ArgomentoAiutoMain;
  std::string titolo = std::string(TitoloApplicazione) + " " +
                       std::to_string(versione::Major) + "." + std::to_string(versione::Minor) +
                       "." + std::to_string(versione::Revision);
  if (riga == "TEST") titolo += "modalità TEST";
  setWindowTitle(toQt(titolo));
  const Date oggi = text::Today();
  calendario_->setSelectedDate(QDate(oggi.year(), oggi.month(), oggi.day()));
  LeggiOpzioniEvidenziazione();
  Timer_Timer();
  Timer_->start();
}

void Main::onActivate() {
  // A window that the activation itself opens (the download of an outdated dossier)
  // activates this window again when it closes: that return is part of the activation
  // under way, which goes on from where it was, not a new one that would open it again.
  const UnaAllaVolta turno(attivazioneInCorso_);
  if (!turno.presa()) return;

  forms::DoEvents();
  if (PrimaAttivazione) {
    forms::runTime().setHourglass(false);
    if (stato().gPrimaInstallazione) {
      MostraAiuto(ArgomentoAiutoMain);
      AffiancaAiuto(*this);
    }
    PrimaAttivazione = false;
  }
  try {
    mostraOperatore();
    avvisaPraticaPrecedenteVersione();
    passiCIF();
  } catch (const std::exception&) {
    // The window stays usable: the user learns what failed and may go on or leave.
    const ErroreIntercettato errore = erroreCorrente();
    forms::runTime().setHourglass(false);
    MostraErrore(errore);
  }
  MostraAttesa(false);
  forms::runTime().setHourglass(false);
}

void Main::mostraOperatore() {
  const StatoGlobale& s = stato();
  lblGrOpe_->setText(toQt(s.gGrupOpe));
  lblCompo_->setText(toQt(s.gOperatore));
  const TestoDenominazione nome = DenominazioneOperatore(s.gDenominazione);
  lblDenOper_->setText(toQt(nome.testo));
  lblDenOper_->setToolTip(toQt(nome.suggerimento));
}

// A dossier of a directive with client companies and a CIF item, whose client companies
// were never downloaded, was acquired before this version: it must be downloaded again.
void Main::avvisaPraticaPrecedenteVersione() {
  const StatoGlobale& s = stato();
  if (s.gAnnGest.empty() || s.gNumPratica.empty() || s.gCodDiret == 0) return;
  const bool committenti = LeggiGestioneCommittenti(s.gCodDiret, s.gAnnGest);
  const bool voceCIF = LeggiVoceSpesaCIF(s.gCodDiret, s.gAnnGest);
  if (!committenti || !voceCIF || EsisteScaricoAziende(s.gNumPratica, s.gAnnGest, s.gCodDiret))
    return;
  forms::MsgBox("La pratica " + s.gNumPratica +
                " è stata acquisita con una precedente versione dell'applicativo.\r\n"
                "Si rende necessario procedere all'aggiornamento della stessa.");
  dossiers::MostraFrmListPrat();
}

void Main::passiCIF() {
  // The CIF requests of one activation share one transfer control and identity page.
  const auto controllo = NuovoControlloTrasferimento();
  const auto pagina = NuovaPaginaIdentita();
  StatoRichiesta statoRichiesta;
  cif::FinestraRichiesta richiesta{cif::FinestraCif::Main, *controllo, *pagina, statoRichiesta};
  const cif::MostraAttesa attesa = [this](bool mostra) { MostraAttesa(mostra); };

  const std::string sceltaCentrale = cif::AggiornaTabellaSceltaPraticheCIF(richiesta, attesa);
  cif::BypassControlloCIFSessione();
  // The filling, when it ran, has set the flag: no check and no version check in this run.
  if (!stato().gControlloCIFSessione) {
    cif::CtrlCentraleForfaitSessione(richiesta, attesa);
    // The version check has given its own messages when the program may not go on.
    if (!ControlloVerAvvio()) forms::runTime().endProgram();
    MostraAttesa(false);
    stato().gControlloCIFSessione = true;
  }
  cif::AllineaPraticheSenzaScelta(richiesta, sceltaCentrale, attesa);
}

void Main::EvidenziaComando(const std::string& nome) {
  const StatoGlobale& s = stato();
  if (!s.gOptCambia && !s.gOptAumenta && !s.gOptSottolinea) return;
  const QString evidenziata = toQt(nome);
  for (QLabel* caption : findChildren<QLabel*>()) {
    if (!caption->objectName().startsWith(QLatin1Char('x'))) continue;
    const bool questa = caption->objectName() == evidenziata;
    if (s.gOptCambia) impostaColore(*caption, questa ? QColor(255, 0, 0) : QColor(0, 0, 255));
    QFont carattere = caption->font();
    if (s.gOptAumenta) carattere.setBold(questa);
    if (s.gOptSottolinea) carattere.setUnderline(questa);
    caption->setFont(carattere);
  }
}

void Main::Timer_Timer() { lblNow_->setText(toQt(TestoOrologio(text::Now()))); }

}  // namespace vordan
