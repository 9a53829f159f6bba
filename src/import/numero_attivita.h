#pragma once
// An activity as a transmission file names it in a record C: its operator group and code
// and its progressive number, taken apart from Corsi.ProgrAttivita by the export's own
// routines. The activities downloaded from the administration keep their zeros ("00301",
// "B00012-010") while the file carries numbers (301; B, 12, 10), so the import also finds
// an activity by these numbers, not only by the text.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/text/variant.h"

namespace vordan::db {
class Connection;
class Statement;
}  // namespace vordan::db

namespace vordan::import {

class CopiaIndicizzata;

struct NumeroAttivita {
  std::string gruppo;  // the activity's operator group
  std::int32_t operatore = 0;
  std::int16_t numero = 0;
};

// The numbers the export writes for an activity whose ProgrAttivita is `progr`: in a
// directive-year run by several operators (`multiop`) taken apart ("A1234-7" gives A, 1234
// and 7), otherwise the bare number with `gruppo` and `operatore` (the activity's own).
// Nothing where the export would refuse the form or fail on one of the parts.
std::optional<NumeroAttivita> NumeroDaProgrAttivita(const std::string& gruppo, std::int32_t operatore,
                                                    const std::string& progr, bool multiop);

// The same for the activity a staged cost share names: ProgrAttivita as the file gives it,
// preceded, when `composto`, by the file's GrupOpe_Att, Operatore_Att and "-" (the way a
// share of a multi-operator directive names its activity); `gruppo` and `operatore` stand
// for a one-operator activity's own.
std::optional<NumeroAttivita> NumeroDellaQuota(const Variant& gruppo, const Variant& operatore,
                                               const Variant& grupOpeAtt, const Variant& operatoreAtt,
                                               const Variant& progrAttivita, bool composto, bool multiop);

// Whether some activity of Corsi, numbered in the form of several operators, is written by
// the export with this group and operator code ("B00012-010" as B and 12).
bool OperatoreConAttivita(db::Connection& connessione, const Variant& gruppo, const Variant& operatore);

// Adds to `copia`, a copy of Corsi that holds GrupOpe, Operatore and ProgrAttivita, the
// numbers of every activity in the form its ProgrAttivita has: Multiop (1 for the form of
// several operators, 0 for a bare number), GrupOpeAtt, OperatoreAtt and NumeroAtt, all Null
// for a ProgrAttivita the export could not write; indexed by number.
void AggiungiNumeriAttivita(db::Connection& connessione, const CopiaIndicizzata& copia);

// The condition, over a copy given numbers, that an activity has the numbers bound at
// ?primo to ?primo+3 (ValoriNumero); of a one-operator activity only the number counts,
// its operator being the copy's GrupOpe and Operatore.
std::string CondizioneNumero(int primo);

// The four values CondizioneNumero binds: the form, group, operator and number.
std::vector<Variant> ValoriNumero(const NumeroAttivita& numero, bool multiop);

// The activities of one dossier in an indexed copy with their numbers, for the look-up of
// a staged share's activity by its whole key.
class AttivitaDellaPratica {
 public:
  AttivitaDellaPratica(db::Connection& connessione, const std::string& pratica);
  ~AttivitaDellaPratica();
  AttivitaDellaPratica(const AttivitaDellaPratica&) = delete;
  AttivitaDellaPratica& operator=(const AttivitaDellaPratica&) = delete;

  // IdAttivita of the first activity of the operator (`gruppo`, `operatore`) with that
  // start year, grouping and year whose ProgrAttivita is `progr`, or else whose numbers are
  // those `numero()` gives in the form `multiop`; Null when none is. The numbers are taken
  // apart only when the text finds nothing, as it seldom does not.
  template <typename Numero>
  Variant cerca(const Variant& gruppo, const Variant& operatore, const Variant& annoInizio, const std::string& progr,
                const Variant& accorp, const Variant& annGest, const Numero& numero, bool multiop) {
    Variant id = perTesto(gruppo, operatore, annoInizio, progr, accorp, annGest);
    // What the text finds stays first: a file of other origins may carry the text itself.
    if (!id.isNull()) return id;
    const std::optional<NumeroAttivita> numeri = numero();
    return numeri ? perNumero(gruppo, operatore, annoInizio, accorp, annGest, *numeri, multiop) : id;
  }

 private:
  Variant perTesto(const Variant& gruppo, const Variant& operatore, const Variant& annoInizio, const std::string& progr,
                   const Variant& accorp, const Variant& annGest);
  Variant perNumero(const Variant& gruppo, const Variant& operatore, const Variant& annoInizio, const Variant& accorp,
                    const Variant& annGest, const NumeroAttivita& numero, bool multiop);

  // The activities' numbers added to the copy and their look-up prepared: at the first
  // share whose text finds no activity, so a file whose every share names its activity
  // as the dossier writes it pays nothing for them.
  void numera();

  std::unique_ptr<CopiaIndicizzata> copia_;
  db::Connection& connessione_;
  std::unique_ptr<db::Statement> perTesto_, perNumero_;
};

}  // namespace vordan::import
