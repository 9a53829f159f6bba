// The supplier picker: its list and searches, and the window over them.
#include "documents/elenco_riferimenti.h"

#include "core/conversioni.h"
#include "documents/ricerca_testo.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"
#include "platform/text/trim.h"

namespace vordan::documents {

namespace {
}  // namespace

// Distinct pairs over every document except the one numbered '000000', ordered by tax code then
// name; a tax code recorded under two names yields two rows.
std::vector<Riferimento> CaricaRiferimenti(db::Connection& connessione) {
  auto domanda = connessione.prepare(
      "SELECT DISTINCT Riferimento_CodFisc, Riferimento FROM ElencoGiustif "
      "WHERE ProgrGiustificativo <> '000000' ORDER BY Riferimento_CodFisc, Riferimento");
  std::vector<Riferimento> elenco;
  while (domanda.step()) {
    // Column 0 is the tax code and column 1 the name, in the order of the select list.
    elenco.push_back(
        {ConvertiInTesto(domanda.column(0), "str"), ConvertiInTesto(domanda.column(1), "str")});
  }
  return elenco;
}

// Returns, in list order, the positions in elenco whose tax code contains cf and whose name
// contains nm; both tests must hold.
std::vector<std::size_t> FiltraRiferimenti(const std::vector<Riferimento>& elenco,
                                           const std::string& codFiscale,
                                           const std::string& nome) {
  const std::string cf = text::trimmedBlanks(codFiscale);
  const std::string nm = text::trimmedBlanks(nome);
  std::vector<std::size_t> trovati;
  for (std::size_t i = 0; i < elenco.size(); ++i) {
    if (ContieneTesto(elenco[i].codFiscale, cf) && ContieneTesto(elenco[i].nome, nm)) {
      trovati.push_back(i);
    }
  }
  return trovati;
}

// No help topic: only find and confirm are bound, and the slots that the invoice picker fills with
// its second search and its help stay empty.
ElencoRiferimenti::ElencoRiferimenti(db::Connection& connessione,
                                     DestinatarioRiferimento& destinatario, QWidget* genitore)
    : Form("ElencoRiferimenti", genitore), connessione_(connessione), destinatario_(destinatario) {
  controlli_.crea(*this,
                  {"Elenco Riferimenti",
                   "Elenco dei Riferimenti",
                   {"Cod. Fisc. o P.IVA Riferimento", "Riferimento"},
                   true,
                   {"Codice Fiscale", "Nome Riferimento"},
                   false},
                  {[this] { trova(); }, {}, [this] { conferma(); }, {}});
}

void ElencoRiferimenti::onLoad() { forms::runTime().setHourglass(false); }

// Reloads on every activation, so suppliers saved since the last showing appear and any earlier
// filter is dropped.
void ElencoRiferimenti::onActivate() {
  elenco_ = CaricaRiferimenti(connessione_);
  mostraRighe(TuttePosizioni(elenco_.size()));
}

// The cells follow the two column headers given to crea.
void ElencoRiferimenti::mostraRighe(std::vector<std::size_t> posizioni) {
  controlli_.mostra(std::move(posizioni), [this](std::size_t posizione) {
    const Riferimento& r = elenco_[posizione];
    return std::vector<std::string>{r.codFiscale, r.nome};
  });
}

// Unlike the invoice picker's find, this one filters the whole list down to every match rather
// than moving the selection.
void ElencoRiferimenti::trova() {
  forms::ScopedHourglass clessidra;
  const std::string cf = text::trimmedBlanks(controlli_.testoRicerca(0));
  const std::string nome = text::trimmedBlanks(controlli_.testoRicerca(1));
  // With both boxes empty the grid is left as it was.
  if (cf.empty() && nome.empty()) {
    clessidra.off();
    forms::runTime().message("Specificare i criteri di ricerca");
    return;
  }
  mostraRighe(FiltraRiferimenti(elenco_, cf, nome));
  // No match leaves the grid empty and clears the boxes; the full list returns only at the next
  // activation, and until then conferma reports an empty list.
  if (controlli_.visibili().empty()) {
    clessidra.off();
    forms::runTime().message("Nessun riferimento trovato ", forms::Buttons::OK, forms::Icon::None,
                             "Trova Riferimento");
    controlli_.svuotaRicerca();
  }
}

void ElencoRiferimenti::conferma() {
  if (controlli_.visibili().empty()) {
    forms::runTime().message("Nessun riferimento ancora disponibile in base dati",
                             forms::Buttons::OK, forms::Icon::Information, "Elenco Riferimenti");
    unload();
    return;
  }
  bool sostituisci = true;
  // Either a supplier name or a tax code already in the editor triggers the question; answering No
  // closes without changing them.
  if (!text::trimmedBlanks(destinatario_.fornitore()).empty() ||
      !text::trimmedBlanks(destinatario_.codFiscaleRiferimento()).empty()) {
    sostituisci = forms::runTime().message(
                      "Un riferimento è stato già inserito, sostituire con il riferimento "
                      "preselezionato?",
                      forms::Buttons::YesNo, forms::Icon::Information,
                      "Modifica Riferimento") == forms::Answer::Yes;
  }
  if (sostituisci) {
    const Riferimento& scelto = elenco_[controlli_.posizioneScelta()];
    // The chosen row itself, not the first name the tax code was ever recorded under: a
    // tax code kept under two names hands back the one the user picked. A row without a
    // tax code is handed back as it stands.
    destinatario_.impostaRiferimento(scelto.codFiscale, scelto.nome);
  }
  unload();
}

}  // namespace vordan::documents
