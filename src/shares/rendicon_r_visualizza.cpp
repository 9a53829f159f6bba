// What the form by document shows of its document's shares: the share of the chosen item
// and sub-item, the summary, this workstation's subtotals and the total.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include "core/connessioni.h"
#include "core/conversioni.h"
#include "core/stato_globale.h"
#include "platform/forms/controls.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"
#include "platform/text/format.h"
#include "core/importi_quota.h"
#include "shares/rendicon_r_form.h"
#include "shares/subtotali_documento.h"

namespace vordan::shares {

namespace {

// Reads and shows the shares of the shown document. CaricaQuoteVoce opens the shares of the
// current item and sub-item into rset_Quote, then shows the current one through AggiornaDati or
// clears the fields. CaricaRiepilogo opens every share of the document into rset_Riepilogo and
// calls MostraSubTotali. MostraSubTotali rebuilds this workstation's subtotals in the database,
// reads them back and fills both grids and the total. The summary grid's columns come from
// kRiepilogo, and Cmd_Visualiz_Click opens the summary frame on the row of the current share.
struct ColonnaRiepilogo {
  const char* intestazione;
  const char* campo;
  int larghezza;  // 0 hides the column; the shown ones are sized to their contents
};

// GridRiepilogo's 28 columns, in order; the return from the summary reads them by position.
constexpr ColonnaRiepilogo kRiepilogo[] = {
    {"GrupOpe", "GrupOpe", 0}, {"Operatore", "Operatore", 0},
    {"ProgrGiustificativo", "ProgrGiustificativo", 0}, {"ImportoParziale", "ImportoParziale", 0},
    {"ImportoParzialeEuro", "ImportoParzialeEuro", 0}, {"IdAttivita", "IdAttivita", 0},
    {"TipoAttivita", "TipoAttivita", 0}, {"IdCorsoPadre", "IdCorsoPadre", 0},
    {"IdCorsoPrincipale", "IdCorsoPrincipale", 0}, {"", "CodVoceSpesa", 16},
    {"", "CodSottoVoceSpesa", 22}, {"CodSottoVoceSpesa", "SottoVociSpesa.Descrizione", 171},
    {"Progr.Attivita", "ProgrAttivita", 72}, {"Anno Inizio", "AnnoInizio", 70},
    {"Accorp", "ProgrAccorp", 46}, {"CodDiret", "CodDiret", 0}, {"AnnGest", "AnnGest", 0},
    {"Componente", "Componente", 0}, {"Denominazione", "Denominazione", 0},
    {"Denominazione", "DenCorso", 195}, {"NumPratica", "NumPratica", 0},
    {"NumDetermina", "NumDetermina", 0}, {"DataDetermina", "DataDetermina", 0},
    {"VociSpesa.Descrizione", "VociSpesa.Descrizione", 0},
    {"CodGiustificativo", "CodGiustificativo", 0}, {"% di attribuzione ", "PercAttribuzione", 0},
    {"Quota Parte L.", "QuotaParte", 0}, {"Quota Parte E.", "QuotaParteEuro", 95}};

// A null value gives an empty cell or box instead of a formatted zero.
std::string formato(const Variant& v, const char* maschera) {
  return v.isNull() ? std::string() : text::Format(v, maschera);
}

// A sub-item code that is not a number (an empty list) matches no share.
Variant codiceSottovoce(const std::string& codice) {
  // strtol must consume the whole text: "12" gives 12, while "12a" or "" gives Null, and
  // CodSottoVoceSpesa = NULL matches no row.
  char* fine = nullptr;
  const long n = std::strtol(codice.c_str(), &fine, 10);
  if (codice.empty() || *fine != '\0') return Null{};
  return Variant(n);
}

void preparaGriglia(QTableWidget* g, int righe, int colonne) {
  // The old items are dropped before the new size is set, so no cell of a previous load survives.
  g->clearContents();
  g->setColumnCount(colonne);
  g->setRowCount(righe);
}

}  // namespace

void RendiconR::CaricaQuoteVoce() {
  const auto filtro = FiltroDaStato(lblProgrGiustificativo());
  // The filter's parameters come first, and the item and sub-item are appended after them to fill
  // the ?9 and ?10 of the query.
  std::vector<Variant> parametri = filtro.parametri();
  parametri.emplace_back(CodVoce);
  parametri.push_back(codiceSottovoce(CodSottoVoce));
  // The previous result is closed before the new query opens.
  rset_Quote.chiudi();
  rset_Quote.apri(connessione(),
                  "SELECT * FROM QryRiepilogoR WHERE " + filtro.condizione() +
                      " AND CodVoceSpesa = ?9 AND CodSottoVoceSpesa = ?10 ORDER BY CodGiustificativo",
                  parametri);
  // No share for this item and sub-item empties the share fields; otherwise the current row is
  // shown.
  if (rset_Quote.vuoto())
    AzzeraCampi();
  else
    AggiornaDati();
  AggiornaImportiEuro();
}

void RendiconR::AggiornaDati() {
  // Past the end of the list, the fields keep what they showed.
  if (rset_Quote.eof()) return;
  const Variant lire = rset_Quote.campo("QuotaParte");
  // A share of no lire stays the plain "0" the box was given.
  forms::setTextOf(txt_importo, !lire.isNull() && lire.number() == 0 ? std::string("0")
                                                            : formato(lire, "##,###,###,###"));
  forms::setTextOf(txt_importoEuro, formato(rset_Quote.campo("QuotaParteEuro"), "###,###,##0.00"));
  forms::setTextOf(txt_QuotaRimanente, formato(rset_Quote.campo("ImportoParziale"), "###,###,###,###"));
  forms::setTextOf(txt_QuotaRimanenteEuro, formato(rset_Quote.campo("ImportoParzialeEuro"), "###,###,##0.00"));
  forms::setTextOf(txtCodGiustificativo, ComeTesto(rset_Quote.campo("CodGiustificativo")));
  forms::setTextOf(lblProgrAttivita, ComeTesto(rset_Quote.campo("ProgrAttivita")));
  forms::setTextOf(lblAnnoInizio, ComeTesto(rset_Quote.campo("AnnoInizio")));
  forms::setTextOf(lblAccorp, ComeTesto(rset_Quote.campo("ProgrAccorp")));
  forms::setTextOf(lblCompo, ComeTesto(rset_Quote.campo("Componente")));
  forms::setTextOf(lblDenCompo, ComeTesto(rset_Quote.campo("Denominazione")));
  forms::setTextOf(lblQualiCap, ComeTesto(rset_Quote.campo("DenCorso")));
  forms::setTextOf(lblIdAttivita, ComeTesto(rset_Quote.campo("IdAttivita")));
  const Variant id = rset_Quote.campo("IdAttivita");
  // The search state follows the shown share's activity; a null id leaves it as it was.
  if (!id.isNull()) statoCerca().gIdAttivita = static_cast<long>(id.number());
  // The position is zero-based, so the second of three rows reads "Num.Rec 2 di 3".
  forms::setTextOf(lblNumRecord, "Num.Rec " + std::to_string(rset_Quote.posizione() + 1) + " di " +
                           std::to_string(rset_Quote.conta()));
  // Only "S" ticks the delegation box.
  ChkQPdelegata->setChecked(ComeTesto(rset_Quote.campo("QPdelegata")) == "S");
}

void RendiconR::AzzeraCampi() {
  lblNumRecord->clear();
  for (QLineEdit* b : {txt_importo, txt_importoEuro, txt_QuotaRimanente, txt_QuotaRimanenteEuro,
                       txtCodGiustificativo})
    b->clear();
  for (QLabel* l : {lblProgrAttivita, lblAnnoInizio, lblAccorp, lblCompo, lblDenCompo, lblQualiCap,
                    lblIdAttivita})
    l->clear();
  ChkQPdelegata->setChecked(false);
}

void RendiconR::CaricaRiepilogo() {
  const auto filtro = FiltroDaStato(lblProgrGiustificativo());
  rset_Riepilogo.chiudi();
  // Sorted by item, sub-item and share code, which is the order of the summary grid's rows.
  rset_Riepilogo.apri(connessione(),
                      "SELECT * FROM QryRiepilogoR WHERE " + filtro.condizione() +
                          " ORDER BY CodVoceSpesa, CodSottoVoceSpesa, CodGiustificativo",
                      filtro.parametri());
  MostraSubTotali();
}

void RendiconR::MostraSubTotali() {
  const auto filtro = FiltroDaStato(lblProgrGiustificativo());
  const std::string& postazione = stato().gPostazione;
  // The subtotals are rebuilt for this document under this workstation's key and read back by the
  // same key, so each workstation gets only its own rows.
  RicostruisciSubTotaliDocumento(connessione(), filtro, postazione);
  rset_SubTotali = LeggiSubTotali(connessione(), postazione);
  riempiGrigliaSubTotali();
  // The subtotal grid is filled before the summary grid, and the total comes last from a sum over
  // the same filter.
  riempiGrigliaRiepilogo();
  scriviTotale(SommaQuoteGiustificativo(connessione(), filtro));
}

void RendiconR::riempiGrigliaRiepilogo() {
  constexpr int colonne = static_cast<int>(std::size(kRiepilogo));
  preparaGriglia(GridRiepilogo, rset_Riepilogo.conta(), colonne);
  for (int c = 0; c < colonne; ++c) {
    GridRiepilogo->setHorizontalHeaderItem(c, new QTableWidgetItem(forms::toQt(kRiepilogo[c].intestazione)));
    GridRiepilogo->setColumnHidden(c, kRiepilogo[c].larghezza == 0);
  }
  const auto& righe = rset_Riepilogo.righe();
  for (std::size_t r = 0; r < righe.size(); ++r)
    for (int c = 0; c < colonne; ++c) {
      // A column the row lacks shows as an empty cell.
      const auto trovato = righe[r].find(kRiepilogo[c].campo);
      const Variant v = trovato == righe[r].end() ? Variant(Null{}) : trovato->second;
      const std::string campo = kRiepilogo[c].campo;
      // Only the two share amounts are formatted: euro with two decimals, lire prefixed with "L.
      // ". Every other field is shown as plain text.
      const std::string t = campo == "QuotaParteEuro" ? formato(v, "###,##0.00")
                            : campo == "QuotaParte"   ? (v.isNull() ? "" : "L. " + formato(v, "#.##"))
                                                      : ComeTesto(v);
      // The table takes ownership of each new item.
      GridRiepilogo->setItem(static_cast<int>(r), c, new QTableWidgetItem(forms::toQt(t)));
    }
  // The shown columns take the width of their captions and contents.
  GridRiepilogo->resizeColumnsToContents();
}

void RendiconR::riempiGrigliaSubTotali() {
  preparaGriglia(dbGridSubTotali, static_cast<int>(rset_SubTotali.size()), 5);
  const char* intestazioni[] = {"", "", "Sotto-Voce di Spesa", "Totale L.", "Totale E."};
  for (int c = 0; c < 5; ++c)
    dbGridSubTotali->setHorizontalHeaderItem(c, new QTableWidgetItem(forms::toQt(intestazioni[c])));
  // The lire subtotal column is filled but hidden, so only the euro total shows.
  dbGridSubTotali->setColumnHidden(3, true);
  for (std::size_t r = 0; r < rset_SubTotali.size(); ++r) {
    const auto& s = rset_SubTotali[r];
    const std::string celle[] = {s.CodVoceSpesa, std::to_string(s.CodSottoVoceSpesa), s.Descrizione,
                                 "L. " + text::Format(s.SubTotaleQP, "#.##"),
                                 text::Format(s.SubTotaleQPEuro, "###,##0.00")};
    for (int c = 0; c < 5; ++c)
      dbGridSubTotali->setItem(static_cast<int>(r), c, new QTableWidgetItem(forms::toQt(celle[c])));
  }
  dbGridSubTotali->resizeColumnsToContents();
}

// The lire total in its box and its euro twin, converted from the lire: a total of no lire
// leaves both boxes empty.
void RendiconR::scriviTotale(double lire) {
  const std::string testoLire = text::Format(lire, "###,###,###,###");
  forms::setTextOf(txt_Tot, testoLire);
  // The euro figure is the lire total divided by LirePerEuro.
  forms::setTextOf(txt_TotEuro, testoLire.empty() ? std::string() : text::Format(lire / LirePerEuro, "###,##0.00"));
}

void RendiconR::AggiornaImportiEuro() {
  // Nothing is redrawn while the lire box is empty, as after AzzeraCampi.
  if (txt_importo->text().isEmpty()) return;
  RidisegnaImportiEuro(*txt_importo, *txt_importoEuro);
  RidisegnaImportiEuro(*txt_QuotaRimanente, *txt_QuotaRimanenteEuro);
}

void RendiconR::Cmd_Visualiz_Click() {
  {
    forms::ScopedHourglass clessidra;
    Panel_Attesa->show();
    forms::DoEvents();
    MostraSubTotali();
    CaricaRiepilogo();
    // The current share's code picks the summary row to select. Column 12 is the visible
    // Progr.Attivita column.
    const std::string cod = forms::fromQt(txtCodGiustificativo->text());
    if (!cod.empty()) {
      rset_Riepilogo.primo();
      try {
        // A code that does not read as a number makes stol throw; the exception is caught and no
        // row is selected.
        if (rset_Riepilogo.trova(std::stol(cod)))
          GridRiepilogo->setCurrentCell(rset_Riepilogo.posizione(), 12);
      } catch (const std::exception&) {
      }
    }
  }
  // The waiting panel is hidden after the hourglass ends, and then the summary frame opens.
  Panel_Attesa->hide();
  Fr_Riepilogo->show();
}

}  // namespace vordan::shares
