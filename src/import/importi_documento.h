#pragma once
// How much of an expense document is still free while an import writes into it: the
// remaining amount of a document an imported row overwrites, the room a head-office CIF
// share must fit into, and the room a credit note's head-office share leaves on the
// invoice it refers to. They only read; a document is found by its number alone, every
// CIF year together. A sum over no rows counts 0. Database errors reach the caller.
#include <optional>
#include <string>
#include <vector>

#include "platform/db/statement.h"
#include "platform/text/variant.h"

namespace vordan::db {
class Connection;
}

namespace vordan::import {

struct ContestoImport;

// The total less the operator's cost shares on the document; head-office shares are not
// taken off and nothing is rounded.
double CalcolaImportoRimanenteEuro(db::Connection& connessione, const std::string& progrGiustificativo,
                                   const std::string& grupOpe, long operatore, double totale);

// The total less the operator's cost shares and every head-office share of the document,
// rounded to the cent (a half to the even cent). Shows its name as the step at work.
double CalcolaImportoRimanenteEuro_PF(ContestoImport& ctx, db::Connection& connessione,
                                      const std::string& progrGiustificativo, const std::string& grupOpe,
                                      long operatore, double totale);

// ImportoTotaleEuro of the document less every cost share and every head-office share
// under its number, whatever their operator, rounded to the cent (a half to the even
// cent). A number without a document, or a document without a total, raises 3021.
double CalcolaDisponibilitaGiustificativoCIF(db::Connection& connessione, const std::string& progrGiustificativo);

// The staged head-office share of a credit note, as the commit holds it.
struct QuotaSedeNotaAccredito {
  std::string progrGiustificativo;  // the credit note's definitive number
  std::string codVoceSpesa;
  int codSottoVoceSpesa = 0;
  double quotaParteEuro = 0;
};

inline constexpr const char* MsgQuotaSedeFatturaAssente = "Quota parte CIF sede Fattura riferimento non presente.";
inline constexpr const char* MsgQuotaSedeOltreFattura = "Importo QP > imp disponibile QP fattura riferimento.";

// Whether the credit note's staged head-office share fits into the head-office share of
// the invoice it refers to (same item and sub-item), less what every credit note of that
// invoice already holds there, plus `importoSostituito` (the note's existing share that
// the staged one replaces, 0 when none). Compared at cent precision; equal fits. On false
// the refusal text is in ctx.gMessaggioImport.
bool VerificaQuotaCIFSedeNotaAccredito(ContestoImport& ctx, db::Connection& connessione,
                                       const QuotaSedeNotaAccredito& quota, double importoSostituito);

// Where the amount routines read the documents (ElencoGiustif), the cost shares
// (GiustifCorsi) and the head-office shares summed by number (GiustifSede): the tables, or a
// commit's indexed copies of them (each with the columns its statements name). The invoice's
// and the credit notes' head-office shares are always read from GiustifSede, by its key.
struct TabelleImporti {
  std::string documenti = "ElencoGiustif", quote = "GiustifCorsi", sede = "GiustifSede";
};

// CalcolaImportoRimanenteEuro_PF, CalcolaDisponibilitaGiustificativoCIF and
// VerificaQuotaCIFSedeNotaAccredito over `tabelle`, their statements prepared at first use
// and kept, for a walk that asks them for every row.
class LettureImporti {
 public:
  LettureImporti(db::Connection& connessione, TabelleImporti tabelle);
  ~LettureImporti();
  LettureImporti(const LettureImporti&) = delete;
  LettureImporti& operator=(const LettureImporti&) = delete;

  // CalcolaImportoRimanenteEuro, its statement prepared once for many documents.
  double rimanente(const std::string& progrGiustificativo, const std::string& grupOpe, long operatore,
                   double totale);
  double rimanentePF(ContestoImport& ctx, const std::string& progrGiustificativo, const std::string& grupOpe,
                     long operatore, double totale);
  double disponibilitaCIF(const std::string& progrGiustificativo);
  bool verificaNotaAccredito(ContestoImport& ctx, const QuotaSedeNotaAccredito& quota, double importoSostituito);

 private:
  db::Statement& statement(std::optional<db::Statement>& s, const std::string& sql);
  double somma(std::optional<db::Statement>& s, const std::string& sql, const std::vector<Variant>& valori);
  std::string sqlSommaSede() const;
  double quoteOperatore(const std::string& progrGiustificativo, const std::string& grupOpe, long operatore);

  db::Connection& connessione_;
  TabelleImporti tabelle_;
  std::optional<db::Statement> totale_, sommaQuote_, quoteOperatore_, sommaSede_, fattura_, giaNote_;
};

// The further check the negative head-office share commit runs after the one above:
// nothing more is asked of a share yet.
inline bool VerificaUlterioreQuotaCIFSede() { return true; }

}  // namespace vordan::import
