/*
 * Writes and reads the upload diary table DiarioTrasmissioni with parameterised SQL on the
 * caller's connection. AggiornaDiarioTrasmissioni binds eleven values once and tries an UPDATE
 * matched on the first ten, adding a row only when nothing matched. RigheDiario builds a SELECT,
 * filtered on the seven dossier columns when criteri are given, and turns each column into display
 * text through the local helpers testo and testoData. SoloGiorno and SoloOra split a date serial
 * into its whole-day and fractional parts.
 */
#include "transmission/diario_trasmissioni.h"

#include <cmath>

#include "platform/db/connection.h"
#include "platform/db/iso_date.h"
#include "platform/db/statement.h"
#include "platform/text/format.h"
#include "platform/text/variant.h"

namespace vordan::transmission {

namespace {

// Shared WHERE clause on the eight key columns, bound as ?1 to ?8; callers append further
// conditions with AND and must bind their values in this order.
constexpr const char* ColonneChiave =
    " WHERE GrupOpe = ?1 AND Operatore = ?2 AND CodDiret = ?3 AND AnnGest = ?4"
    " AND NumPratica = ?5 AND NumDetermina = ?6 AND DataDetermina = ?7 AND NomeFile = ?8";

// A column read back as a date: the layer gives a Date for a date column, ISO text for
// anything it could not type.
std::string testoData(const Variant& valore, const char* maschera) {
  if (valore.isDate()) return text::Format(std::get<Date>(valore.storage()), maschera);
  if (valore.isString()) {
    if (const auto data = db::fromIsoText(valore.asString())) return text::Format(*data, maschera);
    return valore.asString();
  }
  return {};
}

// Null and empty give "", text comes back as is, an integer as its decimal digits; anything else
// goes through Format with the mask "0".
std::string testo(const Variant& valore) {
  if (valore.isNull() || valore.isEmpty()) return {};
  if (valore.isString()) return valore.asString();
  if (valore.isInteger()) return std::to_string(std::get<std::int64_t>(valore.storage()));
  return text::Format(valore, "0");
}

}  // namespace

// The serial's whole part is the day at midnight: 45000.75 floors to 45000.
Date SoloGiorno(const Date& momento) { return Date{std::floor(momento.serial)}; }

// The fraction left after the floor is the time of day on day zero: 45000.75 gives 0.75, that is
// 18:00.
Date SoloOra(const Date& momento) {
  return Date{momento.serial - std::floor(momento.serial)};
}

void AggiornaDiarioTrasmissioni(db::Connection& conn, const RigaDiario& r) {
  // The values in placeholder order: ?1 to ?8 match ColonneChiave, ?9 and ?10 are the day and
  // start time, ?11 is the end time that the UPDATE sets and the INSERT adds.
  const std::vector<Variant> chiave = {r.grupOpe,      r.operatore,     r.codDiret,
                                       r.annGest,      r.numPratica,    r.numDetermina,
                                       r.dataDetermina, r.nomeFile,     r.dataTrasm,
                                       r.oraIniTrasm,  r.oraFineTrasm};
  // The update and the possible insert go into one transaction; when either execute raises, commit
  // is skipped.
  db::Transaction tx(conn);
  const long long aggiornate = conn.execute(
      std::string("UPDATE DiarioTrasmissioni SET OraFineTrasm = ?11") + ColonneChiave +
          " AND DataTrasm = ?9 AND OraIniTrasm = ?10",
      chiave);
  // No row matched the ten columns, so this upload is new and a row with all eleven values is
  // added; writing the same upload again with a later end time only changes OraFineTrasm.
  if (aggiornate == 0) {
    conn.execute("INSERT INTO DiarioTrasmissioni (GrupOpe, Operatore, CodDiret, AnnGest,"
                 " NumPratica, NumDetermina, DataDetermina, NomeFile, DataTrasm, OraIniTrasm,"
                 " OraFineTrasm) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)",
                 chiave);
  }
  tx.commit();
}

const std::vector<std::string>& DidascalieDiario() {
  static const std::vector<std::string> didascalie = {
      "Op.",  "",          "Direttiva",   "Anno Gest.",        "Num.Pratica",
      "Num.Determina", "del", "Nome File", "Data Trasm.", "Ora Inizio Trasm.",
      "Ora Fine Trasm."};
  return didascalie;
}

std::vector<std::vector<std::string>> RigheDiario(db::Connection& conn,
                                                  const CriteriDiario* criteri) {
  std::string sql =
      "SELECT GrupOpe, Operatore, CodDiret, AnnGest, NumPratica, NumDetermina, DataDetermina,"
      " NomeFile, DataTrasm, OraIniTrasm, OraFineTrasm FROM DiarioTrasmissioni";
  std::vector<Variant> valori;
  if (criteri) {
    sql += " WHERE GrupOpe = ?1 AND Operatore = ?2 AND CodDiret = ?3 AND AnnGest = ?4"
           " AND NumPratica = ?5 AND NumDetermina = ?6 AND DataDetermina = ?7";
    valori = {criteri->grupOpe,    criteri->operatore,    criteri->codDiret,
              criteri->annGest,    criteri->numPratica,   criteri->numDetermina,
              criteri->dataDetermina};
  }
  sql += " ORDER BY rowid";
  auto q = conn.prepare(sql);
  // Without criteri the list is empty and nothing is bound.
  q.bindAll(valori);
  std::vector<std::vector<std::string>> righe;
  while (q.step()) {
    std::vector<std::string> riga;
    // The first eight columns, up to NomeFile, become plain text; the day and the two times are
    // formatted apart.
    for (int i = 0; i < 8; ++i) riga.push_back(testo(q.column(i)));
    riga.push_back(testoData(q.column(8), "dd/mm/yyyy"));
    riga.push_back(testoData(q.column(9), "hh:mm:ss"));
    riga.push_back(testoData(q.column(10), "hh:mm:ss"));
    righe.push_back(std::move(riga));
  }
  return righe;
}

}  // namespace vordan::transmission
