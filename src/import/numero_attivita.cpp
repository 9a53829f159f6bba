#include "import/numero_attivita.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "core/conversioni.h"
#include "import/copia_indicizzata.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/text/case.h"
#include "platform/text/convert.h"
#include "platform/text/runtime_error.h"
#include "transmission/errore_export.h"
#include "transmission/record_quote.h"

namespace vordan::import {

std::optional<NumeroAttivita> NumeroDaProgrAttivita(const std::string& gruppo, std::int32_t operatore,
                                                    const std::string& progr, bool multiop) {
  // The export's own routines, so that both ends agree on every form; what they refuse
  // names no activity here.
  try {
    NumeroAttivita n;
    n.gruppo = transmission::EstraiGrupOpeAtt(gruppo, progr, multiop);
    n.operatore = transmission::EstraiOperatoreAtt(operatore, progr, multiop);
    n.numero = transmission::EstraiProgrAttivita(progr, multiop);
    return n;
  } catch (const transmission::ErroreExport&) {
    return std::nullopt;
  } catch (const RuntimeError&) {
    return std::nullopt;
  }
}

std::optional<NumeroAttivita> NumeroDellaQuota(const Variant& gruppo, const Variant& operatore,
                                               const Variant& grupOpeAtt, const Variant& operatoreAtt,
                                               const Variant& progrAttivita, bool composto, bool multiop) {
  if (progrAttivita.isNull()) return std::nullopt;
  std::string progr = ComeTesto(progrAttivita);
  if (composto) progr = ComeTesto(grupOpeAtt) + ComeTesto(operatoreAtt) + "-" + progr;
  // Of a one-operator activity group and operator are the activity's own: the operator
  // stands in as a number only where the form asks for it.
  const std::int32_t codice =
      operatore.isNumber() ? static_cast<std::int32_t>(operatore.number()) : static_cast<std::int32_t>(0);
  return NumeroDaProgrAttivita(ComeTesto(gruppo), codice, progr, multiop);
}

bool OperatoreConAttivita(db::Connection& connessione, const Variant& gruppo, const Variant& operatore) {
  if (gruppo.isNull() || !operatore.isNumber()) return false;
  const std::string g = ComeTesto(gruppo);
  // Only the activities of that group letter with a "-" can be of that form.
  db::Statement s = connessione.prepare(
      "SELECT DISTINCT ProgrAttivita FROM Corsi WHERE substr(ProgrAttivita, 1, 1) = substr(?1, 1, 1) COLLATE NOCASE"
      " AND instr(ProgrAttivita, '-') > 0");
  s.bindAll({Variant(g)});
  while (s.step()) {
    const auto numero = NumeroDaProgrAttivita("", 0, ComeTesto(s.column(0)), true);
    if (numero && numero->operatore == operatore.number() && text::toUpper(numero->gruppo) == text::toUpper(g))
      return true;
  }
  return false;
}

void AggiungiNumeriAttivita(db::Connection& connessione, const CopiaIndicizzata& copia) {
  const std::string& nome = copia.nome();
  connessione.execute("ALTER TABLE " + nome + " ADD COLUMN Multiop INTEGER");
  connessione.execute("ALTER TABLE " + nome + " ADD COLUMN GrupOpeAtt TEXT COLLATE NOCASE");
  connessione.execute("ALTER TABLE " + nome + " ADD COLUMN OperatoreAtt INTEGER");
  connessione.execute("ALTER TABLE " + nome + " ADD COLUMN NumeroAtt INTEGER");
  struct Riga {
    std::int64_t id;
    Variant gruppo, operatore, progr;
  };
  std::vector<Riga> righe;
  {
    db::Statement lettura =
        connessione.prepare("SELECT rowid, GrupOpe, Operatore, ProgrAttivita FROM " + nome + " ORDER BY rowid");
    while (lettura.step())
      righe.push_back({lettura.column(0).asInteger(), lettura.column(1), lettura.column(2), lettura.column(3)});
  }
  db::Statement scrittura = connessione.prepare("UPDATE " + nome +
                                                " SET Multiop = ?1, GrupOpeAtt = ?2, OperatoreAtt = ?3,"
                                                " NumeroAtt = ?4 WHERE rowid = ?5");
  for (const Riga& r : righe) {
    if (r.progr.isNull()) continue;
    // The form decides the reading, as it decides which one the export accepts.
    const bool multiop = !text::IsNumeric(Variant(ComeTesto(r.progr)));
    const auto numero = NumeroDellaQuota(r.gruppo, r.operatore, Variant(), Variant(), r.progr, false, multiop);
    if (!numero) continue;
    std::vector<Variant> valori = ValoriNumero(*numero, multiop);
    valori.emplace_back(r.id);
    scrittura.execute(valori);
  }
  copia.indicizza("numero", {"NumeroAtt", "Multiop", "GrupOpeAtt", "OperatoreAtt"});
}

std::string CondizioneNumero(int primo) {
  const auto p = [primo](int i) { return "?" + std::to_string(primo + i); };
  return "Multiop = " + p(0) + " AND NumeroAtt = " + p(3) + " AND (Multiop = 0 OR (GrupOpeAtt = " + p(1) +
         " AND OperatoreAtt = " + p(2) + "))";
}

std::vector<Variant> ValoriNumero(const NumeroAttivita& numero, bool multiop) {
  return {Variant(multiop ? 1 : 0), Variant(numero.gruppo), Variant(static_cast<std::int64_t>(numero.operatore)),
          Variant(static_cast<std::int64_t>(numero.numero))};
}

AttivitaDellaPratica::AttivitaDellaPratica(db::Connection& connessione, const std::string& pratica)
    : copia_(std::make_unique<CopiaIndicizzata>(
          connessione, "AttivitaDellaPratica", "Corsi",
          std::vector<std::string>{"GrupOpe", "Operatore", "AnnoInizio", "ProgrAttivita", "ProgrAccorp", "AnnGest",
                                   "IdAttivita"},
          6, "NumPratica = ?1", std::vector<Variant>{Variant(pratica)},
          CopiaIndicizzata::Rinfresco::SecondoCondizione, CopiaIndicizzata::Indice::Coprente)),
      connessione_(connessione) {
  const std::string chiave = "SELECT IdAttivita FROM " + copia_->nome() +
                             " WHERE GrupOpe = ?1 AND Operatore = ?2 AND AnnoInizio = ?3 AND ProgrAccorp = ?4"
                             " AND AnnGest = ?5 AND ";
  perTesto_ = std::make_unique<db::Statement>(connessione.prepare(chiave + "ProgrAttivita = ?6 ORDER BY r LIMIT 1"));
}

AttivitaDellaPratica::~AttivitaDellaPratica() = default;

void AttivitaDellaPratica::numera() {
  // The copy is this object's alone and never changes after it is made, so the numbers
  // taken apart at the first look-up that needs them are those it would have had from
  // the start.
  AggiungiNumeriAttivita(connessione_, *copia_);
  // By the number index, then the first by row number among the few it finds: left to
  // itself the engine takes the key index by operator and year alone, and walks all of the
  // operator's activities for every share.
  perNumero_ = std::make_unique<db::Statement>(connessione_.prepare(
      "SELECT IdAttivita FROM " + copia_->nome() + " INDEXED BY " + copia_->indice("numero") +
      " WHERE GrupOpe = ?1 AND Operatore = ?2 AND AnnoInizio = ?3 AND ProgrAccorp = ?4 AND AnnGest = ?5 AND " +
      CondizioneNumero(6) + " ORDER BY +r LIMIT 1"));
}

namespace {

// IdAttivita of the first row `s` finds with the values bound from ?1 on, or Null; bound
// one by one, as a look-up runs for every staged share.
template <typename... Valori>
Variant primoId(db::Statement& s, const Valori&... valori) {
  int indice = 0;
  (s.bind(++indice, Variant(valori)), ...);
  const Variant id = s.step() ? s.column(0) : Variant(Null{});
  s.reset();
  return id;
}

}  // namespace

Variant AttivitaDellaPratica::perTesto(const Variant& gruppo, const Variant& operatore, const Variant& annoInizio,
                                       const std::string& progr, const Variant& accorp, const Variant& annGest) {
  return primoId(*perTesto_, gruppo, operatore, annoInizio, accorp, annGest, progr);
}

Variant AttivitaDellaPratica::perNumero(const Variant& gruppo, const Variant& operatore, const Variant& annoInizio,
                                        const Variant& accorp, const Variant& annGest, const NumeroAttivita& numero,
                                        bool multiop) {
  if (!perNumero_) numera();
  // The numbers after the key (?6 on); the rare case, so their list may be made.
  int indice = 5;
  for (const Variant& v : ValoriNumero(numero, multiop)) perNumero_->bind(++indice, v);
  return primoId(*perNumero_, gruppo, operatore, annoInizio, accorp, annGest);
}

}  // namespace vordan::import
