/*
 * Serves the document picker: it reads type entries and builds list queries on ElencoGiustif,
 * turns a listed recordset row into RigaDocumento text, checks a chosen row against its caller's
 * rules, guards and runs deletion, and copies the choice into the caller's controls or shared
 * state. Every key lookup binds GrupOpe, the operator and ProgrGiustificativo as ?1 to ?3, the
 * operator passed through valoreOperatore so it binds as a number when it reads as one. The "code
 * - description" type entry is the shared currency: vociTipoGiustif and LeggiTipoGiustificativo
 * build it, codiceTipoVoce and descrizioneTipoVoce split it.
 */
#include "documents/ricerca_documenti.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "core/conversioni.h"
#include "core/stato_globale.h"
#include "dossiers/cerca_partner.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/text_match.h"
#include "platform/text/format.h"
#include "platform/text/convert.h"

namespace vordan::documents {

namespace {

// Trims with isspace, so tabs and line breaks go as well; the cast to unsigned char keeps bytes
// above 127 from reaching isspace as negative values.
std::string senzaSpazi(std::string_view testo) {
  std::size_t inizio = 0;
  std::size_t fine = testo.size();
  while (inizio < fine && std::isspace(static_cast<unsigned char>(testo[inizio]))) ++inizio;
  while (fine > inizio && std::isspace(static_cast<unsigned char>(testo[fine - 1]))) --fine;
  return std::string(testo.substr(inizio, fine - inizio));
}

// The operator code as the Operatore column holds it: a number when it reads as one.
Variant valoreOperatore(const std::string& operatore) {
  const std::string testo = senzaSpazi(operatore);
  char* fine = nullptr;
  const long numero = std::strtol(testo.c_str(), &fine, 10);
  // The value is a number only when strtol consumed the whole trimmed text: "12" gives 12, while
  // "12a" stops at 'a' and "" consumes nothing, so both stay text.
  if (!testo.empty() && fine != nullptr && *fine == '\0') return Variant(numero);
  return Variant(testo);
}

long long contaRighe(db::Connection& connessione, std::string_view sql,
                     const std::vector<Variant>& parametri) {
  const Variant n = connessione.scalar(sql, parametri);
  // A Null scalar counts as 0; any other value is truncated toward zero by the cast.
  return n.isNull() ? 0 : static_cast<long long>(n.number());
}

double numeroDa(const std::string& testo) {
  // An empty amount reads as 0, matching a Null column that testoCampo shows as "".
  if (testo.empty()) return 0;
  return text::strtodC(testo.c_str(), nullptr);  // the list's plain numbers use "."
}

}  // namespace

long argomentoAiutoCerca(std::string_view chiamante) {
  // Callers other than the three picker constants, the editor included, get 0.
  if (chiamante == kChiamanteRendicon) return 30600;
  if (chiamante == kChiamanteRendiconR) return 30700;
  if (chiamante == kChiamanteRendiconCIF) return 30800;
  return 0;
}

std::vector<std::string> vociTipoGiustif(db::Connection& connessione) {
  db::Recordset tipi;
  tipi.open(connessione, "SELECT CodTipo, Descr FROM TipoGiustif ORDER BY CodTipo");
  std::vector<std::string> voci;
  for (; !tipi.eof(); tipi.moveNext())
    voci.push_back(testoCampo(tipi.field("CodTipo")) + " - " + testoCampo(tipi.field("Descr")));
  return voci;
}

// Two characters hold codes of up to two digits; for "1 - FATTURE" they are "1 " and trim to "1".
std::string codiceTipoVoce(std::string_view voce) { return senzaSpazi(voce.substr(0, 2)); }

std::string descrizioneTipoVoce(std::string_view voce) {
  const auto separatore = voce.find(" - ");
  if (separatore == std::string_view::npos) return {};
  // Skips the three characters of " - " itself; only the first separator splits, so a description
  // that itself contains " - " is kept whole.
  return senzaSpazi(voce.substr(separatore + 3));
}

std::string LeggiTipoGiustificativo(db::Connection& connessione, const std::string& grupOpe,
                                    const std::string& operatore,
                                    const std::string& progrGiustificativo) {
  db::Recordset tipo;
  // The recordset is read at its first row only, so when the document has rows under several
  // AnnualitaCif values the lowest in sort order decides the type.
  tipo.open(connessione,
            "SELECT E.TipoGiustif AS Codice, T.Descr AS Descr FROM ElencoGiustif E "
            "INNER JOIN TipoGiustif T ON E.TipoGiustif = T.CodTipo "
            "WHERE E.GrupOpe = ?1 AND E.Operatore = ?2 AND E.ProgrGiustificativo = ?3 ORDER BY E.AnnualitaCif",
            {grupOpe, valoreOperatore(operatore), progrGiustificativo});
  // With no matching row the fallback entry is built so that codiceTipoVoce on it gives "1".
  if (tipo.eof()) return "1 - FATTURE";
  return testoCampo(tipo.field("Codice")) + " - " + testoCampo(tipo.field("Descr"));
}

Interrogazione queryElencoTipo(std::string_view chiamante, const std::string& grupOpe,
                               const std::string& operatore, const std::string& codTipo) {
  Interrogazione q;
  q.sql =
      "SELECT * FROM ElencoGiustif WHERE GrupOpe = ?1 AND Operatore = ?2 AND TipoGiustif = ?3";
  // Only kChiamanteRendiconCIF narrows the list; the other callers see every row of the type.
  if (chiamante == kChiamanteRendiconCIF)
    q.sql += " AND CostoIndirettoFunzionamento = 'S' AND NOT (DataQuietanza IS NULL)";
  // Appended after the optional CIF clause so the statement stays well formed with or without it.
  q.sql += " AND ProgrGiustificativo <> '000000' ORDER BY ProgrGiustificativo";
  // An empty type (no types at all) must list nothing, not every untyped row.
  const Variant tipo = codTipo.empty() ? Variant(Null{}) : valoreOperatore(codTipo);
  // The type goes through valoreOperatore as well, so a code "1" binds as the number 1.
  q.parametri = {grupOpe, valoreOperatore(operatore), tipo};
  return q;
}

Interrogazione queryDocumentoSalvato(const std::string& grupOpe, const std::string& operatore,
                                     const std::string& progrGiustificativo) {
  // No type or CIF filter applies here, so the document just saved is listed whatever its type.
  return {"SELECT * FROM ElencoGiustif WHERE GrupOpe = ?1 AND Operatore = ?2 "
          "AND ProgrGiustificativo = ?3",
          {grupOpe, valoreOperatore(operatore), progrGiustificativo}};
}

const std::vector<std::string>& colonneRicerca() {
  // A function-local static built once on first call; the returned reference stays valid for the
  // rest of the program.
  static const std::vector<std::string> colonne = {"NumFattura", "Riferimento",
                                                   "Riferimento_CodFisc", "Descrizione"};
  return colonne;
}

bool contieneTesto(std::string_view valore, std::string_view cercato) {
  // Both sides fold through the same function, so case is ignored however foldCase defines it; an
  // empty cercato matches every value, since find of "" answers 0.
  return db::detail::foldCase(valore).find(db::detail::foldCase(cercato)) != std::string::npos;
}

std::string testoCampo(const Variant& valore) {
  if (valore.isNull()) return {};
  // Dates are tested before strings and take the "str" conversion; any value that is neither date
  // nor string, numbers included, goes through "num".
  if (valore.isDate()) return ConvertiInTesto(valore, "str");
  if (valore.isString()) return valore.asString();
  return ConvertiInTesto(valore, "num");
}

RigaDocumento leggiRigaDocumento(const db::Recordset& elenco) {
  // Each field is read by name from the recordset's current record, so the caller must have it
  // positioned on a row, not at eof.
  auto campo = [&](const char* nome) { return testoCampo(elenco.field(nome)); };
  RigaDocumento r;
  r.grupOpe = campo("GrupOpe");
  r.operatore = campo("Operatore");
  r.progrGiustificativo = campo("ProgrGiustificativo");
  r.numFattura = campo("NumFattura");
  r.descrizione = campo("Descrizione");
  r.data = campo("Data");
  r.riferimento = campo("Riferimento");
  r.riferimentoCodFisc = campo("Riferimento_CodFisc");
  r.dataQuietanza = campo("DataQuietanza");
  r.importoTotale = campo("ImportoTotale");
  r.importoTotaleEuro = campo("ImportoTotaleEuro");
  r.importoParziale = campo("ImportoParziale");
  r.importoParzialeEuro = campo("ImportoParzialeEuro");
  return r;
}

bool documentoPresente(db::Connection& connessione, const std::string& grupOpe,
                       const std::string& operatore, const std::string& progrGiustificativo) {
  // Any count above zero is enough, so the same key stored under several AnnualitaCif values still
  // counts as present.
  return contaRighe(connessione,
                    "SELECT COUNT(*) FROM ElencoGiustif WHERE GrupOpe = ?1 AND Operatore = ?2 "
                    "AND ProgrGiustificativo = ?3",
                    {grupOpe, valoreOperatore(operatore), progrGiustificativo}) > 0;
}

namespace {

// The partner of the chosen document itself: two operators may number theirs alike.
bool partnerDellAttivita(db::Connection& connessione, const RigaDocumento& riga, long idAttivita) {
  // The operator is trimmed here for the partner lookup, while riga keeps it as the list showed
  // it.
  const std::string codFiscale = dossiers::LeggiPartnerCodFiscale(
      connessione, riga.grupOpe, senzaSpazi(riga.operatore), riga.progrGiustificativo);
  // A document with no partner tax code passes; otherwise its partner must be registered on
  // idAttivita.
  return codFiscale.empty() || dossiers::PartnerRegistrato(connessione, idAttivita, codFiscale);
}

bool sottovociEsaurite(db::Connection& connessione, const RigaDocumento& riga,
                       const ContestoScelta& c) {
  const long long sottovoci = contaRighe(connessione, "SELECT COUNT(*) FROM SottoVociSpesa", {});
  // Compares every sub-item in the catalogue with the shares this document already has on the
  // activity, using the caller's grupOpe and operator from the context: with 6 sub-items and 6
  // shares it is exhausted, while 0 shares never count as exhausted.
  const long long quote = contaRighe(
      connessione,
      "SELECT COUNT(*) FROM GiustifCorsi WHERE GrupOpe = ?1 AND Operatore = ?2 "
      "AND ProgrGiustificativo = ?3 AND IdAttivita = ?4",
      {c.grupOpe, valoreOperatore(c.operatore), riga.progrGiustificativo, c.idAttivita});
  return quote != 0 && quote == sottovoci;
}

bool importoDistribuito(const RigaDocumento& riga, const std::string& valuta) {
  // A remaining amount of 0 in the caller's currency means everything was distributed; numeroDa
  // reads "1.5" as 1.5. A valuta other than "LIRE" or "EURO" never refuses.
  if (valuta == "LIRE") return numeroDa(riga.importoParziale) == 0;
  if (valuta == "EURO") return numeroDa(riga.importoParzialeEuro) == 0;
  return false;
}

}  // namespace

std::optional<Rifiuto> verificaScelta(db::Connection& connessione, std::string_view chiamante,
                                      const RigaDocumento& riga, const ContestoScelta& c) {
  // The checks run partner, sub-items, remaining amount, and the first refusal returned is the one
  // shown.
  if (chiamante == kChiamanteRendicon) {
    if (!partnerDellAttivita(connessione, riga, c.idAttivita))
      return Rifiuto{"Il giustificativo selezionato è stato associato ad un Partner estraneo "
                     "all'attività selezionata.",
                     "Giustificativi"};
    if (sottovociEsaurite(connessione, riga, c))
      return Rifiuto{"Il giustificativo selezionato è già stato imputato sull'attività formativa " +
                         senzaSpazi(c.progrAttivita) + " - " + c.annoInizio + " - " +
                         std::to_string(c.progrAccorp) +
                         " per tutte le sottovoci di spesa disponibili.\n\r"
                         "Pertanto, non è più possibile riferire ad essa una quota parte.\n\r"
                         "Selezionare un altro giustificativo o annullare l'attuale operazione "
                         "di inserimento.",
                     "Verifica dati"};
  }
  // The remaining-amount check also serves the head-office caller, while kChiamanteRendiconR falls
  // through every check to nullopt.
  if ((chiamante == kChiamanteRendicon || chiamante == kChiamanteRendiconCIF) &&
      importoDistribuito(riga, c.valuta))
    return Rifiuto{"L'intero importo totale del giustificativo selezionato è già stato distribuito "
                   "su una o più quote parte. Selezionare un altro giustificativo.",
                   "Verifica Dati"};
  return std::nullopt;
}

std::optional<Rifiuto> verificaEliminazione(db::Connection& connessione,
                                            const RigaDocumento& riga) {
  // The same key binds all three counts below.
  const std::vector<Variant> chiave = {riga.grupOpe, valoreOperatore(riga.operatore),
                                       riga.progrGiustificativo};
  const std::string nonCancellabile = "\r\nIl giustificativo non può essere cancellato.";
  if (contaRighe(connessione,
                 "SELECT COUNT(*) FROM GiustifCorsi WHERE GrupOpe = ?1 AND Operatore = ?2 "
                 "AND ProgrGiustificativo = ?3",
                 chiave) > 0)
    return Rifiuto{"Attenzione, esistono quote parte riferite al giustificativo selezionato." +
                       nonCancellabile,
                   "Giustificativi"};
  // Head-office shares and credit notes refer to the document as well: deleting it would
  // leave them pointing at nothing.
  if (contaRighe(connessione,
                 "SELECT COUNT(*) FROM GiustifSede WHERE GrupOpe = ?1 AND Operatore = ?2 "
                 "AND ProgrGiustificativo = ?3",
                 chiave) > 0)
    return Rifiuto{"Attenzione, esistono quote parte a livello Sede/Operatore riferite al "
                   "giustificativo selezionato." +
                       nonCancellabile,
                   "Giustificativi"};
  // Joins the document, only when it is type 1, to type-4 rows of the same GrupOpe and operator
  // whose reference number, date and tax code equal its own.
  if (contaRighe(connessione,
                 "SELECT COUNT(*) FROM ElencoGiustif F INNER JOIN ElencoGiustif N "
                 "ON N.GrupOpe = F.GrupOpe AND N.Operatore = F.Operatore "
                 "AND N.NumFatturaAcc = F.NumFattura AND N.DataFatturaAcc = F.Data "
                 "AND N.CodFiscFatturaAcc = F.Riferimento_CodFisc "
                 "WHERE F.GrupOpe = ?1 AND F.Operatore = ?2 AND F.ProgrGiustificativo = ?3 "
                 "AND F.TipoGiustif = 1 AND N.TipoGiustif = 4",
                 chiave) > 0)
    return Rifiuto{"Attenzione, esiste almeno una Nota di Accredito che fa riferimento al "
                   "giustificativo selezionato." +
                       nonCancellabile,
                   "Giustificativi"};
  return std::nullopt;
}

bool eliminaDocumento(db::Connection& connessione, const RigaDocumento& riga) {
  // commit is reached only when execute returns normally.
  db::Transaction transazione(connessione);
  const long long eliminate = connessione.execute(
      "DELETE FROM ElencoGiustif WHERE GrupOpe = ?1 AND Operatore = ?2 "
      "AND ProgrGiustificativo = ?3",
      {riga.grupOpe, valoreOperatore(riga.operatore), riga.progrGiustificativo});
  transazione.commit();
  // execute answers the affected rows; 0 rows gives false even though the commit ran.
  return eliminate > 0;
}

ControlliDocumentoScelto controlliDocumentoScelto(db::Connection& connessione,
                                                  const RigaDocumento& riga,
                                                  std::string_view voceTipo, bool conPartner) {
  ControlliDocumentoScelto c;
  const std::string codTipo = codiceTipoVoce(voceTipo);
  c.txtProgrGiustificativo = riga.progrGiustificativo;
  c.txt_TipoGiustif = descrizioneTipoVoce(voceTipo);
  c.txtCodTipoGiustif = codTipo;
  // Only an invoice (code "1") carries its number over; other types leave txtNumFattura at its
  // default.
  if (codTipo == "1") c.txtNumFattura = riga.numFattura;
  c.txt_Giustif = riga.descrizione;
  c.MaskData = riga.data;
  c.txtRiferimento_CodFisc = riga.riferimentoCodFisc;
  c.txt_Fornitore = riga.riferimento;
  c.txt_QuotaRimanente = riga.importoParziale;
  // numeroDa reads a listed "1234.5" as 1234.5, which text::Format then renders with the
  // "###,##0.00" pattern; the lire remainder is passed as listed.
  c.txt_QuotaRimanenteEuro = text::Format(numeroDa(riga.importoParzialeEuro), "###,##0.00");
  c.maskDataQuietanza = riga.dataQuietanza;
  // Without conPartner no partner lookup runs and the two partner controls keep their defaults.
  if (conPartner) {
    const std::string operatore = senzaSpazi(riga.operatore);
    c.txt_PartnerCF = dossiers::LeggiPartnerCodFiscale(connessione, riga.grupOpe, operatore,
                                                       riga.progrGiustificativo);
    c.txt_PartnerDenom = dossiers::LeggiPartnerDenom(connessione, riga.grupOpe, operatore,
                                                     riga.progrGiustificativo);
  }
  return c;
}

void scriviSceltaRendiconR(StatoCerca& s, const RigaDocumento& riga, std::string_view voceTipo) {
  const std::string codTipo = codiceTipoVoce(voceTipo);
  s.gSelProgrGiustificativo = riga.progrGiustificativo;
  // Same invoice-only rule for the number as in controlliDocumentoScelto.
  s.gSelNumFattura = codTipo == "1" ? riga.numFattura : std::string();
  s.gSelTipoDescr = descrizioneTipoVoce(voceTipo);
  s.gSelCodTipo = codTipo;
  s.gSelDescrizione = riga.descrizione;
  s.gSelData = riga.data;
  s.gSelRiferimento = riga.riferimento;
  s.gSelRifCodFisc = riga.riferimentoCodFisc;
  // Here the total amounts are handed back, where controlliDocumentoScelto passes the remaining
  // ones.
  s.gSelImporto = riga.importoTotale;
  s.gSelImportoEuro = riga.importoTotaleEuro;
  s.gSelDataQuietanza = riga.dataQuietanza;
}

}  // namespace vordan::documents
