// The schema and the stored queries as data: every name they use exists, nothing is
// defined twice, and the column orders that loaders and positional inserts rely on hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <stdexcept>

#include "database/queries.h"
#include "database/schema.h"

namespace vordan::database {
namespace {

// Returns a lowered copy. Each byte goes through unsigned char, because std::tolower on a negative
// char value is undefined. Names therefore compare without regard to letter case.
std::string minuscolo(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Linear, case-insensitive membership test: "annualitacif" matches "AnnualitaCif". Both sides are
// lowered on every comparison.
bool haColonna(const std::vector<std::string>& colonne, const std::string& nome) {
  return std::any_of(colonne.begin(), colonne.end(),
                     [&](const auto& c) { return minuscolo(c) == minuscolo(nome); });
}

// Column names in declared order; posizione depends on that order.
std::vector<std::string> nomi(const db::TableDef& t) {
  std::vector<std::string> n;
  for (const auto& c : t.columns) n.push_back(c.name);
  return n;
}

// Zero-based ordinal of the exactly spelled column. An unknown column gives the column count, so
// the comparison fails instead of throwing. An unknown table throws std::out_of_range from
// tabella. For example, Corsi's ProgrAttivita at ordinal 6 is the seventh column.
int posizione(std::string_view tabellaNome, const std::string& colonnaNome) {
  const auto n = nomi(tabella(tabellaNome));
  return static_cast<int>(std::find(n.begin(), n.end(), colonnaNome) - n.begin());
}

// Per-table rules. Column names are unique ignoring case. A Text column has a size from 1 to 255,
// and every other type has size 0. Index names are unique ignoring case, there is at most one
// primary index, and each index column names an existing column, ignoring case.
void controllaTabella(const db::TableDef& t) {
  SCOPED_TRACE(t.name);
  std::set<std::string> viste;
  for (const auto& c : t.columns) {
    EXPECT_TRUE(viste.insert(minuscolo(c.name)).second) << "colonna doppia " << c.name;
    if (c.type == db::JetType::Text)
      EXPECT_TRUE(c.size >= 1 && c.size <= 255) << c.name;
    else
      EXPECT_EQ(c.size, 0) << c.name;
  }
  std::set<std::string> indici;
  // Counts the primary indexes; the check after the loop allows zero or one.
  int primari = 0;
  for (const auto& i : t.indexes) {
    EXPECT_TRUE(indici.insert(minuscolo(i.name)).second) << "indice doppio " << i.name;
    primari += i.primary ? 1 : 0;
    for (const auto& c : i.columns) EXPECT_TRUE(haColonna(nomi(t), c)) << i.name << ": " << c;
  }
  EXPECT_LE(primari, 1);
}

// Current and work tables share one set of names, so a work table spelled like a current one, in
// any case, counts as a duplicate.
TEST(Schema, TabelleEIndiciNominanoSoloColonneEsistenti) {
  std::set<std::string> tabelle;
  for (const auto* elenco : {&tabelleCorrenti(), &tabelleLavoro()})
    for (const auto& t : *elenco) {
      EXPECT_TRUE(tabelle.insert(minuscolo(t.name)).second) << "tabella doppia " << t.name;
      controllaTabella(t);
    }
}

// Each field pair joins a column of r.table to one of r.foreignTable, and both must have the same
// type and size. colonna throws if either column is missing, which fails the test.
TEST(Schema, RelazioniUnisconoColonneDelloStessoTipo) {
  for (const auto& r : relazioniCorrenti()) {
    SCOPED_TRACE(r.name);
    ASSERT_FALSE(r.fields.empty());
    for (const auto& [primaria, esterna] : r.fields) {
      const auto& a = colonna(r.table, primaria);
      const auto& b = colonna(r.foreignTable, esterna);
      EXPECT_EQ(a.type, b.type) << primaria;
      EXPECT_EQ(a.size, b.size) << primaria;
    }
  }
  // The order of the list matters: the first relation must be the documents-to-shares one,
  // enforced and cascading on both delete and update.
  const auto& documenti = relazioniCorrenti().front();
  EXPECT_EQ(documenti.name, "ElencoGiustifGiustifCorsi");
  EXPECT_TRUE(documenti.enforced && documenti.cascadeDelete && documenti.cascadeUpdate);
  // The others only record how activities join their sites and decoding tables.
  for (std::size_t i = 1; i < relazioniCorrenti().size(); ++i)
    EXPECT_FALSE(relazioniCorrenti()[i].enforced) << relazioniCorrenti()[i].name;
}

// Every "Source.Column" of a query's text names a column of a table or of a query defined
// before it; the view's column names are unique and as many as its select list.
TEST(Schema, QueryNominanoColonneEsistenti) {
  // Keyed by lowered name. It starts with the tables alone, and each query is added only after its
  // checks. A query can therefore reference only tables and the queries listed before it.
  std::map<std::string, std::vector<std::string>> sorgenti;
  for (const auto& t : tabelleCorrenti()) sorgenti[minuscolo(t.name)] = nomi(t);
  // Matches an identifier, a dot, then an identifier. For example, "VociSpesa.Descrizione"
  // captures VociSpesa and Descrizione. The first part must start with a letter or underscore, so
  // a number such as 1.5 is not matched.
  const std::regex riferimento(R"(\b([A-Za-z_]\w*)\.([A-Za-z_]\w*)\b)");
  for (const auto& q : queryCorrenti()) {
    SCOPED_TRACE(q.name);
    // A query name may not reuse a table name or an earlier query's name.
    EXPECT_EQ(sorgenti.count(minuscolo(q.name)), 0u) << "nome già usato";
    std::set<std::string> colonne;
    for (const auto& c : q.columns) EXPECT_TRUE(colonne.insert(minuscolo(c)).second) << c;
    // The select list is the text before the first " FROM ", or the whole text if there is none.
    // Every comma in it counts as a separator. For example, "SELECT a, b FROM t" has one comma, so
    // it needs two columns.
    const auto selezione = q.sql.substr(0, q.sql.find(" FROM "));
    EXPECT_EQ(std::count(selezione.begin(), selezione.end(), ',') + 1,
              static_cast<long>(q.columns.size()));
    for (std::sregex_iterator it(q.sql.begin(), q.sql.end(), riferimento), fine; it != fine; ++it) {
      const auto sorgente = sorgenti.find(minuscolo((*it)[1]));
      // An ASSERT failure here ends the whole test, not just this query.
      ASSERT_NE(sorgente, sorgenti.end()) << (*it)[0];
      EXPECT_TRUE(haColonna(sorgente->second, (*it)[2])) << (*it)[0];
    }
    // Registered after its checks, so later queries may refer to its columns.
    sorgenti[minuscolo(q.name)] = q.columns;
  }
}

// Orders that others rely on: positional inserts into SubTotaliQP, the reference-table
// load (field j into column j, keys first), the activity progressive at ordinal 6.
TEST(Schema, OrdineDelleColonneCheIlProgrammaPresuppone) {
  // A run of columns expected at consecutive ordinals, starting at da (zero-based).
  struct Caso {
    const char* tabella;
    std::vector<std::string> colonne;
    int da;
  };
  // A table may appear twice, with separate runs. SottoVociSpesa has its keys at 0 to 2 and
  // AssocVoceSpesa and Delega at 4 and 5, with ordinal 3 left unchecked. Direttiva's fifteen flags
  // span 4 to 18.
  const std::vector<Caso> casi = {
      {"SubTotaliQP",
       {"CodVoceSpesa", "CodSottoVoceSpesa", "IdPostazione", "SubTotaleQP", "SubTotaleQPEuro",
        "TotaleAnnualita"},
       0},
      {"Corsi", {"ProgrAttivita"}, 6},
      {"Asse", {"CodAsse", "AnnGest"}, 0},
      {"Misura", {"CodAsse", "CodMisura", "AnnGest"}, 0},
      {"Azione", {"CodAsse", "CodMisura", "CodAzione", "AnnGest"}, 0},
      {"Comuni", {"CodComune"}, 0},
      {"Direttiva", {"CodDiret", "AnnGest"}, 0},
      {"Direttiva",
       {"Decentrato", "StrutturaProgetto", "RAmmesso", "Autocertificato", "RilevaAssunzioni",
        "GestioneCommittenti", "ObbligoChiusura", "ObbligoGiustificativi", "TotContrConsuntivo",
        "TotContrRiconosciuto", "TipoAttRendiconto", "DecurtazioneAllievi", "ObbligoFineCorso",
        "AssocMacrovoci", "FlagForfaitCIF"},
       4},
      {"ModPag", {"CodPag", "DesPagVideo", "DesPagStampa"}, 0},
      {"TipoGiustif", {"CodTipo", "Descr"}, 0},
      {"VociSpesa", {"CodVoceSpesa"}, 0},
      {"VociSpesaDirettiva",
       {"CodVoceSpesa", "CodDocumento", "AnnoGestione", "CostoIndirettoFunzionamento"},
       0},
      {"SottoVociSpesa", {"CodVoceSpesa", "CodSottoVoceSpesa", "Descrizione"}, 0},
      {"SottoVociSpesa", {"AssocVoceSpesa", "Delega"}, 4},
      {"DirettiveMultiOp", {"CodDiret", "AnnGest"}, 0},
      {"GiustifCorsi_PROVVI", {"QuotaParteEuro", "NUM_RIGA", "IMPORTABILE", "ERRORE"}, 13},
      {"NoteAccredito_PROVVI", {"NUM_RIGA", "GrupOpe_VD"}, 22},
      {"GiustifSede_PROVVI", {"NUM_RIGA", "GrupOpe_VD"}, 6},
  };
  for (const auto& caso : casi)
    for (std::size_t i = 0; i < caso.colonne.size(); ++i)
      EXPECT_EQ(posizione(caso.tabella, caso.colonne[i]), caso.da + static_cast<int>(i))
          << caso.tabella << "." << caso.colonne[i];
}

// Look-ups ignore case and return the stored spelling. Unknown names throw std::out_of_range.
// tabellaLavoro searches only the work tables, so "Corsi" throws there.
TEST(Schema, RicercaSenzaRiguardoAlleMaiuscole) {
  EXPECT_EQ(colonna("elencogiustif", "ANNUALITACIF").name, "AnnualitaCif");
  EXPECT_EQ(colonna("GiustifCorsi_Provvi", "idattivita").name, "IDAttivita");
  EXPECT_EQ(query("qryriepilogocifsede").name, "QryRiepilogoCIFSede");
  EXPECT_THROW(tabella("Inesistente"), std::out_of_range);
  EXPECT_THROW(colonna("Corsi", "Inesistente"), std::out_of_range);
  EXPECT_THROW(tabellaLavoro("Corsi"), std::out_of_range);
}

// A work table made by "SELECT ... INTO" keeps names and types but no counter, key,
// requirement or default; the grouped copy of the shares predates the delegation flag.
TEST(Schema, CopieDiLavoro) {
  // The grouped copy has no indexes, its CodGiustificativo is a plain Long, and it has no
  // QPdelegata column.
  const auto& assoc = tabella("GiustifCorsiAssoc");
  EXPECT_TRUE(assoc.indexes.empty());
  EXPECT_EQ(colonna("GiustifCorsiAssoc", "CodGiustificativo").type, db::JetType::Long);
  EXPECT_FALSE(haColonna(nomi(assoc), "QPdelegata"));
  // ExportTipoC has the same column names, in the same order, as GiustifCorsi.
  const auto& export_c = tabellaLavoro("ExportTipoC");
  EXPECT_EQ(nomi(export_c), nomi(tabella("GiustifCorsi")));
  // No column of ExportTipoB is required or has a default value.
  for (const auto& c : tabellaLavoro("ExportTipoB").columns)
    EXPECT_FALSE(c.required || c.defaultValue) << c.name;
}

}  // namespace
}  // namespace vordan::database
