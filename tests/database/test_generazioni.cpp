// The generations of the database structure: the texts of the stored queries step by step,
// the marks of every step, and the older databases built from them.
#include <gtest/gtest.h>

#include <set>

#include "base_dati_precedente.h"
#include "base_dati_prova.h"
#include "core/connessioni.h"
#include "database/generazioni.h"
#include "database/queries.h"
#include "database/schema.h"
#include "platform/db/structure.h"
#include "temp_folder.h"

namespace vordan::database {
namespace {

using Passo = PassoStruttura;

// Every step from DB310 up to the one before Corrente, taking the enum's values as consecutive
// integers. Corrente is left out; crea and QueryDopo use it for the structure after the last step.
std::vector<Passo> passi() {
  std::vector<Passo> elenco;
  for (int p = static_cast<int>(Passo::DB310); p < static_cast<int>(Passo::Corrente); ++p)
    elenco.push_back(static_cast<Passo>(p));
  return elenco;
}

// The next enumerator; for the last step that passi returns, it is Corrente.
Passo successivo(Passo p) { return static_cast<Passo>(static_cast<int>(p) + 1); }

// Names a step by its integer value in trace messages.
std::string nomePasso(Passo p) { return "passo " + std::to_string(static_cast<int>(p)); }

// --- The query generations -------------------------------------------------------------

struct Generazione {
  // Stored query name, as QueryPrima and QueryDopo take it.
  const char* query;
  bool primaDi;  // the generation before `passo`; otherwise the one `passo` leaves
  Passo passo;
  // Expected number of columns in that generation.
  std::size_t colonne;
  // Expected name of its last column. For example, QryTipoGiustificativi has 25 columns ending in
  // CostoIndirettoFunzionamento before DB310 and 26 ending in DocumentoVidimato after it.
  const char* ultima;
};

// Before a step, QueryPrima returns an optional, unwrapped with value(), which throws if the query
// did not exist then. After a step, QueryDopo gives the generation directly.
TEST(GenerazioniQuery, OgniGenerazioneMostraLeColonneDelSuoPasso) {
  const Generazione casi[] = {
      {"QryTipoGiustificativi", true, Passo::DB310, 25, "CostoIndirettoFunzionamento"},
      {"QryTipoGiustificativi", false, Passo::DB310, 26, "DocumentoVidimato"},
      {"QryTipoGiustificativi", false, Passo::DB320, 27, "AnnualitaCif"},
      {"QryTipoGiustificativi", false, Passo::PartnerDelega, 29, "PartnerDenom"},
      {"QryTipoGiustificativi", false, Passo::DB355, 32, "Verificato"},
      {"QryRiepilogo", true, Passo::DB310, 48, "CostoIndirettoFunzionamento"},
      {"QryRiepilogo", false, Passo::DB310, 56, "TotGenRiconosciuto"},
      {"QryRiepilogo", false, Passo::DB320, 57, "AnnualitaCif"},
      {"QryRiepilogo", false, Passo::PartnerDelega, 60, "PartnerDenom"},
      {"QryRiepilogo", false, Passo::DB355, 63, "Verificato"},
      {"QryRiepilogoR", true, Passo::DB310, 32, "CostoIndirettoFunzionamento"},
      {"QryRiepilogoR", false, Passo::DB310, 34, "TXconR1"},
      {"QryRiepilogoR", false, Passo::DB320, 35, "AnnualitaCif"},
      {"QryRiepilogoR", false, Passo::PartnerDelega, 38, "PartnerDenom"},
      {"QryRiepilogoR", false, Passo::DB355, 41, "Verificato"},
      {"QryRiepilogoCIFSede", false, Passo::DB310, 33, "Contatore"},
      {"QryRiepilogoCIFSede", false, Passo::DB320, 35, "TotaleAnnualita"},
      {"QrySubTotaliQP", true, Passo::DB310, 5, "SubTotaleQPEuro"},
      {"QrySubTotaliQP", false, Passo::DB310, 6, "IdPostazione"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(std::string(c.query) + (c.primaDi ? " prima del " : " dopo il ") + nomePasso(c.passo));
    const db::QueryDef q = c.primaDi ? QueryPrima(c.query, c.passo).value() : QueryDopo(c.query, c.passo);
    EXPECT_EQ(q.columns.size(), c.colonne);
    // Stops the case before back() when the column list is empty.
    ASSERT_FALSE(q.columns.empty());
    EXPECT_EQ(q.columns.back(), c.ultima);
  }
}

// Documents meet their shares on the CIF year in QryRiepilogo from 3.2.0 on, and in
// QryRiepilogoR only in its 3.2.0 generation.
TEST(GenerazioniQuery, LAnnualitaCifUnisceQuoteEDocumentiDoveLaGenerazioneLoDice) {
  // The join clause that matches documents and shares year by year; only its presence in the text
  // is checked.
  const std::string anno = "QryTipoGiustificativi.AnnualitaCif = GiustifCorsi.AnnualitaCif";
  const struct {
    const char* query;
    Passo dopo;
    bool perAnno;
  } casi[] = {
      {"QryRiepilogo", Passo::DB310, false},      {"QryRiepilogo", Passo::DB320, true},
      {"QryRiepilogo", Passo::PartnerDelega, true}, {"QryRiepilogo", Passo::Corrente, true},
      {"QryRiepilogoR", Passo::DB310, false},     {"QryRiepilogoR", Passo::DB320, true},
      {"QryRiepilogoR", Passo::PartnerDelega, false}, {"QryRiepilogoR", Passo::Corrente, false},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(std::string(c.query) + " dopo il " + nomePasso(c.dopo));
    // TestoQueryDopo gives the SQL text the step leaves, and the check is a plain substring
    // search.
    EXPECT_EQ(TestoQueryDopo(c.query, c.dopo).find(anno) != std::string::npos, c.perAnno);
  }
  // The generation before DB310 lacks the join as well.
  EXPECT_EQ(QueryPrima("QryRiepilogo", Passo::DB310)->sql.find(anno), std::string::npos);
}

// After Corrente, every stored query equals the current schema's in text and columns. For the five
// queries checked next, the generation after the last step that writes them already equals the
// current definition from query(name).
TEST(GenerazioniQuery, DopoLUltimoPassoOgniQueryEQuellaCorrente) {
  for (const auto& q : queryCorrenti()) {
    SCOPED_TRACE(q.name);
    const db::QueryDef dopo = QueryDopo(q.name, Passo::Corrente);
    EXPECT_EQ(dopo.sql, q.sql);
    EXPECT_EQ(dopo.columns, q.columns);
  }
  // The last step that writes each of these: later steps leave them alone.
  for (const char* nome : {"QryTipoGiustificativi", "QryRiepilogo", "QryRiepilogoR"})
    EXPECT_EQ(QueryDopo(nome, Passo::DB355).sql, query(nome).sql) << nome;
  EXPECT_EQ(QueryDopo("QryRiepilogoCIFSede", Passo::DB320).sql, query("QryRiepilogoCIFSede").sql);
  EXPECT_EQ(QueryDopo("QrySubTotaliQP", Passo::DB310).sql, query("QrySubTotaliQP").sql);
}

// A query that a step creates has no generation before that step: QueryPrima returns an empty
// optional, and QueryDopo for an earlier step throws out_of_range. From PartnerDelega on it is the
// current text, and an unknown name throws too.
TEST(GenerazioniQuery, UnaQueryCreataDaUnPassoNonEsistePrimaDiEsso) {
  EXPECT_FALSE(QueryPrima("QryRiepilogoAssoc", Passo::PartnerDelega).has_value());
  EXPECT_THROW(QueryDopo("QryRiepilogoAssoc", Passo::DB320), std::out_of_range);
  EXPECT_EQ(QueryDopo("QryRiepilogoAssoc", Passo::PartnerDelega).sql, query("QryRiepilogoAssoc").sql);
  EXPECT_THROW(QueryDopo("QryInesistente", Passo::DB310), std::out_of_range);
}

// --- The marks against the current schema ----------------------------------------------

bool haIndice(const db::TableDef& t, const std::string& nome) {
  // Names are compared through db::sameName rather than ==.
  for (const auto& i : t.indexes)
    if (db::sameName(i.name, nome)) return true;
  return false;
}

// Looks the relation up by name among the current schema's relations.
bool haRelazione(const std::string& nome) {
  for (const auto& r : relazioniCorrenti())
    if (db::sameName(r.name, nome)) return true;
  return false;
}

// A mark that names what the current schema does not hold (a mistyped name, a column of
// the wrong table) would make the ladder probe or add the wrong thing.
TEST(SegniStruttura, OgniSegnoNominaLaStrutturaCorrente) {
  using O = SegnoStruttura::Oggetto;
  // Collects each failing mark as "passo N table.name", so the final check prints them all at
  // once.
  std::vector<std::string> errati;
  for (const auto& s : segniStruttura()) {
    const std::string nome = nomePasso(s.passo) + " " + s.tabella + "." + s.nome;
    bool presente = false;
    try {
      switch (s.oggetto) {
        // A table mark must name a current table and carry no column name.
        case O::Tabella: presente = !tabella(s.tabella).name.empty() && s.nome.empty(); break;
        case O::Colonna:
          // A column mark must name a current column. When it records the column as it was before
          // (colonnaPrima), that earlier column must carry the same name, so the step changes the
          // column and not its name.
          presente = !colonna(s.tabella, s.nome).name.empty() &&
                     (!s.colonnaPrima || db::sameName(s.colonnaPrima->name, s.nome));
          break;
        case O::Indice: presente = haIndice(tabella(s.tabella), s.nome); break;
        // A query mark names the query in its tabella field, and a relation mark names the
        // relation there too.
        case O::Query: presente = !query(s.tabella).name.empty(); break;
        case O::Relazione: presente = haRelazione(s.tabella); break;
      }
    } catch (const std::out_of_range&) {
      presente = false;
    }
    // A mark of Corrente is reported as well, since passi stops before that value.
    if (!presente || s.passo == Passo::Corrente) errati.push_back(nome);
  }
  // Comparing with an empty vector lists every bad mark in the failure message.
  EXPECT_EQ(errati, std::vector<std::string>{});
}

// --- Older databases --------------------------------------------------------------------

class BaseDatiPrecedente : public ::testing::Test {
 protected:
  // Builds in the temporary folder a database as it stood before primaDi, one file per step
  // number; crea(Passo::Corrente) gives the one after the last step.
  std::filesystem::path crea(Passo primaDi) {
    const auto file = cartella / ("prima_" + std::to_string(static_cast<int>(primaDi)) + ".mdb");
    prova::CreaBaseDatiPrecedente(file, primaDi);
    return file;
  }
  // Opens with PasswordBaseDati in shared mode.
  static void apri(db::Connection& c, const std::filesystem::path& file) {
    c.open(file, PasswordBaseDati, db::Mode::Shared);
  }
  vordan::testing::TempFolder cartella;
};

// The database the ladder builds up to Corrente must match the current one copied by
// copiaBaseDatiCorrente, as DescriviStruttura describes both, and hold as many RegimeContabile
// rows.
TEST_F(BaseDatiPrecedente, LaCorrenteEQuellaDiCreaBaseDati) {
  const auto modello = cartella / "modello.mdb";
  prova::copiaBaseDatiCorrente(modello);
  db::Connection attesa, costruita;
  apri(attesa, modello);
  apri(costruita, crea(Passo::Corrente));
  EXPECT_EQ(prova::DescriviStruttura(costruita), prova::DescriviStruttura(attesa));
  EXPECT_EQ(prova::righe(costruita, "SELECT COUNT(*) FROM RegimeContabile"),
            prova::righe(attesa, "SELECT COUNT(*) FROM RegimeContabile"));
}

// What the marks of a step name must be what tells the database before it from the one
// after it: nothing more (a change no mark accounts for) and nothing less.
std::set<std::string> chiaviDelPasso(Passo passo, const std::map<std::string, std::string>& dopo) {
  using O = SegnoStruttura::Oggetto;
  // Keys are built lower-case, in the forms "t:table", "t:table:c:column", "t:table:i:index",
  // "q:query" and "r:relation", which the test compares with the keys of prova::OggettiStruttura.
  auto minuscolo = [](std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  std::set<std::string> chiavi;
  for (const auto& s : segniStruttura()) {
    if (s.passo != passo) continue;
    const std::string t = "t:" + minuscolo(s.tabella);
    switch (s.oggetto) {
      // A new table changes its own key and every key under it. Each key of the later structure
      // that is the table, or starts with "t:table:", is expected; rfind(..., 0) == 0 tests that
      // prefix.
      case O::Tabella:
        for (const auto& [chiave, _] : dopo)
          if (chiave == t || chiave.rfind(t + ":", 0) == 0) chiavi.insert(chiave);
        break;
      case O::Colonna:
        // A column mark expects its column to differ. One with no earlier form is a new column,
        // which also changes the table's own key.
        chiavi.insert(t + ":c:" + minuscolo(s.nome));
        if (!s.colonnaPrima) chiavi.insert(t);
        break;
      case O::Indice:
        // An index mark expects that index to differ and, when it replaces one (indicePrima), the
        // replaced index as well.
        chiavi.insert(t + ":i:" + minuscolo(s.nome));
        if (s.indicePrima) chiavi.insert(t + ":i:" + minuscolo(s.indicePrima->name));
        break;
      case O::Query: chiavi.insert("q:" + minuscolo(s.tabella)); break;
      case O::Relazione: chiavi.insert("r:" + minuscolo(s.tabella)); break;
    }
  }
  return chiavi;
}

// Every key that is missing after, has other text after, or is new after: the keys of the objects
// a step touched.
std::set<std::string> differenze(const std::map<std::string, std::string>& prima,
                                 const std::map<std::string, std::string>& dopo) {
  std::set<std::string> chiavi;
  for (const auto& [chiave, testo] : prima) {
    const auto altro = dopo.find(chiave);
    if (altro == dopo.end() || altro->second != testo) chiavi.insert(chiave);
  }
  for (const auto& [chiave, _] : dopo)
    if (!prima.count(chiave)) chiavi.insert(chiave);
  return chiavi;
}

// Builds the structure before every step and after the last, then checks each step against the
// next one. The last step in passi is compared with the structure of Corrente.
TEST_F(BaseDatiPrecedente, PrimaDiOgniPassoMancaEsattamenteCioCheIlPassoSegna) {
  std::map<Passo, std::map<std::string, std::string>> strutture;
  for (Passo p : passi()) {
    db::Connection c;
    apri(c, crea(p));
    strutture[p] = prova::OggettiStruttura(c);  // reads every stored query through
  }
  {
    db::Connection c;
    apri(c, crea(Passo::Corrente));
    strutture[Passo::Corrente] = prova::OggettiStruttura(c);
  }
  for (Passo p : passi()) {
    SCOPED_TRACE(nomePasso(p));
    const auto& dopo = strutture[successivo(p)];
    // The differences must be exactly the keys the step's marks account for. A key found on one
    // side only names either an unmarked change or a mark with no effect.
    EXPECT_EQ(differenze(strutture[p], dopo), chiaviDelPasso(p, dopo));
  }
}

// Each older generation, filled with the same seed rows, must give 2 document rows, 3 rows in each
// summary and the two courses in order.
TEST_F(BaseDatiPrecedente, OgniGenerazioneLeggeIDatiSeminati) {
  for (Passo p : passi()) {
    SCOPED_TRACE(nomePasso(p));
    db::Connection c;
    apri(c, crea(p));
    prova::RiempiBaseDatiPrecedente(c, p);
    EXPECT_EQ(prova::righe(c, "SELECT COUNT(*) FROM QryTipoGiustificativi"), prova::Righe{{"2"}});
    EXPECT_EQ(prova::righe(c, "SELECT COUNT(*) FROM QryRiepilogo"), prova::Righe{{"3"}});
    EXPECT_EQ(prova::righe(c, "SELECT COUNT(*) FROM QryRiepilogoR"), prova::Righe{{"3"}});
    if (db::queryExists(c, "QryRiepilogoCIFSede")) {  // comes with the head-office shares
      EXPECT_EQ(prova::righe(c, "SELECT COUNT(*) FROM QryRiepilogoCIFSede"), prova::Righe{{"1"}});
    }
    EXPECT_EQ(prova::righe(c, "SELECT DenCorso FROM QryCorsiComp ORDER BY IdAttivita"),
              (prova::Righe{{"Corso uno"}, {"Corso due"}}));
  }
}

// The 3.2.0 QryRiepilogoR meets a pool share with the pool of its own year only; the later
// generations meet every pool document of the operator, one row each.
TEST_F(BaseDatiPrecedente, IlRiepilogoR320IncontraSoloIlPoolDellaSuaAnnualita) {
  // crea(Passo::PartnerDelega) gives a database still holding the 3.2.0 query, with its year join.
  // With a second pool document of another year, 000000 shows 1 row there and 2 in the current
  // one.
  const struct {
    Passo primaDi;
    const char* righe;
  } casi[] = {{Passo::PartnerDelega, "1"}, {Passo::Corrente, "2"}};
  for (const auto& caso : casi) {
    SCOPED_TRACE(nomePasso(caso.primaDi));
    db::Connection c;
    apri(c, crea(caso.primaDi));
    prova::RiempiBaseDatiPrecedente(c, caso.primaDi);
    // An extra document 000000 of group E, operator 123, CIF year 2006; the count shows how many
    // pool documents a share of 000000 meets.
    c.execute(
        "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, Descrizione, "
        "AnnualitaCif) VALUES (?1, ?2, ?3, ?4, ?5)",
        {"E", 123, "000000", "Insieme dei C.I.F. 2006", "2006"});
    EXPECT_EQ(prova::righe(c, "SELECT COUNT(*) FROM QryRiepilogoR WHERE ProgrGiustificativo = '000000'"),
              prova::Righe{{caso.righe}});
  }
}

}  // namespace
}  // namespace vordan::database
