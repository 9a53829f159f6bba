/*
 * The download menu: a modal form built in code, whose grid rows each pair an icon command with
 * its caption label, and whose clicks open the dossier lists, the course-data refresh or the
 * CIF-mode choice. The form owns one transfer control and one request state, shared by the version
 * check on its first activation and by the CIF choice. A hidden wait panel (PanAttesa, with LblInf
 * and LblInf2) sits under the grid for those requests. Both closing paths, the window's own close
 * and Esci, first try to cancel a running request, and the menu only goes when nothing was
 * cancelled.
 */
#include "cif/prima_scelta_cif.h"
#include "cif/servizi_cif.h"
#include "server/morna.h"
#include "dossiers/tipo_scarico_pratica.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <memory>
#include <string>

#include "core/aiuto.h"
#include "core/form_con_aiuto.h"
#include "core/manutenzione_avvio.h"
#include "core/stato_globale.h"
#include "dossiers/frm_list_prat.h"
#include "dossiers/frm_list_prat_aggiorna.h"
#include "dossiers/frm_list_prat_non_intest.h"
#include "platform/forms/command_icon.h"
#include "platform/forms/controls.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"
#include "platform/transfer/transfer_control.h"
#include "server/controllo_trasferimento.h"
#include "server/controllo_versione.h"
#include "server/invia_e_attendi.h"
#include "server/stato_richiesta.h"

namespace vordan::dossiers {

namespace {

using forms::Buttons;
using forms::Icon;
using forms::toQt;

// The help topic, passed both to the base form and to the Help command, so F1 and the command open
// the same page.
constexpr long ArgomentoAiutoTipoScarico = 30100;

// Lives only in this file; MostraTipoScaricoPratica is its single way in.
class TipoScaricoPratica final : public FormConAiuto {
 public:
  TipoScaricoPratica();

 protected:
  void onActivate() override;
  // Closed while a request of the menu runs, the menu cancels it and stays until the
  // request's steps have ended.
  void onUnload(bool& cancel) override { cancel = AnnullaRichiestaInCorso(*Inet_); }

 private:
  // Builds one grid row: the command in column 0 and its caption in column 1. Answers the command
  // so the constructor can connect its click.
  QPushButton* comando(QGridLayout* griglia, int riga, const char* nome, const char* nomeEtichetta,
                       const char* etichetta, QStyle::StandardPixmap icona);

  void cmdIntestatario_Click() { MostraFrmListPrat(); }
  void CmdNonIntestatario_Click() { MostraFrmListPratNonIntest(); }
  void cmdSceltaGestioneCIF_Click();
  void CmdCompletaDatiCorso_Click();
  void cmdHelp_Click() { MostraAiuto(ArgomentoAiutoTipoScarico); }

  // The menu's transfer control and request state, for the requests that run on it.
  std::unique_ptr<transfer::TransferControl> Inet_;
  StatoRichiesta mRispostaMenu_;
};

// Inet_ is made in the initializer list, before the body runs, so every handler connected below
// finds a transfer control.
TipoScaricoPratica::TipoScaricoPratica()
    : FormConAiuto("TipoScaricoPratica", ArgomentoAiutoTipoScarico),
      Inet_(NuovoControlloTrasferimento()) {
  setWindowTitle(toQt("Selezionare il tipo di pratica."));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(forms::newLabel(this, "Label9", "Selezionare la tipologia di scarico:"));
  auto* griglia = new QGridLayout;
  layout->addLayout(griglia);

  // The rows 0 to 5 fix the order of the commands on screen; a new command needs its own row
  // number.
  auto* intestatario = comando(griglia, 0, "cmdIntestatario", "lblIntestatario",
                               "Pratiche intestate all'operatore", QStyle::SP_ArrowDown);
  auto* nonIntestatario =
      comando(griglia, 1, "CmdNonIntestatario", "lblNonIntestatario",
              "Pratiche intestate ad un operatore Capofila  diverso ", QStyle::SP_DirLinkIcon);
  auto* sceltaCIF = comando(
      griglia, 2, "cmdSceltaGestioneCIF", "lblSceltaGestioneCIF",
      "Scelta della modalità di gestione dei CIF (forfetizzazione/non forfetizzazione)",
      QStyle::SP_FileDialogListView);
  auto* completaDati = comando(griglia, 3, "CmdCompletaDatiCorso", "lblCompletaDatiCorso",
                               "Completa nuovi dati Corsi", QStyle::SP_BrowserReload);
  // This is the only command with a tooltip; its caption alone does not say which fields are
  // refreshed.
  completaDati->setToolTip(toQt("Aggiornamento del Codice Percorso e del Tipo Rapporto"));
  auto* aiuto =
      comando(griglia, 4, "cmdHelp", "lblHelp", "Guida in linea", QStyle::SP_DialogHelpButton);
  auto* esci = comando(griglia, 5, "cmdEsci", "lblEsci", "Esci", QStyle::SP_DialogCloseButton);

  // Shown by the requests that run on the menu.
  auto* PanAttesa = forms::newControl<QFrame>(this, "PanAttesa");
  auto* attesa = new QVBoxLayout(PanAttesa);
  attesa->addWidget(forms::newLabel(
      PanAttesa, "LblInf", "Scarico Dati dal server della Regione in corso, attendere prego ..."));
  attesa->addWidget(forms::newLabel(PanAttesa, "LblInf2"));
  // Hidden from the start; only a request running on the menu shows it.
  PanAttesa->hide();
  layout->addWidget(PanAttesa);

  connect(intestatario, &QPushButton::clicked, this, [this] { cmdIntestatario_Click(); });
  connect(nonIntestatario, &QPushButton::clicked, this, [this] { CmdNonIntestatario_Click(); });
  connect(sceltaCIF, &QPushButton::clicked, this, [this] { cmdSceltaGestioneCIF_Click(); });
  connect(completaDati, &QPushButton::clicked, this, [this] { CmdCompletaDatiCorso_Click(); });
  connect(aiuto, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
  // While a request of the menu runs, Esci cancels it.
  connect(esci, &QPushButton::clicked, this, [this] {
    // When a request was running, the click only cancels it and the menu stays open; a second
    // click with nothing running closes it.
    if (!AnnullaRichiestaInCorso(*Inet_)) unload();
  });
}

QPushButton* TipoScaricoPratica::comando(QGridLayout* griglia, int riga, const char* nome,
                                         const char* nomeEtichetta, const char* etichetta,
                                         QStyle::StandardPixmap icona) {
  // The caption is the label beside the command; the command itself shows a picture.
  auto* pulsante = forms::newButton(this, nome, "");
  pulsante->setIcon(forms::standardIconFor(pulsante, icona));
  // A fixed size keeps every command square and the same size, whatever its icon.
  pulsante->setFixedSize(36, 36);
  auto* testo = forms::newLabel(this, nomeEtichetta, etichetta);
  // With the label as buddy, the caption's mnemonic moves focus to the command beside it.
  testo->setBuddy(pulsante);
  griglia->addWidget(pulsante, riga, 0);
  griglia->addWidget(testo, riga, 1);
  return pulsante;
}

void TipoScaricoPratica::onActivate() {
  // Once per run of the program, whichever activation of the menu comes first.
  StatoGlobale& s = stato();
  // The flag lives in the global state, not in the form, so a menu opened again later in the same
  // run skips the check.
  if (s.gVersioneControllata) return;
  // Set before the message and the check, so an activation that arrives while they run returns at
  // once instead of starting them again.
  s.gVersioneControllata = true;
  forms::MsgBox(
      "Al fine di evitare anomalie legate alla formattazione dei dati da acquisire\r\n"
      "verrà ora verificato il numero di versione minima utilizzabile.\r\n"
      "(Potrebbero essere visualizzate informazioni aggiuntive.)",
      Buttons::OK, Icon::Information, "Controllo della versione di Vordan.");
  // Only informs: the menu stays open with every command available, whatever it says.
  ControlloVersioneMenu(*Inet_, mRispostaMenu_);
}

void TipoScaricoPratica::cmdSceltaGestioneCIF_Click() {
  // The first choice asks the central archive on the menu's own transfer control.
  const auto WebBrowser1 = NuovaPaginaIdentita();
  cif::FinestraRichiesta finestra{cif::FinestraCif::TipoScaricoPratica, *Inet_, *WebBrowser1,
                                  mRispostaMenu_};
  cif::SceltaGestioneCIF(finestra);
}

void TipoScaricoPratica::CmdCompletaDatiCorso_Click() {
  forms::MsgBox(
      "Questa operazione puo' richiedere alcuni minuti, il tempo necessario è proporzionale al "
      "numero di pratiche da aggiornare.",
      Buttons::OK, Icon::Information, "");
  // Filled inside the inner block, so the hourglass is gone before the update form or the question
  // appears.
  std::string senzaPercorso;
  {
    forms::ScopedHourglass clessidra;
    senzaPercorso = ElencaPraticheSenzaPercorso();
  }
  // A non-empty list means some dossier lacks its course data: the update form opens without
  // asking.
  if (!senzaPercorso.empty()) {
    MostraFrmListPratAggiorna();
    return;
  }
  // Nothing is missing, yet the update would rewrite every dossier in the database, so the
  // operator has to confirm it first.
  const forms::Answer risposta = forms::MsgBox(
      "Non sono stati rilevati corsi privi di informazioni indispensabili (Codice Percorso e "
      "Tipo Rapporto).\r\n"
      "(il controllo prende in considerazione solo pratiche con anno gestione successivo al "
      "2007)\r\n"
      "Procedendo nell'aggiornamento verranno aggiornati i valori dei campi\r\n"
      "Codice Percorso, Tipo Rapporto, Codice CUP e IdOperazione\r\n"
      "per TUTTE le pratiche presenti nella base dati.\r\n"
      "Procedere con l'aggiornamento?",
      Buttons::YesNo, Icon::None, "Conferma Aggiornamento");
  // No leaves the menu as it was, with nothing updated.
  if (risposta == forms::Answer::Yes) MostraFrmListPratAggiorna();
}

}  // namespace

void MostraTipoScaricoPratica() {
  // The menu lives on the stack, and showModal returns only once it has closed, so its transfer
  // control is destroyed with it.
  TipoScaricoPratica menu;
  forms::runTime().showModal(menu);
}

}  // namespace vordan::dossiers
