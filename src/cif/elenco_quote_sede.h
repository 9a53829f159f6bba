#pragma once
// What the head-office share window reads to fill its choices and its two share lists:
// the directive's CIF items, an item's sub-items, the CIF years offered, the accounting
// period of a year, the share list of one item, sub-item and year, and the year list of
// the operator (narrowed by the list filter when one is applied). Every value is bound.
#include <optional>
#include <string>
#include <vector>

#include "cif/filtro_sede.h"

namespace vordan::db {
class Connection;
class Recordset;
}  // namespace vordan::db

namespace vordan::cif {

// The directive's items marked as indirect running costs for its management year, each
// as "code - description", in the order the database returns them.
std::vector<std::string> VociCIFDirettiva(db::Connection& conn, long codDiret,
                                          const std::string& annGest);

// Every sub-item of the item, "code - description", by code.
std::vector<std::string> SottoVociDellaVoce(db::Connection& conn, const std::string& codVoce);

// The CIF years offered: 2003 up to ten years past the highest year of any head-office
// share (2007 standing in when there is none), as text.
std::vector<std::string> AnnualitaCIFOfferte(db::Connection& conn);

// The accounting period of a CIF year under the regime ("F": the training year that starts
// in the CIF year; "S": the calendar year). `dal` is day and month; `al` carries its year
// only for those two regimes and is empty otherwise. Nothing when the regime has no row.
struct PeriodoAnnualita {
  std::string dal;  // "01/09"
  std::string al;   // "31/08/2006"
};
std::optional<PeriodoAnnualita> LeggiPeriodoAnnualita(db::Connection& conn,
                                                      const std::string& regime,
                                                      const std::string& annualita);

// The share list (ElencoQuote): the shares of one item, sub-item and year that this
// workstation's subtotal rows reach, by document number.
void ApriElencoQuoteSede(db::Recordset& rs, db::Connection& conn, const std::string& codVoce,
                         const std::string& codSottoVoce, const std::string& postazione,
                         const std::string& annualita);

// The year list (RiepilogoQuote): the operator's shares of the year through this
// workstation's subtotal rows, by item, sub-item and document; `filtro` narrows it.
struct ChiaveRiepilogoSede {
  std::string grupOpe;
  std::string operatore;
  std::string postazione;
  std::string annualita;
};
void ApriRiepilogoQuoteSede(db::Recordset& rs, db::Connection& conn,
                            const ChiaveRiepilogoSede& chiave,
                            const CondizioneFiltro& filtro = {});

// The description of an expense item; nothing when the item is unknown.
std::optional<std::string> DescrizioneVoceSpesa(db::Connection& conn, const std::string& codVoce);

}  // namespace vordan::cif
