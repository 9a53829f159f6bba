/*
 * Reads, with every value bound, what the head-office share window lists: code and description
 * pairs, the CIF years, a year's accounting period and two recordsets on QryRiepilogoCIFSede. The
 * Apri... routines close an open recordset before reopening it. ApriRiepilogoQuoteSede numbers its
 * own key after the parameters of the caller's filter.
 */
#include "cif/elenco_quote_sede.h"

#include <cmath>

#include "core/conversioni.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/text/convert.h"

namespace vordan::cif {

namespace {

std::vector<std::string> vociCodiceDescrizione(db::Connection& conn, std::string_view sql,
                                               const std::vector<Variant>& parametri) {
  std::vector<std::string> voci;
  auto st = conn.prepare(sql);
  st.bindAll(parametri);
  // Columns 0 and 1 become "code - description", one entry per row in the statement's order.
  while (st.step())
    voci.push_back(ConvertiInTesto(st.column(0), "str") + " - " +
                   ConvertiInTesto(st.column(1), "str"));
  return voci;
}

constexpr int PrimaAnnualitaCIF = 2003;
constexpr int AnnualitaSenzaQuote = 2007;

// The parameters of a condition numbered ?1..?n, followed by the list's own from ?n+1.
std::string segnaposto(std::size_t n) { return "?" + std::to_string(n); }

// A code typed as a number in the table; a text that is none (an empty combo) matches no row.
Variant codiceNumericoONull(const std::string& testo) {
  // An empty or non-numeric text becomes Null, and an SQL = comparison with Null is never true, so
  // the list opens empty.
  const auto n = text::parseNumber(testo);
  return n ? Variant(*n) : Variant(Null{});
}

}  // namespace

std::vector<std::string> VociCIFDirettiva(db::Connection& conn, long codDiret,
                                          const std::string& annGest) {
  return vociCodiceDescrizione(
      conn,
      "SELECT VociSpesa.CodVoceSpesa, VociSpesa.Descrizione"
      " FROM VociSpesaDirettiva INNER JOIN VociSpesa"
      " ON VociSpesaDirettiva.CodVoceSpesa = VociSpesa.CodVoceSpesa"
      " WHERE VociSpesaDirettiva.CodDocumento = ?1 AND VociSpesaDirettiva.AnnoGestione = ?2"
      " AND CostoIndirettoFunzionamento = 'S' ORDER BY VociSpesa.CodVoceSpesa",
      {codDiret, annGest});
}

std::vector<std::string> SottoVociDellaVoce(db::Connection& conn, const std::string& codVoce) {
  return vociCodiceDescrizione(conn,
                               "SELECT CodSottoVoceSpesa, Descrizione FROM SottoVociSpesa"
                               " WHERE CodVoceSpesa = ?1 ORDER BY CodSottoVoceSpesa",
                               {codVoce});
}

std::vector<std::string> AnnualitaCIFOfferte(db::Connection& conn) {
  const Variant massimo = conn.scalar("SELECT max(AnnualitaCIF) FROM GiustifSede");
  long m = static_cast<long>(std::trunc(ConvertiInNumero(massimo)));
  // A highest year read as 0 is replaced by 2007. With 2010 the list runs 2003 to 2020, 18
  // entries; with 0 it runs 2003 to 2017.
  if (m == 0) m = AnnualitaSenzaQuote;
  std::vector<std::string> anni;
  for (long a = PrimaAnnualitaCIF; a <= m + 10; ++a) anni.push_back(std::to_string(a));
  return anni;
}

std::optional<PeriodoAnnualita> LeggiPeriodoAnnualita(db::Connection& conn,
                                                      const std::string& regime,
                                                      const std::string& annualita) {
  // Only the regime's first row by rowid is read.
  auto st = conn.prepare("SELECT PeriodoDal, PeriodoAl FROM RegimeContabile WHERE RegimeCont = ?1"
                         " ORDER BY rowid LIMIT 1");
  st.bindAll({regime});
  if (!st.step()) return std::nullopt;
  PeriodoAnnualita p;
  p.dal = ConvertiInTesto(st.column(0), "str");
  const auto anno = text::parseNumber(annualita);
  const std::string al = ConvertiInTesto(st.column(1), "str");
  // "F" ends in the next year: al "31/08" and year "2005" give "31/08/2006", and a year that is
  // not a number is appended unchanged. Any other regime than "F" or "S" leaves al empty.
  if (regime == "F")
    p.al = al + "/" + (anno ? std::to_string(static_cast<long>(*anno) + 1) : annualita);
  else if (regime == "S")
    p.al = al + "/" + annualita;
  return p;
}

void ApriElencoQuoteSede(db::Recordset& rs, db::Connection& conn, const std::string& codVoce,
                         const std::string& codSottoVoce, const std::string& postazione,
                         const std::string& annualita) {
  if (rs.isOpen()) rs.close();
  rs.open(conn,
          "SELECT * FROM QryRiepilogoCIFSede WHERE CodVoceSpesa = ?1 AND CodSottoVoceSpesa = ?2"
          " AND IdPostazione = ?3 AND AnnualitaCIF = ?4 ORDER BY ProgrGiustificativo",
          {codVoce, codiceNumericoONull(codSottoVoce), postazione, annualita});
}

void ApriRiepilogoQuoteSede(db::Recordset& rs, db::Connection& conn,
                            const ChiaveRiepilogoSede& chiave, const CondizioneFiltro& filtro) {
  std::vector<Variant> parametri = filtro.parametri;
  std::string sql = "SELECT * FROM QryRiepilogoCIFSede WHERE ";
  // The filter is parenthesised so an OR inside it cannot reach past the key conditions.
  if (!filtro.sql.empty()) sql += "(" + filtro.sql + ") AND ";
  const std::size_t n = parametri.size();
  // The key follows the filter's n parameters: with two, GrupOpe is ?3 and AnnualitaCIF is ?6.
  sql += "GrupOpe = " + segnaposto(n + 1) + " AND Operatore = " + segnaposto(n + 2) +
         " AND IdPostazione = " + segnaposto(n + 3) + " AND AnnualitaCIF = " + segnaposto(n + 4) +
         " ORDER BY CodVoceSpesa, CodSottoVoceSpesa, ProgrGiustificativo";
  // The operator goes in as a number, like the sub-item in ApriElencoQuoteSede.
  parametri.insert(parametri.end(), {chiave.grupOpe, codiceNumericoONull(chiave.operatore),
                                     chiave.postazione, chiave.annualita});
  if (rs.isOpen()) rs.close();
  rs.open(conn, sql, parametri);
}

std::optional<std::string> DescrizioneVoceSpesa(db::Connection& conn, const std::string& codVoce) {
  auto st = conn.prepare("SELECT Descrizione FROM VociSpesa WHERE CodVoceSpesa = ?1");
  st.bindAll({codVoce});
  // No row gives nothing; otherwise the first row's description is returned as text.
  if (!st.step()) return std::nullopt;
  return ConvertiInTesto(st.column(0), "str");
}

}  // namespace vordan::cif
