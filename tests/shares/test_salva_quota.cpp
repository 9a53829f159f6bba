// The save of a cost share by activity: the limits of the remaining amount, duplicates,
// credit notes, bad amounts, the CIF pool of a year, the flat-rate cap, and the one
// transaction that re-reads the stored remaining amount and never writes half.
#include <gtest/gtest.h>

#include <string>

#include "quote_prova.h"
#include "shares/salva_quota.h"

namespace vordan::shares {
namespace {

using forms::Answer;
using forms::Icon;

// Refusal text shared by the checks against the remaining amount, both the one shown and the one
// stored.
constexpr const char* MsgQuotaRimanente =
    "Non è possibile specificare un importo superiore a quello indicato alla voce Quota "
    "Rimanente.";

class SalvaQuota : public prova::QuoteProva {
 protected:
  // Builds an Insert request for activity Attivita on item b, sub-item 1, from a document, an
  // amount and a shown remaining. importoLire is non-empty whenever the euro is, so only the cases
  // with no euro leave the lire box empty.
  DatiQuotaAttivita nuova(const std::string& progr, const std::string& euro,
                          const std::string& rimanenteMostrato) {
    DatiQuotaAttivita d;
    d.modoForm = ModoInserzione;
    d.progrGiustificativo = progr;
    d.codTipoGiustif = "1";
    d.flagCif = "N";
    d.importoEuro = euro;
    d.importoLire = euro.empty() ? "" : "1";
    d.quotaRimanenteEuro = rimanenteMostrato;
    d.idAttivita = Attivita;
    d.progrAttivita = "C1 ";
    d.annoInizio = "2010";
    d.progrAccorp = 0;
    d.codVoce = "b";
    d.codSottoVoce = "1";
    d.testoVoce = "b - Docenti";
    d.testoSottoVoce = "1 - Interni";
    d.annualitaCIF = "2006";
    d.grupOpe = "A";
    d.operatore = "123";
    d.codDiret = 7;
    d.annGest = "2010";
    return d;
  }
};

TEST_F(SalvaQuota, NewShareUpToTheRemainingAmountAndNotOneCentMore) {
  documento("000001", 100);
  documento("000002", 100);
  DatiQuotaAttivita d = nuova("000001", "100,00", "100,00");
  // 100 euro × 1936,27 = 193627 lire, the figure expected in QuotaParte.
  d.importoLire = "193.627";
  d.qpDelegata = true;
  const EsitoQuota esito = SalvaQuotaAttivita(c(), d);
  ASSERT_TRUE(esito.fatto());
  EXPECT_TRUE(rt.messages.empty());
  // The whole 100 is taken, so the document's stored remaining drops to 0 in both euro and lire.
  EXPECT_EQ(righe("SELECT ImportoParzialeEuro, ImportoParziale FROM ElencoGiustif"
                  " WHERE ProgrGiustificativo = '000001'"),
            (database::prova::Righe{{"0", "0"}}));
  // The stored share gets annuity 9999 rather than the request's 2006, QPdelegata S from
  // qpDelegata, and a NULL recognised amount.
  EXPECT_EQ(righe("SELECT CodGiustificativo, AnnualitaCif, QuotaParte, QuotaParteEuro,"
                  " QPdelegata, RiconosciutoQuotaParte FROM GiustifCorsi"),
            (database::prova::Righe{
                {std::to_string(esito.codGiustificativo), "9999", "193627", "100", "S", "NULL"}}));

  // One cent over a shown 100,00 on a second document is refused, with focus on the euro box, a
  // critical icon and nothing written.
  const EsitoQuota oltre = SalvaQuotaAttivita(c(), nuova("000002", "100,01", "100,00"));
  EXPECT_EQ(oltre.stato, EsitoQuota::Stato::Rifiutato);
  EXPECT_EQ(oltre.controllo, "txt_importoEuro");
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text, MsgQuotaRimanente);
  EXPECT_EQ(rt.messages[0].title, "Verifica Dati");
  EXPECT_EQ(rt.messages[0].icon, Icon::Critical);
  EXPECT_DOUBLE_EQ(rimanente("000002"), 100);
  EXPECT_EQ(contaQuote(), 1);
}

TEST_F(SalvaQuota, LireOfTheRemainingAmountFollowTheEuroRoundedToUnits) {
  documento("000001", 100);
  ASSERT_TRUE(SalvaQuotaAttivita(c(), nuova("000001", "33,33", "100,00")).fatto());
  // After 33,33 of 100 the euro remaining is 66,67, and the lire remaining follows from it: 66,67
  // × 1936,27 = 129091,12, stored rounded as 129091.
  EXPECT_EQ(righe("SELECT ImportoParzialeEuro, ImportoParziale FROM ElencoGiustif"
                  " WHERE ProgrGiustificativo = '000001'"),
            (database::prova::Righe{{"66.67", "129091"}}));  // 66.67 x 1936.27 = 129091.12
}

TEST_F(SalvaQuota, AStaleRemainingAmountIsRefusedAndNothingIsWritten) {
  // The form showed 100,00; another workstation has since taken 40,00 of the document.
  documento("000001", 60);
  // The shown 100,00 would allow 80, but the stored 60 is re-read and decides.
  const EsitoQuota esito = SalvaQuotaAttivita(c(), nuova("000001", "80,00", "100,00"));
  EXPECT_EQ(esito.stato, EsitoQuota::Stato::Rifiutato);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text, MsgQuotaRimanente);
  EXPECT_DOUBLE_EQ(rimanente("000001"), 60);
  EXPECT_EQ(contaQuote(), 0);
  // What is stored now is still available, to the cent.
  EXPECT_TRUE(SalvaQuotaAttivita(c(), nuova("000001", "60,00", "100,00")).fatto());
  // Taking exactly the stored 60 brings the remaining to zero.
  EXPECT_DOUBLE_EQ(rimanente("000001"), 0);
}

TEST_F(SalvaQuota, AFailedShareWriteLeavesTheRemainingAmountAsItWas) {
  documento("000001", 100);
  // The trigger makes the share insert throw. The unchanged remaining and a transaction depth of 0
  // show that nothing was kept and no transaction was left open.
  esegui("CREATE TRIGGER rifiuta_quota BEFORE INSERT ON GiustifCorsi"
         " BEGIN SELECT RAISE(ABORT, 'disco pieno'); END");
  EXPECT_ANY_THROW(SalvaQuotaAttivita(c(), nuova("000001", "40,00", "100,00")));
  EXPECT_DOUBLE_EQ(rimanente("000001"), 100);
  EXPECT_EQ(c().transactionDepth(), 0);
}

TEST_F(SalvaQuota, ASecondShareOfTheDocumentOnTheSameSubItemIsRefused) {
  documento("000001", 100);
  ASSERT_TRUE(SalvaQuotaAttivita(c(), nuova("000001", "10,00", "100,00")).fatto());
  // Same document, activity and sub-item as the first share, so it is refused even though 1,00
  // fits within 90,00. Focus goes to the item combo.
  const EsitoQuota doppia = SalvaQuotaAttivita(c(), nuova("000001", "1,00", "90,00"));
  EXPECT_EQ(doppia.stato, EsitoQuota::Stato::Rifiutato);
  EXPECT_EQ(doppia.controllo, "CmbVocediSpesa");
  ASSERT_EQ(rt.messages.size(), 1u);
  // The activity is named C1 - 2010 - 0, from progrAttivita, annoInizio and progrAccorp, with the
  // trailing blank of C1 not shown.
  EXPECT_EQ(rt.messages[0].text,
            "Sull'attività formativa C1 - 2010 - 0 e per la sotto-voce di spesa b - Docenti.1 - "
            "Interni, esiste già una quota parte del giustificativo selezionato. Selezionare una "
            "sotto-voce di spesa diversa, oppure annullare l'operazione di inserimento e "
            "cambiare attività formativa o giustificativo");
  EXPECT_EQ(rt.messages[0].title, "Verifica dati");
  // Another sub-item of the same activity takes the document within what is left.
  DatiQuotaAttivita altra = nuova("000001", "90,00", "90,00");
  // Changing only the sub-item makes the pair new, and 90 fits the 90 left.
  altra.codSottoVoce = "2";
  EXPECT_TRUE(SalvaQuotaAttivita(c(), altra).fatto());
  EXPECT_EQ(contaQuote(), 2);
}

TEST_F(SalvaQuota, ACreditNoteShareNeedsTheInvoiceShareAndStaysWithinIt) {
  documento("000001", 100, 1, true, "F1");
  notaDiCredito("000002", 50, "F1");
  DatiQuotaAttivita d = nuova("000002", "30,00", "50,00");
  // With document type 4, the save looks for the share of the referenced invoice on the same
  // activity and sub-item. None exists yet, so the request is refused.
  d.codTipoGiustif = "4";
  EXPECT_EQ(SalvaQuotaAttivita(c(), d).stato, EsitoQuota::Stato::Rifiutato);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text,
            "Attenzione non esiste una corrispondente quota parte della fattura di riferimento "
            "(su queste attività e sottovoce di spesa).");
  EXPECT_EQ(rt.messages[0].title, "Verifica dati");

  // Gives the invoice a 30 share, so the note's share may reach 30 but not 30,01.
  quota("000001", 30);
  d.importoEuro = "30,01";
  EXPECT_EQ(SalvaQuotaAttivita(c(), d).controllo, "txt_importoEuro");
  // Two messages, because the earlier refusal was not cleared from the record.
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[1].text,
            "Attenzione l'importo della corrispondente fattura di riferimento (su queste "
            "attività e sottovoce di spesa) è inferiore.");
  EXPECT_EQ(rt.messages[1].title, "Verifica Dati");
  d.importoEuro = "30,00";
  EXPECT_TRUE(SalvaQuotaAttivita(c(), d).fatto());
  // The note's own remaining drops from 50 to 20.
  EXPECT_DOUBLE_EQ(rimanente("000002"), 20);
}

TEST_F(SalvaQuota, MissingZeroAndNonNumericAmountsAreRefused) {
  documento("000001", 100);
  struct Caso {
    std::string lire, euro, valuta, messaggio, controllo;
  };
  const std::string manca = "Attenzione manca l'importo della quota parte .";
  const std::string zero = "Attenzione l'importo della quota parte non può essere 0";
  // Each case sets both boxes and the working currency. Focus goes to the box of that currency; a
  // non-numeric euro counts as missing, and zero has its own message.
  for (const Caso& caso : {Caso{"", "", "EURO", manca, "txt_importoEuro"},
                           Caso{"", "", "LIRE", manca, "txt_importo"},
                           Caso{"12", "abc", "EURO", manca, "txt_importoEuro"},
                           Caso{"0", "0,00", "EURO", zero, "txt_importoEuro"},
                           Caso{"0", "0", "LIRE", zero, "txt_importo"}}) {
    // clearRecord empties the messages, so each case sees exactly its own refusal.
    rt.clearRecord();
    DatiQuotaAttivita d = nuova("000001", caso.euro, "100,00");
    d.importoLire = caso.lire;
    d.valuta = caso.valuta;
    const EsitoQuota esito = SalvaQuotaAttivita(c(), d);
    EXPECT_EQ(esito.controllo, caso.controllo) << caso.lire << "/" << caso.euro;
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].text, caso.messaggio);
  }
  // No case wrote a share or touched the remaining.
  EXPECT_EQ(contaQuote(), 0);
  EXPECT_DOUBLE_EQ(rimanente("000001"), 100);
}

TEST_F(SalvaQuota, AnActivityDeletedMeanwhileIsRefused) {
  documento("000001", 100);
  // Deleting every course makes the request's activity vanish between the form and the save.
  esegui("DELETE FROM Corsi");
  EXPECT_EQ(SalvaQuotaAttivita(c(), nuova("000001", "10,00", "100,00")).stato,
            EsitoQuota::Stato::Rifiutato);
  ASSERT_EQ(rt.messages.size(), 1u);
  // Only a fragment of the refusal is checked.
  EXPECT_NE(rt.messages[0].text.find("non è più presente"), std::string::npos);
  EXPECT_EQ(contaQuote(), 0);
  EXPECT_DOUBLE_EQ(rimanente("000001"), 100);
}

TEST_F(SalvaQuota, ModifyUpToPreviousPlusRemainingAndNotOneCentMore) {
  documento("000001", 60);
  const long cod = quota("000001", 40);
  DatiQuotaAttivita d = nuova("000001", "100,01", "60,00");
  d.modoForm = ModoModifica;
  d.codGiustificativo = std::to_string(cod);
  d.importoPrecedenteEuro = 40;
  // The Modify limit is the previous 40 plus the stored 60 = 100, so 100,01 is refused and the
  // message names the limit.
  EXPECT_EQ(SalvaQuotaAttivita(c(), d).stato, EsitoQuota::Stato::Rifiutato);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text, "Non è possibile specificare un importo superiore a E.100,00");
  d.importoEuro = "100,00";
  const EsitoQuota esito = SalvaQuotaAttivita(c(), d);
  ASSERT_TRUE(esito.fatto());
  // Modify rewrites the same share code instead of inserting a new one.
  EXPECT_EQ(esito.codGiustificativo, cod);
  // Raising 40 to 100 uses all 60 left.
  EXPECT_DOUBLE_EQ(rimanente("000001"), 0);
  EXPECT_EQ(uno("SELECT QuotaParteEuro FROM GiustifCorsi"), "100");
}

TEST_F(SalvaQuota, ModifyOfAShareChangedOrDeletedElsewhereIsAConflict) {
  documento("000001", 60);
  const long cod = quota("000001", 40);
  DatiQuotaAttivita d = nuova("000001", "50,00", "60,00");
  d.modoForm = ModoModifica;
  d.codGiustificativo = std::to_string(cod);
  d.importoPrecedenteEuro = 45;  // the form shows what another workstation has changed
  // The stored 40 differs from the 45 the request believes was there, so the save reports a
  // conflict and changes nothing.
  EXPECT_EQ(SalvaQuotaAttivita(c(), d).stato, EsitoQuota::Stato::Conflitto);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text,
            "Si è verificato un errore in fase di salvataggio.\r\nIl record in oggetto è stato "
            "modificato da un altro utente.\r\nPrendere visione delle variazioni.");
  EXPECT_DOUBLE_EQ(rimanente("000001"), 60);
  esegui("DELETE FROM GiustifCorsi");
  d.importoPrecedenteEuro = 40;
  // With the share gone, even the matching previous amount gives a conflict.
  EXPECT_EQ(SalvaQuotaAttivita(c(), d).stato, EsitoQuota::Stato::Conflitto);
  EXPECT_DOUBLE_EQ(rimanente("000001"), 60);
}

// The head-office pool of 2006: 500,00 of head-office shares; a 2005 pool row beside it
// must never be the one touched.
class SalvaQuotaCIF : public SalvaQuota {
 protected:
  // Seeds a 500 head-office share for 2006 on document 000009 and a 2005 pool row for 000000 with
  // 77 left.
  void SetUp() override {
    SalvaQuota::SetUp();
    documento("000009", 0);
    esegui("INSERT INTO GiustifSede (GrupOpe, Operatore, ProgrGiustificativo, CodVoceSpesa,"
           " CodSottoVoceSpesa, QuotaParteEuro, AnnualitaCif)"
           " VALUES ('A', 123, '000009', 'e', 31, 500, '2006')");
    esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
           " ImportoParzialeEuro, ImportoParziale) VALUES ('A', 123, '000000', '2005', 77, 0)");
  }
  // Pool Insert on item e, sub-item 31, of document 000000, with 500,00 shown, no document type
  // and CIF flag S.
  DatiQuotaAttivita nuovaCIF(const std::string& euro) {
    DatiQuotaAttivita d = nuova("000000", euro, "500,00");
    d.modoForm = ModoInserzioneCIF;
    d.codTipoGiustif = "";
    d.flagCif = "S";
    d.codVoce = "e";
    d.codSottoVoce = "31";
    return d;
  }
};

TEST_F(SalvaQuotaCIF, APoolShareLowersThePoolOfItsOwnYearOnly) {
  const EsitoQuota esito = SalvaQuotaAttivita(c(), nuovaCIF("300,00"));
  ASSERT_TRUE(esito.fatto()) << (rt.messages.empty() ? "" : rt.messages[0].text);
  // After 300 of 500, the 2006 row shows 500 total and 200 left while the 2005 row keeps its 77;
  // the share takes the pool year 2006.
  EXPECT_EQ(righe("SELECT AnnualitaCif, ImportoTotaleEuro, ImportoParzialeEuro FROM ElencoGiustif"
                  " WHERE ProgrGiustificativo = '000000' ORDER BY AnnualitaCif"),
            (database::prova::Righe{{"2005", "0", "77"}, {"2006", "500", "200"}}));
  EXPECT_EQ(uno("SELECT AnnualitaCif FROM GiustifCorsi"), "2006");
}

TEST_F(SalvaQuotaCIF, APoolShareAboveWhatThePoolHoldsNowIsRefused) {
  // The form offered 500,00; another workstation has since taken 450,00 of the pool.
  documentoCIF("2006");
  // A 450 share is created and then moved to activity 200, leaving 50 in the 2006 pool; 50,01 is
  // refused and the message names 50,00.
  quota("000000", 450, "e", 31, "2006", Attivita);
  esegui("UPDATE GiustifCorsi SET IdAttivita = 200");
  const EsitoQuota esito = SalvaQuotaAttivita(c(), nuovaCIF("50,01"));
  EXPECT_EQ(esito.stato, EsitoQuota::Stato::Rifiutato);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text,
            "L'importo della quota parte supera la disponibilità residua dell'insieme dei Costi "
            "Indiretti di funzionamento\r\ncui il giustificativo appartiene. Non è possibile "
            "specificare un importo superiore ad Euro 50,00");
  // Only the other activity's share exists.
  EXPECT_EQ(contaQuote(), 1);
}

class SalvaQuotaForfait : public SalvaQuota {
 protected:
  void SetUp() override {
    SalvaQuota::SetUp();
    // Shares of 9000 and 1000 make 10000 of direct costs. The flat-rate share is 1800, within 20%
    // of that.
    documento("000001", 0);
    diretta = quota("000001", 9000);
    quota("000001", 1000, "c");
    quotaForfait(1800);
  }
  long diretta = 0;
};

TEST_F(SalvaQuotaForfait, LoweringADirectShareAsksToLowerTheFlatRateShare) {
  // Lowering the 9000 share to 7000 leaves 8000 of direct costs. 20% of that is 1600, below the
  // 1800 flat-rate share, so the save asks before going on.
  DatiQuotaAttivita d = nuova("000001", "7.000,00", "0,00");
  d.modoForm = ModoModifica;
  d.codGiustificativo = std::to_string(diretta);
  d.importoPrecedenteEuro = 9000;
  rt.queueAnswer(Answer::No);
  const EsitoQuota no = SalvaQuotaAttivita(c(), d);
  // No gives Rinunciato with focus on the amount, and the stored 9000 is left as it was.
  EXPECT_EQ(no.stato, EsitoQuota::Stato::Rinunciato);
  EXPECT_EQ(no.controllo, "txt_importoEuro");
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text,
            "La riduzione dell'importo della quota parte comporta la riduzione dell'importo dei "
            "costi diretti dell'attività.\r\nPer l'attività è presente una quota parte sui costi "
            "indiretti (a gestione forfettaria).\r\nL'importo di questa quota parte (1.800,00 "
            "euro) supera la disponibilità ricalcolata (pari al 20% dei costi diretti).\r\nPer "
            "poter ridurre l'importo di questa quota parte occorre ridurre l'importo della quota "
            "parte relativa ai costi indiretti.\r\nRispondendo Sì l'importo della quota parte "
            "indiretta verrà aggiornato ad euro 1.600,00\r\nProseguire?");
  EXPECT_EQ(rt.messages[0].title, "Verifica Dati");
  EXPECT_DOUBLE_EQ(
      c().scalar("SELECT QuotaParteEuro FROM GiustifCorsi WHERE CodGiustificativo = ?1", {diretta})
          .number(),
      9000);

  rt.queueAnswer(Answer::Yes);
  ASSERT_TRUE(SalvaQuotaAttivita(c(), d).fatto());
  // Yes saves the lowered share and brings the flat-rate share down to 1600 euro and 3098032 lire.
  EXPECT_EQ(forfait(), std::make_pair(3098032.0, 1600.0));  // 1600 x 1936.27 = 3098032
}

TEST_F(SalvaQuotaForfait, KeepingOrRaisingAShareSavesItWhateverTheFlatRateShare) {
  // A flat-rate share already above 20% of the direct costs (as a credit note's share
  // leaves it): a Modify that does not lower the share asks nothing and is saved.
  esegui("UPDATE GiustifCorsi SET QuotaParteEuro = 2500 WHERE ProgrGiustificativo = '000000'");
  esegui("UPDATE ElencoGiustif SET ImportoParzialeEuro = 500 WHERE ProgrGiustificativo = '000001'");
  // 9000 keeps the share and 9500 raises it by the 500 left. Neither lowers direct costs, so
  // neither asks a question.
  for (const char* euro : {"9.000,00", "9.500,00"}) {
    SCOPED_TRACE(euro);
    DatiQuotaAttivita d = nuova("000001", euro, "500,00");
    d.modoForm = ModoModifica;
    d.codGiustificativo = std::to_string(diretta);
    // The previous amount is re-read on each pass, so the second pass compares with what the first
    // stored.
    d.importoPrecedenteEuro = ImportoDaTesto(uno(
        "SELECT QuotaParteEuro FROM GiustifCorsi WHERE CodGiustificativo = " +
        std::to_string(diretta))).value_or(0);
    rt.clearRecord();
    const EsitoQuota esito = SalvaQuotaAttivita(c(), d);
    EXPECT_TRUE(esito.fatto()) << (rt.messages.empty() ? "" : rt.messages[0].text);
    EXPECT_TRUE(rt.messages.empty());
    // The flat-rate share keeps its 2500 in both passes.
    EXPECT_EQ(forfait().second, 2500);
  }
  EXPECT_EQ(uno("SELECT QuotaParteEuro FROM GiustifCorsi WHERE CodGiustificativo = " +
                std::to_string(diretta)),
            "9500");
}

TEST_F(SalvaQuotaForfait, AFlatRateShareIsCappedByTheDirectCostsStoredNow) {
  // Removes the existing flat-rate share so that a new one can be inserted.
  esegui("DELETE FROM GiustifCorsi WHERE ProgrGiustificativo = '000000'");
  DatiQuotaAttivita d = nuova("000000", "2.000,01", "2.000,00");
  d.modoForm = ModoInserzioneCIFForfait;
  d.annualitaCIF = "0000";
  d.codVoce = "e";
  d.codSottoVoce = "31";
  // The stored direct costs are 10000, so the cap is 20% = 2000, and 2000,01 is refused.
  EXPECT_EQ(SalvaQuotaAttivita(c(), d).stato, EsitoQuota::Stato::Rifiutato);
  d.importoEuro = "2.000,00";
  d.importoLire = "3.872.540";
  ASSERT_TRUE(SalvaQuotaAttivita(c(), d).fatto());
  // 3872540 lire = 2000 × 1936,27, stored with the 2000 euro.
  EXPECT_EQ(forfait(), std::make_pair(3872540.0, 2000.0));
}

}  // namespace
}  // namespace vordan::shares
