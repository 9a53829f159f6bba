// The share shown one at a time on the activity form: painting and emptying the frame,
// the record buttons, the twin lire/euro boxes, cancel, the summary panel, the share list
// and the subtotals it rebuilds for this workstation.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <iterator>
#include <stdexcept>
#include <string_view>

#include "cif/idoneita_cif.h"
#include "core/conversioni.h"
#include "core/errore_intercettato.h"
#include "core/fatti_pratica.h"
#include "core/resoconti.h"
#include "core/stato_cerca.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/forms/controls.h"
#include "platform/forms/runtime.h"
#include "platform/text/convert.h"
#include "platform/text/format.h"
#include "platform/text/runtime_error.h"
#include "core/importi_quota.h"
#include "shares/rendicon_form.h"

namespace vordan::shares {

using namespace text;

namespace {

// A column painted without the null-safe conversion: Null is run-time error 94.
std::string grezzo(const Variant& v) {
  if (v.isNull()) raise(94);
  return CStr(v);
}

}  // namespace

// Paints the share under the rset_Quote cursor into the frame. Boxes filled through grezzo refuse
// a Null column with error 94, while the boxes filled through ComeTesto take Null.
void Rendicon::AggiornaDati() {
  // An empty list leaves every box as it was; CaricaQuoteVoce blanks the frame itself in that case
  // with AzzeraCampi.
  if (rset_Quote.vuoto()) return;
  // Past the last row only the record counter is cleared, so the other boxes keep showing the
  // share painted before.
  if (rset_Quote.eof()) {
    lblNumRecord->clear();
    return;
  }
  try {
    const RigheQuote& q = rset_Quote;
    // The description comes from the joined type table's column first and falls back to the plain
    // Descrizione column when that one is Null.
    Variant descr = q.campo("QryTipoGiustificativi.Descrizione");
    if (descr.isNull()) descr = q.campo("Descrizione");
    forms::setTextOf(txtNumFattura, ComeTesto(q.campo("NumFattura")));
    forms::setTextOf(txt_Giustif, grezzo(descr));
    forms::setTextOf(txt_TipoGiustif, ComeTesto(q.campo("Descr")));
    forms::setTextOf(MaskData, ComeTesto(q.campo("Data")));
    forms::setTextOf(txtRiferimento_CodFisc, ComeTesto(q.campo("Riferimento_CodFisc")));
    forms::setTextOf(txt_Fornitore, ComeTesto(q.campo("Riferimento")));
    forms::setTextOf(txt_importo, grezzo(q.campo("QuotaParte")));
    // The euro amount is formatted with two decimals, while the lire amount is shown as the raw
    // column text.
    forms::setTextOf(txt_importoEuro, Format(CDbl(q.campo("QuotaParteEuro")), "###,###,##0.00"));
    forms::setTextOf(txt_PartnerCF, ComeTesto(q.campo("PartnerCodFiscale")));
    forms::setTextOf(txt_PartnerDenom, ComeTesto(q.campo("PartnerDenom")));
    // With optCIFsi checked and gAnnualitaCIF equal to 0000, the remaining share is computed
    // rather than read: 20% of the activity's direct costs, rounded to cents, less what
    // LeggiQuotaForfait returns for the activity. Example: direct costs of 1234.56 give 246.912,
    // rounded to 246.91; with 200.00 returned, the euro box shows 46.91.
    if (optCIFsi->isChecked() && stato().gAnnualitaCIF == "0000") {
      const long id = statoCerca().gIdAttivita;
      double base = SommaCostiDiretti(id);
      // A zero or negative sum is not scaled, so it goes into the subtraction as it is.
      if (base > 0) base = Round(base * 0.2, 2);
      const double rimanente = base - LeggiQuotaForfait(id);
      forms::setTextOf(txt_QuotaRimanenteEuro, numberText(rimanente, ','));
      // The lire box is derived from the euro result through LirePerEuro, rounded to whole units.
      forms::setTextOf(txt_QuotaRimanente, numberText(Round(rimanente * LirePerEuro, 0), ','));
    } else {
      // In every other case both remaining-share boxes are read from the row's partial-amount
      // columns.
      forms::setTextOf(txt_QuotaRimanente, grezzo(q.campo("ImportoParziale")));
      forms::setTextOf(txt_QuotaRimanenteEuro,
             Format(CDbl(q.campo("ImportoParzialeEuro")), "###,###,##0.00"));
    }
    forms::setTextOf(txtFlagCif, grezzo(q.campo("CostoIndirettoFunzionamento")));
    forms::setTextOf(txtCodTipoGiustif, ComeTesto(q.campo("TipoGiustif")));
    forms::setTextOf(txtProgrGiustificativo, grezzo(q.campo("ProgrGiustificativo")));
    forms::setTextOf(txtCodGiustificativo, grezzo(q.campo("CodGiustificativo")));
    forms::setTextOf(txtImportoTot, grezzo(q.campo("ImportoTotale")));
    // The counter is one-based: cursor position 0 in a list of 12 shows Num.Rec 1 di 12.
    lblNumRecord->setText(forms::toQt("Num.Rec " + std::to_string(q.posizione() + 1) + " di " +
                                      std::to_string(q.conta())));
    // The receipt date box is shown only when the row has a date; its text must be set before
    // impostaStatoQuietanza, which picks the status caption from that text.
    const std::string quietanza = ComeTesto(q.campo("DataQuietanza"));
    maskDataQuietanza->setVisible(!quietanza.empty());
    forms::setTextOf(maskDataQuietanza, quietanza);
    impostaStatoQuietanza();
    // The delegated box is ticked only for the exact value S; Null or any other text leaves it
    // clear.
    ChkQPdelegata->setChecked(ComeTesto(q.campo("QPdelegata")) == "S");
  } catch (const std::exception&) {
    // The frame stays partly painted; the list goes back to its first share.
    const ErroreIntercettato errore = erroreCorrente();
    // Description, error number and routine name are joined without separators in one message.
    forms::MsgBox(errore.descrizione + std::to_string(errore.numero) + "AggiornaDati_Err");
    rset_Quote.primo();
  }
}

// Blanks the listed share boxes, the counter, the delegated tick and the partner boxes; the status
// caption and the receipt date box are left to the caller, as CaricaQuoteVoce does.
void Rendicon::AzzeraCampi() {
  lblNumRecord->clear();
  for (QLineEdit* b : {txtNumFattura, txt_Giustif, txt_TipoGiustif, MaskData,
                       txtRiferimento_CodFisc, txt_Fornitore, txt_importo, txt_importoEuro,
                       txt_QuotaRimanente, txt_QuotaRimanenteEuro, txtFlagCif, txtCodTipoGiustif,
                       txtProgrGiustificativo, txtCodGiustificativo, txtImportoTot})
    b->clear();
  ChkQPdelegata->setChecked(false);
  txt_PartnerCF->clear();
  txt_PartnerDenom->clear();
}

// Enables or disables the four record buttons as one.
void Rendicon::ImpostaNavigazione(bool abilita) {
  for (QPushButton* b : {cmdFirst, cmdPrevious, cmdNext, cmdLast}) b->setEnabled(abilita);
}

// Moves the cursor by name and repaints; the names must match exactly, and an unknown one only
// repaints the current row.
void Rendicon::SpostaRecord(const std::string& direzione) {
  if (rset_Quote.vuoto()) return;
  if (direzione == "Primo") rset_Quote.primo();
  if (direzione == "Ultimo") rset_Quote.ultimo();
  if (direzione == "Precedente") rset_Quote.precedente();
  // Next never steps past the last row: at EOF it goes back to the last row, and on the last one
  // it stays. Example: with 5 rows at position 4, 4 < 4 fails and the cursor does not move.
  if (direzione == "Successivo") {
    if (rset_Quote.eof())
      rset_Quote.ultimo();
    else if (rset_Quote.posizione() < rset_Quote.conta() - 1)
      rset_Quote.successivo();
  }
  AggiornaDati();
}

// The invoice number label and box show only when the type code box holds exactly 1.
void Rendicon::impostaLayoutTipo() {
  const bool fattura = forms::textOf(txtCodTipoGiustif) == "1";
  lblNumFattura->setVisible(fattura);
  txtNumFattura->setVisible(fattura);
}

// Reads the receipt date from its box: empty text hides the box and gives the unpaid caption,
// while any text shows the box with the paid caption; the caption is shown either way.
void Rendicon::impostaStatoQuietanza() {
  const bool pagato = !forms::textOf(maskDataQuietanza).empty();
  maskDataQuietanza->setVisible(pagato);
  lblStato->setText(forms::toQt(pagato ? "Giustificativo quietanzato in data"
                                       : "Giustificativo non quietanzato"));
  lblStato->show();
}

// Links each lire box to its euro twin: the share pair with its own mask and the extra flag, the
// remaining-share pair, and the totals pair through CollegaTotale.
void Rendicon::collegaImporti() {
  CollegaImporti(*txt_importo, *txt_importoEuro, "##,###,###,###", true);
  CollegaImporti(*txt_QuotaRimanente, *txt_QuotaRimanenteEuro, "###,###,###,###");
  CollegaTotale(*txt_Tot, *txt_TotEuro);
}

// While the share box is empty, as after AzzeraCampi, nothing is redrawn; otherwise both the share
// pair and the remaining-share pair are.
void Rendicon::AggiornaImportiEuro() {
  if (forms::textOf(txt_importo).empty()) return;
  RidisegnaImportiEuro(*txt_importo, *txt_importoEuro);
  RidisegnaImportiEuro(*txt_QuotaRimanente, *txt_QuotaRimanenteEuro);
}

// When gEsitoScelta is ANNULLA, the question and the per-mode restore of the frame are skipped;
// otherwise only a Yes goes on. Insertion modes blank the frame, while Modifica repaints the
// current row and so drops the edits.
void Rendicon::cmd_Annulla_Click() {
  StatoGlobale& s = stato();
  if (s.gEsitoScelta != "ANNULLA") {
    if (forms::MsgBox("Confermi l'annullamento dell'operazione?", forms::Buttons::YesNo,
                      forms::Icon::None, "Quote Parte") != forms::Answer::Yes)
      return;
    if (ModoForm == "Inserzione" || ModoForm == "InserzioneCIF" ||
        ModoForm == "InserzioneCIF a Forfait")
      AzzeraCampi();
    else if (ModoForm == "Modifica")
      AggiornaDati();
    else if (ModoForm == "Navigazione")
      MsgDebug("Non dovrei passare di qua.");
  }
  AbilitaOpzioniCIF();
  // A CIF insertion turns the three lists back on and empties the description box.
  if (ModoForm == "InserzioneCIF" || ModoForm == "InserzioneCIF a Forfait") {
    cmbCorsiBox->setEnabled(true);
    CmbVocediSpesa->setEnabled(true);
    cmbSottoVocediSpesa->setEnabled(true);
    txt_Giustif->clear();
    InserimentoInCorso = false;
    RipristinaPulsanti();
  } else if (ModoForm == "Inserzione") {
    CmbVocediSpesa->setCurrentText(forms::toQt(VoceSalvata));
    cmbSottoVocediSpesa->setCurrentText(forms::toQt(SottoVoceSalvata));
    // The saved key nessuno means no share was shown before the insertion, so the frame stays
    // blank with its date and status hidden.
    if (CodQuotaSalvata != "nessuno") {
      // A key that does not parse leaves the cursor where it is, and that row is repainted.
      const auto cod = parseNumber(CodQuotaSalvata);
      if (cod) rset_Quote.trova(static_cast<long>(*cod));
      AggiornaDati();
    } else {
      MaskData->clear();
      lblStato->hide();
      maskDataQuietanza->hide();
    }
    InserimentoInCorso = false;
    RipristinaPulsanti();
  } else if (ModoForm == "Modifica") {
    // Modifica only restores the buttons here; the row was repainted above unless gEsitoScelta was
    // ANNULLA.
    RipristinaPulsanti();
  }
  // The euro twins are redrawn last, once the boxes have been restored.
  AggiornaImportiEuro();
}

// Opens the summary: the delegation filter is emptied so all of the activity's shares are listed,
// then the subtotals and the list are rebuilt and the summary cursor is put on the shown share.
void Rendicon::Cmd_Visualiz_Click() {
  attesa(true);
  IniCmbDelega();
  FiltroDelega.clear();
  MostraSubTotali();
  CaricaRiepilogo();
  // An empty or non-numeric key box gives key 0, which leaves the summary cursor where apri put
  // it.
  const auto cod = parseNumber(forms::textOf(txtCodGiustificativo));
  CodQuotaCorrente = cod ? static_cast<long>(*cod) : 0;
  if (CodQuotaCorrente != 0) rset_Riepilogo.trova(CodQuotaCorrente);
  attesa(false);
  Fr_Riepilogo->show();
}

// Leaving the euro box in euro mode: a number gets its two decimals, anything else is
// refused and the focus goes back (the shared check the box runs on losing the focus).
void Rendicon::esceImportoEuro() { VerificaUscitaEuro(*txt_importoEuro); }

// Reads the receipt date of the first document by rowid with progressive 000000 for the current
// annuality; for annuality 0000 the result is empty whatever the query returns.
std::string Rendicon::leggiDataQuietanzaCIF() const {
  const std::string anno = stato().gAnnualitaCIF;
  const Variant v = connessione().scalar(
      "SELECT DataQuietanza FROM ElencoGiustif WHERE ProgrGiustificativo = '000000' "
      "AND AnnualitaCif = ?1 ORDER BY rowid LIMIT 1",
      {anno});
  if (anno == "0000") return {};
  return ConvertiInTesto(v, "str");
}

// MantieniPosizione holds for one reload only: when set, the current key survives and the flag is
// cleared; otherwise the key is reset so the first share is shown.
void Rendicon::CaricaQuoteVoce() {
  if (MantieniPosizione)
    MantieniPosizione = false;
  else
    CodQuotaCorrente = 0;
  std::string sql =
      "SELECT * FROM QryRiepilogo WHERE IdAttivita = ?1 AND CodVoceSpesa = ?2 "
      "AND CodSottoVoceSpesa = ?3";
  // A sub-item code that does not parse binds Null, and a comparison with Null matches no row, so
  // the list comes back empty.
  const auto sottovoce = parseNumber(CodSottoVoce);
  std::vector<Variant> p = {statoCerca().gIdAttivita, CodVoce,
                            sottovoce ? Variant(*sottovoce) : Variant(Null{})};
  // With optCIFsi checked, only shares of the current annuality are listed.
  if (optCIFsi->isChecked()) {
    sql += " AND AnnualitaCif = ?4";
    p.emplace_back(stato().gAnnualitaCIF);
  }
  rset_Quote.apri(connessione(), sql + " ORDER BY CodGiustificativo", p);
  // With no shares, the frame is blanked and the invoice number, status caption and receipt date
  // are hidden too.
  if (rset_Quote.vuoto()) {
    AzzeraCampi();
    lblNumFattura->hide();
    txtNumFattura->hide();
    lblStato->hide();
    maskDataQuietanza->hide();
  } else {
    if (CodQuotaCorrente != 0) {
      // A kept key that is no longer in the list falls back to the first share.
      if (!rset_Quote.trova(CodQuotaCorrente)) rset_Quote.primo();
    } else {
      // Without a kept key, the key of the row the cursor stands on after opening is remembered.
      CodQuotaCorrente = static_cast<long>(rset_Quote.campo("CodGiustificativo").number());
    }
    AggiornaDati();
    lblStato->show();
  }
  // On an empty list the share box is blank, so this returns at once.
  AggiornaImportiEuro();
}

// Lists the activity's shares, only those whose QPdelegata equals FiltroDelega when a filter is
// set, ordered by item, sub-item and key, then refills the summary grid and the subtotals.
void Rendicon::CaricaRiepilogo() {
  std::string sql = "SELECT * FROM QryRiepilogo WHERE IdAttivita = ?1";
  std::vector<Variant> p = {statoCerca().gIdAttivita};
  if (!FiltroDelega.empty()) {
    sql += " AND QPdelegata = ?2";
    p.emplace_back(FiltroDelega);
  }
  rset_Riepilogo.apri(connessione(),
                      sql + " ORDER BY CodVoceSpesa, CodSottoVoceSpesa, CodGiustificativo", p);
  // The item code stays the first column: the return from the summary reads it to tell a
  // share row from an empty one.
  struct Colonna {
    const char* campo;
    const char* intestazione;
  };
  // Each entry pairs a row field with its grid header; the two code columns have blank headers.
  static constexpr Colonna colonne[] = {
      {"CodVoceSpesa", ""},
      {"CodSottoVoceSpesa", ""},
      {"SottoVociSpesa.Descrizione", "Sotto-Voce di Spesa"},
      {"ProgrGiustificativo", "N. Giustif."},
      {"Descr", "Tipo Giustificativo"},
      {"NumFattura", "Num. Fattura"},
      {"Data", "del"},
      {"Riferimento", "Cognome/Nome o Denominazione"},
      {"QuotaParteEuro", "Quota Parte E."},
      {"QPdelegata", "Delegata"},
  };
  // The column count follows the table, so an entry added there becomes a grid column.
  constexpr int quante = static_cast<int>(std::size(colonne));
  // clear drops the headers along with the items, so they are set again below.
  GridRiepilogo->clear();
  GridRiepilogo->setRowCount(rset_Riepilogo.conta());
  GridRiepilogo->setColumnCount(quante);
  for (int c = 0; c < quante; ++c)
    GridRiepilogo->setHorizontalHeaderItem(c,
                                           new QTableWidgetItem(forms::toQt(colonne[c].intestazione)));
  for (int r = 0; r < rset_Riepilogo.conta(); ++r)
    for (int c = 0; c < quante; ++c) {
      const auto& riga = rset_Riepilogo.righe()[static_cast<std::size_t>(r)];
      // A field missing from the row leaves an empty cell instead of failing.
      auto it = riga.find(colonne[c].campo);
      std::string cella;
      if (it != riga.end())
        cella = std::string_view(colonne[c].campo) == "QuotaParteEuro"
                    ? (it->second.isNull() ? std::string() : Format(it->second, "###,##0.00"))
                    : ComeTesto(it->second);
      GridRiepilogo->setItem(r, c, new QTableWidgetItem(forms::toQt(cella)));
    }
  GridRiepilogo->resizeColumnsToContents();
  // The subtotals are rebuilt after every summary load.
  MostraSubTotali();
}

// Rebuilds the subtotal table for this activity under the workstation name, reads back only that
// workstation's rows and fills five columns: item, sub-item, description, the lire total without
// decimals and the euro total with two.
void Rendicon::MostraSubTotali() {
  const long id = statoCerca().gIdAttivita;
  const std::string& postazione = stato().gPostazione;
  RicostruisciSubTotali(connessione(), id, postazione);
  rset_SubTotali = LeggiSubTotali(connessione(), postazione);
  dbGridSubTotali->clear();
  dbGridSubTotali->setColumnCount(5);
  dbGridSubTotali->setRowCount(static_cast<int>(rset_SubTotali.size()));
  for (int r = 0; r < static_cast<int>(rset_SubTotali.size()); ++r) {
    const SubTotaleQP& s = rset_SubTotali[static_cast<std::size_t>(r)];
    const std::string celle[] = {s.CodVoceSpesa, std::to_string(s.CodSottoVoceSpesa),
                                 s.Descrizione, Format(s.SubTotaleQP, "###,###,###,##0"),
                                 Format(s.SubTotaleQPEuro, "###,##0.00")};
    for (int c = 0; c < 5; ++c)
      dbGridSubTotali->setItem(r, c, new QTableWidgetItem(forms::toQt(celle[c])));
  }
  // Headers are set after clear, which removed the old ones.
  const char* intestazioni[] = {"", "", "Sotto-Voce di Spesa", "Totale L.", "Totale E."};
  for (int c = 0; c < 5; ++c)
    dbGridSubTotali->setHorizontalHeaderItem(c, new QTableWidgetItem(forms::toQt(intestazioni[c])));
  dbGridSubTotali->resizeColumnsToContents();
  // The total box shows the lire sum of all the activity's shares.
  forms::setTextOf(txt_Tot, numberText(SommaQuoteAttivitaLire(connessione(), id), ','));
}

}  // namespace vordan::shares
