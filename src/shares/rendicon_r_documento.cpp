// The document the form by document shows: its header from the picker's choice or from the
// database, the operator's first document, and the document choice.
#include <QLabel>

#include "core/connessioni.h"
#include "core/conversioni.h"
#include "core/stato_globale.h"
#include "documents/cerca.h"
#include "platform/forms/controls.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"
#include "platform/text/format.h"
#include "shares/rendicon_r_form.h"
#include "shares/sel_corso_qp_dati.h"

namespace vordan::shares {

namespace {

// Fills the document header of the cost-share form and then loads that document's shares,
// subtotals and summary under a waiting panel. The header comes either from the values the
// document picker left in its search state or from the operator's row in QryTipoGiustificativi.
// cmdSelGiustif_Click runs the picker and chooses between those two sources. When the shown
// document can no longer be read, it falls back to the picker's previous document or to an empty
// header. CaricaPrimoGiustificativo picks the lowest-numbered eligible document on its own.
// Amounts use a whole-lire mask and a two-decimal euro mask.
constexpr const char* kMascheraLire = "##,###,###,###,###";
constexpr const char* kMascheraEuro = "##,###,###,##0.00";

// A number the picker handed over as text; "" for one that does not read as a number.
std::string importo(const std::string& testo, const char* maschera) {
  // A conversion or format failure is caught, so a malformed amount blanks its label instead of
  // stopping the fill.
  try {
    return text::Format(ConvertiInNumero(Variant(testo)), maschera);
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

void RendiconR::mostraQuietanza(const std::string& data) {
  // An empty date means not receipted: the caption says so, the marker shape is hidden and the
  // date label is emptied. Any date shows the other caption and the shape.
  Label14->setText(forms::toQt(data.empty() ? "Non quietanzato" : "Quietanzato in data"));
  Shape12->setVisible(!data.empty());
  forms::setTextOf(lblDataQ, data);
}

void RendiconR::svuotaIntestazione() {
  for (QLabel* l : {lblProgrGiustificativo_, lblNumFatturaVal, lblDescr_, lblTipo_, lblCodTipo_,
                    lblData_, lblRifCodFisc, LblRif, lblImporto, lblImportoEuro, Label14, lblDataQ})
    l->clear();
  Shape12->hide();
}

void RendiconR::scriviIntestazioneDaScelta() {
  const auto& c = statoCerca();
  forms::setTextOf(lblProgrGiustificativo_, c.gSelProgrGiustificativo);
  // The invoice number is shown only for type code "1"; every other type leaves the label empty.
  forms::setTextOf(lblNumFatturaVal, c.gSelCodTipo == "1" ? c.gSelNumFattura : std::string());
  forms::setTextOf(lblDescr_, c.gSelDescrizione);
  forms::setTextOf(lblTipo_, c.gSelTipoDescr);
  forms::setTextOf(lblCodTipo_, c.gSelCodTipo);
  std::string data;
  // When the picker's date text cannot be formatted, it is shown as handed over instead of being
  // dropped.
  try {
    data = text::Format(Variant(c.gSelData), "dd/mm/yyyy");
  } catch (const std::exception&) {
    data = c.gSelData;
  }
  forms::setTextOf(lblData_, data);
  forms::setTextOf(lblRifCodFisc, c.gSelRifCodFisc);
  forms::setTextOf(LblRif, c.gSelRiferimento);
  forms::setTextOf(lblImporto, importo(c.gSelImporto, kMascheraLire));
  forms::setTextOf(lblImportoEuro, importo(c.gSelImportoEuro, kMascheraEuro));
  mostraQuietanza(c.gSelDataQuietanza.empty() ? std::string()
                                              : text::Format(Variant(c.gSelDataQuietanza), "dd/mm/yyyy"));
}

bool RendiconR::scriviIntestazioneDaBase(const std::string& progrGiustificativo) {
  RigheQuote documento;
  documento.apri(connessione(),
                 "SELECT * FROM QryTipoGiustificativi WHERE GrupOpe = ?1 AND Operatore = ?2 AND "
                 "ProgrGiustificativo = ?3",
                 {stato().gGrupOpe, numeroOperatore(stato().gOperatore), progrGiustificativo});
  // No row leaves every label untouched; callers clear the header themselves when this returns
  // false.
  if (documento.vuoto()) return false;
  const auto testo = [&](const char* c) { return ConvertiInTesto(documento.campo(c), "str"); };
  forms::setTextOf(lblProgrGiustificativo_, testo("ProgrGiustificativo"));
  forms::setTextOf(lblNumFatturaVal, testo("NumFattura"));
  forms::setTextOf(lblDescr_, testo("Descrizione"));
  forms::setTextOf(lblTipo_, testo("Descr"));
  forms::setTextOf(lblCodTipo_, testo("TipoGiustif"));
  forms::setTextOf(lblData_, text::Format(documento.campo("Data"), "dd/mm/yyyy"));
  forms::setTextOf(lblRifCodFisc, testo("Riferimento_CodFisc"));
  forms::setTextOf(LblRif, testo("Riferimento"));
  forms::setTextOf(lblImporto, text::Format(documento.campo("ImportoTotale"), kMascheraLire));
  forms::setTextOf(lblImportoEuro, text::Format(documento.campo("ImportoTotaleEuro"), kMascheraEuro));
  const Variant quietanza = documento.campo("DataQuietanza");
  // A null receipt date shows the document as not receipted.
  mostraQuietanza(quietanza.isNull() ? std::string() : text::Format(quietanza, "dd/mm/yyyy"));
  return true;
}

void RendiconR::CaricaPrimoGiustificativo() {
  // The lowest progressive number wins, skipping the '000000' document and those marked as
  // indirect running costs.
  const Variant primo = connessione().scalar(
      "SELECT ProgrGiustificativo FROM QryTipoGiustificativi WHERE GrupOpe = ?1 AND Operatore = ?2 "
      "AND ProgrGiustificativo <> '000000' AND CostoIndirettoFunzionamento = 'N' "
      "ORDER BY ProgrGiustificativo LIMIT 1",
      {stato().gGrupOpe, numeroOperatore(stato().gOperatore)});
  // No document, or one that cannot be read back, leaves an empty header; the share list is not
  // loaded here.
  if (primo.isNull() || primo.isEmpty() || !scriviIntestazioneDaBase(ConvertiInTesto(primo, "str")))
    svuotaIntestazione();
}

void RendiconR::mostraDocumento() {
  Panel_Attesa->show();
  // Lets the waiting panel paint before the loads below hold the event loop.
  forms::DoEvents();
  // The item and sub-item are read first because CaricaQuoteVoce filters the shares by them.
  LeggiVoceSottovoce();
  CaricaQuoteVoce();
  MostraSubTotali();
  CaricaRiepilogo();
  Panel_Attesa->hide();
  ModoForm = "Navigazione";
}

void RendiconR::cmdSelGiustif_Click() {
  forms::ScopedHourglass clessidra;
  // Tells the picker which form called it, so it hands its choice back through the RENDICONR
  // caller interface.
  stato().gChiamanteCerca = "RENDICONR";
  {
    // The hourglass is off while the modal picker is up and back on once it closes. The inner
    // block destroys the picker before its choice is read.
    clessidra.off();
    documents::Cerca picker(static_cast<ChiamanteRendiconR&>(*this));
    forms::runTime().showModal(picker);
    clessidra.on();
  }
  const auto& c = statoCerca();
  // A non-empty progressive number in the search state means the user picked a document.
  if (!c.gSelProgrGiustificativo.empty()) {
    scriviIntestazioneDaScelta();
    mostraDocumento();
    return;
  }
  if (lblProgrGiustificativo().empty()) return;  // cancelled with no document shown
  // Cancelled: the shown document is read again; when it was deleted meanwhile, the one the
  // picker's list was left on takes its place, or none.
  if (scriviIntestazioneDaBase(lblProgrGiustificativo())) return;
  // Example: the shown document 000123 was deleted and the picker's list stood on 000130, so
  // 000130 is read. With no such number, or no row for it, the header is emptied. The share data
  // is reloaded either way.
  if (c.gSelProgrGiustifPrec.empty() || !scriviIntestazioneDaBase(c.gSelProgrGiustifPrec))
    svuotaIntestazione();
  mostraDocumento();
}

}  // namespace vordan::shares
