#pragma once
// Records C: the cost shares of ExportTipoC on activities of Corsi (a share whose activity
// is not there gives none), sorted by document, item, sub-item and activity. The activity
// is named by its operator group and code and its progressive number, taken apart from
// Corsi.ProgrAttivita: "A1234-5" in a directive-year run by several operators, a bare
// number (the document's own operator's activity) otherwise. Full layout 18 fields; the
// reduced one leaves out the activity's operator group and code (16 fields).
#include <cstdint>
#include <string>

namespace vordan::db {
class Connection;
}

namespace vordan::transmission {

class FileExport;

// The refusal of a ProgrAttivita of the wrong form (title "TM5800").
inline constexpr const char* MsgProgrAttivitaNonValido =
    "ANOMALIA: in costruzione record tipo B, progressivo attività non valido. Contattare il "
    "servizio di assistenza Brenvo riportando questo messaggio.";
inline constexpr const char* TitoloProgrAttivitaNonValido = "TM5800";

// Each refuses a ProgrAttivita of the wrong form for `multiop` with the message above
// (ErroreExport); a part that does not convert raises the run time's error (13, 6, 5).
std::string EstraiGrupOpeAtt(const std::string& grupOpe, const std::string& progr, bool multiop);
std::int32_t EstraiOperatoreAtt(std::int32_t operatore, const std::string& progr, bool multiop);
std::int16_t EstraiProgrAttivita(const std::string& progr, bool multiop);

void ScriviRecordC(db::Connection& conn, FileExport& file, bool multiop);
void ScriviRecordC_PF(db::Connection& conn, FileExport& file, bool multiop);

}  // namespace vordan::transmission
