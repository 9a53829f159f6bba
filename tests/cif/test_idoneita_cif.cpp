// Whether an activity may carry CIF (route 3, direct training, non-principal course of
// directive 13), whether an item is the CIF item, and the inputs of the flat-rate cap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base_dati_core.h"
#include "cif/idoneita_cif.h"
#include "platform/db/errors.h"
#include "platform/text/runtime_error.h"
#include "numero_errore.h"

namespace vordan::testing {
namespace {

using forms::Icon;

const std::string MessaggioPercorso =
    "Per l'attività selezionata non è stato possibile reperire il codice percorso. E' "
    "necessario effettuare l'aggornamento della pratica.";
const std::string MessaggioFormazioneDiretta =
    "Non è stato possibile determinare se si tratta di formazione diretta.\r\n"
    "Non sarà pertanto possibile utilizzare la voce Costi Indiretti di Funzionamento\r\n"
    "Per correggere l'anomalia occorre procedere ad un nuovo scarico della pratica.";

class IdoneitaCIF : public ConBaseDati {
 protected:
  void SetUp() override {
    ConBaseDati::SetUp();
    auto& s = stato();
    s.gGrupOpe = "A";
    s.gOperatore = "123";
    s.gCodDiret = 7;
    s.gAnnGest = "2010";
    s.gNumPratica = "P1";
  }

  static void attivita(long id, const Variant& percorso, int codDiret = 7,
                       const Variant& principale = Null{}) {
    esegui(
        "INSERT INTO Corsi (IdAttivita, NumPratica, CodDiret, AnnGest, CodPercorso,"
        " IdCorsoPrincipale) VALUES (?1, 'P1', ?2, '2010', ?3, ?4)",
        {id, codDiret, percorso, principale});
  }
  static void direttiva(const char* gestioneCommittenti) {
    esegui("INSERT INTO Direttiva (CodDiret, AnnGest, GestioneCommittenti) VALUES (7, '2010', ?1)",
           {gestioneCommittenti});
  }
  static void scaricoAziende() {
    esegui("INSERT INTO ScaricoAziendeCorsi (NumPratica, CodDiret, AnnGest) VALUES ('P1', 7, '2010')");
  }
  static void azienda(long idAttivita, long codice, const std::string& grupOpe, long operatore) {
    esegui(
        "INSERT INTO AziendeCorsi (IdAttivita, NumPratica, AnnGest, AzIpAddress, AzCodice,"
        " AzGruppoOperatore, AzCodOperatore, AzCompSubCodice, StatoAvanzamento)"
        " VALUES (?1, 'P1', '2010', 'ip', ?2, ?3, ?4, 0, 0)",
        {idAttivita, codice, grupOpe, operatore});
  }
  // A document of `tipo` (4: credit note), paid when `pagato`.
  static void documento(const std::string& progr, int tipo, bool pagato,
                        const std::string& grupOpe = "A", long operatore = 123) {
    esegui(
        "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
        " TipoGiustif, DataQuietanza) VALUES (?1, ?2, ?3, '9999', ?4, ?5)",
        {grupOpe, operatore, progr, tipo, pagato ? Variant(std::string("2010-05-01")) : Null{}});
  }
  // A document with no type, as the CIF pseudo-documents are.
  static void documentoSenzaTipo(const std::string& progr, const std::string& annualita) {
    esegui(
        "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif)"
        " VALUES ('A', 123, ?1, ?2)",
        {progr, annualita});
  }
  static void quota(const std::string& progr, const std::string& annualita, long idAttivita,
                    const std::string& voce, const Variant& euro) {
    esegui(
        "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
        " IdAttivita, CodVoceSpesa, CodSottoVoceSpesa, QuotaParteEuro)"
        " VALUES ('A', 123, ?1, ?2, ?3, ?4, 31, ?5)",
        {progr, annualita, idAttivita, voce, euro});
  }
};

TEST_F(IdoneitaCIF, RouteThreeExcludesAndAMissingRouteOnlyWarns) {
  attivita(1, 3);
  attivita(2, 1);
  attivita(3, Null{});
  EXPECT_TRUE(CorsoConPercorso3(1));
  EXPECT_FALSE(CorsoConPercorso3(2));
  EXPECT_TRUE(rt.messages.empty());

  EXPECT_FALSE(CorsoConPercorso3(3));
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text, MessaggioPercorso);
  EXPECT_EQ(rt.messages[0].title, "Dati pratica non completi.");
  EXPECT_EQ(rt.messages[0].icon, Icon::Information);

  // An activity that does not exist is the caller's error, not a silent answer.
  EXPECT_EQ(numeroErrore([] { CorsoConPercorso3(99); }), db::errors::NoCurrentRecord);
}

TEST_F(IdoneitaCIF, DirectTrainingIsAnActivityWhoseOnlyClientIsTheOperator) {
  direttiva("S");
  scaricoAziende();
  for (long id : {1, 2, 3, 4}) attivita(id, 1);
  azienda(1, 1, "A", 123);  // the operator alone, listed twice
  azienda(1, 2, "a", 123);
  azienda(3, 1, "A", 123);  // the operator and another company
  azienda(3, 2, "B", 9);
  azienda(4, 1, "A", 1234);  // same group, another code: not the operator
  struct Caso {
    long id;
    bool atteso;
  };
  for (const Caso c : {Caso{1, true}, Caso{2, false}, Caso{3, false}, Caso{4, false}}) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(FormazioneDiretta(c.id), c.atteso);
  }
  EXPECT_TRUE(rt.messages.empty());
}

TEST_F(IdoneitaCIF, DirectTrainingNeedsADirectiveWithClientCompanies) {
  direttiva("N");
  attivita(1, 1);
  azienda(1, 1, "A", 123);
  EXPECT_FALSE(FormazioneDiretta(1));
  EXPECT_FALSE(AttivitaSenzaCIF(1));
  EXPECT_TRUE(rt.messages.empty());
}

TEST_F(IdoneitaCIF, ClientCompaniesNeverDownloadedExcludeEveryActivityWithAMessagePerCall) {
  direttiva("S");
  attivita(1, 1);
  attivita(2, Null{});
  EXPECT_TRUE(AttivitaSenzaCIF(1));
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text, MessaggioFormazioneDiretta);
  EXPECT_EQ(rt.messages[0].title, forms::defaultTitle());
  EXPECT_EQ(rt.messages[0].icon, Icon::None);

  // Every test runs: the missing route and the missing download each speak, in that order.
  EXPECT_TRUE(AttivitaSenzaCIF(2));
  ASSERT_EQ(rt.messages.size(), 3u);
  EXPECT_EQ(rt.messages[1].text, MessaggioPercorso);
  EXPECT_EQ(rt.messages[2].text, MessaggioFormazioneDiretta);
}

TEST_F(IdoneitaCIF, OnlyThePrincipalCourseOfDirectiveThirteenCarriesCIF) {
  attivita(1, 1, 13, 1);     // its own principal course
  attivita(2, 1, 13, 1);     // hangs on activity 1
  attivita(3, 1, 13, Null{});
  attivita(4, 1, 7, 1);      // another directive
  struct Caso {
    long id;
    bool atteso;
  };
  for (const Caso c : {Caso{1, false}, Caso{2, true}, Caso{3, false}, Caso{4, false}}) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(CorsoNonPrincipale(c.id), c.atteso);
    EXPECT_EQ(AttivitaSenzaCIF(c.id), c.atteso);
  }
  EXPECT_TRUE(rt.messages.empty());
}

TEST_F(IdoneitaCIF, DirectCostsArePaidNonCIFSharesLessPaidCreditNotes) {
  documento("000001", 1, true);
  documento("000002", 4, true);
  documento("000003", 1, false);
  documento("000004", 4, false);
  quota("000001", "9999", 1, "a", 1000.0);
  quota("000002", "9999", 1, "a", 100.0);
  quota("000003", "9999", 1, "b", 500.0);  // unpaid: nothing
  quota("000004", "9999", 1, "b", 50.0);   // unpaid credit note: nothing either
  quota("000001", "9999", 1, "q", 70.0);   // CIF items never count
  quota("000001", "9999", 1, "E", 30.0);
  quota("000001", "9999", 2, "a", 400.0);  // another activity
  documentoSenzaTipo("000000", "0000");
  quota("000000", "0000", 1, "e", 200.0);
  EXPECT_DOUBLE_EQ(SommaCostiDiretti(1), 900.0);
  EXPECT_DOUBLE_EQ(SommaCostiDiretti(2), 400.0);
  EXPECT_DOUBLE_EQ(SommaCostiDiretti(3), 0.0);
}

TEST_F(IdoneitaCIF, DirectCostsJoinTheShareToItsOwnOperatorsDocument) {
  // Same number, another operator, paid: it must not make the unpaid document paid.
  documento("000005", 1, false);
  documento("000005", 1, true, "B", 9);
  quota("000005", "9999", 1, "a", 300.0);
  EXPECT_DOUBLE_EQ(SommaCostiDiretti(1), 0.0);
}

TEST_F(IdoneitaCIF, TheFlatRateShareIsOnlyTheShareOfTheFlatRateDocument) {
  documentoSenzaTipo("000000", "2010");
  documentoSenzaTipo("000000", "0000");
  documentoSenzaTipo("000007", "0000");
  quota("000000", "2010", 1, "e", 120.0);  // a share of the 2010 pool
  quota("000000", "0000", 2, "q", 80.0);
  quota("000000", "0000", 3, "q", Null{});
  quota("000007", "0000", 4, "q", 50.0);  // not a CIF document
  struct Caso {
    long id;
    bool esiste;
    double cif;
    double forfait;
  };
  for (const Caso c : {Caso{1, true, 120.0, 0.0}, Caso{2, true, 80.0, 80.0},
                       Caso{4, false, 0.0, 0.0}, Caso{5, false, 0.0, 0.0}}) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(EsisteQuotaCIF(c.id), c.esiste);
    EXPECT_DOUBLE_EQ(LeggiQuotaCIF(c.id), c.cif);
    EXPECT_DOUBLE_EQ(LeggiQuotaForfait(c.id), c.forfait);
  }
  // A flat-rate share without an amount: nothing for the cap, an error for the reader
  // that removes CIF shares.
  EXPECT_TRUE(EsisteQuotaCIF(3));
  EXPECT_DOUBLE_EQ(LeggiQuotaForfait(3), 0.0);
  EXPECT_EQ(numeroErrore([] { LeggiQuotaCIF(3); }), errors::InvalidUseOfNull);
}

TEST_F(IdoneitaCIF, TheCIFItemIsTheOneTheDirectiveMarks) {
  esegui(
      "INSERT INTO VociSpesaDirettiva (CodVoceSpesa, CodDocumento, AnnoGestione,"
      " CostoIndirettoFunzionamento) VALUES ('e', 7, '2010', 'S'), ('a', 7, '2010', 'N'),"
      " ('q', 8, '2010', 'S')");
  struct Caso {
    const char* voce;
    bool atteso;
  };
  for (const Caso c : {Caso{"e", true}, Caso{"a", false}}) {
    SCOPED_TRACE(c.voce);
    stato().gCodVoceSpesa = c.voce;
    EXPECT_EQ(VerificaVoceSpesaCIF(), c.atteso);
  }
  // 'q' is the CIF item of another directive: unknown for this one, the caller's error.
  stato().gCodVoceSpesa = "q";
  EXPECT_EQ(numeroErrore([] { VerificaVoceSpesaCIF(); }), db::errors::NoCurrentRecord);
}

}  // namespace
}  // namespace vordan::testing
