/*
 * Deletes an expense document from ElencoGiustif once no other record depends on it. Every query
 * binds the document's key values as parameters. EliminaDocumento opens a transaction and confirms
 * the row is still there. It then runs MotivoRifiuto's checks in order: cost shares in
 * GiustifCorsi, credit notes that point at the invoice, and head-office shares in GiustifSede. The
 * first check that finds a row returns its refusal before anything is deleted. Only when all
 * checks pass does it delete and commit. VicinoDopoEliminazione works only on the register's list
 * in memory.
 */
#include "documents/elimina_documento.h"

#include <cstdint>

#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/text/trim.h"

namespace vordan::documents {

// Defined outside the anonymous namespace so the header's extern declarations resolve to these
// texts.
const char* const kTitoloCancella = "Cancella Giustificativo";
const char* const kListaVuotaCancella =
    "Attenzione: per il tipo documento selezionato non è presente alcun giustificativo da cancellare. ";
const char* const kNessunaSelezioneCancella =
    "Attenzione: selezionare dall'elenco il giustificativo da cancellare.";
const char* const kConfermaCancella = "Confermi cancellazione giustificativo ?";

namespace {

constexpr const char* kTitoloGiustificativi = "Giustificativi";
// Appended to each refusal in MotivoRifiuto; the leading CRLF puts it on its own line under the
// specific reason.
constexpr const char* kNonCancellabile = "\r\nIl giustificativo non può essere cancellato.";

// Trims blanks, then binds all-digit text as a 64-bit integer, e.g. " 042 " becomes 42. Empty
// text, or text with any other character ("12A", "-3"), stays the trimmed text. A digit run too
// long for int64 makes std::stoll throw std::out_of_range.
Variant numero(const std::string& testo) {
  const std::string_view t = text::trimBlanks(testo);
  if (t.empty() || t.find_first_not_of("0123456789") != std::string_view::npos) return Variant(std::string(t));
  return Variant(static_cast<std::int64_t>(std::stoll(std::string(t))));
}

// True when the query yields at least one row; only the first step is taken, so the rows are never
// counted.
bool esiste(db::Connection& c, const char* sql, const std::vector<Variant>& parametri) {
  db::Statement s = c.prepare(sql);
  s.bindAll(parametri);
  return s.step();
}

// The credit notes that refer to the document when it is an invoice: its own type
// decides, whatever type the register lists (the non-admissible views list every type).
double totaleNoteAccredito(db::Connection& c, const ChiaveDocumento& d) {
  // Reads the document's own type plus the three values a credit note stores to name its invoice:
  // number, date and supplier tax code.
  db::Statement fattura = c.prepare(
      "SELECT TipoGiustif, NumFattura, Data, Riferimento_CodFisc FROM ElencoGiustif"
      " WHERE GrupOpe = ? AND Operatore = ? AND ProgrGiustificativo = ? AND AnnualitaCif = ?");
  fattura.bindAll({d.grupOpe, numero(d.operatore), d.progrGiustificativo, d.annualitaCif});
  if (!fattura.step()) return 0;
  const Variant tipo = fattura.column(0);
  // A Null or non-1 type is not an invoice, so no credit note can refer to it.
  if (tipo.isNull() || tipo.number() != 1) return 0;
  // Sums the type-4 rows of the same group and operator whose stored reference equals this
  // invoice's number, date and tax code. The values are bound straight from the fetched columns,
  // so they compare as stored.
  const Variant totale = c.scalar(
      "SELECT SUM(ImportoTotaleEuro) FROM ElencoGiustif WHERE GrupOpe = ? AND Operatore = ?"
      " AND TipoGiustif = 4 AND NumFatturaAcc = ? AND DataFatturaAcc = ? AND CodFiscFatturaAcc = ?",
      {d.grupOpe, numero(d.operatore), fattura.column(1), fattura.column(2), fattura.column(3)});
  // SUM over no matching rows is Null in SQL, which counts as no credit note.
  return totale.isNull() || totale.isEmpty() ? 0 : totale.number();
}

bool documentoPresente(db::Connection& c, const ChiaveDocumento& d) {
  return esiste(c,
                "SELECT 1 FROM ElencoGiustif WHERE GrupOpe = ? AND Operatore = ? AND ProgrGiustificativo = ?"
                " AND AnnualitaCif = ?",
                {d.grupOpe, numero(d.operatore), d.progrGiustificativo, d.annualitaCif});
}

}  // namespace

std::optional<Rifiuto> MotivoRifiuto(db::Connection& c, const ChiaveDocumento& d) {
  // Matches on group, operator and number but not the CIF year, so a share under any CIF year of
  // that number refuses the delete.
  if (esiste(c, "SELECT 1 FROM GiustifCorsi WHERE GrupOpe = ? AND Operatore = ? AND ProgrGiustificativo = ?",
             {d.grupOpe, numero(d.operatore), d.progrGiustificativo}))
    return Rifiuto{std::string("Attenzione, esistono quote parte riferite al giustificativo selezionato.") +
                       kNonCancellabile,
                   kTitoloGiustificativi};
  // Rounded to the cent, so a sum that is zero but for the double's noise is no credit note.
  if (totaleNoteAccredito(c, d) >= 0.005)
    return Rifiuto{std::string("Attenzione, esiste almeno una Nota di Accredito che fa riferimento al "
                               "giustificativo selezionato.") +
                       kNonCancellabile,
                   kTitoloGiustificativi};
  // Matches on the number alone, with no group or operator.
  if (esiste(c, "SELECT 1 FROM GiustifSede WHERE ProgrGiustificativo = ?", {d.progrGiustificativo}))
    return Rifiuto{std::string("Attenzione, esistono quote parte a livello Sede/Operatore riferite al "
                               "giustificativo selezionato.") +
                       kNonCancellabile,
                   kTitoloGiustificativi};
  return std::nullopt;
}

Eliminazione EliminaDocumento(db::Connection& c, const ChiaveDocumento& d) {
  db::Transaction unita(c);
  // Checked first, inside the transaction, so a row another workstation already removed gives
  // GiaEliminato rather than a refusal or an empty delete.
  if (!documentoPresente(c, d))
    return {EsitoEliminazione::GiaEliminato,
            {"Il giustificativo selezionato non è più presente: è stato cancellato da un'altra postazione.",
             kTitoloCancella}};
  // Returns before commit, so nothing is written on a refusal.
  if (auto rifiuto = MotivoRifiuto(c, d)) return {EsitoEliminazione::Rifiutato, *rifiuto};
  c.execute(
      "DELETE FROM ElencoGiustif WHERE GrupOpe = ? AND Operatore = ? AND ProgrGiustificativo = ?"
      " AND AnnualitaCif = ?",
      {d.grupOpe, numero(d.operatore), d.progrGiustificativo, d.annualitaCif});
  unita.commit();
  // A default Eliminazione: esito Eliminato with an empty Rifiuto.
  return {};
}

// `righe` is the list before the delete. With rows [A,B,C]: index 2 gives B, index 1 gives A,
// index 0 gives B (righe[1]). A one-row list or an out-of-range index gives nothing.
std::optional<ChiaveDocumento> VicinoDopoEliminazione(const std::vector<ChiaveDocumento>& righe,
                                                      std::size_t indice) {
  if (indice >= righe.size() || righe.size() == 1) return std::nullopt;
  return indice == 0 ? righe[1] : righe[indice - 1];
}

}  // namespace vordan::documents
