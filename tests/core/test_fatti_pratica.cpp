// Directive and dossier facts: the expense-item family, the CIF item, the directive flags,
// the fixed directive lists, partners, and the three locks of a dossier.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base_dati_core.h"
#include "core/fatti_pratica.h"
#include "platform/db/errors.h"
#include "platform/text/runtime_error.h"

namespace vordan::testing {
namespace {

// Fixture whose helpers seed the tables through esegui, binding ?1, ?2, ?3 to the braced values in
// order. The tests then read the facts back through the functions under test.
class FattiPratica : public ConBaseDati {
 protected:
  // Sets the working directive and year in the shared state. The functions called without
  // arguments (LeggiGruppoVociSpesa, DirettivaSenzaVoceCIF, DirettivaConObbligoGiustificativi,
  // DirettivaConContoEconomico) are always preceded by this call, so they answer for this pair.
  void direttivaDiLavoro(int codDiret, const std::string& annGest) {
    stato().gCodDiret = codDiret;
    stato().gAnnGest = annGest;
  }
  // The year is fixed at '2005', so a lookup for any other year finds no items. cif defaults to
  // "N": only an item passed "S" counts as a CIF item.
  static void voce(int codDiret, const std::string& lettera, const char* cif = "N") {
    esegui(
        "INSERT INTO VociSpesaDirettiva (CodVoceSpesa, CodDocumento, AnnoGestione, "
        "CostoIndirettoFunzionamento) VALUES (?1, ?2, '2005', ?3)",
        {lettera, codDiret, cif});
  }
  // Every activity gets GrupOpe 'A', Operatore 5, directive 13 and year '2005'. tipo defaults to
  // "a", which matters where the activity types are filtered by gTipoAttRendiconto.
  static void attivita(int id, const std::string& numPratica, const char* tipo = "a") {
    esegui(
        "INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, CodDiret, AnnGest, NumPratica, "
        "TipoAttivita) VALUES (?1, 'A', 5, 13, '2005', ?2, ?3)",
        {id, numPratica, tipo});
  }
  // A null pointer becomes SQL NULL rather than a text, which is how the "Null flags" case stores
  // empty lock columns.
  static Variant testoONull(const char* testo) { return testo ? Variant(testo) : Variant(Null{}); }
  // A document and one cost share of it on the activity, with the share's lock columns.
  static void quota(int idAttivita, bool r1, const char* consuntivo, const char* revisore) {
    // The progressive number is "00000" followed by the id, so id 1 gives "000001" and id 7 gives
    // "000007". Each activity's share therefore points at its own document.
    const std::string progr = "00000" + std::to_string(idAttivita);
    esegui(
        "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif) "
        "VALUES ('A', 5, ?1, '0000')",
        {progr});
    // The share is inserted after its document and refers to it by the same GrupOpe, Operatore,
    // ProgrGiustificativo and AnnualitaCif. r1 fills TXconR1; the two texts fill the other lock
    // columns.
    esegui(
        "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
        "CodVoceSpesa, CodSottoVoceSpesa, AnnualitaCif, TXconR1, ConsuntivoStampato, "
        "RevisoreRichiesto) VALUES ('A', 5, ?1, ?2, 'a', 1, '0000', ?3, ?4, ?5)",
        {progr, idAttivita, r1, testoONull(consuntivo), testoONull(revisore)});
  }
};

// Each case gets a new directive code, so the items of earlier cases never mix into its reading.
// Only the exact sets listed fold into a family: {a, b, c} keeps its own letters, and upper-case
// letters are not matched to a family.
TEST_F(FattiPratica, LeggiGruppoVociSpesaFoldsTheItemsIntoTheirFamily) {
  struct Caso {
    std::vector<std::string> voci;  // in the order they are inserted
    std::string famiglia;
  };
  const Caso casi[] = {
      {{"a", "b"}, "abcde"},
      {{"b", "a", "e"}, "abcde"},  // read in item order
      {{"c", "d"}, "abcde"},
      {{"c", "d", "e"}, "abcde"},
      {{"a", "b", "c", "d", "e"}, "abcde"},
      {{"f", "g", "h", "i", "l"}, "fghil"},
      {{"m", "n", "o", "p", "q"}, "mnopq"},
      {{"m", "n", "o", "p", "q", "r"}, "mnopq"},
      {{"a", "b", "c"}, "abc"},  // not a family: the letters stay
      {{"A", "B"}, "AB"},        // families are compared with their case
      {{}, ""},
  };
  int codDiret = 0;
  for (const Caso& c : casi) {
    ++codDiret;
    SCOPED_TRACE(c.famiglia + " from directive " + std::to_string(codDiret));
    for (const std::string& v : c.voci) voce(codDiret, v);
    direttivaDiLavoro(codDiret, "2005");
    // Presetting a stale value proves the function always writes the result, including "" for a
    // directive without items.
    stato().gGruppoVociSpesa = "stale";
    LeggiGruppoVociSpesa();
    EXPECT_EQ(stato().gGruppoVociSpesa, c.famiglia);
  }
}

// Directive 1 has the CIF item 'e'. Directive 2 has only a plain item. Directive 3 has a CIF item
// 'z' that VociSpesa lacks.
TEST_F(FattiPratica, CifItemOfADirective) {
  esegui("INSERT INTO VociSpesa (CodVoceSpesa) VALUES ('a'), ('e')");
  voce(1, "a");
  voce(1, "e", "S");
  voce(2, "a");
  voce(3, "z", "S");  // a CIF item that VociSpesa lacks

  EXPECT_TRUE(LeggiVoceSpesaCIF(1, "2005"));
  EXPECT_EQ(stato().gVoceSpesaCIF, "e");
  EXPECT_FALSE(LeggiVoceSpesaCIF(2, "2005"));
  // A failed lookup empties the global, so no letter survives from the previous call.
  EXPECT_EQ(stato().gVoceSpesaCIF, "");
  EXPECT_FALSE(LeggiVoceSpesaCIF(1, "2006"));

  // Directive 3 is found by LeggiVoceSpesaCIF but is still reported as without a CIF item.
  // DirettivaSenzaVoceCIF counts only CIF items that VociSpesa also holds.
  EXPECT_TRUE(LeggiVoceSpesaCIF(3, "2005"));
  direttivaDiLavoro(3, "2005");
  EXPECT_TRUE(DirettivaSenzaVoceCIF());
  direttivaDiLavoro(1, "2005");
  EXPECT_FALSE(DirettivaSenzaVoceCIF());
  direttivaDiLavoro(2, "2005");
  EXPECT_TRUE(DirettivaSenzaVoceCIF());
}

// 'S' means true; 'N' and NULL mean false. With no row at all, the two flags part ways: documents
// count as obliged, while client management counts as off.
TEST_F(FattiPratica, DirectiveFlags) {
  esegui(
      "INSERT INTO Direttiva (CodDiret, AnnGest, ObbligoGiustificativi, GestioneCommittenti) "
      "VALUES (1, '2005', 'S', 'S'), (2, '2005', 'N', 'N'), (3, '2005', NULL, NULL)");
  struct Caso {
    int codDiret;
    bool obbligo, committenti;
  };
  const Caso casi[] = {
      {1, true, true},
      {2, false, false},
      {3, false, false},  // Null obliges nothing
      {4, true, false},   // no row: documents are obliged
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.codDiret);
    direttivaDiLavoro(c.codDiret, "2005");
    EXPECT_EQ(DirettivaConObbligoGiustificativi(), c.obbligo);
    EXPECT_EQ(LeggiGestioneCommittenti(c.codDiret, "2005"), c.committenti);
  }
}

// No rows are inserted, so both answers depend on the code and year alone. For example, directive
// 9 is on the new POR list for 2010 but not for 2009, and directive 60 has an income statement for
// 2008 but not for 2010.
TEST_F(FattiPratica, FixedDirectiveLists) {
  struct Caso {
    int codDiret;
    std::string annGest;
    bool nuovoPor, contoEconomico;
  };
  const Caso casi[] = {
      {9, "2010", true, false},  {99, "2014", true, false}, {9, "2009", false, false},
      {5, "2007", true, true},   {5, "2008", true, false},  {60, "2008", true, true},
      {62, "2008", true, true},  {13, "2007", true, true},  {75, "2009", true, false},
      {2, "2009", false, false}, {60, "2010", true, false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::to_string(c.codDiret) + "-" + c.annGest);
    EXPECT_EQ(DirettivaNuovoPOR(c.codDiret, c.annGest), c.nuovoPor);
    direttivaDiLavoro(c.codDiret, c.annGest);
    EXPECT_EQ(DirettivaConContoEconomico(), c.contoEconomico);
  }
  // The year must parse as a number. Anything else must raise a RuntimeError numbered
  // errors::TypeMismatch. If nothing is thrown, ADD_FAILURE records it; any other exception type
  // escapes and fails the test.
  try {
    DirettivaNuovoPOR(5, "abc");
    ADD_FAILURE() << "a year that is not a number was accepted";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), errors::TypeMismatch);
  }
}

// Each case builds its own dossier with one share, so the three lock questions and the one-pass
// read can be compared case by case. A printed final statement also sets the auditor lock.
TEST_F(FattiPratica, LocksOfADossier) {
  struct Caso {
    const char* nome;
    bool r1;
    const char* consuntivo;
    const char* revisore;
    bool conRevisore, conConsuntivo, conR1;
  };
  const Caso casi[] = {
      {"no lock", false, "N", "N", false, false, false},
      {"statement R1 printed", true, "N", "N", false, false, true},
      {"final statement printed: the auditor lock holds too", false, "S", "N", true, true, false},
      {"auditor requested", false, "N", "S", true, false, false},
      {"Null flags", false, nullptr, nullptr, false, false, false},
  };
  // The id grows with each case, so dossiers P1 to P5 each get their own activity, document and
  // share.
  int id = 0;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    ++id;
    const std::string pratica = "P" + std::to_string(id);
    attivita(id, pratica);
    quota(id, c.r1, c.consuntivo, c.revisore);
    // Another activity of the dossier, without shares, changes nothing.
    attivita(100 + id, pratica);
    EXPECT_EQ(PraticaConRevisore(pratica), c.conRevisore);
    EXPECT_EQ(PraticaConConsuntivoStampato(pratica), c.conConsuntivo);
    EXPECT_EQ(PraticaConR1Stampato(pratica), c.conR1);
    // The one-pass reading answers as the three questions do.
    EXPECT_EQ(LeggiBlocchiPratica(pratica),
              (BlocchiPratica{c.conRevisore, c.conConsuntivo, c.conR1}));
  }
  // Shares of other dossiers never lock this one.
  attivita(999, "P0");
  // P0 has an activity but no share of its own, so the shares of P1 to P5 must not reach it.
  EXPECT_FALSE(PraticaConRevisore("P0"));
  EXPECT_FALSE(PraticaConConsuntivoStampato("P0"));
  EXPECT_FALSE(PraticaConR1Stampato("P0"));
  EXPECT_EQ(LeggiBlocchiPratica("P0"), BlocchiPratica{});
  // A dossier with no activity at all reads as no lock.
  EXPECT_EQ(LeggiBlocchiPratica("P-none"), BlocchiPratica{});
  // Two shares of one dossier, each with its own lock: both locks hold.
  attivita(7, "P50");
  quota(7, true, "N", "N");
  attivita(8, "P50");
  quota(8, false, "N", "S");
  EXPECT_EQ(LeggiBlocchiPratica("P50"), (BlocchiPratica{true, false, true}));
}

// Activity 1 (type a) has partner CF1 and activity 2 (type b) has CF2, both in dossier P1.
// Activity 3 of P2 has no partner.
TEST_F(FattiPratica, PartnersOfDocumentsAndActivities) {
  attivita(1, "P1", "a");
  attivita(2, "P1", "b");
  attivita(3, "P2", "a");
  esegui(
      "INSERT INTO CorsiPartner (IdAttivita, CodFiscale, Denominazione) VALUES "
      "(1, 'CF1', 'Partner 1'), (2, 'CF2', 'Partner 2')");
  esegui(
      "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, "
      "PartnerCodFiscale) VALUES ('A', 5, '000001', '0000', 'CF1'), "
      "('A', 5, '000002', '0000', ''), ('A', 5, '000003', '0000', NULL)");

  // A document passes when its partner is a partner of the given activity, or when it names no
  // partner, whether empty or NULL. A document that does not exist raises db::DbError with
  // NoCurrentRecord.
  EXPECT_TRUE(VerificaPartnerDocumento("A", "5", "000001", 1));
  EXPECT_FALSE(VerificaPartnerDocumento("A", "5", "000001", 2));
  EXPECT_TRUE(VerificaPartnerDocumento("A", "5", "000002", 2));  // no partner: nothing to verify
  EXPECT_TRUE(VerificaPartnerDocumento("A", "5", "000003", 2));
  try {
    VerificaPartnerDocumento("A", "5", "999999", 1);
    ADD_FAILURE() << "a missing document was accepted";
  } catch (const db::DbError& e) {
    EXPECT_EQ(e.number(), db::errors::NoCurrentRecord);
  }

  // gTipoAttRendiconto is a parenthesised SQL list of activity types. Only activities of a listed
  // type count, so CF2's type-b activity appears once 'b' is added. A list with no types raises
  // db::DbError.
  stato().gTipoAttRendiconto = "( 'a' )";
  EXPECT_TRUE(EsistonoCorsiDelPartner("P1", "CF1"));
  EXPECT_FALSE(EsistonoCorsiDelPartner("P1", "CF2"));  // its activity's type is not reported
  EXPECT_FALSE(EsistonoCorsiDelPartner("P2", "CF1"));
  stato().gTipoAttRendiconto = "( 'a', 'b' )";
  EXPECT_TRUE(EsistonoCorsiDelPartner("P1", "CF2"));
  stato().gTipoAttRendiconto = " )";  // a directive without report types
  EXPECT_THROW(EsistonoCorsiDelPartner("P1", "CF1"), db::DbError);
}

TEST_F(FattiPratica, ActivitiesWithoutPathCodeAndDownloadedClientCompanies) {
  attivita(1, "P1");
  // The update has no condition, but only activity 1 exists when it runs. Activity 2, inserted
  // after it, keeps no path code.
  esegui("UPDATE Corsi SET CodPercorso = 1");
  attivita(2, "P2");
  EXPECT_FALSE(EsistonoCorsiSenzaPercorso("P1"));
  EXPECT_TRUE(EsistonoCorsiSenzaPercorso("P2"));

  esegui(
      "INSERT INTO ScaricoAziendeCorsi (NumPratica, CodDiret, AnnGest) VALUES ('P1', 13, '2005')");
  // A download row matches only when dossier, year and directive all agree.
  EXPECT_TRUE(EsisteScaricoAziende("P1", "2005", 13));
  EXPECT_FALSE(EsisteScaricoAziende("P1", "2006", 13));
  EXPECT_FALSE(EsisteScaricoAziende("P2", "2005", 13));
}

}  // namespace
}  // namespace vordan::testing
