// The head-office share window's choices and lists: the item, sub-item and CIF year with
// its accounting period, the share list with its navigation and the share shown, the
// year's summary with its subtotals and totals.
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <cctype>
#include <functional>

#include "cif/documenti_cif.h"
#include "cif/elenco_quote_sede.h"
#include "cif/rendicon_cif_sede.h"
#include "core/cfileini.h"
#include "core/connessioni.h"
#include "core/conversioni.h"
#include "core/filtri_input_qt.h"
#include "core/importi_quota.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/forms/controls.h"
#include "platform/forms/runtime.h"
#include "platform/text/convert.h"
#include "platform/text/format.h"

namespace vordan::cif {

namespace {

// The code of a combo entry "code - description": its first two characters, trimmed.
std::string codiceCombo(const QComboBox* c) { return CodiceVoceLista(forms::textOf(c)); }

// Clearing first makes each load replace the entries, in the order given. An empty list leaves the
// combo with no current index.
void riempi(QComboBox* c, const std::vector<std::string>& voci) {
  c->clear();
  for (const std::string& v : voci) c->addItem(forms::toQt(v));
}

// Lire are whole: shown with their thousands grouped and no decimals.
constexpr const char* MascheraLire = "###,###,###,##0";

// A column shown as it is: Null (or a missing column) leaves the box as it was.
bool valore(const db::Recordset& rs, const char* colonna, Variant& v) {
  // A missing column throws and gives false, leaving `v` as it was. A Null value gives false too,
  // so callers write only real values.
  try {
    v = rs.field(colonna);
  } catch (const std::exception&) {
    return false;
  }
  return !v.isNull();
}

// The whole-number part of a criterion "Contatore='12'" or "Contatore=12"; "" when none.
std::string contatoreDelCriterio(const std::string& criterio) {
  // Keeps every digit of the text in order, so both "Contatore='12'" and "Contatore=12" give "12".
  std::string cifre;
  for (char c : criterio)
    if (std::isdigit(static_cast<unsigned char>(c))) cifre += c;
  return cifre;
}

// One column of the summary grid: its header, the recordset column it reads, and an optional
// number mask.
struct ColonnaGriglia {
  const char* titolo;
  const char* colonna;
  const char* maschera;  // nullptr: the value as text
};

// Array order is grid column order. Column 0's cell carries the row bookmark that
// selezionaRigaRiepilogo reads, and only the euro share has a mask.
const ColonnaGriglia ColonneRiepilogo[] = {
    {"Gruppo", "GrupOpe", nullptr},
    {"Operatore", "Operatore", nullptr},
    {"Chiave Giust.", "ProgrGiustificativo", nullptr},
    {"Tipo", "Descr", nullptr},
    {"Num. Fattura", "NumFattura", nullptr},
    {"Descrizione Giustificativo", "QryTipoGiustificativi.Descrizione", nullptr},
    {"Del", "Data", nullptr},
    {"Cognome/Nome o Denom.", "Riferimento", nullptr},
    {"Voce", "CodVoceSpesa", nullptr},
    {"Sotto-Voce", "CodSottoVoceSpesa", nullptr},
    {"Sotto-Voce di Spesa", "SottoVociSpesa.Descrizione", nullptr},
    {"Imp. Quota Parte E.", "QuotaParteEuro", "###,###,##0.00"},
    {"Chiave Q.P.", "Contatore", nullptr},
};

}  // namespace

// CaricaElencoQuote filters by CodVoce and CodSottoVoce, so these must be read from the combos
// before each list load.
void RendiconCIFsede::LeggiCodiciVoce() {
  CodVoce = codiceCombo(CmbVocediSpesa);
  CodSottoVoce = codiceCombo(cmbSottoVocediSpesa);
}

// With no items for the directive and management year, the program is ended after the message.
// Otherwise the first item is selected and its handler is called directly, so sub-items and the
// list follow it.
void RendiconCIFsede::CaricaVociCIF() {
  const StatoGlobale& s = stato();
  riempi(CmbVocediSpesa, VociCIFDirettiva(connessione(), s.gCodDiret, s.gAnnGest));
  if (CmbVocediSpesa->count() == 0) {
    forms::MsgBox(
        "Per la direttiva selezionata non è prevista la gestione dei costi indiretti dei "
        "funzionamento.\r\nIn caso di dubbio aggiornare le tabelle di decodifica riscaricando "
        "la pratica.\r\nE' necessario riavviare l'applicativo e selezionare una pratica che li "
        "preveda.",
        forms::Buttons::OK, forms::Icon::Information,
        "Costi Indiretti di funzionamento non previsti.");
    forms::runTime().endProgram();
  }
  CmbVocediSpesa->setCurrentIndex(0);
  CmbVocediSpesa_Click();
}

// While ImpostazioneCombo is set, only the tooltip changes. Otherwise the sub-items of the chosen
// item are reloaded and the first is selected (-1 when there are none). The codes are read again,
// and the list is reloaded unless this is the first activation or an insert is in progress.
void RendiconCIFsede::CmbVocediSpesa_Click() {
  attesa(true);
  CmbVocediSpesa->setToolTip(CmbVocediSpesa->currentText());
  if (!ImpostazioneCombo) {
    riempi(cmbSottoVocediSpesa, SottoVociDellaVoce(connessione(), codiceCombo(CmbVocediSpesa)));
    cmbSottoVocediSpesa->setCurrentIndex(cmbSottoVocediSpesa->count() > 0 ? 0 : -1);
    cmbSottoVocediSpesa_Click();
    LeggiCodiciVoce();
    if (!stato().gPrimaAttivazioneCIFSede && !InserimentoInCorso) CaricaElencoQuote();
  }
  attesa(false);
}

// Reloads the list under the same three conditions as the item handler, after refreshing the
// cached codes.
void RendiconCIFsede::cmbSottoVocediSpesa_Click() {
  attesa(true);
  cmbSottoVocediSpesa->setToolTip(cmbSottoVocediSpesa->currentText());
  LeggiCodiciVoce();
  if (!stato().gPrimaAttivazioneCIFSede && !InserimentoInCorso && !ImpostazioneCombo)
    CaricaElencoQuote();
  attesa(false);
}

// "0000" in the global year means that no year is set, so the combo keeps the freshly filled list
// without a selection being forced.
void RendiconCIFsede::CaricaAnnualitaCIF() {
  riempi(cmbAnnualitaCIF, AnnualitaCIFOfferte(connessione()));
  if (stato().gAnnualitaCIF != "0000") mostraAnnualita(stato().gAnnualitaCIF);
}

// Shows the year in the combo; a year outside the list offered is added to it, so that
// what the lists are read with is always what the combo shows.
void RendiconCIFsede::mostraAnnualita(const std::string& annualita) {
  // An empty year changes nothing, not even the combo.
  if (annualita.empty()) return;
  int i = cmbAnnualitaCIF->findText(forms::toQt(annualita));
  if (i < 0) {
    cmbAnnualitaCIF->addItem(forms::toQt(annualita));
    i = cmbAnnualitaCIF->count() - 1;
  }
  cmbAnnualitaCIF->setCurrentIndex(i);
}

// Without an accounting regime, neither the period nor the combo is touched. The end date box is
// written only when a date is read, while the start date is always written. For year "0000", the
// combo shows the dossier's highest CIF year.
void RendiconCIFsede::ImpostaPeriodoAnnualita() {
  const StatoGlobale& s = stato();
  if (s.gRegimeContabile.empty()) return;
  if (const auto periodo = LeggiPeriodoAnnualita(connessione(), s.gRegimeContabile, s.gAnnualitaCIF)) {
    if (!periodo->al.empty()) forms::setTextOf(MaskEdBoxAl, periodo->al);
    forms::setTextOf(MaskEdBoxDal, periodo->dal);
  }
  mostraAnnualita(s.gAnnualitaCIF == "0000" ? LeggiAnnualitaCIFMassima(s.gNumPratica)
                                            : s.gAnnualitaCIF);
}

// A choice equal to the year already in the global state returns at once. Otherwise the year is
// stored, then the period, the summary and the list are refreshed in that order.
void RendiconCIFsede::cmbAnnualitaCIF_Click() {
  StatoGlobale& s = stato();
  const std::string scelta = forms::textOf(cmbAnnualitaCIF);
  if (scelta == s.gAnnualitaCIF) return;
  s.gAnnualitaCIF = scelta;
  if (s.gSceltaForfaitPratica != "S") {
    // A dossier with flat-rate CIF changes the year for this run only.
    fileINI().setSezione("Versione320");
    // An empty choice is stored and written as "2005".
    if (s.gAnnualitaCIF.empty()) s.gAnnualitaCIF = "2005";
    fileINI().Scrivi("AnnualitaCif", s.gAnnualitaCIF);
  }
  ImpostaPeriodoAnnualita();
  CaricaRiepilogo();
  // Cleared so that the list of the new year opens on its first row instead of seeking a counter
  // saved under the old year.
  CriterioRitorno.clear();
  cmbSottoVocediSpesa_Click();
}

// Codes come before the list that uses them. The summary reload refills the grids after the
// subtotals, and the window ends in "Navigazione" mode.
void RendiconCIFsede::AggiornaFinestra() {
  attesa(true);
  LeggiCodiciVoce();
  CaricaElencoQuote();
  AggiornaSubTotali();
  CaricaRiepilogo();
  attesa(false);
  Modalita = "Navigazione";
}

// The year is taken from the combo text, not from the global state. A non-empty list is positioned
// on CriterioRitorno's counter when one is set, and shown. An empty one blanks the boxes, disables
// navigation and hides the invoice number, status and payment date.
void RendiconCIFsede::CaricaElencoQuote() {
  ApriElencoQuoteSede(ElencoQuote, connessione(), CodVoce, CodSottoVoce, stato().gPostazione,
                      forms::textOf(cmbAnnualitaCIF));
  FormattaImporti();
  if (ElencoQuote.recordCount() > 0) {
    if (!CriterioRitorno.empty()) trovaContatore(ElencoQuote, CriterioRitorno, true);
    AggiornaDati();
    ImpostaNavigazione(true);
    lblStato->show();
    return;
  }
  AzzeraCampi();
  ImpostaNavigazione(false);
  lblNumFattura->hide();
  txtNumFattura->hide();
  lblStato->hide();
  maskDataQuietanza->hide();
}

// Opens the summary for group, operator, workstation and year. AggiornaSubTotali then refills both
// grids and the totals.
void RendiconCIFsede::CaricaRiepilogo() {
  const StatoGlobale& s = stato();
  ApriRiepilogoQuoteSede(RiepilogoQuote, connessione(),
                         {s.gGrupOpe, s.gOperatore, s.gPostazione, s.gAnnualitaCIF});
  AggiornaSubTotali();
}

// The year list's grid shows the rows of RiepilogoQuote; the grid's current row is the
// list's current row.
namespace {
// Signals of the grid are blocked for the whole rebuild. Each cell stores its row's bookmark under
// Qt::UserRole. The recordset's current row is remembered as a bookmark and becomes the grid's
// current row: with three rows and the second current, rigaCorrente ends at 1.
void riempiGrigliaRiepilogo(QTableWidget* g, db::Recordset& rs) {
  const QSignalBlocker blocco(g);
  g->clear();
  g->setColumnCount(static_cast<int>(std::size(ColonneRiepilogo)));
  QStringList titoli;
  for (const ColonnaGriglia& c : ColonneRiepilogo) titoli << forms::toQt(c.titolo);
  g->setHorizontalHeaderLabels(titoli);
  g->setRowCount(0);
  // A closed or empty recordset leaves only the headers.
  if (!rs.isOpen() || rs.recordCount() == 0) return;
  const long corrente = rs.eof() || rs.bof() ? -1 : rs.bookmark();
  g->setRowCount(static_cast<int>(rs.recordCount()));
  int riga = 0;
  int rigaCorrente = -1;
  for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++riga) {
    if (rs.bookmark() == corrente) rigaCorrente = riga;
    for (int col = 0; col < static_cast<int>(std::size(ColonneRiepilogo)); ++col) {
      const ColonnaGriglia& c = ColonneRiepilogo[col];
      const Variant v = rs.field(c.colonna);
      // A Null amount skips the mask and goes through ConvertiInTesto like a text column.
      const std::string t = c.maschera != nullptr && !v.isNull()
                                ? text::Format(ConvertiInNumero(v), c.maschera)
                                : ConvertiInTesto(v, "str");
      auto* cella = new QTableWidgetItem(forms::toQt(t));
      cella->setData(Qt::UserRole, static_cast<qlonglong>(rs.bookmark()));
      g->setItem(riga, col, cella);
    }
  }
  // The walk leaves the recordset at eof, so it is put back on the remembered row, or on the first
  // row when none was current.
  if (corrente >= 0) rs.setBookmark(corrente); else rs.moveFirst();
  g->setCurrentCell(rigaCorrente >= 0 ? rigaCorrente : 0, 0);
  g->resizeColumnsToContents();
}

// Five fixed columns: lire grouped with no decimals, euro with two decimals, and the sub-item code
// written as a plain integer.
void riempiGrigliaSubTotali(QTableWidget* g, const std::vector<SubTotaleSede>& righe) {
  g->clear();
  g->setColumnCount(5);
  g->setHorizontalHeaderLabels({forms::toQt("Voce"), forms::toQt("Sotto-Voce"),
                                forms::toQt("Sotto-Voce di Spesa"), forms::toQt("Totale L."),
                                forms::toQt("Totale E.")});
  g->setRowCount(static_cast<int>(righe.size()));
  for (int i = 0; i < static_cast<int>(righe.size()); ++i) {
    const SubTotaleSede& r = righe[static_cast<std::size_t>(i)];
    const std::string celle[] = {r.CodVoceSpesa, std::to_string(r.CodSottoVoceSpesa),
                                 r.Descrizione, text::Format(r.SubTotaleQP, MascheraLire),
                                 text::Format(r.SubTotaleQPEuro, "###,##0.00")};
    for (int col = 0; col < 5; ++col)
      g->setItem(i, col, new QTableWidgetItem(forms::toQt(celle[col])));
  }
  g->resizeColumnsToContents();
}
}  // namespace

// Subtotals and totals are computed for the global year and workstation, and the rows are kept in
// SubTotaliQuote. The summary's filter is cleared before its grid is refilled, so the grid lists
// every row.
void RendiconCIFsede::AggiornaSubTotali() {
  const StatoGlobale& s = stato();
  const RiepilogoSubTotaliSede r = AggiornaSubTotaliSede(connessione(), s.gAnnualitaCIF, s.gPostazione);
  SubTotaliQuote = r.righe;
  riempiGrigliaSubTotali(dbGridSubTotali, SubTotaliQuote);
  if (RiepilogoQuote.isOpen()) {
    RiepilogoQuote.setFilter("");
    riempiGrigliaRiepilogo(GridRiepilogo, RiepilogoQuote);
  }
  forms::setTextOf(txt_TotEuro, r.totEuro);
  forms::setTextOf(txt_Tot, r.totLire);
}

// Moves the summary recordset to the bookmark stored in column 0 of that grid row. A negative row,
// a closed recordset or a missing cell leaves it where it was.
void RendiconCIFsede::selezionaRigaRiepilogo(int riga) {
  if (riga < 0 || !RiepilogoQuote.isOpen()) return;
  const QTableWidgetItem* cella = GridRiepilogo->item(riga, 0);
  if (cella == nullptr) return;
  RiepilogoQuote.setBookmark(static_cast<long>(cella->data(Qt::UserRole).toLongLong()));
}

// Accepts "Primo", "Precedente", "Successivo" and "Ultimo"; any other text moves nothing but still
// refreshes the boxes. Precedente on row 1 stays on row 1, and Successivo on the last row stays
// there: with five rows at position 5, moveLast keeps it at 5.
void RendiconCIFsede::SpostaRecord(const std::string& direzione) {
  db::Recordset& rs = ElencoQuote;
  if (rs.isOpen() && rs.recordCount() > 0) {
    if (direzione == "Primo") {
      rs.moveFirst();
    } else if (direzione == "Precedente") {
      if (rs.bof() || rs.absolutePosition() <= 1) rs.moveFirst();
      else rs.movePrevious();
    } else if (direzione == "Successivo") {
      if (rs.eof() || rs.absolutePosition() >= rs.recordCount()) rs.moveLast();
      else rs.moveNext();
    } else if (direzione == "Ultimo") {
      rs.moveLast();
    }
  }
  AggiornaDati();
}

// Nothing is shown when the list is closed or off its rows. Boxes filled through `mostra` keep
// their text when the column is Null or missing. The four read directly are written even for Null,
// and are kept only when reading the column throws.
void RendiconCIFsede::AggiornaDati() {
  const db::Recordset& rs = ElencoQuote;
  if (!rs.isOpen() || rs.eof() || rs.bof()) return;
  Variant v;
  // Each box stands alone: a value that cannot be shown leaves its box as it was.
  const auto mostra = [&](QLineEdit* box, const char* colonna,
                          const std::function<std::string(const Variant&)>& come) {
    if (valore(rs, colonna, v)) forms::setTextOf(box, come(v));
  };
  const auto comeImporto = [](const Variant& x) {
    return text::Format(ConvertiInNumero(x), "###,###,##0.00");
  };
  const auto comeLire = [](const Variant& x) {
    return text::Format(ConvertiInNumero(x), MascheraLire);
  };
  mostra(txtCodGiustificativo, "Contatore", ComeTesto);
  mostra(txtProgrGiustificativo, "ProgrGiustificativo", ComeTesto);
  try {
    forms::setTextOf(txtNumFattura, ConvertiInTesto(rs.field("NumFattura"), "str"));
  } catch (const std::exception&) {
  }
  mostra(txt_Giustif, "QryTipoGiustificativi.Descrizione", ComeTesto);
  mostra(txt_TipoGiustif, "Descr", ComeTesto);
  try {
    forms::setTextOf(MaskData, ConvertiInTesto(rs.field("Data"), "str"));
  } catch (const std::exception&) {
  }
  try {
    forms::setTextOf(txtRiferimento_CodFisc, ConvertiInTesto(rs.field("Riferimento_CodFisc"), "str"));
  } catch (const std::exception&) {
  }
  mostra(txt_Fornitore, "Riferimento", ComeTesto);
  mostra(txt_importoEuro, "QuotaParteEuro", comeImporto);
  mostra(txt_QuotaRimanenteEuro, "ImportoParzialeEuro", comeImporto);
  try {
    forms::setTextOf(maskDataQuietanza, ConvertiInTesto(rs.field("DataQuietanza"), "str"));
  } catch (const std::exception&) {
  }
  mostra(txtCodTipoGiustif, "TipoGiustif", ComeTesto);
  mostra(txtImportoTot, "ImportoTotale", comeLire);
  // For the third of ten rows this reads "Num.Rec 3 di 10".
  lblNumRecord->setText(forms::toQt("Num.Rec " + std::to_string(rs.absolutePosition()) + " di " +
                                    std::to_string(rs.recordCount())));
  // Runs after the payment date box has been written, since it decides from that box's text.
  impostaStatoQuietanza();
}

// Clears the record label and thirteen boxes. The totals and both grids are left as they are.
void RendiconCIFsede::AzzeraCampi() {
  lblNumRecord->clear();
  for (QLineEdit* b : {txtNumFattura, txt_Giustif, txt_TipoGiustif, MaskData,
                       txtRiferimento_CodFisc, txt_Fornitore, txt_importoEuro,
                       txt_QuotaRimanenteEuro, maskDataQuietanza, txtCodTipoGiustif,
                       txtProgrGiustificativo, txtCodGiustificativo, txtImportoTot})
    b->clear();
}

void RendiconCIFsede::ImpostaNavigazione(bool abilita) {
  for (QPushButton* b : {cmdFirst, cmdPrevious, cmdNext, cmdLast}) b->setEnabled(abilita);
}

// The invoice number is shown only when the type code box holds exactly "1".
void RendiconCIFsede::impostaLayoutTipo() {
  const bool fattura = forms::textOf(txtCodTipoGiustif) == "1";
  lblNumFattura->setVisible(fattura);
  txtNumFattura->setVisible(fattura);
}

void RendiconCIFsede::impostaStatoQuietanza() {
  const std::string data = forms::textOf(maskDataQuietanza);
  // An empty box or the mask's blank pattern counts as not paid: the date box is hidden and the
  // status text says so.
  const bool pagato = !data.empty() && data != "__/__/___";
  maskDataQuietanza->setVisible(pagato);
  lblStato->setText(forms::toQt(pagato ? "Giustificativo quietanzato in data"
                                       : "Giustificativo non quietanzato"));
  lblStato->show();
}

// Does nothing while the lire amount box is empty. Otherwise it redraws the amount pair and the
// remaining-amount pair.
void RendiconCIFsede::FormattaImporti() {
  if (forms::textOf(txt_importo).empty()) return;
  RidisegnaImportiEuro(*txt_importo, *txt_importoEuro);
  RidisegnaImportiEuro(*txt_QuotaRimanente, *txt_QuotaRimanenteEuro);
}

// When the counter box is non-empty and that share is found in the summary, the grid is rebuilt so
// its current row is that share. The frame is shown after the wait cursor is turned off.
void RendiconCIFsede::Cmd_Visualiz_Click() {
  attesa(true);
  AggiornaSubTotali();
  CaricaRiepilogo();
  const std::string contatore = forms::textOf(txtCodGiustificativo);
  if (!contatore.empty() && trovaContatore(RiepilogoQuote, contatore, false))
    mostraGrigliaRiepilogo();
  attesa(false);
  mostraRiepilogo();
}

void RendiconCIFsede::mostraRiepilogo() {
  Fr_Riepilogo->show();
  Fr_Riepilogo->raise();
}

// Only the digits of the criterion are used. A closed or empty recordset, or a criterion with no
// digits, gives false without moving. The search starts from the first row when `dalPrimo` is set
// or the recordset is off its rows, and from the current row otherwise: "Contatore='12'" searches
// "Contatore = 12".
bool RendiconCIFsede::trovaContatore(db::Recordset& rs, const std::string& criterio,
                                     bool dalPrimo) {
  const std::string contatore = contatoreDelCriterio(criterio);
  if (!rs.isOpen() || rs.recordCount() == 0 || contatore.empty()) return false;
  if (dalPrimo || rs.eof() || rs.bof()) rs.moveFirst();
  return rs.find("Contatore = " + contatore);
}

void RendiconCIFsede::mostraGrigliaRiepilogo() { riempiGrigliaRiepilogo(GridRiepilogo, RiepilogoQuote); }

// Gives an empty text when the recordset is closed or off its rows.
std::string RendiconCIFsede::contatoreCorrente(const db::Recordset& rs) const {
  if (!rs.isOpen() || rs.eof() || rs.bof()) return {};
  return ConvertiInTesto(rs.field("Contatore"), "str");
}

}  // namespace vordan::cif
