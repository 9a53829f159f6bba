#pragma once
// The diary of uploads (table DiarioTrasmissioni): one row per transmission file sent, and
// the listing the diary window shows. No widgets here.
#include <string>
#include <vector>

#include "platform/text/date.h"

namespace vordan::db {
class Connection;
}

namespace vordan::transmission {

// One upload as the diary keeps it. The day is a date alone; the two times are times of
// day alone (on 30/12/1899, as a time value is).
struct RigaDiario {
  std::string grupOpe;
  long operatore = 0;
  int codDiret = 0;
  std::string annGest;
  std::string numPratica;
  std::string numDetermina;
  std::string dataDetermina;  // as loaded with the dossier; compared as text
  std::string nomeFile;       // without its folder
  Date dataTrasm;
  Date oraIniTrasm;
  Date oraFineTrasm;
};

// The day of a moment, and its time of day alone.
Date SoloGiorno(const Date& momento);
Date SoloOra(const Date& momento);

inline constexpr const char* TitoloErroreDiario =
    "Errore nell'aggiornamento del diario delle trasmissioni";

// Writes the row in one transaction: a row equal on every column but the end time (the
// same upload written again) is updated, otherwise a row is added. Errors are raised.
void AggiornaDiarioTrasmissioni(db::Connection& conn, const RigaDiario& riga);

// The working dossier as the diary window selects its uploads.
struct CriteriDiario {
  std::string grupOpe;
  std::string operatore;  // the working state's text, compared with the number stored
  int codDiret = 0;
  std::string annGest;
  std::string numPratica;
  std::string numDetermina;
  std::string dataDetermina;
};

// The grid's captions, in column order ("" for the operator code's column).
const std::vector<std::string>& DidascalieDiario();

// The rows as the grid shows them, one text per column: the day as "dd/mm/yyyy", the
// times as "hh:mm:ss", a missing value as "". Every row when `criteri` is null.
std::vector<std::vector<std::string>> RigheDiario(db::Connection& conn,
                                                  const CriteriDiario* criteri);

}  // namespace vordan::transmission
