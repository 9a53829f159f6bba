/*
 * Lists the CIF shares of activities that must not carry one: path code 3, directive-13 modules
 * that are not the main course, and direct training. The listing builds the text, keeps the share
 * counters in a static memory and writes the direct-training ids to gAttivitaCIFEscluse. The two
 * removals delete only remembered counters, in one transaction, and refuse when any of them is
 * gone. ElencaCIFCorsiEsclusi must run before either removal, since it resets that memory.
 */
#include "cif/cif_corsi_esclusi.h"

#include <cstdint>
#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "cif/documento_cif.h"
#include "cif/idoneita_cif.h"
#include "core/conversioni.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/forms/runtime.h"
#include "platform/text/convert.h"
#include "platform/text/runtime_error.h"

namespace vordan {

namespace {

using Contatore = std::int64_t;  // GiustifCorsi.CodGiustificativo: one share

// What the last listing showed, so that a removal deletes those shares and no other.
struct UltimoElenco {
  // Filled by both course conditions; being a set, a share that matches both is listed twice but
  // deleted once.
  std::set<Contatore> corsiEsclusi;                      // path code 3, directive-13 modules
  // Keyed by IdAttivita; each entry holds every CIF share counter of the activity, not only the
  // first one shown.
  std::map<std::int64_t, std::vector<Contatore>> dirette;  // direct training, by activity
};

// Lives for the whole run, from a listing to a later removal; only ElencaCIFCorsiEsclusi resets
// it.
UltimoElenco& ultimoElenco() {
  static UltimoElenco elenco;
  return elenco;
}

// Thrown inside eliminaQuote's uncommitted transaction, so none of its deletes are kept, or by
// attivitaElencate before any delete.
[[noreturn]] void rifiutaRimozione() {
  throw RuntimeError(errors::InvalidProcedureCall,
                     "Le quote parte CIF da rimuovere non corrispondono a quelle elencate: "
                     "nessuna quota parte è stata rimossa.");
}

std::string riga(const Variant& numPratica, const Variant& idAttivita, const Variant& quota) {
  return ConvertiInTesto(numPratica, "str") + " - " + ConvertiInTesto(idAttivita, "str") +
         " - Importo qp CIF euro " + text::CStr(quota) + "\r\n";
}

// Shares of the activities that `condizione` (on Corsi) excludes, one line each.
void elencaQuoteCorsi(std::string_view condizione, std::string& testo) {
  // The shares are many: without such an activity, which the few activities answer at
  // once, they are not read.
  if (connessione().scalar("SELECT 1 FROM Corsi WHERE " + std::string(condizione) + " LIMIT 1")
          .isNull())
    return;
  // The condition is pasted as SQL text, not bound; its columns must be qualified with Corsi,
  // since GiustifCorsi is joined.
  auto lettura = connessione().prepare(
      std::string("SELECT Corsi.NumPratica, Corsi.IdAttivita, GiustifCorsi.QuotaParteEuro,"
                  " GiustifCorsi.CodGiustificativo FROM Corsi, GiustifCorsi"
                  " WHERE Corsi.IdAttivita = GiustifCorsi.IdAttivita"
                  " AND GiustifCorsi.ProgrGiustificativo = ?1 AND ") +
      std::string(condizione) + " ORDER BY GiustifCorsi.CodGiustificativo");
  lettura.bindAll({cif::ProgrDocumentoCIF});
  while (lettura.step()) {
    testo += riga(lettura.column(0), lettura.column(1), lettura.column(2));
    ultimoElenco().corsiEsclusi.insert(lettura.column(3).asInteger());
  }
}

struct QuoteAttivita {
  double primoImporto = 0;  // the first share the database returns; Null counts as 0
  // Kept as read, so the listed line shows the amount as stored.
  Variant primoValore;
  std::vector<Contatore> contatori;
};

// Reads the activity's CIF shares in counter order; only the first amount decides and is shown,
// but all counters are kept for removal.
QuoteAttivita quoteCIFAttivita(const Variant& idAttivita) {
  QuoteAttivita quote;
  auto lettura = connessione().prepare(
      "SELECT CodGiustificativo, QuotaParteEuro FROM GiustifCorsi"
      " WHERE IdAttivita = ?1 AND ProgrGiustificativo = ?2 ORDER BY CodGiustificativo");
  lettura.bindAll({idAttivita, cif::ProgrDocumentoCIF});
  while (lettura.step()) {
    if (quote.contatori.empty()) {
      quote.primoValore = lettura.column(1);
      if (!quote.primoValore.isNull()) quote.primoImporto = ConvertiInNumero(quote.primoValore);
    }
    quote.contatori.push_back(lettura.column(0).asInteger());
  }
  return quote;
}

void elencaFormazioneDiretta(std::string& testo) {
  auto lettura = connessione().prepare(
      "SELECT Corsi.NumPratica, Corsi.IdAttivita, Corsi.CodDiret, Corsi.AnnGest"
      " FROM Corsi, Direttiva WHERE Corsi.CodDiret = Direttiva.CodDiret"
      " AND Corsi.AnnGest = Direttiva.AnnGest AND Direttiva.GestioneCommittenti = 'S'"
      " AND Corsi.CodPercorso <> 3 ORDER BY Corsi.IdAttivita");
  std::string attivita;
  bool indeterminate = false;
  while (lettura.step()) {
    const Variant id = lettura.column(1);
    QuoteAttivita quote = quoteCIFAttivita(id);
    // A first share that is zero, negative or Null skips the activity before the direct-training
    // judgement, so it is neither listed nor able to make the result indeterminate.
    if (quote.primoImporto <= 0) continue;
    // Judged on the activity's own dossier and directive.
    const EsitoFormazioneDiretta diretta = FormazioneDirettaDellaPratica(
        static_cast<long>(id.asInteger()), ConvertiInTesto(lettura.column(0), "str"),
        static_cast<int>(ConvertiInNumero(lettura.column(2))),
        ConvertiInTesto(lettura.column(3), "str"));
    // Noted even for an activity that is not listed; the message is shown once, after the loop.
    if (diretta == EsitoFormazioneDiretta::Indeterminata) indeterminate = true;
    if (diretta != EsitoFormazioneDiretta::Si) continue;
    testo += riga(lettura.column(0), id, quote.primoValore);
    attivita += ", " + ConvertiInTesto(id, "str");
    ultimoElenco().dirette[id.asInteger()] = std::move(quote.contatori);
  }
  // Drops the leading separator: ids 12 and 40 give "12, 40".
  stato().gAttivitaCIFEscluse = attivita.empty() ? std::string() : attivita.substr(2);
  if (indeterminate) forms::MsgBox(MsgFormazioneIndeterminata);
}

// Deletes exactly these shares in one transaction; one already gone undoes the others.
void eliminaQuote(const std::vector<Contatore>& contatori) {
  // An empty list opens no transaction.
  if (contatori.empty()) return;
  auto& c = connessione();
  db::Transaction transazione(c);
  auto elimina = c.prepare(
      "DELETE FROM GiustifCorsi WHERE CodGiustificativo = ?1 AND ProgrGiustificativo = ?2");
  for (const Contatore contatore : contatori)
    if (elimina.execute({contatore, cif::ProgrDocumentoCIF}) != 1) rifiutaRimozione();
  transazione.commit();
}

// The ids of gAttivitaCIFEscluse, each one the last listing found; anything else refuses.
std::set<std::int64_t> attivitaElencate(const std::string& elenco) {
  std::set<std::int64_t> ids;
  std::size_t inizio = 0;
  // `<=` lets the last piece be parsed. For "12, 40" the pieces are "12" and " 40" (trimmed to
  // "40"), then inizio is 8, past the size 7. A trailing comma leaves an empty piece, which
  // refuses.
  while (inizio <= elenco.size()) {
    std::size_t fine = elenco.find(',', inizio);
    if (fine == std::string::npos) fine = elenco.size();
    std::string parte = elenco.substr(inizio, fine - inizio);
    const auto primo = parte.find_first_not_of(' ');
    const auto ultimo = parte.find_last_not_of(' ');
    parte = primo == std::string::npos ? std::string() : parte.substr(primo, ultimo - primo + 1);
    // More than 18 digits is refused before std::stoll, so the value always fits in 64 bits.
    if (parte.empty() || parte.find_first_not_of("0123456789") != std::string::npos ||
        parte.size() > 18)
      rifiutaRimozione();
    const std::int64_t id = std::stoll(parte);
    // An id missing from the last listing refuses the whole removal before anything is deleted.
    if (!ultimoElenco().dirette.count(id)) rifiutaRimozione();
    ids.insert(id);
    inizio = fine + 1;
  }
  return ids;
}

}  // namespace

std::string ElencaCIFCorsiEsclusi() {
  // A removal can then act only on what this listing showed.
  ultimoElenco() = {};
  stato().gAttivitaCIFEscluse.clear();
  std::string testo;
  elencaQuoteCorsi("Corsi.CodPercorso = 3", testo);
  elencaQuoteCorsi("Corsi.CodDiret = 13 AND Corsi.IdAttivita <> Corsi.IdCorsoPrincipale", testo);
  elencaFormazioneDiretta(testo);
  return testo;
}

void EliminaCIFCorsiEsclusi() {
  auto& elenco = ultimoElenco().corsiEsclusi;
  eliminaQuote({elenco.begin(), elenco.end()});
  // A directive-13 module may also be direct training: its shares are gone already.
  for (auto& [id, contatori] : ultimoElenco().dirette)
    std::erase_if(contatori, [&](Contatore k) { return elenco.count(k) > 0; });
  // Reached only when the deletes committed; after a refusal the counters are kept.
  elenco.clear();
}

void EliminaCIFAttivitaElencate() {
  const std::string& elenco = stato().gAttivitaCIFEscluse;
  if (elenco.empty()) return;  // nothing listed: nothing to remove
  const std::set<std::int64_t> ids = attivitaElencate(elenco);
  auto& dirette = ultimoElenco().dirette;
  std::vector<Contatore> contatori;
  for (const auto id : ids)
    contatori.insert(contatori.end(), dirette[id].begin(), dirette[id].end());
  eliminaQuote(contatori);
  for (const auto id : ids) dirette.erase(id);
  // A removed share may also be a directive-13 module's; forgetting it keeps a later
  // EliminaCIFCorsiEsclusi from refusing over an already deleted row.
  for (const Contatore k : contatori) ultimoElenco().corsiEsclusi.erase(k);
}

}  // namespace vordan
