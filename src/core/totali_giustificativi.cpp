/*
 * Reads totals of one document for the current operator from the shared connection. The two share
 * totals run one SUM over GiustifCorsi or GiustifSede. The credit-note total first reads the
 * invoice's number, day and fiscal code, then sums the documents that point at them. Every sum
 * goes through centesimi. Progressive numbers are taken from the last row a query gives, read the
 * way Val reads it, then incremented and zero-padded.
 */
#include "core/totali_giustificativi.h"

#include <cmath>
#include <cstdint>

#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/recordset.h"
#include "platform/forms/runtime.h"
#include "platform/text/convert.h"
#include "platform/text/runtime_error.h"

namespace vordan {

namespace {

constexpr int TipoFattura = 1;

// The operator code as the statements compare it: trimmed; the engine reads it as the
// number the column holds.
Variant operatoreCorrente() {
  const std::string& operatore = stato().gOperatore;
  const auto inizio = operatore.find_first_not_of(' ');
  // An operator made only of blanks gives an empty text, not Null.
  if (inizio == std::string::npos) return std::string();
  // The length is last minus first plus one. For "  12 ", first is 2 and last is 3, so the result
  // is "12".
  return operatore.substr(inizio, operatore.find_last_not_of(' ') - inizio + 1);
}

// A sum read back as the program shows amounts: to the cent, Null as 0.
double centesimi(const Variant& somma) {
  // Null and Empty both read as 0, so a SUM over no rows gives 0.
  if (somma.isNull() || somma.isEmpty()) return 0;
  // Rounds half away from zero to two decimals, so 10.125 gives 10.13 and -10.125 gives -10.13.
  return text::RoundHalfAway(somma.number(), 2);
}

double sommaQuote(db::Connection& c, const char* tabella, const std::string& grupOpe, const Variant& operatore,
                  const std::string& progressivo) {
  // Only the two table names the callers pass are concatenated into the SQL. Operator, group and
  // progressive go as bound parameters.
  return centesimi(c.scalar(std::string("SELECT SUM(QuotaParteEuro) AS TotaleQQPP FROM ") + tabella +
                                " WHERE GrupOpe = ?1 AND Operatore = ?2 AND ProgrGiustificativo = ?3",
                            {grupOpe, operatore, progressivo}));
}

// A text field as the statements took it: Null reads as "".
Variant testoCampo(const Variant& valore) { return valore.isNull() ? Variant(std::string()) : valore; }

// The day of a date, without its time: credit notes refer to the invoice's day.
Variant giornoDi(const Variant& valore) {
  // Dropping the fraction of the serial keeps only the day, so 45000.75 (18:00) becomes 45000.
  return valore.isDate() ? Variant(Date{std::floor(valore.asDate().serial)}) : valore;
}

// The run time's Val: the leading number of a text, blanks inside it skipped.
double valoreIniziale(const std::string& testo) {
  std::string numero;
  bool punto = false;
  for (char c : testo) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
    // A sign counts only before any digit, and only one dot is taken. So " 12 34x" reads as 1234,
    // and "1.2.3" reads as 1.2.
    if ((c == '-' || c == '+') && numero.empty())
      numero += c;
    else if (c >= '0' && c <= '9')
      numero += c;
    else if (c == '.' && !punto)
      punto = true, numero += c;
    else
      break;
  }
  char* fine = nullptr;
  const double valore = text::strtodC(numero.c_str(), &fine);
  // When nothing converts, as with an empty text or a lone sign, the end pointer stays at the
  // start and 0 is returned.
  return fine == numero.c_str() ? 0 : valore;
}

}  // namespace

double CalcolaTotaleQuoteParte(db::Connection& c, const std::string& grupOpe, const Variant& operatore,
                               const std::string& ProgrGiustificativo) {
  return sommaQuote(c, "GiustifCorsi", grupOpe, operatore, ProgrGiustificativo);
}

double CalcolaTotaleQuoteSede(db::Connection& c, const std::string& grupOpe, const Variant& operatore,
                              const std::string& ProgrGiustificativo) {
  return sommaQuote(c, "GiustifSede", grupOpe, operatore, ProgrGiustificativo);
}

double CalcolaTotaleQuoteParte(const std::string& ProgrGiustificativo) {
  return CalcolaTotaleQuoteParte(connessione(), stato().gGrupOpe, operatoreCorrente(), ProgrGiustificativo);
}

double CalcolaTotaleQuoteSede(const std::string& ProgrGiustificativo) {
  return CalcolaTotaleQuoteSede(connessione(), stato().gGrupOpe, operatoreCorrente(), ProgrGiustificativo);
}

double CalcolaTotaleNoteAccredito(const std::string& ProgrGiustificativo) {
  // In debug mode, an empty progressive shows a pause box first and then carries on.
  if (stato().gRigaComando == "DEBUG" && ProgrGiustificativo.empty())
    forms::MsgBox("MODALITA' DEBUG:\r\npausa");
  db::Connection& c = connessione();
  const Variant operatore = operatoreCorrente();
  // A document can have one row per CIF year. The row with the lowest AnnualitaCif supplies the
  // number, date and fiscal code.
  db::Statement documento = c.prepare(
      "SELECT TipoGiustif, NumFattura, Data, Riferimento_CodFisc FROM ElencoGiustif"
      " WHERE ProgrGiustificativo = ?1 AND GrupOpe = ?2 AND Operatore = ?3 ORDER BY AnnualitaCif LIMIT 1");
  documento.bindAll({ProgrGiustificativo, stato().gGrupOpe, operatore});
  if (!documento.step()) throw db::makeError(db::errors::NoCurrentRecord);
  const Variant tipo = documento.column(0);
  // A Null type, or any type other than 1, returns 0 without running the second query.
  if (tipo.isNull() || tipo.number() != TipoFattura) return 0;
  return centesimi(
      c.scalar("SELECT SUM(ImportoTotaleEuro) AS TotaleImportoNote FROM ElencoGiustif"
               " WHERE GrupOpe = ?1 AND Operatore = ?2 AND NumFatturaAcc = ?3 AND DataFatturaAcc = ?4"
               " AND CodFiscFatturaAcc = ?5",
               {stato().gGrupOpe, operatore, testoCampo(documento.column(1)), giornoDi(documento.column(2)),
                testoCampo(documento.column(3))}));
}

std::string ProgressivoSeguente(const Variant& ultimo, int lunghezza) {
  const double valore = text::Round(valoreIniziale(ultimo.isNull() ? std::string() : text::CStr(ultimo)));
  // A 64-bit count: the largest 32-bit number is followed by the next one, not an overflow.
  if (std::fabs(valore) >= 9.2e18) raise(errors::Overflow);
  std::string testo = std::to_string(static_cast<std::int64_t>(valore) + 1);
  // Pads only a shorter text. Zero or a negative lunghezza pads nothing.
  if (static_cast<int>(testo.size()) < lunghezza) testo.insert(0, lunghezza - testo.size(), '0');
  return testo;
}

std::string ProssimoProgressivo(db::Connection& c, std::string_view query, std::string_view campo,
                                int lunghezza, const std::vector<Variant>& parametri) {
  Variant ultimo = Null{};
  {
    // The inner scope closes the recordset before the number is worked out. moveLast walks every
    // row the query gives.
    db::Recordset righe;
    righe.open(c, query, parametri);
    if (!righe.eof()) {
      righe.moveLast();
      // A query with no rows leaves ultimo Null, which reads as 0 and gives "1" padded.
      ultimo = righe.field(campo);
    }
  }
  return ProgressivoSeguente(ultimo, lunghezza);
}

std::string RaddoppiaApici(std::string_view testo) {
  std::string risultato;
  risultato.reserve(testo.size());
  for (char c : testo) {
    risultato += c;
    // For example, "l'anno" becomes "l''anno".
    if (c == '\'') risultato += '\'';
  }
  return risultato;
}

}  // namespace vordan
