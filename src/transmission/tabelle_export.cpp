#include "transmission/tabelle_export.h"

#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/forms/runtime.h"

namespace vordan::transmission {

namespace {

// Join conditions, written once.
constexpr const char* DocumentoQuota =  // ElencoGiustif with GiustifCorsi
    "ElencoGiustif.ProgrGiustificativo = GiustifCorsi.ProgrGiustificativo"
    " AND ElencoGiustif.Operatore = GiustifCorsi.Operatore"
    " AND ElencoGiustif.GrupOpe = GiustifCorsi.GrupOpe";
constexpr const char* DocumentoSede =  // ElencoGiustif with GiustifSede
    "ElencoGiustif.ProgrGiustificativo = GiustifSede.ProgrGiustificativo"
    " AND ElencoGiustif.Operatore = GiustifSede.Operatore"
    " AND ElencoGiustif.GrupOpe = GiustifSede.GrupOpe";

std::string quotaDi(const std::string& t) {  // GiustifCorsi with a work table of documents
  return "GiustifCorsi.ProgrGiustificativo = " + t + ".ProgrGiustificativo AND GiustifCorsi.Operatore = " +
         t + ".Operatore AND GiustifCorsi.GrupOpe = " + t + ".GrupOpe";
}
std::string sedeDi(const std::string& t) {  // GiustifSede with a work table of documents
  return "GiustifSede.ProgrGiustificativo = " + t + ".ProgrGiustificativo AND GiustifSede.Operatore = " +
         t + ".Operatore AND GiustifSede.GrupOpe = " + t + ".GrupOpe";
}
std::string notaDi(const std::string& t) {  // ElencoGiustif as credit note of a work table's invoice
  return "ElencoGiustif.CodFiscFatturaAcc = " + t + ".Riferimento_CodFisc AND ElencoGiustif.DataFatturaAcc = " +
         t + ".Data AND ElencoGiustif.NumFatturaAcc = " + t + ".NumFattura";
}

// The columns of `tabella` as a work table declares them: names and declared types (so
// values read back with their types and text compares without regard to case, as in the
// table copied), no key, no rule.
std::string colonneDi(db::Connection& conn, const std::string& tabella) {
  auto q = conn.prepare("PRAGMA table_info(" + tabella + ")");
  std::string colonne;
  while (q.step()) {
    const std::string nome = q.column(1).asString();
    const std::string tipo = q.column(2).isString() ? q.column(2).asString() : std::string();
    if (!colonne.empty()) colonne += ", ";
    colonne += "\"" + nome + "\" " + tipo;
    if (tipo.rfind("TEXT", 0) == 0 || tipo.rfind("LONGTEXT", 0) == 0) colonne += " COLLATE NOCASE";
  }
  if (colonne.empty()) throw db::makeError(db::errors::ObjectNotFound, tabella);
  return colonne;
}

bool vuota(db::Connection& conn, const std::string& tabella) {
  return conn.scalar("SELECT 1 FROM " + tabella + " LIMIT 1").isNull();
}

// A step that joins a work table adds nothing while that table is empty; skipping it saves
// a scan of the whole source table.
void aggiungiDa(db::Connection& conn, const std::string& fonte, const std::string& sql,
                const std::vector<Variant>& parametri = {}) {
  if (!vuota(conn, fonte)) conn.execute(sql, parametri);
}

void creaVuotaCome(db::Connection& conn, const std::string& tabella, const std::string& modello) {
  conn.execute("CREATE TEMP TABLE " + tabella + " (" + colonneDi(conn, modello) + ")");
}

// A work table made from a select: created with its model's columns, then filled.
void creaDaSelect(db::Connection& conn, const std::string& tabella, const std::string& modello,
                  const std::string& select, const std::vector<Variant>& parametri = {},
                  const std::string& fonte = {}) {
  creaVuotaCome(conn, tabella, modello);
  if (fonte.empty() || !vuota(conn, fonte))
    conn.execute("INSERT INTO " + tabella + " " + select, parametri);
}

void eliminaSeEsiste(db::Connection& conn, const std::string& tabella) {
  for (const char* base : {"temp.", "main."}) {
    try {
      conn.execute(std::string("DROP TABLE ") + base + tabella);
    } catch (const db::DbError& e) {
      if (e.number() != db::errors::ObjectNotFound) throw;
    }
  }
}

// What identifies a source row among a work table's columns: rows equal in every column
// are equal in these, so only rows that share them can be repeats. The keys of the source
// tables make such groups rare, and usually there are none.
const char* chiaveDi(const std::string& t) {
  if (t == "ExportTipoC") return "\"CodGiustificativo\"";
  if (t == "ExportTipoG" || t == "ExportTipoH") return "\"Contatore\"";
  return "\"GrupOpe\", \"Operatore\", \"ProgrGiustificativo\", \"AnnualitaCif\"";
}

// Keeps the first of the rows equal in every column (text without regard to case, Null
// equal to Null, as DISTINCT compares) and leaves the others in their order. The table
// is rewritten only when some rows share their key.
void togliDoppi(db::Connection& conn, const std::string& t) {
  const std::string chiave = chiaveDi(t);
  if (conn.scalar("SELECT 1 FROM " + t + " GROUP BY " + chiave + " HAVING count(*) > 1 LIMIT 1")
          .isNull())
    return;
  conn.execute("CREATE INDEX \"" + t + ":doppi\" ON " + t + " (" + chiave + ")");
  std::string uguali;
  auto q = conn.prepare("PRAGMA table_info(" + t + ")");
  while (q.step()) {
    const std::string colonna = "\"" + q.column(1).asString() + "\"";
    uguali += " AND x." + colonna + " IS " + t + "." + colonna;
  }
  conn.execute("DELETE FROM " + t + " WHERE EXISTS (SELECT 1 FROM " + t + " AS x WHERE x.rowid < " +
               t + ".rowid" + uguali + ")");
  conn.execute("DROP INDEX \"" + t + ":doppi\"");
}

}  // namespace

const std::vector<std::string>& TabelleExport() {
  static const std::vector<std::string> tabelle = {"ExportTipoB", "ExportTipoC", "ExportTipoD",
                                                   "ExportTipoE", "ExportTipoG", "ExportTipoF",
                                                   "ExportTipoH"};
  return tabelle;
}

bool EsisteQuotaCIFPratica(db::Connection& conn, const std::string& numPratica) {
  return !conn.scalar("SELECT 1 FROM Corsi INNER JOIN GiustifCorsi"
                      " ON Corsi.IdAttivita = GiustifCorsi.IdAttivita"
                      " WHERE Corsi.NumPratica = ?1 AND GiustifCorsi.ProgrGiustificativo = '000000'"
                      " LIMIT 1",
                      {numPratica})
              .isNull();
}

void EliminaTabelleExport(db::Connection& conn) {
  for (const auto& t : TabelleExport()) eliminaSeEsiste(conn, t);
  for (const auto& t : TabelleExport()) eliminaSeEsiste(conn, t + "2");
}

void CreaTabelleExport(db::Connection& conn, const std::string& numPratica) {
  const std::vector<Variant> p = {numPratica};
  const std::string quotePratica =
      "FROM GiustifCorsi INNER JOIN Corsi ON Corsi.IdAttivita = GiustifCorsi.IdAttivita ";
  // The documents with a share on the dossier, each once (ElencoGiustif's rows differ in
  // their key), in the table's order: a test for a share per document rather than a join
  // with every share that is then made distinct.
  const auto documentiConQuota = [&](const std::string& condizione) {
    return "SELECT ElencoGiustif.* FROM ElencoGiustif WHERE " + condizione +
           " AND EXISTS (SELECT 1 " + quotePratica + "WHERE " + DocumentoQuota +
           " AND Corsi.NumPratica = ?1)";
  };
  // 1. B: the dossier's ordinary documents.
  creaDaSelect(conn, "ExportTipoB", "ElencoGiustif",
               documentiConQuota("ElencoGiustif.TipoGiustif <> 4"
                                 " AND ElencoGiustif.CostoIndirettoFunzionamento = 'N'"),
               p);
  // 2. D: every document whose credit-note reference names a B document.
  creaDaSelect(conn, "ExportTipoD", "ElencoGiustif",
               "SELECT DISTINCT ElencoGiustif.* FROM ElencoGiustif INNER JOIN ExportTipoB ON " +
                   notaDi("ExportTipoB"),
               {}, "ExportTipoB");
  // 3. C: the shares of the B documents on the dossier.
  const auto quoteDi = [&](const std::string& t) {
    return "SELECT GiustifCorsi.* " + quotePratica + "INNER JOIN " + t + " ON " + quotaDi(t) +
           " WHERE Corsi.NumPratica = ?1";
  };
  creaDaSelect(conn, "ExportTipoC", "GiustifCorsi", quoteDi("ExportTipoB"), p, "ExportTipoB");
  // 4. E: the dossier's CIF documents.
  creaDaSelect(conn, "ExportTipoE", "ElencoGiustif",
               documentiConQuota("ElencoGiustif.TipoGiustif <> 4"
                                 " AND ElencoGiustif.CostoIndirettoFunzionamento = 'S'"),
               p);
  // 5, 6. C gains the shares of E and D on the dossier.
  aggiungiDa(conn, "ExportTipoE", "INSERT INTO ExportTipoC " + quoteDi("ExportTipoE"), p);
  aggiungiDa(conn, "ExportTipoD", "INSERT INTO ExportTipoC " + quoteDi("ExportTipoD"), p);
  const bool quoteCIF = EsisteQuotaCIFPratica(conn, numPratica);
  if (quoteCIF) {
    // 7. C gains the dossier's CIF shares; 8. E every document with head-office shares.
    conn.execute("INSERT INTO ExportTipoC SELECT GiustifCorsi.* " + quotePratica +
                     "WHERE Corsi.NumPratica = ?1 AND GiustifCorsi.ProgrGiustificativo = '000000'",
                 p);
    conn.execute(std::string("INSERT INTO ExportTipoE SELECT DISTINCT ElencoGiustif.*"
                             " FROM ElencoGiustif INNER JOIN GiustifSede ON ") +
                 DocumentoSede + " WHERE ElencoGiustif.TipoGiustif <> 4");
  }
  // 9. G: the head-office shares of the E documents.
  creaDaSelect(conn, "ExportTipoG", "GiustifSede",
               "SELECT DISTINCT GiustifSede.* FROM GiustifSede INNER JOIN ExportTipoE ON " +
                   sedeDi("ExportTipoE"),
               {}, "ExportTipoE");
  // 10. F: the dossier's CIF credit notes.
  creaDaSelect(conn, "ExportTipoF", "ElencoGiustif",
               documentiConQuota("ElencoGiustif.TipoGiustif = 4"
                                 " AND ElencoGiustif.CostoIndirettoFunzionamento = 'S'"),
               p);
  // 11. F gains every credit note with head-office shares (repeats go at the end).
  if (quoteCIF)
    conn.execute(std::string("INSERT INTO ExportTipoF SELECT ElencoGiustif.*"
                             " FROM ElencoGiustif INNER JOIN GiustifSede ON ") +
                 DocumentoSede + " WHERE ElencoGiustif.TipoGiustif = 4");
  // 12. F gains the credit notes that refer to an E document.
  aggiungiDa(conn, "ExportTipoE",
             "INSERT INTO ExportTipoF SELECT DISTINCT ElencoGiustif.* FROM ElencoGiustif"
             " INNER JOIN ExportTipoE ON " + notaDi("ExportTipoE"));
  // 13. C gains the shares of F on the dossier.
  aggiungiDa(conn, "ExportTipoF", "INSERT INTO ExportTipoC " + quoteDi("ExportTipoF"), p);
  // 14. H: the head-office shares of the F credit notes.
  creaDaSelect(conn, "ExportTipoH", "GiustifSede",
               "SELECT DISTINCT GiustifSede.* FROM GiustifSede INNER JOIN ExportTipoF ON " +
                   sedeDi("ExportTipoF"),
               {}, "ExportTipoF");
  // 15. C loses its repeats (the document sets above overlap).
  togliDoppi(conn, "ExportTipoC");
  // 16. E gains the invoices that the F credit notes refer to: they bring no shares.
  aggiungiDa(conn, "ExportTipoF",
             "INSERT INTO ExportTipoE SELECT DISTINCT ElencoGiustif.* FROM ExportTipoF"
             " INNER JOIN ElencoGiustif ON ExportTipoF.CodFiscFatturaAcc ="
             " ElencoGiustif.Riferimento_CodFisc AND ExportTipoF.DataFatturaAcc ="
             " ElencoGiustif.Data AND ExportTipoF.NumFatturaAcc = ElencoGiustif.NumFattura");
}

void EliminaDoppiExport(db::Connection& conn) {
  for (const auto& t : TabelleExport()) togliDoppi(conn, t);
}

std::vector<std::pair<std::string, long>> ConteggiExport(db::Connection& conn) {
  std::vector<std::pair<std::string, long>> conteggi;
  for (const auto& t : TabelleExport())
    conteggi.emplace_back(t, static_cast<long>(conn.scalar("SELECT count(*) FROM " + t).number()));
  return conteggi;
}

void MostraConteggiExport(db::Connection& conn) {
  std::string testo;
  for (const auto& [tabella, numero] : ConteggiExport(conn))
    testo += tabella + " - numero record = " + std::to_string(numero) + "\r\n";
  forms::MsgBox(testo);
}

}  // namespace vordan::transmission
