/*
 * Reads and checks the picker's data without any widget. LeggiAttivitaQP turns Corsi rows into
 * RigaCorsoQP arrays whose positions follow kColonneCorsiQP, and RigheCheContengono and
 * CercaAttivitaQP search those arrays in memory. The remaining reads take the document's keys from
 * the caller. numeroOperatore turns their text keys into the numbers the queries bind.
 */
#include "shares/sel_corso_qp_dati.h"

#include <QString>

#include <cstring>

#include "core/conversioni.h"
#include "core/selezione_lavoro.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/text/format.h"
#include "platform/text/trim.h"

namespace vordan::shares {

// Blanks are trimmed before std::stol. For example, " 12 " gives 12, "12a" gives 12 (stol stops at
// the first non-digit), and "" or "abc" gives 0; an out-of-range number also gives 0.
long numeroOperatore(const std::string& operatore) {
  const std::string t(text::trimBlanks(operatore));
  try {
    return t.empty() ? 0 : std::stol(t);
  } catch (const std::exception&) {
    return 0;
  }
}

// A linear strcmp scan that returns -1 for a name not in the list.
int colonnaCorsoQP(const char* campo) {
  for (std::size_t i = 0; i < kColonneCorsiQP.size(); ++i)
    if (std::strcmp(kColonneCorsiQP[i], campo) == 0) return static_cast<int>(i);
  return -1;
}

std::vector<RigaCorsoQP> LeggiAttivitaQP(db::Connection& connessione, const std::string& numPratica,
                                         const std::string& tipiAttivita,
                                         const std::string& partnerCodFiscale) {
  std::string colonne;
  // Selecting in kColonneCorsiQP order makes result column i land in row element i.
  for (const char* c : kColonneCorsiQP) colonne += (colonne.empty() ? "" : ", ") + std::string(c);
  std::vector<Variant> parametri = {numPratica};
  std::string tipi;
  // Parameters are numbered explicitly. ?1 is the dossier, and two types become "?2, ?3".
  for (const std::string& tipo : TipiAttRendiconto(tipiAttivita)) {
    parametri.emplace_back(tipo);
    tipi += (tipi.empty() ? "?" : ", ?") + std::to_string(parametri.size());
  }
  std::string sql = "SELECT " + colonne + " FROM Corsi WHERE NumPratica = ?1 AND TipoAttivita IN (" +
                    tipi + ")";
  if (!partnerCodFiscale.empty()) {
    // The partner takes the next number: ?4 after two types.
    parametri.emplace_back(partnerCodFiscale);
    sql += " AND IdAttivita IN (SELECT IdAttivita FROM CorsiPartner WHERE CodFiscale = ?" +
           std::to_string(parametri.size()) + ")";
  }
  sql += " ORDER BY ProgrAttivita, AnnoInizio, ProgrAccorp";
  std::vector<RigaCorsoQP> righe;
  // Returns before preparing, because "IN ()" would not be valid SQL.
  if (tipi.empty()) return righe;  // a directive that admits no type lists nothing
  auto s = connessione.prepare(sql);
  s.bindAll(parametri);
  while (s.step()) {
    RigaCorsoQP r;
    // Each value is stored as text, the form the grid and the searches use.
    for (std::size_t i = 0; i < r.size(); ++i) r[i] = ComeTesto(s.column(static_cast<int>(i)));
    righe.push_back(std::move(r));
  }
  return righe;
}

// Matching ignores case and uses QString::contains. For example, "corso" matches "CORSO BASE", and
// empty text matches every row.
std::vector<int> RigheCheContengono(const std::vector<RigaCorsoQP>& righe, const char* campo,
                                    const std::string& testo) {
  const int colonna = colonnaCorsoQP(campo);
  const QString cercato = QString::fromStdString(testo);
  std::vector<int> trovate;
  for (std::size_t i = 0; i < righe.size(); ++i)
    if (QString::fromStdString(righe[i][static_cast<std::size_t>(colonna)])
            .contains(cercato, Qt::CaseInsensitive))
      trovate.push_back(static_cast<int>(i));
  return trovate;
}

std::optional<EsitoRicercaQP> CercaAttivitaQP(const std::vector<RigaCorsoQP>& righe,
                                              const std::string& testo) {
  // The field order decides the winner. For example, text found in both ProgrAttivita and DenCorso
  // reports ProgrAttivita and its rows only.
  for (const char* campo : {"ProgrAttivita", "AnnoInizio", "DenCorso"}) {
    auto trovate = RigheCheContengono(righe, campo, testo);
    if (!trovate.empty()) return EsitoRicercaQP{campo, std::move(trovate)};
  }
  return std::nullopt;
}

bool AttivitaImputataSuOgniSottovoce(db::Connection& connessione, const std::string& grupOpe,
                                     long operatore, const std::string& progrGiustificativo,
                                     long idAttivita) {
  const Variant sottovoci = connessione.scalar("SELECT COUNT(*) FROM SottoVociSpesa");
  const Variant quote = connessione.scalar(
      "SELECT COUNT(*) FROM GiustifCorsi WHERE GrupOpe = ?1 AND Operatore = ?2 AND "
      "ProgrGiustificativo = ?3 AND IdAttivita = ?4",
      {grupOpe, operatore, progrGiustificativo, idAttivita});
  // The quote > 0 test keeps a table with no sub-items and no shares (0 = 0) from counting as
  // fully charged.
  return quote.number() > 0 && quote.number() == sottovoci.number();
}

std::string LeggiDenominazioneComponente(db::Connection& connessione, const std::string& grupOpe,
                                         long operatore, const std::string& componente) {
  auto s = connessione.prepare(
      "SELECT Denominazione FROM Componenti WHERE GrupOpe = ?1 AND Operatore = ?2 AND "
      "Componente = ?3");
  // The site code is bound as a number, parsed like the operator.
  s.bindAll({grupOpe, operatore, numeroOperatore(componente)});
  return s.step() ? ComeTesto(s.column(0)) : std::string();
}

std::optional<RimanenzaTesti> LeggiRimanenzaDocumento(db::Connection& connessione,
                                                      const std::string& grupOpe, long operatore,
                                                      const std::string& progrGiustificativo,
                                                      const std::string& valuta) {
  // Any other currency returns before the query runs.
  if (valuta != "LIRE" && valuta != "EURO") return std::nullopt;
  // When the document has several rows, the one with the lowest AnnualitaCif is used.
  auto s = connessione.prepare(
      "SELECT ImportoParziale, ImportoParzialeEuro FROM ElencoGiustif WHERE GrupOpe = ?1 AND "
      "Operatore = ?2 AND ProgrGiustificativo = ?3 ORDER BY AnnualitaCif LIMIT 1");
  s.bindAll({grupOpe, operatore, progrGiustificativo});
  if (!s.step()) return std::nullopt;
  RimanenzaTesti t;
  // Only the column of the working currency is read, and the other box is derived from it through
  // LirePerEuro: lire rounded to units, euro to cents.
  if (valuta == "LIRE") {
    const double lire = ConvertiInNumero(s.column(0));
    t.txt_QuotaRimanente = text::Format(lire, "###,###,###,##0");
    t.txt_QuotaRimanenteEuro = text::Format(lire / LirePerEuro, "###,##0.00");
  } else {
    const double euro = ConvertiInNumero(s.column(1));
    t.txt_QuotaRimanenteEuro = text::Format(euro, "###,##0.00");
    t.txt_QuotaRimanente = text::Format(euro * LirePerEuro, "###,###,###,##0");
  }
  return t;
}

}  // namespace vordan::shares
