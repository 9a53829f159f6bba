/*
 * Rebuilds, for tests, the database structure as it stood before a given step. StrutturaPrecedente
 * starts from the current tables, relations and queries and undoes every structure mark of that
 * step and later, newest first. CreaBaseDatiPrecedente writes that structure to a new file.
 * RiempiBaseDatiPrecedente fills it with a small data set, inserting only into tables and columns
 * that exist, so the same rows fit any earlier structure. OggettiStruttura and DescriviStruttura
 * turn an open database into sorted text, one line per object, so two structures can be compared
 * line by line.
 */
#include "base_dati_precedente.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <system_error>

#include "core/connessioni.h"
#include "database/indici_ricerca.h"
#include "database/queries.h"
#include "database/schema.h"
#include "database/tabelle_decodifica_struttura.h"
#include "platform/db/structure.h"

namespace vordan::database::prova {

namespace {

using Oggetto = SegnoStruttura::Oggetto;

// Builds text such as "segno del passo N, colonna T.C" for errors. The array is indexed by the
// Oggetto value, so its order must follow the enum's.
std::string descrivi(const SegnoStruttura& s) {
  static const char* const oggetti[] = {"tabella", "colonna", "indice", "query", "relazione"};
  return "segno del passo " + std::to_string(static_cast<int>(s.passo)) + ", " +
         oggetti[static_cast<int>(s.oggetto)] + " " + s.tabella + (s.nome.empty() ? "" : "." + s.nome);
}

[[noreturn]] void sconosciuto(const SegnoStruttura& s) {
  throw std::logic_error(descrivi(s) + ": la struttura non lo contiene");
}

// Names are compared with db::sameName, not ==, so lookups follow the db layer's name comparison.
template <typename T>
typename std::vector<T>::iterator trova(std::vector<T>& elenco, std::string_view nome) {
  return std::find_if(elenco.begin(), elenco.end(),
                      [&](const T& x) { return db::sameName(x.name, nome); });
}

// A mark naming something the structure lacks means the marks and the current structure disagree,
// which is reported as a logic error.
template <typename T>
typename std::vector<T>::iterator richiesto(std::vector<T>& elenco, const std::string& nome,
                                            const SegnoStruttura& s) {
  const auto i = trova(elenco, nome);
  if (i == elenco.end()) sconosciuto(s);
  return i;
}

// When the generated query for that name and step has exactly the recorded earlier text, its full
// definition is used; otherwise only the text is kept, with no column list.
db::QueryDef queryPrima(const SegnoStruttura& s) {
  const auto generazione = QueryPrima(s.tabella, s.passo);
  if (generazione && generazione->sql == *s.sqlPrima) return *generazione;
  return db::QueryDef{s.tabella, {}, *s.sqlPrima};  // a text alone: the view names its columns
}

// Undoes one mark. A column or index mark on a table that the same step creates (and whose
// mark has been undone already) has nothing left to undo.
void annulla(Struttura& st, const SegnoStruttura& s, const std::vector<SegnoStruttura>& tabelleTolte) {
  // True when a Tabella mark of the same step on the same table has already been undone.
  const bool tabellaDelPasso =
      std::any_of(tabelleTolte.begin(), tabelleTolte.end(), [&](const SegnoStruttura& t) {
        return t.passo == s.passo && db::sameName(t.tabella, s.tabella);
      });
  switch (s.oggetto) {
    // Erasing the TableDef takes its columns and indexes with it.
    case Oggetto::Tabella:
      st.tabelle.erase(richiesto(st.tabelle, s.tabella, s));
      return;
    case Oggetto::Colonna: {
      // The table is gone already, and richiesto would throw on it.
      if (tabellaDelPasso) return;
      auto& colonne = richiesto(st.tabelle, s.tabella, s)->columns;
      const auto c = richiesto(colonne, s.nome, s);
      // A mark holding the earlier column restores it. Without one, the step added the column, so
      // it is removed.
      if (s.colonnaPrima) *c = *s.colonnaPrima;
      else colonne.erase(c);
      return;
    }
    case Oggetto::Indice: {
      if (tabellaDelPasso) return;
      auto& indici = richiesto(st.tabelle, s.tabella, s)->indexes;
      const auto i = richiesto(indici, s.nome, s);
      if (s.indicePrima) *i = *s.indicePrima;
      else indici.erase(i);
      return;
    }
    case Oggetto::Query: {
      const auto q = richiesto(st.query, s.tabella, s);
      // A query that existed before gets its earlier definition back; one the step created is
      // dropped.
      if (s.sqlPrima) *q = queryPrima(s);
      else st.query.erase(q);
      return;
    }
    case Oggetto::Relazione:
      // A relation mark carries the relation's name in tabella.
      st.relazioni.erase(richiesto(st.relazioni, s.tabella, s));
      return;
  }
}

std::string minuscolo(std::string testo) {
  for (auto& c : testo) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return testo;
}

// Joins with ", ": {a, b} gives "a, b", and an empty list gives "".
std::string elenco(const std::vector<std::string>& nomi) {
  std::string testo;
  for (const auto& n : nomi) testo += (testo.empty() ? "" : ", ") + n;
  return testo;
}

// Only Text shows a size, e.g. "Text(50)".
std::string nomeTipo(db::JetType tipo, int dimensione) {
  switch (tipo) {
    case db::JetType::Boolean: return "Yes/No";
    case db::JetType::Byte: return "Byte";
    case db::JetType::Integer: return "Integer";
    case db::JetType::Long: return "Long";
    case db::JetType::Counter: return "Counter";
    case db::JetType::Currency: return "Currency";
    case db::JetType::Single: return "Single";
    case db::JetType::Double: return "Double";
    case db::JetType::DateTime: return "Date/Time";
    case db::JetType::Text: return "Text(" + std::to_string(dimensione) + ")";
    case db::JetType::Memo: return "Memo";
    case db::JetType::Binary: return "Binary";
  }
  return "?";
}

// Blanks carry no meaning in a query's text, nor does the closing ';'.
std::string testoNormalizzato(const std::string& sql) {
  // Collapses each run of whitespace to one blank, drops leading whitespace, then strips trailing
  // blanks and semicolons. For example "SELECT  a\n FROM t ;" becomes "SELECT a FROM t".
  std::string testo;
  for (char c : sql) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      if (!testo.empty() && testo.back() != ' ') testo += ' ';
    } else {
      testo += c;
    }
  }
  while (!testo.empty() && (testo.back() == ' ' || testo.back() == ';')) testo.pop_back();
  return testo;
}

// Keys are lower-cased and prefixed by kind, e.g. "t:corsi:c:dencorso", so case in names is
// ignored. The sorted map puts each table before its column lines (":c:") and those before its
// index lines (":i:"). The descriptions keep the original case.
void descriviTabella(db::Connection& connessione, const std::string& nome,
                     std::map<std::string, std::string>& oggetti) {
  const db::TableDef t = db::tableDef(connessione, nome);
  const std::string chiave = "t:" + minuscolo(t.name);
  std::vector<std::string> nomi;
  for (const auto& c : t.columns) {
    nomi.push_back(c.name);
    oggetti[chiave + ":c:" + minuscolo(c.name)] =
        "  colonna " + t.name + "." + c.name + " " + nomeTipo(c.type, c.size) +
        (c.required ? " richiesta" : "") + (c.defaultValue ? " predefinito " + *c.defaultValue : "");
  }
  // The table line lists columns in declared order, while the map orders the column lines by name.
  oggetti[chiave] = "tabella " + t.name + " (" + elenco(nomi) + ")";
  for (const auto& i : t.indexes)
    oggetti[chiave + ":i:" + minuscolo(i.name)] = "  indice " + t.name + "." + i.name + " (" +
                                                  elenco(i.columns) + ")" +
                                                  (i.primary ? " primario" : "") +
                                                  (i.unique ? " univoco" : "");
}

std::string descriviRelazione(const db::RelationDef& r) {
  std::vector<std::string> primari, esterni;
  for (const auto& [p, e] : r.fields) {
    primari.push_back(p);
    esterni.push_back(e);
  }
  return "relazione " + r.name + ": " + r.table + " (" + elenco(primari) + ") -> " +
         r.foreignTable + " (" + elenco(esterni) + ")" + (r.enforced ? " applicata" : "") +
         (r.cascadeDelete ? " elimina-a-cascata" : "") + (r.cascadeUpdate ? " aggiorna-a-cascata" : "");
}

// The operator, site, activities, documents and shares of the data set.
using Riga = std::vector<std::pair<std::string, Variant>>;

// A missing table is skipped entirely, and columns the table lacks are dropped from the row.
// Placeholders are numbered ?1, ?2… in the order of the values kept.
void inserisci(db::Connection& connessione, const std::string& tabella, const Riga& riga) {
  if (!db::tableExists(connessione, tabella)) return;
  std::string colonne, segnaposto;
  std::vector<Variant> valori;
  for (const auto& [colonna, valore] : riga) {
    if (!db::columnExists(connessione, tabella, colonna)) continue;
    valori.push_back(valore);
    colonne += (colonne.empty() ? "" : ", ") + colonna;
    segnaposto += (segnaposto.empty() ? "?" : ", ?") + std::to_string(valori.size());
  }
  connessione.execute("INSERT INTO " + tabella + " (" + colonne + ") VALUES (" + segnaposto + ")",
                      valori);
}

Riga attivita(long id, const char* denominazione) {
  return {{"IdAttivita", id},        {"TipoAttivita", "C"},     {"IdCorsoPadre", 0},
          {"IdCorsoPrincipale", 0},  {"GrupOpe", "E"},          {"Operatore", 123},
          {"ProgrAttivita", "00001"}, {"AnnoInizio", "2005"},   {"ProgrAccorp", 0},
          {"CodDiret", 1},           {"AnnGest", "2005"},       {"Componente", 1},
          {"DenCorso", denominazione}, {"CodAsse", "A"},        {"CodMisura", "1"},
          {"CodAzione", "1"},      {"NumPratica", "P2005-001"}, {"NumDetermina", "12"},
          {"DataDetermina", "01/02/2005"}, {"CodPercorso", 1},  {"TipoRapporto", "01"},
          {"Certificato633", "N"},   {"TipoPOR", 1},            {"IdOperazione", 77},
          {"CodiceCUP", "CUP000000000001"}, {"denOperazione", "Operazione di prova"}};
}

Riga documento(const char* progressivo, const char* descrizione, double totale, const char* cif,
               const char* anno) {
  return {{"GrupOpe", "E"}, {"Operatore", 123}, {"ProgrGiustificativo", progressivo},
          {"TipoGiustif", 1}, {"Descrizione", descrizione}, {"NumFattura", "15"},
          {"Data", "2005-03-10"}, {"ImportoTotaleEuro", totale}, {"ImportoParzialeEuro", totale},
          {"CodPag", 1}, {"CostoIndirettoFunzionamento", cif}, {"DocumentoVidimato", 0},
          {"AnnualitaCif", anno}, {"PartnerCodFiscale", ""}, {"PartnerDenom", ""}};
}

Riga quota(const char* progressivo, long attivita, const char* voce, int sottoVoce, double perc,
           double importo, const char* anno) {
  return {{"GrupOpe", "E"}, {"Operatore", 123}, {"ProgrGiustificativo", progressivo},
          {"IdAttivita", attivita}, {"CodVoceSpesa", voce}, {"CodSottoVoceSpesa", sottoVoce},
          {"PercAttribuzione", perc}, {"QuotaParteEuro", importo}, {"AnnualitaCif", anno},
          {"TXconR1", 0}, {"QPdelegata", "N"}};
}

}  // namespace

// Only marks of step primaDi and later are undone, which leaves the structure as it was before
// primaDi.
Struttura StrutturaPrecedente(PassoStruttura primaDi) {
  Struttura st{tabelleCorrenti(), relazioniCorrenti(), queryCorrenti()};
  std::vector<SegnoStruttura> segni;
  for (const auto& s : segniStruttura())
    if (s.passo >= primaDi) segni.push_back(s);
  // From the last step backwards, and backwards inside each step.
  std::reverse(segni.begin(), segni.end());
  // Reversing and then stable-sorting by step, descending, keeps each step's marks in reverse
  // order: marks listed as 1a, 1b, 2a are undone as 2a, 1b, 1a.
  std::stable_sort(segni.begin(), segni.end(),
                   [](const SegnoStruttura& a, const SegnoStruttura& b) { return a.passo > b.passo; });
  std::vector<SegnoStruttura> tabelleTolte;
  for (const auto& s : segni) {
    annulla(st, s, tabelleTolte);
    // Recorded after the undo, so column and index marks of that step on the same table, met
    // later, skip themselves in annulla.
    if (s.oggetto == Oggetto::Tabella) tabelleTolte.push_back(s);
  }
  return st;
}

void CreaBaseDatiPrecedente(const std::filesystem::path& file, PassoStruttura primaDi) {
  const Struttura st = StrutturaPrecedente(primaDi);
  std::error_code ec;
  // symlink_status makes even a dangling link count as existing, so the call never writes through
  // a link.
  if (std::filesystem::exists(std::filesystem::symlink_status(file, ec)))
    throw std::runtime_error("Il file esiste già: " + file.string());
  db::Connection connessione;
  connessione.open(file, PasswordBaseDati, db::Mode::Exclusive, db::Create::IfMissing);
  try {
    // Everything is built in one transaction. On any failure the catch closes the connection and
    // deletes the new file before rethrowing.
    db::Transaction transazione(connessione);
    for (const auto& t : st.tabelle) db::createTable(connessione, t);
    for (const auto& r : st.relazioni) db::createRelation(connessione, r);
    for (const auto& q : st.query) db::createQuery(connessione, q);
    // The RegimeContabile rows are written only when that table belongs to the earlier structure.
    if (std::any_of(st.tabelle.begin(), st.tabelle.end(),
                    [](const db::TableDef& t) { return db::sameName(t.name, "RegimeContabile"); }))
      InserisciRegimiContabili(connessione);
    transazione.commit();
    connessione.close();
  } catch (...) {
    connessione.close();
    std::filesystem::remove(file, ec);
    throw;
  }
}

// Checks each search index first, so a structure without it is no error.
void TogliIndiciRicerca(db::Connection& connessione) {
  for (const IndiceRicerca& i : indiciRicerca())
    if (EsisteIndice(connessione, i.tabella, i.nome)) db::dropIndex(connessione, i.tabella, i.nome);
}

std::map<std::string, std::string> OggettiStruttura(db::Connection& connessione) {
  std::map<std::string, std::string> oggetti;
  for (const auto& t : db::listTables(connessione)) descriviTabella(connessione, t, oggetti);
  for (const auto& r : db::listRelations(connessione))
    oggetti["r:" + minuscolo(r.name)] = descriviRelazione(r);
  // Each query line shows its readable columns and its normalised text, so differences made only
  // of blanks do not show.
  for (const auto& q : db::listQueries(connessione))
    oggetti["q:" + minuscolo(q.name)] = "query " + q.name + " (" +
                                        elenco(db::readableColumns(connessione, q.name)) +
                                        "): " + testoNormalizzato(q.sql);
  return oggetti;
}

std::string DescriviStruttura(db::Connection& connessione) {
  std::string testo;
  for (const auto& [chiave, descrizione] : OggettiStruttura(connessione)) testo += descrizione + "\n";
  return testo;
}

void RiempiBaseDatiPrecedente(db::Connection& connessione, PassoStruttura primaDi) {
  // The 3.2.0 step names the pool document after its year.
  const char* pool = primaDi > PassoStruttura::DB320 ? "Insieme dei C.I.F. 2005"
                                                     : "Costi indiretti di funzionamento";
  // All rows go in together and are committed at the end. Document 000001 (500) is split 60/40 as
  // 300 and 200 between activities 1001 and 1002. The pool document 000000 carries CIF flag "S"
  // and year 2005.
  db::Transaction transazione(connessione);
  inserisci(connessione, "Operatore",
            {{"GrupOpe", "E"}, {"Operatore", 123}, {"Denominazione", "Ente di prova"},
             {"TipoOper", "01"}, {"RegimeContabile", "S"}, {"ForfaitCIF", "N"}});
  inserisci(connessione, "Componenti",
            {{"GrupOpe", "E"}, {"Operatore", 123}, {"Componente", 1}, {"TipoCompo", "01"},
             {"Denominazione", "Sede di prova"}, {"CodComune", "V001"}, {"Indirizzo", "Via Drea 1"}});
  for (const char* voce : {"A", "B"})
    inserisci(connessione, "VociSpesa", {{"CodVoceSpesa", voce}, {"Descrizione", "Voce " + std::string(voce)}});
  inserisci(connessione, "SottoVociSpesa",
            {{"CodVoceSpesa", "A"}, {"CodSottoVoceSpesa", 1}, {"Descrizione", "Aule"}, {"AssocVoceSpesa", "A"}});
  inserisci(connessione, "SottoVociSpesa",
            {{"CodVoceSpesa", "B"}, {"CodSottoVoceSpesa", 2}, {"Descrizione", "Costi indiretti"},
             {"AssocVoceSpesa", "B"}});
  inserisci(connessione, "Corsi", attivita(1001, "Corso uno"));
  inserisci(connessione, "Corsi", attivita(1002, "Corso due"));
  inserisci(connessione, "ElencoGiustif", documento("000000", pool, 1000, "S", "2005"));
  inserisci(connessione, "ElencoGiustif", documento("000001", "Fattura aula", 500, "N", "9999"));
  inserisci(connessione, "GiustifCorsi", quota("000001", 1001, "A", 1, 60, 300, "9999"));
  inserisci(connessione, "GiustifCorsi", quota("000001", 1002, "A", 1, 40, 200, "9999"));
  inserisci(connessione, "GiustifCorsi", quota("000000", 1001, "B", 2, 100, 400, "2005"));
  inserisci(connessione, "GiustifSede",
            {{"GrupOpe", "E"}, {"Operatore", 123}, {"ProgrGiustificativo", "000000"},
             {"CodVoceSpesa", "B"}, {"CodSottoVoceSpesa", 2}, {"QuotaParteEuro", 600},
             {"AnnualitaCif", "2005"}});
  transazione.commit();
}

// Writes each column, in listing order, as name/type number/size, then "/req" when required, then
// the default or "-".
std::string DescriviTabella(db::Connection& connessione, const std::string& tabella) {
  std::string testo = tabella + ":";
  for (const auto& col : db::listColumns(connessione, tabella))
    testo += " " + col.name + "/" + std::to_string(static_cast<int>(col.type)) + "/" +
             std::to_string(col.size) + (col.required ? "/req" : "") + "/" +
             col.defaultValue.value_or("-");
  auto indici = db::listIndexes(connessione, tabella);
  // Indexes are sorted by name, so the text does not depend on the order in which they are listed.
  std::sort(indici.begin(), indici.end(),
            [](const db::IndexDef& a, const db::IndexDef& b) { return a.name < b.name; });
  for (const auto& indice : indici) {
    testo += " [" + indice.name + (indice.primary ? " primary" : "") +
             (indice.unique ? " unique" : "");
    for (const auto& col : indice.columns) testo += " " + col;
    testo += "]";
  }
  return testo;
}

}  // namespace vordan::database::prova
