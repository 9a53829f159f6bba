/*
 * Runs the closing checks of an import into an empty database. Each check is a count query
 * described by a Controllo and run through esegui: a positive count shows the check's message,
 * writes its log text between two lines of asterisks and answers false.
 * ControllaCoerenzaDatiImportati first stores the CIF item letter in the context, then calls the
 * checks in a fixed order and stops at the first false one. The lire/euro checks in the middle
 * run, but their answers are not counted. VerificaBaseDatiVuota stands apart and counts the
 * documents other than the pool ones.
 */
#include "import/controlli_finali_import.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cif/scelta_cif.h"
#include "import/coerenza_import.h"
#include "import/contesto_import.h"
#include "import/registro_import.h"
#include "platform/db/connection.h"
#include "platform/forms/runtime.h"

namespace vordan::import {

namespace {

// The document number under which pool CIF shares are stored: VerificaBaseDatiVuota leaves these
// documents out, and ControllaModalitaCIF selects them.
constexpr const char* PoolCIF = "000000";

// One closing check: the query counts its anomalies (NumAnomali); the texts are what the
// user reads and what the log keeps, framed by a line of `asterischi` asterisks.
struct Controllo {
  std::string_view query;
  std::string_view messaggio;
  std::string_view testoLog;
  // The length of the asterisk line written above and below testoLog; it is 65, 73 or 77 here.
  std::size_t asterischi;
};

bool esegui(const ContestoImport& ctx, db::Connection& connessione, const Controllo& controllo,
            const std::vector<Variant>& parametri = {}) {
  // Only a positive count fails the check; the parameters fill ?1, ?2 in order.
  if (connessione.scalar(controllo.query, parametri).number() <= 0) return true;
  forms::MsgBox(controllo.messaggio, forms::Buttons::OK, forms::Icon::None);
  // The same frame is written before and after the log text, for example 65 asterisks around
  // TestoCIF.
  const std::string cornice(controllo.asterischi, '*');
  ScriviRigaFileLog(ctx, cornice);
  ScriviRigaFileLog(ctx, controllo.testoLog);
  ScriviRigaFileLog(ctx, cornice);
  return false;
}

// Shared by the CIF checks as both the message and the log text.
constexpr std::string_view TestoCIF = "Non vi è coerenza nei dati dei Costi Indiretti di Funzionamento.";

// Cost shares on the CIF item 'e' whose document is overdrawn. A subset of what the
// availability check has already found in order, kept as the run has always run it.
bool ControllaQuoteCIFGiustificativiNegativi(const ContestoImport& ctx, db::Connection& connessione) {
  static constexpr Controllo controllo{
      "SELECT COUNT(*) AS NumAnomali FROM GiustifCorsi INNER JOIN ElencoGiustif"
      " ON GiustifCorsi.ProgrGiustificativo = ElencoGiustif.ProgrGiustificativo"
      " WHERE GiustifCorsi.CodVoceSpesa = ?1 AND ElencoGiustif.ImportoParzialeEuro < 0",
      TestoCIF, TestoCIF, 65};
  // The item letter 'e' is fixed here, unlike ControllaAnnualitaQuoteCIF, which takes the letter
  // read for the imported directive.
  return esegui(ctx, connessione, controllo, {"e"});
}

}  // namespace

bool VerificaBaseDatiVuota(db::Connection& connessione) {
  // Zero documents outside the pool number means empty, so a database holding only pool documents
  // passes as empty.
  return connessione.scalar("SELECT COUNT(*) FROM ElencoGiustif WHERE ProgrGiustificativo <> ?1", {PoolCIF})
             .number() <= 0;
}

bool ControllaDisponibilitaGiustificativi(ContestoImport& ctx, db::Connection& connessione) {
  static constexpr std::string_view testo =
      "Non vi è coerenza tra le quote parte e la disponibilità dei giustificativi.";
  static constexpr Controllo controllo{
      "SELECT COUNT(*) AS NumAnomali FROM ElencoGiustif WHERE ImportoParzialeEuro < 0", testo, testo, 77};
  return esegui(ctx, connessione, controllo);
}

bool ControllaAnnualitaQuoteCIF(ContestoImport& ctx, db::Connection& connessione) {
  static constexpr Controllo controllo{
      "SELECT COUNT(*) AS NumAnomali FROM GiustifCorsi WHERE CodVoceSpesa = ?1 AND AnnualitaCif = ?2", TestoCIF,
      TestoCIF, 65};
  // A CIF year of "9999" on a share of the directive's CIF item is an anomaly; when
  // gVoceSpesaCIFImport is "", only shares with an empty CodVoceSpesa can match.
  return esegui(ctx, connessione, controllo, {ctx.gVoceSpesaCIFImport, "9999"});
}

bool ControllaVociQuoteParte(ContestoImport& ctx, db::Connection& connessione) {
  static constexpr std::string_view testo = "Esistono quote parte su voci di spesa non previste.";
  // The inner join matches document, operator and group; the LEFT JOIN leaves Descrizione Null for
  // an item/sub-item pair that SottoVociSpesa lacks, and a stored Null description counts as an
  // anomaly too.
  static constexpr Controllo controllo{
      "SELECT COUNT(*) AS NumAnomali FROM (GiustifCorsi INNER JOIN ElencoGiustif"
      " ON GiustifCorsi.ProgrGiustificativo = ElencoGiustif.ProgrGiustificativo"
      " AND GiustifCorsi.Operatore = ElencoGiustif.Operatore AND GiustifCorsi.GrupOpe = ElencoGiustif.GrupOpe)"
      " LEFT JOIN SottoVociSpesa ON GiustifCorsi.CodVoceSpesa = SottoVociSpesa.CodVoceSpesa"
      " AND GiustifCorsi.CodSottoVoceSpesa = SottoVociSpesa.CodSottoVoceSpesa"
      " WHERE SottoVociSpesa.Descrizione IS NULL",
      testo, testo, 65};
  return esegui(ctx, connessione, controllo);
}

bool ControllaQuietanzaQuoteSede(ContestoImport& ctx, db::Connection& connessione) {
  static constexpr std::string_view testo =
      "Esistono quote parte a livello di SedeOrganismo legate a giustificativi non quietanzati.";
  // Head-office shares whose document has no receipt date.
  static constexpr Controllo controllo{
      "SELECT COUNT(*) AS NumAnomali FROM GiustifSede INNER JOIN ElencoGiustif"
      " ON GiustifSede.ProgrGiustificativo = ElencoGiustif.ProgrGiustificativo"
      " WHERE ElencoGiustif.DataQuietanza IS NULL",
      testo, testo, 65};
  return esegui(ctx, connessione, controllo);
}

bool ControllaVociQuoteSede(ContestoImport& ctx, db::Connection& connessione) {
  // The same test as ControllaVociQuoteParte, here for head-office shares joined on the document
  // number alone; only the log text names the head office.
  static constexpr Controllo controllo{
      "SELECT COUNT(*) AS NumAnomali FROM (GiustifSede INNER JOIN ElencoGiustif"
      " ON GiustifSede.ProgrGiustificativo = ElencoGiustif.ProgrGiustificativo)"
      " LEFT JOIN SottoVociSpesa ON GiustifSede.CodVoceSpesa = SottoVociSpesa.CodVoceSpesa"
      " AND GiustifSede.CodSottoVoceSpesa = SottoVociSpesa.CodSottoVoceSpesa"
      " WHERE SottoVociSpesa.Descrizione IS NULL",
      "Esistono quote parte su voci di spesa non previste.",
      "Esistono quote parte a livello di Sede Organismo su voci di spesa non previste.", 65};
  return esegui(ctx, connessione, controllo);
}

// The definitive cost shares are examined: by the time this runs the import has committed
// and emptied its staging table, so the staged rows would always pass.
bool ControllaVociPianoDeiConti(ContestoImport& ctx, db::Connection& connessione) {
  static constexpr Controllo controllo{
      "SELECT COUNT(*) AS NumAnomali FROM GiustifCorsi WHERE CodVoceSpesa NOT IN"
      " (SELECT CodVoceSpesa FROM VociSpesaDirettiva WHERE CodDocumento = ?1 AND AnnoGestione = ?2)",
      "Esistono quote parte su voci di spesa non previste dal Piano dei Conti.",
      "Esistono quote parte a su voci di spesa non previste dal Piano dei Conti.", 73};
  // The year goes in as decimal text through to_string; a share whose CodVoceSpesa is Null makes
  // NOT IN yield Null and so is not counted.
  return esegui(ctx, connessione, controllo, {ctx.CodDiretFile, std::to_string(ctx.AnnGestFile)});
}

// Flat rate ("S"): no head-office CIF spread on activities (a CIF year on a pool share);
// any other mode: no flat-rate pool shares (CIF year "0000"). Years compare as text.
bool ControllaModalitaCIF(ContestoImport& ctx, db::Connection& connessione) {
  static constexpr std::string_view testo =
      "Quote parte CIF non coerenti con la scelta di modalità di gestione dei Costi Indiretti di Funzionamento.";
  // Pool shares whose CIF year sorts after "0000" as text, for example "0001", are counted.
  static constexpr Controllo forfait{
      "SELECT COUNT(*) AS NumAnomali FROM GiustifCorsi WHERE ProgrGiustificativo = ?1"
      " AND AnnualitaCif > ?2",
      testo, testo, 73};
  static constexpr Controllo nonForfait{
      "SELECT COUNT(*) AS NumAnomali FROM GiustifCorsi WHERE ProgrGiustificativo = ?1 AND AnnualitaCif = ?2",
      testo, testo, 73};
  // The operator's choice is read when the check runs; any answer other than "S", an empty one
  // included, selects the non-flat-rate query.
  const bool sceltaForfait = LeggiSceltaForfaitOperatore() == "S";
  // Both queries take the pool number and "0000" as their two parameters.
  return esegui(ctx, connessione, sceltaForfait ? forfait : nonForfait, {PoolCIF, "0000"});
}

bool ControllaPartnerQuoteParte(ContestoImport& ctx, db::Connection& connessione) {
  static constexpr std::string_view testo = "Esistono giustificativi collegati a Partner non presenti nella base dati.";
  // Each pair of activity and partner code, compared without regard to case, must appear in
  // CorsiPartner; documents with an empty partner code (?1 is "") are left out.
  static constexpr Controllo controllo{
      "SELECT COUNT(*) AS NumAnomali FROM GiustifCorsi INNER JOIN ElencoGiustif"
      " ON GiustifCorsi.ProgrGiustificativo = ElencoGiustif.ProgrGiustificativo"
      " WHERE ElencoGiustif.PartnerCodFiscale <> ?1"
      " AND (IFNULL(GiustifCorsi.IdAttivita, '') || '-' || ElencoGiustif.PartnerCodFiscale) COLLATE NOCASE"
      " NOT IN (SELECT IFNULL(IdAttivita, '') || '-' || IFNULL(CodFiscale, '') FROM CorsiPartner)",
      testo, testo, 73};
  return esegui(ctx, connessione, controllo, {""});
}

bool ControllaVociDelegabili(ContestoImport& ctx, db::Connection& connessione) {
  static constexpr std::string_view testo =
      "Esistono quote parte in delega su voci di spesa non delegabili per le attività.";
  // Only delegated shares (QPdelegata "S") are tested; their activity, item and sub-item, joined
  // with hyphens, are sought in CorsiVociDelega, with Null parts read as empty text on both sides.
  static constexpr Controllo controllo{
      "SELECT COUNT(*) AS NumAnomali FROM GiustifCorsi WHERE QPdelegata = ?1"
      " AND (IFNULL(IdAttivita, '') || '-' || IFNULL(CodVoceSpesa, '') || '-' || IFNULL(CodSottoVoceSpesa, ''))"
      " COLLATE NOCASE NOT IN (SELECT IFNULL(IdAttivita, '') || '-' || IFNULL(CodVoceSpesa, '') || '-' ||"
      " IFNULL(CodSottoVoceSpesa, '') FROM CorsiVociDelega)",
      testo, testo, 73};
  return esegui(ctx, connessione, controllo, {"S"});
}

bool ControllaPartnerNoteAccredito(ContestoImport& ctx, db::Connection& connessione) {
  static constexpr std::string_view testo =
      "Esistono Note di accredito collegate a Partner diverso da quello della fattura.";
  // A credit note (TipoGiustif 4) is matched to its invoice by number, date and counterpart tax
  // code; a partner different from the invoice's is an anomaly.
  static constexpr Controllo controllo{
      "SELECT COUNT(*) AS NumAnomali FROM ElencoGiustif AS Fattura INNER JOIN ElencoGiustif AS Nota"
      " ON Nota.NumFatturaAcc = Fattura.NumFattura AND Nota.DataFatturaAcc = Fattura.Data"
      " AND Nota.CodFiscFatturaAcc = Fattura.Riferimento_CodFisc"
      " WHERE Nota.TipoGiustif = ?1 AND Nota.PartnerCodFiscale <> Fattura.PartnerCodFiscale",
      testo, testo, 73};
  return esegui(ctx, connessione, controllo, {4});
}

bool ControllaCoerenzaDatiImportati(ContestoImport& ctx, db::Connection& connessione) {
  // Must run first: ControllaAnnualitaQuoteCIF reads the letter stored here.
  LeggiVoceSpesaCIFImport(ctx, connessione, ctx.CodDiretFile, ctx.AnnGestFile);
  // Each failing check returns at once, so the user sees at most one message per run.
  if (!ControllaDisponibilitaGiustificativi(ctx, connessione)) return false;
  if (!ControllaAnnualitaQuoteCIF(ctx, connessione)) return false;
  if (!ControllaQuoteCIFGiustificativiNegativi(ctx, connessione)) return false;
  if (!ControllaVociQuoteParte(ctx, connessione)) return false;
  if (!ControllaQuietanzaQuoteSede(ctx, connessione)) return false;
  if (!ControllaVociQuoteSede(ctx, connessione)) return false;
  if (!ControllaVociPianoDeiConti(ctx, connessione)) return false;
  // Lire against euro: run for what they may raise; an incoherent amount does not fail the
  // import.
  ControllaCoerenzaLireEuroGiustificativi(connessione, "ImportoTotale");
  ControllaCoerenzaLireEuroGiustificativi(connessione, "ImportoParziale");
  ControllaCoerenzaLireEuroQuoteParte(connessione);
  // The && chain keeps the stop-at-first order for the last four checks.
  return ControllaModalitaCIF(ctx, connessione) && ControllaPartnerQuoteParte(ctx, connessione) &&
         ControllaVociDelegabili(ctx, connessione) && ControllaPartnerNoteAccredito(ctx, connessione);
}

}  // namespace vordan::import
