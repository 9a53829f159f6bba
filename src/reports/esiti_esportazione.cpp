/*
 * Builds the spreadsheet of shares with Ammissibile 'N'. RigheNonAmmesse reads QryRiepilogo into
 * rows of 30 cell values. LeggiIntestazioneEsportazione reads the header texts from the template
 * that FileModelloEsportazione locates. ScriviEsportazione lays the header and the rows out as a
 * single-sheet workbook, written to a temporary file that then replaces the destination. Every
 * write error from the library becomes a RuntimeError 75 through erroreScrittura.
 */
#include "reports/esiti_esportazione.h"

#include <xlsxwriter.h>

#include <memory>

#include "core/conversioni.h"
#include "core/record.h"
#include "core/risorse.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/text/atomic_replace.h"
#include "platform/text/c_numeric.h"
#include "platform/text/runtime_error.h"
#include "platform/text/textfile.h"
#include "platform/text/trim.h"

namespace vordan::reports {

namespace {

namespace fs = std::filesystem;

// The columns read, in the order the cells take them; IdAttivita last, read and not written.
constexpr const char* kSelezione =
    "SELECT GrupOpe, Operatore, Descr, NumFattura, \"QryTipoGiustificativi.Descrizione\", Data,"
    " Riferimento, DataQuietanza, ImponibileTotEuro, IVATotEuro, AltriOneriEuro,"
    " ImportoTotaleEuro, IdCorsoPrincipale, ProgrAttivita, \"VociSpesa.Descrizione\","
    " \"SottoVociSpesa.Descrizione\", QuotaParteEuro, NumPratica, NumDetermina, DataDetermina,"
    " DenCorso, DesPagStampa, RiconosciutoQuotaParte, ProgrGiustificativo, CodVoceSpesa,"
    " CodSottoVoceSpesa, PartnerCodFiscale, PartnerDenom, QPdelegata, Ammissibile,"
    " AmmissibileNote, Verificato, IdAttivita FROM QryRiepilogo";
// The shares of one document follow each other in a fixed order too.
constexpr const char* kOrdine =
    " ORDER BY Descr, Data, NumFattura, Riferimento, GrupOpe, Operatore, ProgrGiustificativo, IdAttivita,"
    " CodVoceSpesa, CodSottoVoceSpesa";

// Positions in kSelezione, from 0 to 31; IdAttivita, at 32, has no name here because no cell takes
// it.
enum Colonna {
  cGrupOpe, cOperatore, cDescr, cNumFattura, cDescrizione, cData, cRiferimento, cDataQuietanza,
  cImponibile, cIVA, cAltriOneri, cImportoTotale, cIdCorsoPrincipale, cProgrAttivita, cVoce,
  cSottoVoce, cQuotaParte, cNumPratica, cNumDetermina, cDataDetermina, cDenCorso, cDesPag,
  cRiconosciuto, cProgr, cCodVoce, cCodSottoVoce, cPartnerCodFiscale, cPartnerDenom,
  cQPdelegata, cAmmissibile, cAmmissibileNote, cVerificato
};

[[noreturn]] void erroreScrittura(const std::string& motivo) {
  throw RuntimeError(75, "Errore nella scrittura del file .xlsx: " + motivo);
}

// Lets the unique_ptr close the workbook when erroreScrittura throws halfway through.
struct ChiudiCartella {
  void operator()(lxw_workbook* w) const { workbook_close(w); }
};

void scriviCella(lxw_worksheet* foglio, lxw_row_t riga, lxw_col_t colonna, const Variant& v,
                 lxw_format* formatoData) {
  lxw_error e = LXW_NO_ERROR;
  // Null and Empty leave the cell unwritten, so the sheet shows an empty cell.
  if (v.isNull() || v.isEmpty()) return;
  if (v.isString())
    e = worksheet_write_string(foglio, riga, colonna, v.asString().c_str(), nullptr);
  else if (v.isBool())
    e = worksheet_write_boolean(foglio, riga, colonna, v.number() != 0 ? 1 : 0, nullptr);
  else if (v.isDate())
    e = worksheet_write_number(foglio, riga, colonna, v.asDate().serial, formatoData);
  else
    e = worksheet_write_number(foglio, riga, colonna, v.number(), nullptr);
  if (e != LXW_NO_ERROR) erroreScrittura(lxw_strerror(e));
}

}  // namespace

std::string NomeFileEsportazione(AmbitoEsportazione ambito, const std::string& numPratica,
                                 const std::string& marcaTemporale) {
  if (ambito == AmbitoEsportazione::Pratica)
    return "ExportQuoteParteNonAmmessiPratica" + SostituisciBarre(numPratica) + "_" +
           marcaTemporale + ".xlsx";
  return "ExportQuoteParteTuttiNonAmmessi_" + marcaTemporale + ".xlsx";
}

std::vector<RigaEsportazione> RigheNonAmmesse(db::Connection& c, AmbitoEsportazione ambito,
                                              const std::string& numPratica) {
  std::string sql = kSelezione;
  std::vector<Variant> parametri;
  // Only the dossier scope has a placeholder; for Tutti, bindAll receives an empty list.
  if (ambito == AmbitoEsportazione::Pratica) {
    sql += " WHERE NumPratica = ? AND Ammissibile = 'N'";
    parametri.emplace_back(numPratica);
  } else {
    sql += " WHERE Ammissibile = 'N'";
  }
  sql += kOrdine;
  db::Statement quote = c.prepare(sql);
  quote.bindAll(parametri);
  std::vector<RigaEsportazione> righe;
  while (quote.step()) {
    auto v = [&](int colonna) { return quote.column(colonna); };
    RigaEsportazione r;
    r.reserve(ColonneEsportazione);
    // Operator group and operator joined into one text in column A.
    r.emplace_back(ComeTesto(v(cGrupOpe)) + ComeTesto(v(cOperatore)));      // A
    r.push_back(v(cDescr));                                          // B
    r.emplace_back(ComeTesto(v(cNumFattura)));                           // C
    r.emplace_back(ComeTesto(v(cDescrizione)));                          // D
    // Columns cData to cDesPag are 17 query columns copied unchanged into cells 4 to 20, which are
    // E to U.
    for (int col = cData; col <= cDesPag; ++col) r.push_back(v(col));  // E to U
    r.emplace_back(ConvertiInNumero(v(cRiconosciuto)));              // V
    // Document number, a dash, then item and sub-item codes. For example, number 000123, item B
    // and sub-item 2 give "000123-B2".
    r.emplace_back(ComeTesto(v(cProgr)) + "-" + ComeTesto(v(cCodVoce)) + ComeTesto(v(cCodSottoVoce)));  // W
    r.push_back(v(cPartnerCodFiscale));                              // X
    r.push_back(v(cPartnerDenom));                                   // Y
    r.push_back(v(cQPdelegata));                                     // Z
    // Column AA always holds "/".
    r.emplace_back(std::string("/"));                                // AA
    r.push_back(v(cAmmissibile));                                    // AB
    r.push_back(v(cAmmissibileNote));                                // AC
    r.push_back(v(cVerificato));                                     // AD
    righe.push_back(std::move(r));
  }
  return righe;
}

fs::path FileModelloEsportazione() {
  const fs::path cartella = cartellaRisorse("reports");
  // The name is matched regardless of case. Without a match, the exact path is returned, so the
  // later read fails with the run time's file error.
  if (auto trovato = text::findFileNoCase(cartella, NomeModelloEsportazione)) return *trovato;
  return cartella / NomeModelloEsportazione;
}

std::vector<std::string> LeggiIntestazioneEsportazione(const fs::path& modello) {
  std::vector<std::string> intestazione;
  for (const std::string& riga : text::readAllLines(modello)) {
    // Only the first 30 lines are taken. A shorter template gives fewer headers, and the columns
    // past its end get neither a header nor a width.
    if (intestazione.size() == ColonneEsportazione) break;
    intestazione.emplace_back(text::trimBlanks(riga));
  }
  return intestazione;
}

void ScriviEsportazione(const fs::path& destinazione, const std::vector<std::string>& intestazione,
                        const std::vector<RigaEsportazione>& righe) {
  // The lambda writes the temporary file; returning an empty error_code tells replaceFileWith to
  // put that file in place of the destination.
  const std::error_code esito = text::replaceFileWith(destinazione, [&](const fs::path& temporaneo) {
    // The workbook's numbers are written by the library's printf: "." whatever the desktop.
    const text::CNumericScope numeri;
    std::unique_ptr<lxw_workbook, ChiudiCartella> cartella(workbook_new(temporaneo.c_str()));
    if (!cartella) erroreScrittura("impossibile creare la cartella di lavoro");
    lxw_worksheet* foglio = workbook_add_worksheet(cartella.get(), nullptr);
    lxw_format* formatoData = workbook_add_format(cartella.get());
    format_set_num_format(formatoData, "dd/mm/yyyy");
    lxw_format* formatoIntestazione = workbook_add_format(cartella.get());
    format_set_bold(formatoIntestazione);
    // Header in row 0 (sheet row 1), bold, with a width of 16 for each column it fills.
    for (lxw_col_t col = 0; col < intestazione.size() && col < ColonneEsportazione; ++col) {
      worksheet_set_column(foglio, col, col, 16, nullptr);
      const lxw_error e = worksheet_write_string(foglio, 0, col, intestazione[col].c_str(), formatoIntestazione);
      if (e != LXW_NO_ERROR) erroreScrittura(lxw_strerror(e));
    }
    // Data starts at sheet row 2. Cells past column AD in a longer row are ignored.
    lxw_row_t numero = 1;
    for (const RigaEsportazione& riga : righe) {
      for (std::size_t col = 0; col < riga.size() && col < ColonneEsportazione; ++col)
        scriviCella(foglio, numero, static_cast<lxw_col_t>(col), riga[col], formatoData);
      ++numero;
    }
    // The workbook is written out when it is closed.
    const lxw_error chiusura = workbook_close(cartella.release());
    if (chiusura != LXW_NO_ERROR) erroreScrittura(lxw_strerror(chiusura));
    return std::error_code{};
  }, text::Links::Follow);  // the workbook the user named: where a link there leads
  // Failures of the temporary file or of the rename are reported with the system's message.
  if (esito) erroreScrittura(esito.message());
}

}  // namespace vordan::reports
