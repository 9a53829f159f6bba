/*
 * Runs the checks and the write of the document editor's save on ElencoGiustif. The probes and
 * controls (locks read from GiustifCorsi, the numbering limit, the credit-note ceiling, the
 * minimum against existing shares, the CIF flag changes and the payment mode) show their own
 * MsgBox and answer with a Passo or an optional, a failing Passo naming in fuoco the control to
 * focus. ControlliCaratteristicaCIF chains them and records flag changes in MarcheCIF, which
 * ScriviDocumento reads inside one transaction: it inserts a new row under the next number or,
 * after checking the stored row is unchanged, updates it and carries invoice changes over to its
 * credit notes. The insert, the update and LeggiDocumento all derive their column lists from
 * ColonneDocumento, whose order valori must follow.
 */
#include "documents/salva_documento.h"

#include <cmath>
#include <string>
#include <string_view>

#include "cif/documenti_cif.h"
#include "core/controlli_campo.h"
#include "core/totali_giustificativi.h"
#include "documents/campi_importo.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/recordset.h"
#include "platform/forms/runtime.h"
#include "platform/text/convert.h"
#include "platform/text/format.h"
#include "platform/text/runtime_error.h"

namespace vordan::documents {

using forms::Answer;
using forms::Buttons;
using forms::Icon;
using forms::MsgBox;

namespace {

// Null and Empty both read as 0, so a SUM over no rows gives 0.
double numero(const Variant& v) { return v.isNull() || v.isEmpty() ? 0.0 : v.number(); }
// Any non-text value, Null included, becomes "".
std::string testo(const Variant& v) { return v.isString() ? v.asString() : std::string(); }

bool esisteRiga(db::Connection& c, std::string_view sql, const std::vector<Variant>& p) {
  // A "SELECT 1 … LIMIT 1" probe yields Null when no row matches, so non-Null means at least one
  // row.
  return !c.scalar(sql, p).isNull();
}

// A probe that handles its own failure: the message, and no answer. A lock that could not
// be read is never taken for an open one.
std::optional<bool> probaQuote(db::Connection& c, const std::string& progr,
                               std::string_view condizione) {
  try {
    // condizione is spliced into the SQL text; it only ever receives the fixed conditions of
    // GiustificativoConConsuntivo and GiustificativoConRevisore.
    return esisteRiga(c,
                      std::string("SELECT 1 FROM GiustifCorsi WHERE ProgrGiustificativo=?1 AND ") +
                          std::string(condizione) + " LIMIT 1",
                      {progr});
  } catch (const RuntimeError& e) {
    // The error is reported here, so callers only see nullopt and must treat it as blocked, as
    // ProbaBlocchiDocumento does.
    MsgBox(std::to_string(e.number()) + " - " + e.description());
    return std::nullopt;
  }
}

// The note's own invoice: the credit notes that carry its number, date and tax code.
double totaleNoteDellaFattura(db::Connection& c, const Documento& fattura) {
  // The SUM is Null when no note matches, which numero turns into 0.
  return numero(c.scalar(
      "SELECT SUM(ImportoTotaleEuro) FROM ElencoGiustif WHERE NumFatturaAcc=?1"
      " AND DataFatturaAcc=?2 AND CodFiscFatturaAcc=?3",
      {fattura.NumFattura, fattura.Data, fattura.Riferimento_CodFisc}));
}

Passo rimozioneCIF(db::Connection& c, const Documento& memorizzato, MarcheCIF& marche) {
  // Head-office shares on the document stop the removal before the user is asked anything.
  if (EsistonoQuoteSede(c, memorizzato.ProgrGiustificativo)) {
    MsgBox("Il giustificativo appartiene all'insieme dei CIF e su di esso sono state inserite "
           "quote parte a livello Sede/Operatore\r\nE' necessario rimuovere tali importi per "
           "potere modificare questa caratteristica.");
    return Passo::fermo("");
  }
  if (MsgBox("Il giustificativo era stato precedentemente inserito come Costo Indiretto di "
             "Funzionamento.\r\nLe eventuali quote parte e note di accredito legate al "
             "giustificativo rimarranno collegate ad esso\r\nContinuare con il salvataggio?",
             Buttons::YesNo, Icon::None,
             "Modifica della caratteristica Costi Indiretti Funzionamento") != Answer::Yes)
    return Passo::fermo("");
  // The mark is set on confirmation, before the coverage check; if that check stops,
  // ControlliCaratteristicaCIF returns nullopt and the marks are dropped.
  marche.rimosso = true;
  // Only a paid document counts in the pool's coverage, so only then is the coverage left without
  // it checked; a negative result refuses the removal.
  if (!memorizzato.DataQuietanza.isNull() && DisponibilitaCIFSenzaGiustificativo(c, memorizzato) < 0) {
    MsgBox("Non è possibile rimuovere il giustificativo dall'insieme  dei Costi Indiretti di "
           "Funzionamento\r\nPerchè verrebbe a mancare la copertura delle quote parte già "
           "associate a tali costi.",
           Buttons::OK, Icon::Information, "Salvataggio non effettuabile");
    return Passo::fermo("");
  }
  return Passo::avanti();
}

Passo aggiuntaCIF(db::Connection& c, const Documento& d, const Documento& memorizzato,
                  std::string_view testoQuietanza, MarcheCIF& marche) {
  // A document entering the pool only needs the user's confirmation; one already in it is checked
  // instead for a removed payment date.
  if (memorizzato.CostoIndirettoFunzionamento != "S") {
    if (MsgBox("Il giustificativo NON era stato inserito come Costo Indiretto di "
               "Funzionamento.\r\nModificando questa caratteristica anche le eventuali \r\n note "
               "di accredito legate al giustificativo verranno associate ai CIF.\r\nContinuare "
               "con il salvataggio?",
               Buttons::YesNo, Icon::None,
               "Modifica della caratteristica Costi Indiretti Funzionamento") != Answer::Yes)
      return Passo::fermo("");
    marche.aggiunto = true;
    return Passo::avanti();
  }
  // Removing the payment date of a pool document is refused while head-office shares exist on it.
  if (DataNonInserita(testoQuietanza) && EsistonoQuoteSede(c, d.ProgrGiustificativo)) {
    MsgBox("Non è possibile rimuovere la data di quietanza in quanto esistono quote parte \r\na "
           "livello Sede/Organismo sui Costi Indiretti di Funzionamento",
           Buttons::OK, Icon::Information, "Controllo dati");
    return Passo::fermo("");
  }
  return Passo::avanti();
}

// This order fixes the parameter numbers: its 25 columns bind as ?1 to ?25, so the key parameters
// of the insert and the update start at ?26, and valori must list its values in this same order.
const char* const ColonneDocumento =
    "TipoGiustif, Descrizione, NumFattura, Data, Riferimento_CodFisc, Riferimento,"
    " DataQuietanza, ImponibileTot, ImponibileTotEuro, IVATot, IVATotEuro, AltriOneri,"
    " AltriOneriEuro, ImportoTotale, ImportoTotaleEuro, ImportoParziale, ImportoParzialeEuro,"
    " CodPag, AltroPag, NumFatturaAcc, DataFatturaAcc, CodFiscFatturaAcc,"
    " CostoIndirettoFunzionamento, PartnerCodFiscale, PartnerDenom";

Variant codicePagamento(const std::string& codice) {
  if (codice.empty()) return Null{};
  // An empty code is stored as Null; any other text goes through CDbl and is truncated to an
  // integer, so "5" stores 5, which LeggiDocumento reads back as "5".
  return static_cast<long long>(text::CDbl(Variant(codice)));
}

bool haNumeroFattura(int tipo) { return tipo == TipoFattura || tipo == TipoNotaAccredito; }

// The values of ColonneDocumento, in order, with the remaining amounts given.
std::vector<Variant> valori(const Documento& d, double parziale, double parzialeEuro,
                            bool nuovo) {
  // Only a credit note keeps its invoice reference; the other types store the empty or Null value
  // chosen below.
  const bool nota = d.TipoGiustif == TipoNotaAccredito;
  // A new document of another type leaves the reference unset; a changed one clears it.
  const Variant vuotoRif = nuovo ? Variant(Null{}) : Variant(std::string());
  // Types other than invoice and credit note store Null as number whatever the field holds, and
  // the CIF flag stores "S" only for exactly "S", anything else, empty included, as "N".
  return {d.TipoGiustif,
          d.Descrizione,
          haNumeroFattura(d.TipoGiustif) ? Variant(d.NumFattura) : Variant(Null{}),
          d.Data,
          d.Riferimento_CodFisc,
          d.Riferimento,
          d.DataQuietanza,
          d.ImponibileTot,
          d.ImponibileTotEuro,
          d.IVATot,
          d.IVATotEuro,
          d.AltriOneri,
          d.AltriOneriEuro,
          d.ImportoTotale,
          d.ImportoTotaleEuro,
          parziale,
          parzialeEuro,
          codicePagamento(d.CodPag),
          d.AltroPag,
          nota ? Variant(d.NumFatturaAcc) : vuotoRif,
          nota ? d.DataFatturaAcc : Variant(Null{}),
          nota ? Variant(d.CodFiscFatturaAcc) : vuotoRif,
          d.CostoIndirettoFunzionamento == "S" ? "S" : "N",
          d.PartnerCodFiscale,
          d.PartnerDenom};
}

void aggiungiRiga(db::Connection& c, const Documento& d, const std::string& progr) {
  std::string segnaposti;
  // Builds ", ?1, ?2, … , ?25"; the substr(2) below drops the leading ", ". The count must match
  // the columns of ColonneDocumento.
  for (int i = 1; i <= 25; ++i) segnaposti += ", ?" + std::to_string(i);
  // A new document has no shares yet, so its remaining amounts start equal to its totals.
  auto v = valori(d, d.ImportoTotale, d.ImportoTotaleEuro, true);
  v.insert(v.end(), {d.GrupOpe, d.Operatore, progr});
  // DocumentoVidimato starts at 0 and AnnualitaCif at '9999', the value
  // ControllaTettoNotaAccredito requires of the invoice it joins.
  c.execute(std::string("INSERT INTO ElencoGiustif (") + ColonneDocumento +
                ", GrupOpe, Operatore, ProgrGiustificativo, DocumentoVidimato, AnnualitaCif)"
                " VALUES (" + segnaposti.substr(2) + ", ?26, ?27, ?28, 0, '9999')",
            v);
}

void modificaRiga(db::Connection& c, const Documento& d) {
  // The lire remainder subtracts only the GiustifCorsi shares, the euro one also the head-office
  // shares: a euro total of 1000 with 300 of shares and 200 at head office leaves 500.
  const double parziale = d.ImportoTotale - QuoteParteLire(c, d);
  const double parzialeEuro =
      d.ImportoTotaleEuro - CalcolaTotaleQuoteParte(c, d.GrupOpe, d.Operatore, d.ProgrGiustificativo) -
      CalcolaTotaleQuoteSede(c, d.GrupOpe, d.Operatore, d.ProgrGiustificativo);
  std::string assegnazioni;
  std::string colonne = ColonneDocumento;
  int i = 1;
  // Splits ColonneDocumento on commas into "Name=?n" pairs numbered from 1, trimming leading
  // spaces, so "TipoGiustif, Descrizione" gives "TipoGiustif=?1, Descrizione=?2"; i advances in
  // the loop header after each name.
  for (std::size_t inizio = 0; inizio < colonne.size(); ++i) {
    std::size_t fine = colonne.find(',', inizio);
    if (fine == std::string::npos) fine = colonne.size();
    std::string nome = colonne.substr(inizio, fine - inizio);
    nome.erase(0, nome.find_first_not_of(' '));
    assegnazioni += (i > 1 ? ", " : "") + nome + "=?" + std::to_string(i);
    // After the last name fine is the string's size, so inizio moves past the end and the loop
    // stops.
    inizio = fine + 1;
  }
  auto v = valori(d, parziale, parzialeEuro, false);
  // The key binds as ?26 to ?29, after the 25 column values.
  v.insert(v.end(), {d.GrupOpe, d.Operatore, d.ProgrGiustificativo, d.AnnualitaCif});
  c.execute("UPDATE ElencoGiustif SET " + assegnazioni +
                " WHERE GrupOpe=?26 AND Operatore=?27 AND ProgrGiustificativo=?28"
                " AND AnnualitaCif=?29",
            v);
}

// The credit notes of a changed invoice follow its CIF flag and its key.
void cascateNote(db::Connection& c, const Documento& d, const Documento& prima,
                 const MarcheCIF& marche) {
  // The flag follows to the notes only when the stored document was an invoice.
  const bool fattura = prima.TipoGiustif == TipoFattura;
  const std::vector<Variant> chiavePrima{prima.NumFattura, prima.Data, prima.Riferimento_CodFisc};
  const char* const note =
      " WHERE NumFatturaAcc=?2 AND DataFatturaAcc=?3 AND CodFiscFatturaAcc=?4";
  if (fattura && (marche.rimosso || marche.aggiunto)) {
    // ?1 is the new flag; the notes are found by the invoice's stored number, date and tax code
    // bound as ?2 to ?4.
    std::vector<Variant> p{marche.aggiunto ? "S" : "N"};
    p.insert(p.end(), chiavePrima.begin(), chiavePrima.end());
    c.execute(std::string("UPDATE ElencoGiustif SET CostoIndirettoFunzionamento=?1") + note, p);
  }
  // Notes are re-pointed only when the document was and stays an invoice and its number, date, tax
  // code or partner changed. Both updates find notes by the old key, so the flag update must run
  // before this one rewrites it.
  if (d.TipoGiustif == TipoFattura && prima.TipoGiustif == TipoFattura &&
      (d.NumFattura != prima.NumFattura || d.Data != prima.Data ||
       d.Riferimento_CodFisc != prima.Riferimento_CodFisc ||
       d.PartnerCodFiscale != prima.PartnerCodFiscale)) {
    // The old key binds ?2 to ?4 as in the flag update; the new key and partner bind ?5 to ?9.
    c.execute(
        "UPDATE ElencoGiustif SET NumFatturaAcc=?5, DataFatturaAcc=?6, CodFiscFatturaAcc=?7,"
        " PartnerCodFiscale=?8, PartnerDenom=?9 WHERE NumFatturaAcc=?2 AND DataFatturaAcc=?3"
        " AND CodFiscFatturaAcc=?4",
        {Null{}, prima.NumFattura, prima.Data, prima.Riferimento_CodFisc, d.NumFattura, d.Data,
         d.Riferimento_CodFisc, d.PartnerCodFiscale, d.PartnerDenom});
  }
}

// The stored row must still be the one the editor loaded: otherwise another workstation
// changed (or deleted) it meanwhile.
void verificaNonModificato(db::Connection& c, const Documento& caricato) {
  auto ora = LeggiDocumento(c, caricato.GrupOpe, caricato.Operatore,
                            caricato.ProgrGiustificativo, caricato.AnnualitaCif);
  // The whole Documento as read now is compared with the one loaded; a missing row or any
  // difference throws RowChanged, which ScriviDocumento reports as a conflict.
  if (!ora || !(*ora == caricato)) throw db::makeError(db::errors::RowChanged);
}

}  // namespace

std::optional<bool> GiustificativoConConsuntivo(db::Connection& c, const std::string& progr) {
  // Locked when any share of the document has a non-zero TXconR1 or a printed final account.
  return probaQuote(c, progr, "(TXconR1<>0 OR ConsuntivoStampato='S')");
}

std::optional<bool> GiustificativoConRevisore(db::Connection& c, const std::string& progr) {
  return probaQuote(c, progr, "RevisoreRichiesto='S'");
}

Blocco ProbaBlocchiDocumento(db::Connection& c, const std::string& progr) {
  const char* const titolo = "Dati giustificativi e quote parte bloccati.";
  const auto consuntivo = GiustificativoConConsuntivo(c, progr);
  // The final-account probe comes first; the reviewer probe runs only once that one passed.
  if (!consuntivo) return Blocco::Bloccato;  // the failure was told: nothing is saved
  if (*consuntivo) {
    MsgBox("Il giustificativo è collegato ad una pratica per la quale è già avvenuta la stampa "
           "del Consuntivo.\r\nNon è possibile modificare i dati del giustificativo selezionato.",
           Buttons::OK, Icon::Information, titolo);
    return Blocco::Bloccato;
  }
  const auto revisore = GiustificativoConRevisore(c, progr);
  if (!revisore) return Blocco::Bloccato;
  if (*revisore) {
    MsgBox("Il giustificativo è collegato ad una pratica per la quale è già avvenuta la "
           "richiesta del Revisore.\r\nL'unico dato che verrà aggiornato è data di quietanza "
           "(che non puo' comunque essere rimossa).",
           Buttons::OK, Icon::Information, titolo);
    // Unlike Bloccato, Revisore lets the caller go on with the save.
    return Blocco::Revisore;
  }
  return Blocco::Nessuno;
}

bool LimiteGiustificativiRaggiunto(db::Connection& c, const std::string& grupOpe, long operatore) {
  // MAX over the text column compares as text; only exactly "999999" counts as the limit, and an
  // operator with no documents gives Null, read as "".
  return testo(c.scalar("SELECT MAX(ProgrGiustificativo) FROM ElencoGiustif"
                        " WHERE GrupOpe=?1 AND Operatore=?2",
                        {grupOpe, operatore})) == "999999";
}

Passo ControllaLimiteNumerazione(db::Connection& c, const std::string& grupOpe, long operatore) {
  if (!LimiteGiustificativiRaggiunto(c, grupOpe, operatore)) return Passo::avanti();
  MsgBox("Impossibile inserire un nuovo giustificativo. Raggiunto il limite di 999.999 "
         "giustificativi per uno stesso Operatore.\n\rCancellare uno o più giustificativi per "
         "poter effettuare nuovi inserimenti.",
         Buttons::OK, Icon::Critical, "Verifica Dati");
  // "cmd_Annulla" is handed back as the control for the caller to focus.
  return Passo::fermo("cmd_Annulla");
}

std::string ProssimoNumeroGiustificativo(db::Connection& c, const std::string& grupOpe,
                                         long operatore) {
  // The highest number alone, one seek down the key's index (the column's own collation
  // orders both), however many documents the operator has.
  std::string prossimo = ProssimoProgressivo(c,
                                            "SELECT ProgrGiustificativo FROM ElencoGiustif"
                                            " WHERE GrupOpe=?1 AND Operatore=?2"
                                            " ORDER BY ProgrGiustificativo DESC LIMIT 1",
                                            "ProgrGiustificativo", 6, {grupOpe, operatore});
  // Past 999999 there is no number left: the six-character key could not hold it.
  if (prossimo.size() > 6) throw db::makeError(db::errors::ValidationRule, "ProgrGiustificativo");
  return prossimo;
}

Passo ControllaTettoNotaAccredito(db::Connection& c, const Documento& nota,
                                  const std::string& chiaveFattura, double totaleFattura,
                                  const std::string& progrInModifica) {
  // Sums every note of the invoice, joined by reference number, date and tax code, where the
  // invoice has AnnualitaCif '9999' and type 1.
  std::string sql =
      "SELECT SUM(N.ImportoTotaleEuro) FROM ElencoGiustif F INNER JOIN ElencoGiustif N"
      " ON F.Riferimento_CodFisc=N.CodFiscFatturaAcc AND F.Data=N.DataFatturaAcc"
      " AND F.NumFattura=N.NumFatturaAcc"
      " WHERE F.GrupOpe=?1 AND F.Operatore=?2 AND F.ProgrGiustificativo=?3"
      " AND F.AnnualitaCif='9999' AND F.TipoGiustif=1";
  std::vector<Variant> p{nota.GrupOpe, nota.Operatore, chiaveFattura};
  // When an existing note is edited its stored row is excluded via ?4, so its old amount is not
  // counted next to the new one.
  if (!progrInModifica.empty()) {
    sql += " AND NOT (N.GrupOpe=?1 AND N.Operatore=?2 AND N.ProgrGiustificativo=?4)";
    p.push_back(progrInModifica);
  }
  const double altre = numero(c.scalar(sql, p));
  const double n = nota.ImportoTotaleEuro;
  // Passes when the invoice total covers the note plus the others, equality included: total 1000,
  // others 600 and a note of 400 pass, a note of 400.01 stops.
  if (!(totaleFattura < n + altre)) return Passo::avanti();
  MsgBox("L'importo della Nota di Accredito specificato (Euro " + text::Format(n, "###,##0.00") +
             ")\r\npiu' quello di altre eventuali Note di Accredito (Euro " +
             text::Format(altre, "###,##0.00") +
             ")\r\n supera il Totale della Fattura di riferimento (Euro " +
             text::Format(totaleFattura, "###,##0.00") + " )",
         Buttons::OK, Icon::Critical, "Verifica dati");
  return Passo::fermo("txtImponibileTotEuro");
}

double QuoteParteLire(db::Connection& c, const Documento& d) {
  return numero(c.scalar("SELECT SUM(QuotaParte) FROM GiustifCorsi"
                         " WHERE GrupOpe=?1 AND Operatore=?2 AND ProgrGiustificativo=?3",
                         {d.GrupOpe, d.Operatore, d.ProgrGiustificativo}));
}

Passo ControllaMinimoQuoteParte(db::Connection& c, const Documento& d) {
  // A document without a number yet has no shares to respect.
  if (d.ProgrGiustificativo.empty()) return Passo::avanti();
  const bool cif = d.CostoIndirettoFunzionamento == "S";
  // Head-office shares count toward the minimum only for a CIF document.
  const double minimo =
      CalcolaTotaleQuoteParte(c, d.GrupOpe, d.Operatore, d.ProgrGiustificativo) +
      (cif ? CalcolaTotaleQuoteSede(c, d.GrupOpe, d.Operatore, d.ProgrGiustificativo) : 0.0);
  // For example shares of 700 plus 200 at head office give 900: a total of 850 is refused, 900
  // passes.
  if (!(d.ImportoTotaleEuro < minimo)) return Passo::avanti();
  MsgBox("La somma delle quote parte che si riferiscono a questo giustificativo \r\n(e in caso "
         "di fattura delle eventuali Note diAccredito)\r\neccede l'IMPORTO TOTALE. Specificare "
         "un importo pari almeno ad Euro. " +
             text::Format(minimo, cif ? "##,###,###,###" : "##,###,###.00"),
         Buttons::OK, Icon::Critical, "Verifica dati");
  return Passo::fermo("txtImponibileTotEuro");
}

bool EsistonoQuoteSede(db::Connection& c, const std::string& progr) {
  return esisteRiga(c, "SELECT 1 FROM GiustifSede WHERE ProgrGiustificativo=?1 LIMIT 1", {progr});
}

// The coverage left if m leaves the pool: paid CIF documents other than notes, minus paid CIF
// notes, minus m's own contribution, minus the head-office shares of m's operator.
double DisponibilitaCIFSenzaGiustificativo(db::Connection& c, const Documento& m) {
  const double sede = numero(c.scalar(
      "SELECT SUM(QuotaParteEuro) FROM GiustifSede WHERE GrupOpe=?1 AND Operatore=?2",
      {m.GrupOpe, m.Operatore}));
  const char* const pagati =
      "SELECT SUM(ImponibileTotEuro) FROM ElencoGiustif WHERE CostoIndirettoFunzionamento='S'"
      " AND DataQuietanza IS NOT NULL AND TipoGiustif";
  // The two sums share one text and differ only in the appended type test, "<>4" for all but
  // credit notes and "=4" for them.
  const double insieme = numero(c.scalar(std::string(pagati) + "<>4")) -
                         numero(c.scalar(std::string(pagati) + "=4"));
  // What leaving the pool takes from it. The pool already counts a paid CIF credit note
  // against it, so a note takes away its amount with its sign: leaving raises the coverage.
  double proprio = m.TipoGiustif == TipoNotaAccredito ? -m.ImportoTotaleEuro : m.ImportoTotaleEuro;
  // An invoice leaving takes its credit notes along, so their amount is given back: an invoice of
  // 1000 with notes of 200 takes 800.
  if (m.TipoGiustif == TipoFattura) proprio -= totaleNoteDellaFattura(c, m);
  // For example a pool of 5000, an own part of 800 and head-office shares of 4500 give -300, which
  // rimozioneCIF refuses.
  return insieme - proprio - sede;
}

std::optional<MarcheCIF> ControlliCaratteristicaCIF(db::Connection& c, const Documento& d,
                                                    const Documento* memorizzato,
                                                    std::string_view testoQuietanza,
                                                    std::string* fuoco) {
  MarcheCIF marche;
  // Copies the failing step's focus name when the caller passed a target, and tells whether to
  // stop.
  auto ferma = [&](const Passo& p) -> bool {
    if (p.prosegui) return false;
    if (fuoco) *fuoco = p.fuoco;
    return true;
  };
  if (d.CostoIndirettoFunzionamento == "S") {
    // A new CIF document only needs the numbering limit; the payment-date and payment-mode checks
    // below are not reached by CIF documents.
    if (!memorizzato) {
      if (ferma(ControllaLimiteNumerazione(c, d.GrupOpe, d.Operatore))) return std::nullopt;
      return marche;
    }
    if (ferma(ControllaMinimoQuoteParte(c, d))) return std::nullopt;
    if (ferma(aggiuntaCIF(c, d, *memorizzato, testoQuietanza, marche))) return std::nullopt;
    return marche;
  }
  // For a stored non-CIF document the removal step runs only when it was in the pool before.
  if (memorizzato) {
    if (memorizzato->CostoIndirettoFunzionamento == "S" &&
        ferma(rimozioneCIF(c, *memorizzato, marche)))
      return std::nullopt;
    if (ferma(ControllaMinimoQuoteParte(c, d))) return std::nullopt;
  }
  // An empty payment date is allowed; only one that was typed and is invalid stops.
  if (!DataNonInserita(testoQuietanza) && !ControllaData(testoQuietanza)) {
    MsgBox("E' stata indicata una data della quietanza non corretta", Buttons::OK, Icon::Critical,
           "Verifica dati");
    // Called only to copy the focus name; its answer is not needed.
    ferma(Passo::fermo("maskDataQuietanza"));
    return std::nullopt;
  }
  if (!memorizzato && ferma(ControllaLimiteNumerazione(c, d.GrupOpe, d.Operatore)))
    return std::nullopt;
  if (ferma(ControllaModalitaPagamento(d))) return std::nullopt;
  return marche;
}

Passo ControllaModalitaPagamento(const Documento& d) {
  // The comparison is strict, so exactly 1036.91 passes.
  if (d.CodPag == "4" && d.ImportoTotaleEuro > 1036.91) {
    MsgBox("Per la modalità di pagamento selezionata l'importo non può superare E. 1.036,91.",
           Buttons::OK, Icon::Critical, "Verifica Dati");
    return Passo::fermo("CmbCodPag");
  }
  // Only an empty text stops; a value of spaces is not empty and passes.
  if (d.CodPag == "5" && d.AltroPag.empty()) {
    MsgBox("Per la modalità di pagamento selezionata è obbligatorio specificare qualcosa nel "
           "campo ALTRO.",
           Buttons::OK, Icon::Critical, "Verifica Dati");
    return Passo::fermo("TxtAltroPag");
  }
  return Passo::avanti();
}

RisultatoScrittura ScriviDocumento(db::Connection& c, const Salvataggio& s) {
  const Documento& d = s.documento;
  RisultatoScrittura r;
  try {
    db::Transaction t(c);
    if (!s.memorizzato) {
      // The number is read and the row inserted within the same transaction.
      r.progrGiustificativo = ProssimoNumeroGiustificativo(c, d.GrupOpe, d.Operatore);
      aggiungiRiga(c, d, r.progrGiustificativo);
    } else {
      r.progrGiustificativo = d.ProgrGiustificativo;
      // Runs before any write, so a conflict throws before the row is touched.
      verificaNonModificato(c, *s.memorizzato);
      if (s.modalitaRevisore) {
        // In reviewer mode only a set payment date is written; a Null one leaves the stored date
        // as it is.
        if (!d.DataQuietanza.isNull())
          c.execute("UPDATE ElencoGiustif SET DataQuietanza=?1 WHERE GrupOpe=?2 AND Operatore=?3"
                    " AND ProgrGiustificativo=?4 AND AnnualitaCif=?5",
                    {d.DataQuietanza, d.GrupOpe, d.Operatore, d.ProgrGiustificativo,
                     d.AnnualitaCif});
      } else {
        modificaRiga(c, d);
        cascateNote(c, d, *s.memorizzato, s.marche);
      }
    }
    // Runs inside the transaction, before commit, on every path, reviewer mode included.
    RicalcolaCIFSede(s.annualitaCIF);
    t.commit();
    r.esito = EsitoScrittura::Scritto;
  } catch (const RuntimeError& e) {
    // On any failure no number is handed back to the caller.
    r.progrGiustificativo.clear();
    // RowChanged comes from verificaNonModificato; other errors show their number and description.
    if (e.number() == db::errors::RowChanged) {
      MsgBox("Si è verificato un errore in fase di salvataggio.\r\nIl record in oggetto è stato "
             "modificato da un altro utente.\r\nPrendere visione delle variazioni.");
      r.esito = EsitoScrittura::Conflitto;
    } else {
      MsgBox(std::to_string(e.number()) + " - " + e.description());
      r.esito = EsitoScrittura::Errore;
    }
  }
  return r;
}

std::optional<Documento> LeggiDocumento(db::Connection& c, const std::string& grupOpe,
                                        long operatore, const std::string& progr,
                                        const std::string& annualitaCif) {
  db::Recordset rs;
  rs.open(c,
          std::string("SELECT ") + ColonneDocumento +
              " FROM ElencoGiustif WHERE GrupOpe=?1 AND Operatore=?2"
              " AND ProgrGiustificativo=?3 AND AnnualitaCif=?4",
          {grupOpe, operatore, progr, annualitaCif});
  // No row under the four-part key gives nullopt, which verificaNonModificato treats as a
  // conflict.
  if (rs.eof()) return std::nullopt;
  Documento d;
  d.GrupOpe = grupOpe;
  d.Operatore = operatore;
  d.ProgrGiustificativo = progr;
  d.AnnualitaCif = annualitaCif;
  auto t = [&](const char* n) { return testo(rs.field(n)); };
  auto x = [&](const char* n) { return numero(rs.field(n)); };
  // numero reads Null as 0, so a Null type becomes 0.
  d.TipoGiustif = static_cast<int>(x("TipoGiustif"));
  d.Descrizione = t("Descrizione");
  d.NumFattura = t("NumFattura");
  // Dates stay Variants, so a Null date remains distinguishable from a set one.
  d.Data = rs.field("Data");
  d.Riferimento_CodFisc = t("Riferimento_CodFisc");
  d.Riferimento = t("Riferimento");
  d.DataQuietanza = rs.field("DataQuietanza");
  d.ImponibileTot = x("ImponibileTot");
  d.ImponibileTotEuro = x("ImponibileTotEuro");
  d.IVATot = x("IVATot");
  d.IVATotEuro = x("IVATotEuro");
  d.AltriOneri = x("AltriOneri");
  d.AltriOneriEuro = x("AltriOneriEuro");
  d.ImportoTotale = x("ImportoTotale");
  d.ImportoTotaleEuro = x("ImportoTotaleEuro");
  d.ImportoParziale = x("ImportoParziale");
  d.ImportoParzialeEuro = x("ImportoParzialeEuro");
  const Variant pag = rs.field("CodPag");
  // CodPag is stored as a number and read back as its integer text, so 5 gives "5", the form
  // ControllaModalitaPagamento compares.
  d.CodPag = pag.isNull() ? std::string() : std::to_string(static_cast<long long>(pag.number()));
  d.AltroPag = t("AltroPag");
  d.NumFatturaAcc = t("NumFatturaAcc");
  d.DataFatturaAcc = rs.field("DataFatturaAcc");
  d.CodFiscFatturaAcc = t("CodFiscFatturaAcc");
  d.CostoIndirettoFunzionamento = t("CostoIndirettoFunzionamento");
  d.PartnerCodFiscale = t("PartnerCodFiscale");
  d.PartnerDenom = t("PartnerDenom");
  return d;
}

}  // namespace vordan::documents
