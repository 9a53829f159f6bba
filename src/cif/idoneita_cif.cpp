/*
 * Decides whether an activity may carry CIF shares, and reads the amounts the flat-rate cap works
 * on, through prepared statements and scalar queries on the shared connection. Each exclusion test
 * queries on its own: route 3, direct training, and a non-principal course of directive 13.
 * AttivitaSenzaCIF and AttivitaSenzaCIFCerta combine the three tests and differ only in how an
 * undecidable direct-training outcome counts. The working dossier's directive, year, number and
 * operator are read from the global state, so that state must be set before any of these are
 * called.
 */
#include "cif/idoneita_cif.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cif/documento_cif.h"
#include "core/conversioni.h"
#include "core/fatti_pratica.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/forms/runtime.h"
#include "platform/text/convert.h"

namespace vordan {

namespace {

// The two CIF items: their shares are indirect costs, never direct ones.
constexpr const char* VoceCIFe = "e";
// Together with 'e', the items whose shares sommaCostiPagati leaves out.
constexpr const char* VoceCIFq = "q";
// The course route whose activities never carry CIF; CorsoConPercorso3 compares the route against
// it after numeric conversion.
constexpr long PercorsoSenzaCIF = 3;
// The directive whose activities hang on a principal course; only that one carries CIF.
constexpr int DirettivaConCorsoPrincipale = 13;

// Meant for count(*) queries, which always give one row: the scalar is converted to a number and
// narrowed to long.
long conta(std::string_view sql, const std::vector<Variant>& parametri) {
  return static_cast<long>(ConvertiInNumero(connessione().scalar(sql, parametri)));
}

// The first row's first column; the no-current-record error when there is no row, as the
// callers' handlers expect of a read that finds nothing.
Variant primoValore(std::string_view sql, const std::vector<Variant>& parametri) {
  auto lettura = connessione().prepare(sql);
  lettura.bindAll(parametri);
  // Only the first row is read; any further rows are ignored.
  if (!lettura.step()) throw db::makeError(db::errors::NoCurrentRecord);
  return lettura.column(0);
}

// The first row's first column, or nothing when there is no row.
std::optional<Variant> primoValoreSeEsiste(std::string_view sql,
                                           const std::vector<Variant>& parametri) {
  auto lettura = connessione().prepare(sql);
  lettura.bindAll(parametri);
  // An empty result is kept apart from a row holding Null: such a row comes back as a Variant
  // holding Null, not as nothing.
  if (!lettura.step()) return std::nullopt;
  return lettura.column(0);
}

// Chooses which side of the TipoGiustif = 4 split sommaCostiPagati sums; 4 is the credit-note
// type.
enum class Documenti { NoteCredito, Altri };

// The activity's shares on direct-cost items of paid documents of one kind.
double sommaCostiPagati(long idAttivita, Documenti documenti) {
  // Each share is matched to its document on the full four-part key, and only documents with a
  // payment date count. A Null TipoGiustif fails both "= 4" and "<> 4" in SQL, so such a document
  // falls into neither sum.
  const std::string sql =
      std::string(
          "SELECT Sum(GiustifCorsi.QuotaParteEuro) FROM GiustifCorsi"
          " INNER JOIN ElencoGiustif"
          " ON GiustifCorsi.AnnualitaCif = ElencoGiustif.AnnualitaCif"
          " AND GiustifCorsi.ProgrGiustificativo = ElencoGiustif.ProgrGiustificativo"
          " AND GiustifCorsi.Operatore = ElencoGiustif.Operatore"
          " AND GiustifCorsi.GrupOpe = ElencoGiustif.GrupOpe"
          " WHERE ElencoGiustif.DataQuietanza IS NOT NULL"
          " AND GiustifCorsi.IdAttivita = ?1"
          " AND GiustifCorsi.CodVoceSpesa <> ?2 AND GiustifCorsi.CodVoceSpesa <> ?3"
          " AND ElencoGiustif.TipoGiustif ") +
      (documenti == Documenti::NoteCredito ? "= 4" : "<> 4");
  return ConvertiInNumero(connessione().scalar(sql, {idAttivita, VoceCIFq, VoceCIFe}));
}

}  // namespace

// A missing VociSpesaDirettiva row raises the no-current-record error from primoValore rather than
// giving false; a row whose flag is Null gives false.
bool VerificaVoceSpesaCIF() {
  const StatoGlobale& s = stato();
  const Variant flag = primoValore(
      "SELECT CostoIndirettoFunzionamento FROM VociSpesaDirettiva"
      " WHERE CodVoceSpesa = ?1 AND CodDocumento = ?2 AND AnnoGestione = ?3",
      {s.gCodVoceSpesa, s.gCodDiret, s.gAnnGest});
  return !flag.isNull() && ConvertiInTesto(flag, "str") == "S";
}

const char* const MsgFormazioneIndeterminata =
    "Non è stato possibile determinare se si tratta di formazione diretta.\r\n"
    "Non sarà pertanto possibile utilizzare la voce Costi Indiretti di Funzionamento\r\n"
    "Per correggere l'anomalia occorre procedere ad un nuovo scarico della pratica.";

// An undecidable outcome shows the message but leaves diretta false, so the activity is excluded
// only for route 3 or a non-principal course. When the directive does not manage client companies,
// direct training is not tested at all.
bool AttivitaSenzaCIFCerta(long IdAttivita) {
  const bool percorso3 = CorsoConPercorso3(IdAttivita);
  const StatoGlobale& s = stato();
  bool diretta = false;
  if (LeggiGestioneCommittenti(s.gCodDiret, s.gAnnGest)) {
    const auto esito =
        FormazioneDirettaDellaPratica(IdAttivita, s.gNumPratica, s.gCodDiret, s.gAnnGest);
    if (esito == EsitoFormazioneDiretta::Indeterminata) forms::MsgBox(MsgFormazioneIndeterminata);
    diretta = esito == EsitoFormazioneDiretta::Si;
  }
  const bool nonPrincipale = CorsoNonPrincipale(IdAttivita);
  return percorso3 || diretta || nonPrincipale;
}

bool AttivitaSenzaCIF(long IdAttivita) {
  // Every test runs, so each one shows its message about incomplete data.
  const bool percorso3 = CorsoConPercorso3(IdAttivita);
  // Here an undecidable outcome counts as direct training, so the activity is excluded.
  const bool diretta = FormazioneDiretta(IdAttivita);
  const bool nonPrincipale = CorsoNonPrincipale(IdAttivita);
  return percorso3 || diretta || nonPrincipale;
}

// A missing Corsi row raises from primoValore. A row with a Null route shows a notice and counts
// as not route 3.
bool CorsoConPercorso3(long IdAttivita) {
  const Variant percorso =
      primoValore("SELECT CodPercorso FROM Corsi WHERE IdAttivita = ?1", {IdAttivita});
  if (percorso.isNull()) {
    forms::MsgBox(
        "Per l'attività selezionata non è stato possibile reperire il codice percorso. E' "
        "necessario effettuare l'aggornamento della pratica.",
        forms::Buttons::OK, forms::Icon::Information, "Dati pratica non completi.");
    return false;
  }
  return ConvertiInNumero(percorso) == PercorsoSenzaCIF;
}

bool FormazioneDiretta(long IdAttivita) {
  // Decided on the working dossier's directive and number, not on the activity's own.
  const StatoGlobale& s = stato();
  // Without client-company management, no activity counts as direct training and no message is
  // shown.
  if (!LeggiGestioneCommittenti(s.gCodDiret, s.gAnnGest)) return false;
  const auto esito =
      FormazioneDirettaDellaPratica(IdAttivita, s.gNumPratica, s.gCodDiret, s.gAnnGest);
  if (esito == EsitoFormazioneDiretta::Indeterminata) {
    forms::MsgBox(MsgFormazioneIndeterminata);
    // Returning true excludes the activity: while the companies are undecided, no CIF may be used.
    return true;
  }
  return esito == EsitoFormazioneDiretta::Si;
}

// The checks run in order. Without a download of the dossier's companies, the outcome is
// undecided. With one, an activity with no company rows is not direct training. Otherwise it is
// direct training only when no company differs from the operator.
EsitoFormazioneDiretta FormazioneDirettaDellaPratica(long IdAttivita, const std::string& numPratica,
                                                     int codDiret, const std::string& annGest) {
  if (!EsisteScaricoAziende(numPratica, annGest, codDiret))
    return EsitoFormazioneDiretta::Indeterminata;
  if (conta("SELECT count(*) FROM AziendeCorsi WHERE IdAttivita = ?1", {IdAttivita}) == 0)
    return EsitoFormazioneDiretta::No;
  // Group and code compared as one text, group first, as the companies' records give them.
  const StatoGlobale& s = stato();
  // Example: group "AB" and code "123" give "AB123". A company with group "ab" and code "123"
  // matches under NOCASE and is not counted. So does a company with a Null group and code "AB123",
  // since coalesce turns the Null into empty text.
  const long altreAziende =
      conta("SELECT count(*) FROM AziendeCorsi WHERE IdAttivita = ?1"
            " AND (coalesce(AzGruppoOperatore, '') || coalesce(AzCodOperatore, ''))"
            " <> ?2 COLLATE NOCASE",
            {IdAttivita, s.gGrupOpe + s.gOperatore});
  return altreAziende == 0 ? EsitoFormazioneDiretta::Si : EsitoFormazioneDiretta::No;
}

// True for a course of directive 13 whose IdCorsoPrincipale names another course. A course that is
// its own principal gives false, as does a course of any other directive. A Null IdCorsoPrincipale
// makes the <> test unknown, so that row is not counted.
bool CorsoNonPrincipale(long IdAttivita) {
  return conta("SELECT count(*) FROM Corsi WHERE IdAttivita = ?1 AND CodDiret = ?2"
               " AND IdAttivita <> IdCorsoPrincipale",
               {IdAttivita, DirettivaConCorsoPrincipale}) > 0;
}

// Counts the activity's shares on the CIF document of any year, the flat-rate year included.
bool EsisteQuotaCIF(long IdAttivita) {
  return conta("SELECT count(*) FROM GiustifCorsi WHERE IdAttivita = ?1"
               " AND ProgrGiustificativo = ?2",
               {IdAttivita, cif::ProgrDocumentoCIF}) > 0;
}

// When the activity has several CIF shares, the ORDER BY picks one in a fixed way: the first by
// group, operator, item, sub-item and year. No share gives 0.
double LeggiQuotaCIF(long IdAttivita) {
  const auto quota = primoValoreSeEsiste(
      "SELECT QuotaParteEuro FROM GiustifCorsi WHERE IdAttivita = ?1 AND ProgrGiustificativo = ?2"
      " ORDER BY GrupOpe, Operatore, CodVoceSpesa, CodSottoVoceSpesa, AnnualitaCif LIMIT 1",
      {IdAttivita, cif::ProgrDocumentoCIF});
  if (!quota) return 0;
  return text::CDbl(*quota);  // a share without an amount is an error for the caller
}

// Example: paid ordinary shares of 1000 and paid credit-note shares of 150 give 850. The result
// goes negative when credit notes outweigh the rest.
double SommaCostiDiretti(long IdAttivita) {
  return sommaCostiPagati(IdAttivita, Documenti::Altri) -
         sommaCostiPagati(IdAttivita, Documenti::NoteCredito);
}

// Unlike LeggiQuotaCIF, only the flat-rate year is read, and the amount goes through
// ConvertiInNumero rather than text::CDbl.
double LeggiQuotaForfait(long IdAttivita) {
  const auto quota = primoValoreSeEsiste(
      "SELECT QuotaParteEuro FROM GiustifCorsi WHERE IdAttivita = ?1 AND AnnualitaCif = ?2"
      " AND ProgrGiustificativo = ?3 ORDER BY GrupOpe, Operatore, CodVoceSpesa, CodSottoVoceSpesa LIMIT 1",
      {IdAttivita, cif::AnnualitaForfait, cif::ProgrDocumentoCIF});
  return quota ? ConvertiInNumero(*quota) : 0;
}

}  // namespace vordan
