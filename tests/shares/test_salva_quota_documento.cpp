// The save of a share on the form by document: a document split over activities up to its
// total, the partner rule, bad amounts, modify limits and the flat-rate re-cap, and two
// workstations saving shares of the same document from a stale remaining amount.
#include <gtest/gtest.h>

#include <string>

#include "dati_rendicon.h"
#include "platform/db/connection.h"
#include "shares/salva_quota_documento.h"

namespace vordan::testing {
namespace {

using shares::DatiQuotaDocumento;
using shares::EsitoQuota;
using Stato = EsitoQuota::Stato;

// Matched word for word against what the save shows when an amount is over the stored remaining
// amount, so a change to that wording in the save breaks both tests that use it.
constexpr const char* MsgRimanente =
    "Non è possibile specificare un importo superiore a quello indicato alla voce Quota "
    "Rimanente.";

// Every test starts from the shared data of the base fixture, plus a second activity and one
// document whose remaining amount the tests read back and compare.
class SalvaQuotaDocumento : public ConRendicon {
 protected:
  void SetUp() override {
    ConRendicon::SetUp();
    // Activity 102 is the second activity a document can be split over. Activity 101 already comes
    // with the base fixture's data.
    corso(102, "C", "00000000002", "2005", 2, "Tornitura");
    // Document 000010 of operator A/5 with a total of 1000 euro. Each test reads its stored
    // ImportoParzialeEuro as the amount still unallocated.
    documento("000010", 1, 1000);
  }

  // Builds the form data of an insert. rimanenteMostrato is the remaining amount as the form
  // displays it, in Italian format ("1.000,00"), and tests pass stale values on purpose.
  // progrAttivita stays "00000000001" whatever activity is given, which is why the duplicate
  // message in the bad-amounts test names that number.
  static DatiQuotaDocumento nuova(long attivita, const std::string& euro,
                                  const std::string& rimanenteMostrato,
                                  const std::string& progr = "000010") {
    DatiQuotaDocumento d;
    d.modoForm = "Inserzione";
    d.progrGiustificativo = progr;
    d.codTipo = "1";
    d.descrGiustificativo = "Doc " + progr;
    d.dataGiustificativo = "01/02/2006";
    d.idAttivita = attivita;
    d.progrAttivita = "00000000001";
    d.annoInizio = "2005";
    d.accorp = "1";
    d.codVoce = "a";
    d.codSottoVoce = "1";
    d.testoVoce = "a - Docenza";
    d.testoSottoVoce = "1 - Docenti";
    d.importoEuro = euro;
    // An empty euro amount also leaves the lire amount empty, so the "empty euro" case has no
    // amount in either currency.
    d.importoLire = euro.empty() ? "" : "1";
    d.quotaRimanenteEuro = rimanenteMostrato;
    d.annualitaCIF = "2005";
    d.grupOpe = "A";
    d.operatore = "5";
    return d;
  }
  // An edit of an existing share, always on activity 101. precedente is the amount the form
  // loaded. The modify test gets a Conflitto when the stored share no longer equals it.
  static DatiQuotaDocumento modifica(long cod, double precedente, const std::string& euro,
                                     const std::string& rimanenteMostrato) {
    DatiQuotaDocumento d = nuova(101, euro, rimanenteMostrato);
    d.modoForm = "Modifica";
    d.codGiustificativo = std::to_string(cod);
    d.importoPrecedenteEuro = precedente;
    return d;
  }
  // Takes the connection as an argument so the two-workstation test can read the file through
  // either side.
  static double rimanente(db::Connection& c, const char* progr = "000010") {
    return c.scalar("SELECT ImportoParzialeEuro FROM ElencoGiustif WHERE ProgrGiustificativo = ?1",
                    {std::string(progr)})
        .number();
  }
  // The lire counterpart, read only through the test's own connection. It checks that both
  // currencies reach zero together.
  static double rimanenteLire(const char* progr = "000010") {
    return connessione()
        .scalar("SELECT ImportoParziale FROM ElencoGiustif WHERE ProgrGiustificativo = ?1",
                {std::string(progr)})
        .number();
  }
  static double sommaQuote(db::Connection& c) {
    return c.scalar("SELECT Sum(QuotaParteEuro) FROM GiustifCorsi WHERE ProgrGiustificativo = '000010'")
        .number();
  }
  // Highest share code in the table, which the tests take as the code of the share just inserted.
  static long ultimaQuota() {
    return static_cast<long>(connessione().scalar("SELECT Max(CodGiustificativo) FROM GiustifCorsi").number());
  }
};

TEST_F(SalvaQuotaDocumento, OneDocumentSplitOverTwoActivitiesToItsTotalAndNotOneCentOver) {
  // 1000 - 600 = 400 is left on the document after the first share.
  EXPECT_EQ(shares::SalvaQuotaDocumento(connessione(), nuova(101, "600", "1.000,00")).stato, Stato::Fatto);
  EXPECT_DOUBLE_EQ(rimanente(connessione()), 400);
  // One cent over what is left: refused, nothing written.
  auto oltre = nuova(102, "400,01", "400,00");
  // The form shows 400,00 correctly, so this refusal comes from the amount itself: 400,01 > 400.
  const EsitoQuota rifiuto = shares::SalvaQuotaDocumento(connessione(), oltre);
  EXPECT_EQ(rifiuto.stato, Stato::Rifiutato);
  // controllo names the form control the user is sent back to.
  EXPECT_EQ(rifiuto.controllo, "txt_importoEuro");
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text, MsgRimanente);
  EXPECT_EQ(rt.messages[0].title, "Verifica Dati");
  EXPECT_DOUBLE_EQ(rimanente(connessione()), 400);
  // Exactly what is left: the document is fully allocated, in both currencies.
  const EsitoQuota fatto = shares::SalvaQuotaDocumento(connessione(), nuova(102, "400", "400,00"));
  ASSERT_EQ(fatto.stato, Stato::Fatto);
  EXPECT_EQ(fatto.codGiustificativo, ultimaQuota());
  EXPECT_DOUBLE_EQ(rimanente(connessione()), 0);
  // The lire remaining amount falls to zero along with the euro one.
  EXPECT_DOUBLE_EQ(rimanenteLire(), 0);
  EXPECT_DOUBLE_EQ(sommaQuote(connessione()), 1000);
  // Both stored rows carry AnnualitaCif 9999 and QPdelegata N, not the form's annualitaCIF of
  // 2005.
  EXPECT_EQ(righe("SELECT IdAttivita, AnnualitaCif, QPdelegata FROM GiustifCorsi ORDER BY 1"),
            (database::prova::Righe{{"101", "9999", "N"}, {"102", "9999", "N"}}));
}

TEST_F(SalvaQuotaDocumento, TwoWorkstationsSavingFromAStaleRemainingAmountNeverExceedTheTotal) {
  // The second workstation: its own connection on the same file.
  db::Connection postazione2;
  // A second connection in Shared mode on the same file plays the other workstation. It must be
  // closed at the end of the test.
  postazione2.open(connessione().path(), PasswordBaseDati, db::Mode::Shared);
  // Both show the document with 1.000,00 left; the second saves 700 first.
  ASSERT_EQ(shares::SalvaQuotaDocumento(postazione2, nuova(102, "700", "1.000,00")).stato, Stato::Fatto);
  // The first still shows 1.000,00: 700 more would allocate 1.400 of a 1.000 document.
  const EsitoQuota esito = shares::SalvaQuotaDocumento(connessione(), nuova(101, "700", "1.000,00"));
  // The refusal rests on the stored 300, not the 1.000,00 the form still shows: 700 + 700 = 1400 >
  // 1000.
  EXPECT_EQ(esito.stato, Stato::Rifiutato);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text, MsgRimanente);
  EXPECT_DOUBLE_EQ(sommaQuote(connessione()), 700);
  EXPECT_DOUBLE_EQ(rimanente(postazione2), 300);
  // What is really left still goes in, from either workstation.
  EXPECT_EQ(shares::SalvaQuotaDocumento(connessione(), nuova(101, "300", "1.000,00")).stato, Stato::Fatto);
  // The stored remaining amount is now 0, so even one cent is refused, although 300,00 is shown.
  EXPECT_EQ(shares::SalvaQuotaDocumento(postazione2, nuova(101, "0,01", "300,00")).stato, Stato::Rifiutato);
  EXPECT_DOUBLE_EQ(sommaQuote(postazione2), 1000);
  EXPECT_DOUBLE_EQ(rimanente(postazione2), 0);
  postazione2.close();
}

// The document is assigned to partner PRTNR00000000001, and only activity 102 is linked to that
// partner. A share on 101 must be refused and one on 102 accepted.
TEST_F(SalvaQuotaDocumento, APartnersDocumentGoesOnlyOnThePartnersActivities) {
  esegui("UPDATE ElencoGiustif SET PartnerCodFiscale = 'PRTNR00000000001' WHERE ProgrGiustificativo = '000010'");
  esegui("INSERT INTO CorsiPartner (IdAttivita, CodFiscale, Denominazione) VALUES (102, 'PRTNR00000000001', 'Socio')");
  const EsitoQuota esito = shares::SalvaQuotaDocumento(connessione(), nuova(101, "10", "1.000,00"));
  EXPECT_EQ(esito.stato, Stato::Rifiutato);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text,
            "Il giustificativo è attribuito ad un partner che non è associato all'attività "
            "selezionata.");
  // Unlike the remaining-amount refusal titled "Verifica Dati", this message has no icon and the
  // default title.
  EXPECT_EQ(rt.messages[0].icon, forms::Icon::None);
  EXPECT_EQ(rt.messages[0].title, forms::defaultTitle());
  EXPECT_EQ(righe("SELECT count(*) FROM GiustifCorsi"), (database::prova::Righe{{"0"}}));
  EXPECT_EQ(shares::SalvaQuotaDocumento(connessione(), nuova(102, "10", "1.000,00")).stato, Stato::Fatto);
}

// Shifting every rowid up by 1000 lets the other operator's row, inserted with rowid 1, come first
// in an unordered scan. Its partner would refuse activity 101, so a save that matched the document
// by number alone would fail or charge the wrong row.
TEST_F(SalvaQuotaDocumento, AnotherOperatorsDocumentOfTheSameNumberPlaysNoPart) {
  // Found before ours however the table is read: a partner's CIF document numbered 000010
  // too, of operator A/4.
  esegui("UPDATE ElencoGiustif SET rowid = rowid + 1000");
  esegui("INSERT INTO ElencoGiustif (rowid, GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif,"
         " AnnualitaCif, ImportoParzialeEuro, PartnerCodFiscale, CostoIndirettoFunzionamento)"
         " VALUES (1, 'A', 4, '000010', 1, '9999', 1000, 'PRTNR00000000001', 'S')");
  ASSERT_EQ(shares::SalvaQuotaDocumento(connessione(), nuova(101, "10", "1.000,00")).stato,
            Stato::Fatto)
      << (rt.messages.empty() ? "" : rt.messages[0].text);
  EXPECT_EQ(shares::SalvaQuotaDocumento(connessione(), modifica(ultimaQuota(), 10, "20", "990,00"))
                .stato,
            Stato::Fatto)
      << (rt.messages.empty() ? "" : rt.messages[0].text);
  // Only the edited share counts: 10 raised to 20, with nothing charged to the other operator's
  // document.
  EXPECT_DOUBLE_EQ(sommaQuote(connessione()), 20);
}

TEST_F(SalvaQuotaDocumento, BadAmountsMissingActivityAndDuplicatesAreRefusedWithNothingWritten) {
  // One share already exists on activity 102, sub-item a/1. It makes the duplicate case possible,
  // and every case must leave exactly this one row.
  quota("000010", 102, "a", 1, 50, 96814);
  struct Caso {
    const char* nome;
    DatiQuotaDocumento dati;
    const char* messaggio;
    const char* controllo;
  };
  auto lire = nuova(101, "", "1.000,00");
  // With lire as the currency, the missing-amount message points at txt_importo rather than
  // txt_importoEuro.
  lire.valuta = "LIRE";
  auto zero = nuova(101, "0", "1.000,00");
  // Both currencies are zero, so the zero check can't pass through a non-zero lire amount.
  zero.importoLire = "0";
  auto testo = nuova(101, "dieci", "1.000,00");
  const Caso casi[] = {
      {"empty euro", nuova(101, "", "1.000,00"), "Attenzione manca l'importo della quota parte .", "txt_importoEuro"},
      {"empty lire", lire, "Attenzione manca l'importo della quota parte .", "txt_importo"},
      {"not a number", testo, "Attenzione manca l'importo della quota parte .", "txt_importoEuro"},
      {"zero", zero, "Attenzione l'importo della quota parte non può essere 0", "txt_importoEuro"},
      {"no activity", nuova(0, "10", "1.000,00"),
       "Nessuna attività formativa selezionata per la quota parte. Annullare l'operazione oppure "
       "scegliere di nuovo l'attività.",
       ""},
      {"activity deleted", nuova(555, "10", "1.000,00"),
       "L'attività selezionata non è più presente nella base dati: è stata eliminata da un altro "
       "utente. Annullare l'operazione e scegliere di nuovo l'attività.",
       ""},
      {"same sub-item twice", nuova(102, "10", "1.000,00"),
       "Esiste già una quota parte del giustificativo Doc 000010, del 01/02/2006, sull'attività "
       "formativa 00000000001 - 2005 - 1 e per la sotto-voce di spesa a - Docenza.1 - Docenti . "
       "Selezionare una sotto-voce di spesa diversa, oppure annullare l'operazione di inserimento "
       "e cambiare attività formativa o giustificativo.",
       "CmbVocediSpesa"},
  };
  // Each case needs a row count of 1 and a remaining amount of 1000 afterwards: a refusal writes
  // nothing, whatever the reason.
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // Each case expects exactly one message, so the previous case's message is cleared first.
    rt.messages.clear();
    const EsitoQuota esito = shares::SalvaQuotaDocumento(connessione(), c.dati);
    EXPECT_EQ(esito.stato, Stato::Rifiutato);
    EXPECT_EQ(esito.controllo, c.controllo);
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].text, c.messaggio);
    EXPECT_EQ(righe("SELECT count(*) FROM GiustifCorsi"), (database::prova::Righe{{"1"}}));
    EXPECT_DOUBLE_EQ(rimanente(connessione()), 1000);
  }
}

// The share of 300 is edited with 700 stored as remaining. The cap is previous plus remaining, 300
// + 700 = 1000, so 1000,01 is refused with that cap in the message, and 1000 is accepted, leaving
// 0.
TEST_F(SalvaQuotaDocumento, ModifyUpToPreviousPlusRemainingAndAShareChangedElsewhereIsAConflict) {
  quota("000010", 101, "a", 1, 300, 580881);
  const long cod = ultimaQuota();
  esegui("UPDATE ElencoGiustif SET ImportoParzialeEuro = 700 WHERE ProgrGiustificativo = '000010'");
  const EsitoQuota oltre = shares::SalvaQuotaDocumento(connessione(), modifica(cod, 300, "1000,01", "700,00"));
  EXPECT_EQ(oltre.stato, Stato::Rifiutato);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text, "Non è possibile specificare un importo superiore a E.1.000,00");
  ASSERT_EQ(shares::SalvaQuotaDocumento(connessione(), modifica(cod, 300, "1000", "700,00")).stato, Stato::Fatto);
  EXPECT_DOUBLE_EQ(rimanente(connessione()), 0);
  EXPECT_DOUBLE_EQ(sommaQuote(connessione()), 1000);
  // Another workstation lowered the share since it was shown: the user must look again.
  esegui("UPDATE GiustifCorsi SET QuotaParteEuro = 900 WHERE CodGiustificativo = ?1", {cod});
  rt.messages.clear();
  // The mismatch gives Conflitto with nothing written: the sum stays 900, not 500.
  EXPECT_EQ(shares::SalvaQuotaDocumento(connessione(), modifica(cod, 1000, "500", "0,00")).stato, Stato::Conflitto);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text,
            "Si è verificato un errore in fase di salvataggio.\r\nIl record in oggetto è stato "
            "modificato da un altro utente.\r\nPrendere visione delle variazioni.");
  EXPECT_DOUBLE_EQ(sommaQuote(connessione()), 900);
}

// Activity 101 also carries a flat-rate share of 100 on sub-item e/31 of document 000000. Lowering
// the activity's share below 5 × 100 = 500 brings the 20% cap under 100, and the save asks first.
TEST_F(SalvaQuotaDocumento, LoweringAShareAsksToLowerTheFlatRateShareAndNoWritesNothing) {
  quota("000010", 101, "a", 1, 500, 968135);
  const long cod = ultimaQuota();
  esegui("UPDATE ElencoGiustif SET ImportoParzialeEuro = 500 WHERE ProgrGiustificativo = '000010'");
  documento("000000", 0, 0, "0000");
  quota("000000", 101, "e", 31, 100, 193627, "0000");
  // Raising never asks; lowering within the cap neither (20% of 520 is 104).
  ASSERT_EQ(shares::SalvaQuotaDocumento(connessione(), modifica(cod, 500, "520", "500,00")).stato, Stato::Fatto);
  EXPECT_TRUE(rt.messages.empty());
  // 400 leaves a cap of 80 under the flat-rate share of 100.
  rt.queueAnswer(forms::Answer::No);
  const EsitoQuota no = shares::SalvaQuotaDocumento(connessione(), modifica(cod, 520, "400", "480,00"));
  EXPECT_EQ(no.stato, Stato::Rinunciato);
  EXPECT_EQ(no.controllo, "txt_importoEuro");
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].title, "Verifica Dati");
  EXPECT_NE(rt.messages[0].text.find("verrà aggiornato ad euro 80,00\r\nProseguire?"), std::string::npos);
  EXPECT_EQ(righe("SELECT QuotaParteEuro FROM GiustifCorsi ORDER BY CodGiustificativo"),
            (database::prova::Righe{{"520"}, {"100"}}));
  // Answering Yes saves 400 and lowers the flat-rate share to the cap of 80, in both currencies.
  rt.queueAnswer(forms::Answer::Yes);
  ASSERT_EQ(shares::SalvaQuotaDocumento(connessione(), modifica(cod, 520, "400", "480,00")).stato, Stato::Fatto);
  EXPECT_EQ(righe("SELECT QuotaParte, QuotaParteEuro FROM GiustifCorsi ORDER BY CodGiustificativo"),
            (database::prova::Righe{{"1", "400"}, {"154902", "80"}}));
  // The remaining amount goes 500 → 480 after the raise to 520, then 480 + 120 = 600 after the
  // drop to 400. Document 000000 plays no part in it.
  EXPECT_DOUBLE_EQ(rimanente(connessione()), 600);
}

// With a flat-rate share already over the cap, keeping 500 or raising to 520 asks nothing. The
// flat-rate share stays at 150.
TEST_F(SalvaQuotaDocumento, KeepingOrRaisingAShareSavesItWhateverTheFlatRateShare) {
  quota("000010", 101, "a", 1, 500, 968135);
  const long cod = ultimaQuota();
  esegui("UPDATE ElencoGiustif SET ImportoParzialeEuro = 500 WHERE ProgrGiustificativo = '000010'");
  documento("000000", 0, 0, "0000");
  // 150 is above 20% of 500 already.
  quota("000000", 101, "e", 31, 150, 290441, "0000");
  EXPECT_EQ(shares::SalvaQuotaDocumento(connessione(), modifica(cod, 500, "500", "500,00")).stato,
            Stato::Fatto);
  EXPECT_EQ(shares::SalvaQuotaDocumento(connessione(), modifica(cod, 500, "520", "500,00")).stato,
            Stato::Fatto);
  EXPECT_TRUE(rt.messages.empty()) << rt.messages[0].text;
  EXPECT_EQ(righe("SELECT QuotaParteEuro FROM GiustifCorsi ORDER BY CodGiustificativo"),
            (database::prova::Righe{{"520"}, {"150"}}));
}

}  // namespace
}  // namespace vordan::testing
