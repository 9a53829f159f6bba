// The invoice picker: its list and searches, and the window over them.
#include "documents/elenco_fatture.h"

#include "core/aiuto.h"
#include "core/conversioni.h"
#include "documents/ricerca_testo.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"
#include "platform/text/format.h"
#include "platform/text/trim.h"

namespace vordan::documents {

namespace {

// Help topics: the first opens with the window through FormConAiuto, the second from the help
// button's callback.
constexpr long AiutoFinestra = 30000;
constexpr long AiutoPulsante = 20000;

}  // namespace

// Every row of type 1, whatever its operator or year; invoices that share a number follow in key
// order. Grid rows, searches and the confirmed choice all refer to positions in this vector, so
// those positions hold only until the next reload.
std::vector<Fattura> CaricaFatture(db::Connection& connessione) {
  auto domanda = connessione.prepare(
      "SELECT ProgrGiustificativo, NumFattura, Data, Riferimento, Descrizione, "
      "Riferimento_CodFisc, DataQuietanza, ImportoTotaleEuro, ImportoParzialeEuro "
      "FROM ElencoGiustif WHERE TipoGiustif = 1 ORDER BY NumFattura, ProgrGiustificativo");
  std::vector<Fattura> elenco;
  while (domanda.step()) {
    Fattura f;
    f.progrGiustificativo = ConvertiInTesto(domanda.column(0), "str");
    f.numFattura = ConvertiInTestoPerTipo(domanda.column(1), "str");
    f.data = ConvertiInTestoPerTipo(domanda.column(2), "date");
    f.riferimento = ConvertiInTestoPerTipo(domanda.column(3), "str");
    f.descrizione = ConvertiInTestoPerTipo(domanda.column(4), "str");
    f.codFiscale = ConvertiInTestoPerTipo(domanda.column(5), "str");
    f.dataQuietanza = ConvertiInTestoPerTipo(domanda.column(6), "date");
    f.importoTotaleEuro = ConvertiInNumero(domanda.column(7));
    f.importoRimanenteEuro = ConvertiInNumero(domanda.column(8));
    elenco.push_back(std::move(f));
  }
  return elenco;
}

// The number box wins: numero " 12 " with nome "ABC" gives {true, "12"}, and the name is ignored.
std::optional<CriterioFattura> CriterioRicercaFattura(const std::string& numero,
                                                      const std::string& nome) {
  const std::string n = text::trimmedBlanks(numero);
  if (!n.empty()) return CriterioFattura{true, n};
  const std::string r = text::trimmedBlanks(nome);
  if (!r.empty()) return CriterioFattura{false, r};
  return std::nullopt;
}

bool SoddisfaCriterio(const Fattura& fattura, const CriterioFattura& criterio) {
  return ContieneTesto(criterio.perNumero ? fattura.numFattura : fattura.riferimento,
                       criterio.testo);
}

// righe maps grid rows to positions in elenco, and the result is a grid row, not a position: righe
// {4, 9, 2} with da 1 checks elenco[9] then elenco[2], and a match on elenco[2] returns 2. The row
// at da is itself checked.
std::optional<std::size_t> TrovaFattura(const std::vector<Fattura>& elenco,
                                        const std::vector<std::size_t>& righe, std::size_t da,
                                        const CriterioFattura& criterio) {
  for (std::size_t riga = da; riga < righe.size(); ++riga) {
    if (SoddisfaCriterio(elenco[righe[riga]], criterio)) return riga;
  }
  return std::nullopt;
}

ElencoFatture::ElencoFatture(db::Connection& connessione, ChiamanteElencoFatture& chiamante,
                             QWidget* genitore)
    : FormConAiuto("ElencoFatture", AiutoFinestra, genitore),
      connessione_(connessione),
      chiamante_(chiamante) {
  // The column headers must stay in the same order as the nine cells mostraRighe builds for each
  // invoice.
  controlli_.crea(*this,
                  {"Elenco Fatture",
                   "Elenco delle Fatture",
                   {"Num. Documento", "Data", "Riferimento", "Descrizione", "ID Giustificativo",
                    "Cod.Fisc. / P.IVA Rifer.", "Data Quietanza", "Importo Totale",
                    "Importo Rimanente"},
                   false,
                   {"Num. Fattura", "Riferimento"},
                   true,
                   {7, 8}},
                  {[this] { trova(); }, [this] { trovaSuccessiva(); }, [this] { conferma(); },
                   [] { MostraAiuto(AiutoPulsante); }});
}

void ElencoFatture::onLoad() { forms::runTime().setHourglass(false); }

// Reloads on every activation, so any filter left by a search is dropped and the grid shows all
// invoices again.
void ElencoFatture::onActivate() { ResettaGriglia(); }

void ElencoFatture::ResettaGriglia() {
  elenco_ = CaricaFatture(connessione_);
  mostraRighe(TuttePosizioni(elenco_.size()));
}

void ElencoFatture::mostraRighe(std::vector<std::size_t> posizioni) {
  // Each shown position becomes its nine cells, with the amounts grouped by thousands and given
  // two decimals.
  controlli_.mostra(std::move(posizioni), [this](std::size_t posizione) {
    const Fattura& f = elenco_[posizione];
    return std::vector<std::string>{f.numFattura,
                                    f.data,
                                    f.riferimento,
                                    f.descrizione,
                                    f.progrGiustificativo,
                                    f.codFiscale,
                                    f.dataQuietanza,
                                    text::Format(f.importoTotaleEuro, "###,##0.00"),
                                    text::Format(f.importoRimanenteEuro, "###,##0.00")};
  });
}

std::optional<CriterioFattura> ElencoFatture::criterio() const {
  return CriterioRicercaFattura(controlli_.testoRicerca(0), controlli_.testoRicerca(1));
}

// Searches only the rows now shown, starting from the current row, and selects the first match
// without changing the grid.
void ElencoFatture::trova() {
  forms::ScopedHourglass clessidra;
  const auto cerca = criterio();
  if (cerca && !controlli_.visibili().empty()) {
    const auto trovata =
        TrovaFattura(elenco_, controlli_.visibili(), controlli_.rigaCorrente(), *cerca);
    if (trovata) {
      controlli_.selezionaRiga(*trovata);
      return;
    }
  }
  // Reached with no criterion, an empty grid or no match: the hourglass goes off before the
  // message box, then the full list is reloaded and the search boxes are cleared.
  clessidra.off();
  forms::runTime().message("Nessuna Fattura trovata ", forms::Buttons::OK, forms::Icon::None,
                           "Trova Fattura");
  ResettaGriglia();
  controlli_.svuotaRicerca();
}

// Filters the whole list, not just the shown rows, down to every match and shows only those.
void ElencoFatture::trovaSuccessiva() {
  forms::ScopedHourglass clessidra;
  const auto cerca = criterio();
  if (cerca) {
    std::vector<std::size_t> trovate;
    for (std::size_t i = 0; i < elenco_.size(); ++i) {
      if (SoddisfaCriterio(elenco_[i], *cerca)) trovate.push_back(i);
    }
    mostraRighe(std::move(trovate));
    if (!controlli_.visibili().empty()) return;
  }
  // With no criterion the grid is left as it was; with no match the grid is already empty when the
  // message shows.
  clessidra.off();
  forms::runTime().message("Nessun'altra corrispondenza trovata.", forms::Buttons::OK,
                           forms::Icon::None, "Trova Fattura successiva");
}

void ElencoFatture::conferma() {
  // An empty grid closes the window without calling back the editor.
  if (controlli_.visibili().empty()) {
    forms::runTime().message("Nessuna Fattura ancora disponibile in base dati",
                             forms::Buttons::OK, forms::Icon::Information, "Elenco Fatture");
    unload();
    return;
  }
  bool sostituisci = true;
  // Only a caller that already holds an invoice number is asked; answering No closes without
  // handing anything back.
  if (!text::trimmedBlanks(chiamante_.numeroFatturaRif()).empty()) {
    sostituisci = forms::runTime().message(
                      "Una Fattura è stata già precendentemente indicata, sostituire con la "
                      "fattura selezionata?",
                      forms::Buttons::YesNo, forms::Icon::Information,
                      "Modifica Selezione") == forms::Answer::Yes;
  }
  if (sostituisci) {
    // posizioneScelta indexes elenco_, so the key comes from the list loaded at the last
    // activation.
    chiamante_.fatturaScelta(elenco_[controlli_.posizioneScelta()].progrGiustificativo);
  }
  unload();
}

}  // namespace vordan::documents
