// The side commands of the activity form: the flat-rate cap, the expense grouping, the
// parent course, the criteria, exit, the developer's console, and the summary panel's
// return. The save, New, Modify and Delete live in rendicon_salva.cpp,
// rendicon_nuova.cpp and rendicon_elimina.cpp.
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <exception>

#include "core/console_sql.h"
#include "core/conversioni.h"
#include "core/manutenzione_avvio.h"
#include "core/resoconti.h"
#include "core/stato_cerca.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/forms/controls.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"
#include "platform/text/convert.h"
#include "reports/conto_economico.h"
#include "shares/apri_selezion.h"
#include "shares/corso_padre.h"
#include "shares/rendicon_form.h"
#include "shares/salva_quota.h"
#include "shares/tetto_forfait.h"

namespace vordan::shares {

namespace {

// The entry of a combo whose code (before " - ") is `codice`; -1 when none.
int voceConCodice(const QComboBox* c, const std::string& codice) {
  for (int i = 0; i < c->count(); ++i) {
    const std::string voce = forms::fromQt(c->itemText(i));
    if (voce.rfind(codice + " - ", 0) == 0) return i;
  }
  return -1;
}

bool voceCIF(const std::string& voce) { return voce == "q" || voce == "e"; }

}  // namespace

void Rendicon::cmdMaxImportoIndiretto_Click() {
  const StatoGlobale& s = stato();
  DatiCalcolaTetto d;
  d.idAttivita = statoCerca().gIdAttivita;
  d.sceltaForfaitPratica = s.gSceltaForfaitPratica;
  d.codDiret = s.gCodDiret;
  d.annGest = s.gAnnGest;
  d.consuntivoStampato = s.gConsuntivoStampato;
  d.r1Stampato = s.gR1Stampato;
  if (!CalcolaTettoForfait(connessione(), d).fatto()) return;
  // The flat-rate share changed: the list shows it again, on the same share.
  MantieniPosizione = true;
  CaricaQuoteVoce();
}

void Rendicon::cmdGruppiSpesa_Click() {
  if (stato().gGruppoVociSpesa == "fghil")
    reports::MostraContoEconomico();
  else
    forms::MsgBox("La direttiva selezionata non prevede raggruppamenti particolari.");
}

void Rendicon::cmdCorsoPadre_Click() {
  // The view sets the pointer back when it is activated.
  forms::runTime().setHourglass(true);
  MostraCorsoPadre();
}

void Rendicon::cmdSelezion_Click() {
  StatoGlobale& s = stato();
  s.gChiamanteSelezion = "RENDICON";
  s.gSelezioneDaRendiconto = true;
  if (ApriSelezion()) ApriSelezion()();
  // Whether a dossier was chosen or not, the next activation reloads the criteria.
  s.gRicaricaCriteri = true;
}

void Rendicon::cmdEsci_Click() {
  PulisciSubTotaliQP();
  unload();
}

void Rendicon::CmdForzatureDebug_Click() { ConsoleSQLDebug(); }

// --- The summary panel's return.

void Rendicon::costruisciRitorna() {
  cmd_ritorna = forms::newButton(Fr_Riepilogo, "cmd_ritorna", "Ritorna");
  cmd_ritorna->setAutoDefault(false);
  if (auto* griglia = qobject_cast<QGridLayout*>(Fr_Riepilogo->layout()))
    griglia->addWidget(cmd_ritorna, 5, 3);
  connect(cmd_ritorna, &QPushButton::clicked, this, [this] { cmd_ritorna_Click(); });
}

void Rendicon::chiudiRiepilogo() {
  Fr_Riepilogo->hide();
  AggiornaImportiEuro();
}

// Brings the form to the share picked in the summary: its item and sub-item are chosen
// (the CIF view switched when the item needs it) and the list is reloaded on that share.
void Rendicon::cmd_ritorna_Click() {
  MantieniPosizione = true;
  MsgDebug("Nella 3.6.3. in linea questa correzione non c'è (Se non ho record va in errore).");
  const int riga = GridRiepilogo->currentRow();
  const QTableWidgetItem* prima = riga >= 0 ? GridRiepilogo->item(riga, 0) : nullptr;
  if (riga < 0 || riga >= rset_Riepilogo.conta() || prima == nullptr || prima->text().isEmpty()) {
    MantieniPosizione = false;
    chiudiRiepilogo();
    return;
  }
  try {
    forms::ScopedHourglass clessidra;
    const RigheQuote::Riga& r = rset_Riepilogo.righe()[static_cast<std::size_t>(riga)];
    const auto campo = [&r](const char* nome) {
      const auto it = r.find(nome);
      return it == r.end() ? std::string() : TestoOVuoto(it->second);
    };
    const std::string voce = campo("CodVoceSpesa");
    const std::string sottoVoce = campo("CodSottoVoceSpesa");
    const auto codice = r.find("CodGiustificativo");
    CodQuotaCorrente =
        codice == r.end() ? 0 : static_cast<long>(text::CDbl(codice->second));
    const Variant descrizione = connessione().scalar(
        "SELECT Descrizione FROM VociSpesa WHERE CodVoceSpesa = ?1", {voce});
    if (descrizione.isNull()) {
      clessidra.off();
      forms::MsgBox("ATTENZIONE: Codice Voce di Spesa non trovato. Contattare il servizio di "
                    "assistenza Brenvo, riportando questo messaggio.",
                    forms::Buttons::OK, forms::Icon::Critical, "Ritorna");
      clessidra.on();
      if (CmbVocediSpesa->count() > 0) CmbVocediSpesa->setCurrentIndex(0);
      if (cmbSottoVocediSpesa->count() > 0) cmbSottoVocediSpesa->setCurrentIndex(0);
    } else {
      if (optCIFsi->isChecked() && !voceCIF(voce)) {
        optCIFno->setChecked(true);
        optCIF_Click();
      } else if (optCIFno->isChecked() && voceCIF(voce)) {
        optCIFsi->setChecked(true);
        optCIF_Click();
      }
      // Choosing the entries only refreshes the sub-items: MantieniPosizione holds the list.
      const int v = voceConCodice(CmbVocediSpesa, voce);
      if (v >= 0 && v != CmbVocediSpesa->currentIndex()) {
        CmbVocediSpesa->setCurrentIndex(v);
        CmbVocediSpesa_Click();
      }
      const int sv = voceConCodice(cmbSottoVocediSpesa, sottoVoce);
      if (sv >= 0) cmbSottoVocediSpesa->setCurrentIndex(sv);
      LeggiVoceSottovoce();
    }
    CaricaQuoteVoce();
  } catch (const std::exception&) {
    CodQuotaCorrente = 0;
  }
  MantieniPosizione = false;
  chiudiRiepilogo();
}

}  // namespace vordan::shares
