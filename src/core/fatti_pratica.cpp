/*
 * Answers small yes/no questions about a directive-year or a dossier, each with one parameterised
 * query on connessione(); two readers also store their answer in the shared state (gVoceSpesaCIF,
 * gGruppoVociSpesa). Several read the working directive from stato() (gCodDiret, gAnnGest,
 * gTipoAttRendiconto), so those must be set before the call. Existence tests go through
 * esisteRiga, which asks for at most one row selecting the constant 1. Two fixed lists, keyed by
 * "code-year", settle programme membership and the income-statement grouping without the database.
 * The three dossier locks can be asked one by one or read together by LeggiBlocchiPratica.
 */
#include "core/fatti_pratica.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "core/conversioni.h"
#include "core/selezione_lavoro.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/text/convert.h"

namespace vordan {

namespace {

// A row is found when the scalar is not Null; every query passed here selects the constant 1, so a
// found row never reads as Null.
bool esisteRiga(std::string_view sql, const std::vector<Variant>& parametri) {
  return !connessione().scalar(sql, parametri).isNull();
}

// A directive-year as the fixed lists below write it: the code as a number, "-", the year.
std::string chiaveDirettiva(int codDiret, const std::string& annGest) {
  // Code 13 with year "2009" gives "13-2009", which DirettiveNuovoPOR holds.
  return std::to_string(codDiret) + "-" + annGest;
}

// One helper for lists of any length; the match is exact and case-sensitive on the whole key.
template <std::size_t N>
bool inElenco(const std::array<std::string_view, N>& elenco, const std::string& chiave) {
  return std::find(elenco.begin(), elenco.end(), chiave) != elenco.end();
}

// The directive-years before 2010 that belong to the new regional programme.
constexpr std::array<std::string_view, 58> DirettiveNuovoPOR = {
    "2-2008",  "5-2007",  "5-2008",  "10-2009", "13-2007", "13-2008", "13-2009", "14-2009",
    "19-2009", "24-2009", "29-2009", "32-2009", "34-2008", "34-2009", "38-2008", "38-2009",
    "40-2008", "40-2009", "41-2008", "41-2009", "42-2008", "42-2009", "43-2009", "44-2008",
    "44-2009", "45-2008", "45-2009", "48-2008", "48-2009", "49-2008", "49-2009", "50-2009",
    "52-2009", "53-2009", "54-2008", "54-2009", "55-2008", "55-2009", "57-2008", "58-2009",
    "60-2008", "60-2009", "62-2008", "62-2009", "68-2007", "68-2008", "68-2009", "69-2007",
    "69-2008", "69-2009", "70-2009", "72-2009", "73-2008", "73-2009", "74-2008", "74-2009",
    "75-2008", "75-2009"};
// From this year on every directive belongs, so the list only holds earlier years.
constexpr int PrimoAnnoNuovoPOR = 2010;

// The directive-years whose statements have the income-statement grouping.
constexpr std::array<std::string_view, 4> DirettiveContoEconomico = {"5-2007", "13-2007", "60-2008",
                                                                     "62-2008"};

// The item letters of a directive folded into the family they belong to.
std::string famigliaVociSpesa(const std::string& lettere) {
  // Only whole strings match: "abe" becomes "abcde", but "abc" stays "abc".
  static constexpr std::array<std::string_view, 5> Abcde = {"ab", "abe", "cd", "cde", "abcde"};
  static constexpr std::array<std::string_view, 2> Mnopq = {"mnopq", "mnopqr"};
  if (inElenco(Abcde, lettere)) return "abcde";
  if (inElenco(Mnopq, lettere)) return "mnopq";
  return lettere;  // "fghil" is its own family
}

// Whether a cost share on one of the dossier's activities meets `condizione`.
bool quotaDellaPratica(std::string_view condizione, const std::string& numPratica) {
  // The condition is pasted into the SQL text (the callers here pass fixed literals); only the
  // dossier number is bound, as ?1.
  return esisteRiga("SELECT 1 FROM GiustifCorsi WHERE " + std::string(condizione) +
                        " AND IdAttivita IN (SELECT IdAttivita FROM Corsi WHERE NumPratica = ?1)"
                        " LIMIT 1",
                    {numPratica});
}

}  // namespace

bool LeggiVoceSpesaCIF(int codDiret, const std::string& annGest) {
  auto voci = connessione().prepare(
      "SELECT CodVoceSpesa FROM VociSpesaDirettiva WHERE CodDocumento = ?1 AND "
      "AnnoGestione = ?2 AND CostoIndirettoFunzionamento = 'S'");
  voci.bindAll({codDiret, annGest});
  // Only the first row is read; the query has no ORDER BY, so with two CIF items the one returned
  // first wins.
  const bool trovata = voci.step();
  // Written on both paths, so an item read for an earlier directive never lingers.
  stato().gVoceSpesaCIF = trovata ? ConvertiInTesto(voci.column(0), "str") : "";
  return trovata;
}

bool LeggiGestioneCommittenti(int codDiret, const std::string& annGest) {
  return esisteRiga(
      "SELECT 1 FROM Direttiva WHERE CodDiret = ?1 AND AnnGest = ?2 AND "
      "GestioneCommittenti = 'S' LIMIT 1",
      {codDiret, annGest});
}

bool DirettivaConObbligoGiustificativi() {
  const StatoGlobale& s = stato();
  auto direttiva = connessione().prepare(
      "SELECT ObbligoGiustificativi FROM Direttiva WHERE CodDiret = ?1 AND AnnGest = ?2");
  direttiva.bindAll({s.gCodDiret, s.gAnnGest});
  // A directive-year without a row counts as obliged; a row obliges only when the value is exactly
  // the string "S", so Null or "s" answer false.
  if (!direttiva.step()) return true;
  const Variant obbligo = direttiva.column(0);
  return obbligo.isString() && obbligo.asString() == "S";
}

bool DirettivaSenzaVoceCIF() {
  const StatoGlobale& s = stato();
  // The inner join drops a CIF item whose code VociSpesa lacks, so such an item still leaves this
  // true.
  return !esisteRiga(
      "SELECT 1 FROM VociSpesaDirettiva INNER JOIN VociSpesa ON "
      "VociSpesaDirettiva.CodVoceSpesa = VociSpesa.CodVoceSpesa WHERE "
      "VociSpesaDirettiva.CodDocumento = ?1 AND VociSpesaDirettiva.AnnoGestione = ?2 AND "
      "VociSpesaDirettiva.CostoIndirettoFunzionamento = 'S' LIMIT 1",
      {s.gCodDiret, s.gAnnGest});
}

bool DirettivaConContoEconomico() {
  const StatoGlobale& s = stato();
  return inElenco(DirettiveContoEconomico, chiaveDirettiva(s.gCodDiret, s.gAnnGest));
}

bool DirettivaNuovoPOR(int codDiret, const std::string& annGest) {
  // Compared as a number: "2011" is true without the list; a non-numeric year throws from CDbl.
  if (text::CDbl(Variant(annGest)) >= PrimoAnnoNuovoPOR) return true;
  return inElenco(DirettiveNuovoPOR, chiaveDirettiva(codDiret, annGest));
}

void LeggiGruppoVociSpesa() {
  StatoGlobale& s = stato();
  // Cleared first, so a query that throws leaves it empty rather than holding the previous
  // directive's family.
  s.gGruppoVociSpesa.clear();
  auto voci = connessione().prepare(
      "SELECT CodVoceSpesa FROM VociSpesaDirettiva WHERE CodDocumento = ?1 AND "
      "AnnoGestione = ?2 ORDER BY CodVoceSpesa");
  voci.bindAll({s.gCodDiret, s.gAnnGest});
  std::string lettere;
  while (voci.step()) lettere += ConvertiInTesto(voci.column(0), "str");
  s.gGruppoVociSpesa = famigliaVociSpesa(lettere);
}

bool EsistonoCorsiSenzaPercorso(const std::string& numPratica) {
  return esisteRiga("SELECT 1 FROM Corsi WHERE NumPratica = ?1 AND CodPercorso IS NULL LIMIT 1",
                    {numPratica});
}

bool VerificaPartnerDocumento(const std::string& grupOpe, const std::string& operatore,
                              const std::string& progrGiustificativo, long idAttivita) {
  auto documento = connessione().prepare(
      "SELECT PartnerCodFiscale FROM ElencoGiustif WHERE GrupOpe = ?1 AND Operatore = ?2"
      " AND ProgrGiustificativo = ?3 ORDER BY AnnualitaCif LIMIT 1");
  documento.bindAll({grupOpe, operatore, progrGiustificativo});
  // A missing document throws error 3021 instead of answering false.
  if (!documento.step()) throw db::makeError(db::errors::NoCurrentRecord);
  const std::string codFiscale = ConvertiInTesto(documento.column(0), "str");
  // A document naming no partner passes without looking at the activity.
  if (codFiscale.empty()) return true;
  return esisteRiga("SELECT 1 FROM CorsiPartner WHERE CodFiscale = ?1 AND IdAttivita = ?2 LIMIT 1",
                    {codFiscale, idAttivita});
}

bool EsistonoCorsiDelPartner(const std::string& numPratica, const std::string& codFiscale) {
  std::vector<Variant> parametri = {numPratica, codFiscale};
  std::string segnaposti;
  for (const std::string& tipo : TipiAttRendiconto(stato().gTipoAttRendiconto)) {
    parametri.emplace_back(tipo);
    // Each report type is bound after ?1 and ?2: two types give "?3, ?4" in the IN list.
    segnaposti += (segnaposti.empty() ? "?" : ", ?") + std::to_string(parametri.size());
  }
  return esisteRiga("SELECT 1 FROM Corsi WHERE NumPratica = ?1 AND TipoAttivita IN (" + segnaposti +
                        ") AND IdAttivita IN (SELECT IdAttivita FROM CorsiPartner WHERE "
                        "CodFiscale = ?2) LIMIT 1",
                    parametri);
}

bool EsisteScaricoAziende(const std::string& numPratica, const std::string& annGest, int codDiret) {
  return esisteRiga(
      "SELECT 1 FROM ScaricoAziendeCorsi WHERE NumPratica = ?1 AND AnnGest = ?2 AND "
      "CodDiret = ?3 LIMIT 1",
      {numPratica, annGest, codDiret});
}

bool PraticaConRevisore(const std::string& numPratica) {
  // A printed final statement counts as an auditor lock as well.
  return quotaDellaPratica("(RevisoreRichiesto = 'S' OR ConsuntivoStampato = 'S')", numPratica);
}

bool PraticaConConsuntivoStampato(const std::string& numPratica) {
  return quotaDellaPratica("ConsuntivoStampato = 'S'", numPratica);
}

bool PraticaConR1Stampato(const std::string& numPratica) {
  // On a Null TXconR1 the comparison is Null, so such a share does not lock.
  return quotaDellaPratica("TXconR1 <> 0", numPratica);
}

BlocchiPratica LeggiBlocchiPratica(const std::string& numPratica) {
  return LeggiBlocchiPratica(numPratica, "GiustifCorsi");
}

// The table name is pasted into the SQL; max over each comparison is 1 when any share meets it,
// giving the three locks in one pass.
BlocchiPratica LeggiBlocchiPratica(const std::string& numPratica, const std::string& tabellaQuote) {
  // A comparison with Null is no lock, as in the questions above (max skips Null).
  auto righe = connessione().prepare(
      "SELECT max(RevisoreRichiesto = 'S' OR ConsuntivoStampato = 'S'),"
      " max(ConsuntivoStampato = 'S'), max(TXconR1 <> 0) FROM " + tabellaQuote +
      " WHERE IdAttivita IN (SELECT IdAttivita FROM Corsi WHERE NumPratica = ?1)");
  righe.bindAll({numPratica});
  BlocchiPratica blocchi;
  // An aggregate without GROUP BY returns one row even with no shares, its columns then Null.
  if (!righe.step()) return blocchi;
  // Null (no shares, or only Null comparisons) counts as no lock, as in the single questions.
  const auto vero = [](const Variant& v) { return !v.isNull() && v.asInteger() != 0; };
  blocchi.revisore = vero(righe.column(0));
  blocchi.consuntivo = vero(righe.column(1));
  blocchi.r1 = vero(righe.column(2));
  return blocchi;
}

}  // namespace vordan
