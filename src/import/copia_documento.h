#pragma once
// The copy of a staged document or credit note into its ElencoGiustif row, the two kinds
// of row's shared columns once, and what the commits of both share: their walk of the
// staged rows, the total of a staged row, the overwrite question's outcome (the share
// commits ask it too), the next document number.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "import/copia_indicizzata.h"
#include "platform/text/variant.h"

namespace vordan::db {
class Connection;
class Recordset;
}  // namespace vordan::db

namespace vordan::import {

struct ContestoImport;

// The text a refused overwrite leaves in the staged row's ERRORE.
inline constexpr const char* MsgSovrascritturaRifiutata = "Sovrascrittura: Non importato per scelta utente.";

// ImponibileTotEuro + IVATotEuro + AltriOneriEuro of the staged row, a Null counting 0.
double TotaleDocumentoInAppoggio(const db::Recordset& appoggio);

// Writes the staged row (`appoggio`, standing on it) into `definitivo` (in add mode, or
// standing on the document overwritten) and saves it. `totale` and `rimanente` go into the
// euro amounts with their whole-lire values; `flagCIF` into CostoIndirettoFunzionamento;
// AnnualitaCif is "9999". When `progressivoUT` (chkProgressivoUT) is ticked the reference
// gets "-" and the file's number after it, on every type of document but a payslip
// without a tax code (see the .cpp). Columns not named keep what they hold (the
// office-check columns of an overwritten row). `numero`: the document's number here (the
// staged row's ProgrGiustificativo_VD).
void AggiornaDatiGiust(const db::Recordset& appoggio, db::Recordset& definitivo, const Variant& numero, double totale,
                       double rimanente, const std::string& flagCIF, bool progressivoUT);
// The same for a credit note, with the invoice it refers to and its reference as it is.
void AggiornaDatiNNAA(const db::Recordset& appoggio, db::Recordset& definitivo, const Variant& numero, double totale,
                      double rimanente, const std::string& flagCIF);

enum class EsitoSovrascrittura { Sovrascrivi, Rifiuta, NessunaRisposta };
// Whether a staged row overwrites the stored row it matched (a document, a cost share or a
// head-office share): `modo` is the question's mode (ModoSovrascritturaGiust, ...QQPP,
// ...QQPPcifSEDE), `chiave` the key it shows. Without ctx.ChiediSovrascrittura it does;
// otherwise the question is asked again after "SI" or "NO" and never after "SI TUTTI" or
// "NO TUTTI", which last to the end of the run across record kinds.
EsitoSovrascrittura DecidiSovrascrittura(ContestoImport& ctx, const std::string& modo, const std::string& chiave);

// A staged document or credit note (`appoggio`, standing on it) that matched the stored
// document `definitivo` whose total is to become `totale`: the stored number is noted on
// the staged row (ProgrGiustificativo_VD) and the overwrite question asked under the key
// group - operator - number. Overwritten, the stored document's remaining amount (the total
// less the operator's cost shares on it) is returned for the copy. Refused, the staged row
// is marked not importable with its reason; unanswered, it is left as it is.
std::optional<double> RimanenteSeSovrascritto(ContestoImport& ctx, db::Connection& connessione,
                                              db::Recordset& appoggio, const db::Recordset& definitivo,
                                              double totale);

// The stored documents (ElencoGiustif) as a commit of staged documents or credit notes
// matches them: the table has no index on the keys a file gives, so each staged row would
// read it whole. Indexed on the whole key of each look-up: the tax code, date, number and
// type (invoices; credit notes without the type), the tax code, type and date (payslips),
// the reference and type (payslips without a tax code), the description, date, reference
// or tax code, and type (other documents). The commit writes every document it adds or
// overwrites back into the copy, so a later row of the same file finds it.
// Every look-up asks for the tax code, the reference or the description of a staged row of
// `tabellaAppoggio`, so the copy holds only the documents sharing one of the three with
// some staged row (a missing value as an empty one): it costs what the file matches rather
// than what the database holds, and finds what a copy of every document would.
class DocumentiPerChiave {
 public:
  DocumentiPerChiave(db::Connection& connessione, const std::string& tabellaAppoggio);
  // The row id of the first stored document meeting `condizione` (over the columns
  // TipoGiustif, NumFattura, Data, Riferimento, Riferimento_CodFisc, Descrizione; ?n for
  // `parametri`), if any.
  std::optional<std::int64_t> primo(const std::string& condizione, const std::vector<Variant>& parametri) const;
  void rinfresca(std::int64_t riga) const { copia_.rinfresca(riga); }
  void aggiungi(std::int64_t riga) const { copia_.aggiungi(riga); }

 private:
  db::Connection& connessione_;
  CopiaIndicizzata copia_;
  // The look-ups prepared so far, by their condition: a file's rows take a handful of forms.
  mutable std::map<std::string, db::Statement, std::less<>> ricerche_;
};

// The document `riga` of ElencoGiustif opened in `definitivo`, to be overwritten.
void ApriDocumento(db::Connection& connessione, db::Recordset& definitivo, std::int64_t riga);

// `nuovi`, the recordset a commit adds its new documents through, opened on ElencoGiustif
// (no rows) at the first one and kept for the walk: opened again for each row it would
// read the table's structure and prepare its statements every time.
db::Recordset& ApriPerNuovi(db::Connection& connessione, db::Recordset& nuovi);

// The numbers of the new documents of one commit: the highest numeric ProgrGiustificativo
// of ElencoGiustif (every operator and CIF year, the pool rows included), read once at the
// commit's first new document, plus one for each document, six digits; "000001" for an
// empty table. The commit is the only writer of the table in its transaction and changes
// no stored number before its first new document, so reading the highest stored number
// again before each document would give the same numbers at a cost that grows with the
// table, and a commit that adds no document does not read it at all.
class NumeratoreImport {
 public:
  NumeratoreImport(db::Connection& connessione, std::string tabellaAppoggio)
      : connessione_(connessione), tabellaAppoggio_(std::move(tabellaAppoggio)) {}
  // The next number, taken; none past 999999, which the six-character key cannot hold (the
  // number is then not taken: the commit refuses that row and goes on).
  std::optional<std::string> prossimo();
  // The next number, taken and written into the staged row `appoggio` stands on (its
  // ProgrGiustificativo_VD, found by its row id) by one prepared UPDATE, not through the
  // recordset, which keeps the row as it read it; none as prossimo() gives none.
  std::optional<std::string> assegna(const db::Recordset& appoggio);

 private:
  db::Connection& connessione_;
  std::string tabellaAppoggio_;
  std::optional<long long> ultimo_;
  std::optional<db::Statement> scrivi_;
};

// The text a new document left without a number (past 999999) gets in its staged row.
inline constexpr const char* MsgNumerazioneEsaurita =
    "ProgrGiustificativo - Numerazione dei giustificativi esaurita (oltre 999999): giustificativo non importato.";

// The staged row (`appoggio`, standing on it) refused with `motivo` in ERRORE, so that the
// rejected-row log reports it; it is no longer importable.
void RifiutaRigaAppoggio(db::Recordset& appoggio, const std::string& motivo);

// The bounds of the document numbers (ProgrGiustificativo_VD) of the staged rows of
// `tabellaAppoggio`, without regard to case as the copies compare them: the parameters of
// TraNumeriInAppoggio, the condition of a commit's copy that holds the rows of the staged
// documents only (a share commit looks up no other document), so the copy costs what the
// file holds rather than what the database does.
std::vector<Variant> NumeriInAppoggio(db::Connection& connessione, const std::string& tabellaAppoggio);
inline constexpr const char* TraNumeriInAppoggio = "ProgrGiustificativo COLLATE NOCASE BETWEEN ?1 AND ?2";

// Marks every staged row without an error text of `tabellaAppoggio` importable.
void SegnaImportabili(db::Connection& connessione, const std::string& tabellaAppoggio);

// A staged row (`appoggio`, standing on it) copied into ElencoGiustif, given the commit's
// numbering; true when it was written.
using CopiaRigaAppoggio = std::function<bool(db::Recordset& appoggio, NumeratoreImport& numeri)>;

// The commit walk of documents and credit notes, in one transaction: the rows of
// `tabellaAppoggio` without an error text marked importable, then each importable row, in
// file order, through `copia`, the step `passo` advanced after each. The counter
// `contatore` (none when null) is 0 while the walk runs and the number written once it is
// committed; a failure leaves it 0 and the tables as they were.
void CommitAppoggio(ContestoImport& ctx, db::Connection& connessione, const std::string& tabellaAppoggio,
                    const std::string& passo, std::int64_t ContestoImport::*contatore, const CopiaRigaAppoggio& copia);

}  // namespace vordan::import
