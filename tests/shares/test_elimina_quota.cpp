// Delete of a cost share by activity with its locks, the give-back to the document, the
// neighbour shown next and the flat-rate re-cap; the locks of New and Modify; the CIF share
// New prepares.
#include <gtest/gtest.h>

#include <string>

#include "quote_prova.h"
#include "shares/elimina_quota.h"

namespace vordan::shares {
namespace {

using forms::Answer;
using forms::Icon;

// Fixture on QuoteProva's activity 100: it builds delete requests and checks by share code whether
// a GiustifCorsi row is still there.
class EliminaQuota : public prova::QuoteProva {
 protected:
  // Every request built here targets item b/1, CIF year "2006" and operator A/123, with the
  // numeric row id passed as text. Tests that need a lock, the CIF view or another item change
  // those fields on the returned copy.
  DatiEliminaQuota elimina(long cod, const std::string& progr = "000001") {
    DatiEliminaQuota d;
    d.codGiustificativo = std::to_string(cod);
    d.progrGiustificativo = progr;
    d.idAttivita = Attivita;
    d.codVoce = "b";
    d.codSottoVoce = "1";
    d.annualitaCIF = "2006";
    d.grupOpe = "A";
    d.operatore = "123";
    return d;
  }
  // scalar yields null when no row matches, so a missing share reads as false.
  bool esiste(long cod) {
    return !c().scalar("SELECT 1 FROM GiustifCorsi WHERE CodGiustificativo = ?1", {cod}).isNull();
  }
};

// Worked case: the document has 100 left and the share holds 40, so deleting gives 100 + 40 = 140
// back, and the lire column becomes 140 × 1936.27 with no rounding. The code is 0 because no other
// share is left to show. The two messages are the question, then the notice.
TEST_F(EliminaQuota, GivesTheStoredAmountBackToTheDocument) {
  documento("000001", 100);
  const long cod = quota("000001", 40);
  rt.queueAnswer(Answer::Yes);
  const EsitoQuota esito = EliminaQuotaAttivita(c(), elimina(cod));
  ASSERT_TRUE(esito.fatto());
  EXPECT_EQ(esito.codGiustificativo, 0);
  EXPECT_FALSE(esiste(cod));
  EXPECT_DOUBLE_EQ(rimanente("000001"), 140);
  // Lire not rounded to units on the give-back.
  EXPECT_DOUBLE_EQ(
      c().scalar("SELECT ImportoParziale FROM ElencoGiustif WHERE ProgrGiustificativo = '000001'")
          .number(),
      140 * 1936.27);
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[0].text, "Confermi cancellazione ?");
  EXPECT_EQ(rt.messages[0].title, "Cancella Quota Parte");
  EXPECT_EQ(rt.messages[1].text, "La quota parte è stata cancellata.");
  EXPECT_EQ(rt.messages[1].title, "Elimina Quota Parte");
  EXPECT_EQ(rt.messages[1].icon, Icon::Information);
}

// Answering No returns Rinunciato before anything is written: the share stays and the document's
// remaining amount is still 100.
TEST_F(EliminaQuota, NoAtTheConfirmationChangesNothing) {
  documento("000001", 100);
  const long cod = quota("000001", 40);
  rt.queueAnswer(Answer::No);
  EXPECT_EQ(EliminaQuotaAttivita(c(), elimina(cod)).stato, EsitoQuota::Stato::Rinunciato);
  EXPECT_TRUE(esiste(cod));
  EXPECT_DOUBLE_EQ(rimanente("000001"), 100);
}

// Three 1-euro shares on three documents, in insertion order. The first has nothing before it, so
// the one after it is shown. Once the first is gone, the third's neighbour is the one before it.
// The second is expected both times.
TEST_F(EliminaQuota, TheNeighbourIsTheShareBeforeElseTheOneAfter) {
  documento("000001", 100);
  documento("000002", 100);
  documento("000003", 100);
  const long primo = quota("000001", 1);
  const long secondo = quota("000002", 1);
  const long terzo = quota("000003", 1);
  rt.queueAnswer(Answer::Yes);
  EXPECT_EQ(EliminaQuotaAttivita(c(), elimina(primo, "000001")).codGiustificativo, secondo);
  rt.queueAnswer(Answer::Yes);
  EXPECT_EQ(EliminaQuotaAttivita(c(), elimina(terzo, "000003")).codGiustificativo, secondo);
}

// The row is removed behind the routine's back, so the delete finds nothing. It reports Conflitto
// and does not raise the document's remaining amount.
TEST_F(EliminaQuota, AShareDeletedElsewhereIsAConflictAndGivesNothingBack) {
  documento("000001", 100);
  const long cod = quota("000001", 40);
  esegui("DELETE FROM GiustifCorsi");
  rt.queueAnswer(Answer::Yes);
  EXPECT_EQ(EliminaQuotaAttivita(c(), elimina(cod)).stato, EsitoQuota::Stato::Conflitto);
  EXPECT_DOUBLE_EQ(rimanente("000001"), 100);
}

// Both shares sit on b/1, one on invoice F1 and one on the credit note that refers to F1. The
// dossier's R1 lock is set as well, yet the only message is the credit-note one, so that check
// comes first.
TEST_F(EliminaQuota, ACreditNoteShareBlocksTheInvoiceShareBeforeAnyLock) {
  documento("000001", 100, 1, true, "F1");
  notaDiCredito("000002", 50, "F1");
  const long cod = quota("000001", 40);
  quota("000002", 10);
  DatiEliminaQuota d = elimina(cod);
  d.vincoli.r1Stampato = true;
  EXPECT_EQ(EliminaQuotaAttivita(c(), d).stato, EsitoQuota::Stato::Rifiutato);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text,
            "Attenzione: sulla stessa sottovoce di spesa esiste una quota parte relativa alla "
            "Nota di Accredito.");
  EXPECT_TRUE(esiste(cod));
}

TEST_F(EliminaQuota, LocksOfNewModifyAndDelete) {
  documento("000001", 100);
  const long cod = quota("000001", 40);
  VincoliPratica r1;
  r1.r1Stampato = true;
  VincoliPratica revisore;
  revisore.revisoreRichiesto = true;

  // New is refused on R1 sent or on the auditor's request, each with its own message. Empty
  // constraints pass without a message, which is why exactly two are recorded.
  EXPECT_EQ(VerificaVincoliNuova(r1).stato, EsitoQuota::Stato::Rifiutato);
  EXPECT_EQ(VerificaVincoliNuova(revisore).stato, EsitoQuota::Stato::Rifiutato);
  EXPECT_TRUE(VerificaVincoliNuova({}).fatto());
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[0].text,
            "Per la pratica selezionata risulta già inviato il modello R1.\r\nNon è possibile "
            "inserire nuove quote parte.");
  EXPECT_EQ(rt.messages[0].title, "Inserimento non effettuabile");
  EXPECT_EQ(rt.messages[1].text,
            "Per la pratica selezionata risulta già inviata la richiesta del revisore.\r\nNon è "
            "possibile inserire nuove quote parte.");

  // Modify looks at the share's own TXconR1, not at the dossier's R1.
  rt.clearRecord();
  // The dossier's R1 flag alone does not stop Modify when the share itself was not sent with R1.
  EXPECT_TRUE(VerificaVincoliModifica(r1, {}).fatto());
  QuotaCorrente trasmessa;
  trasmessa.txConR1 = true;
  EXPECT_EQ(VerificaVincoliModifica({}, trasmessa).stato, EsitoQuota::Stato::Rifiutato);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text,
            "La quota parte in oggetto è stata già trasmessa unitamente al modello R1.");
  EXPECT_EQ(rt.messages[0].title, "Modifica non abilitata.");
  EXPECT_EQ(rt.messages[0].icon, Icon::Information);
  QuotaCorrente riconosciuta;
  riconosciuta.riconosciutoPresente = true;
  // A share with a recognised amount turns Modify into a question: answering No gives Rinunciato,
  // not Rifiutato.
  rt.queueAnswer(Answer::No);
  EXPECT_EQ(VerificaVincoliModifica({}, riconosciuta).stato, EsitoQuota::Stato::Rinunciato);

  rt.clearRecord();
  // Delete with the dossier's R1 sent is refused with the delete wording, and the share stays.
  DatiEliminaQuota d = elimina(cod);
  d.vincoli = r1;
  EXPECT_EQ(EliminaQuotaAttivita(c(), d).stato, EsitoQuota::Stato::Rifiutato);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text,
            "Attenzione: per la pratica è già avvenuta la trasmissione del modello R1.\r\nNon è "
            "possibile modificare o rimuovere le quote parte.");
  EXPECT_TRUE(esiste(cod));
}

// Direct costs 10.000,00 (8.000 + 2.000, paid) and a flat-rate share.
class EliminaQuotaForfait : public EliminaQuota {
 protected:
  // Direct costs are 8.000 on item c plus 2.000 on b/1, both on paid documents with nothing left.
  // The cap is 20% of 10.000 = 2.000, and after the 2.000 share is removed it becomes 20% of 8.000
  // = 1.600.
  void SetUp() override {
    EliminaQuota::SetUp();
    documento("000001", 0);
    documento("000002", 0);
    quota("000001", 8000, "c");
    daTogliere = quota("000002", 2000);
  }
  // The 2.000 share on b/1, which matches the item that elimina() fills in.
  long daTogliere = 0;
};

// The flat-rate share of 1.800 is above the new cap of 1.600. The question about it comes before
// any delete confirmation. Answering No stops everything: the share stays and the flat rate stays
// 1800.
TEST_F(EliminaQuotaForfait, AsksToLowerTheFlatRateShareToTheNewCap) {
  quotaForfait(1800);
  rt.queueAnswer(Answer::No);
  EXPECT_EQ(EliminaQuotaAttivita(c(), elimina(daTogliere, "000002")).stato,
            EsitoQuota::Stato::Rinunciato);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text,
            "La cancellazione della quota parte comporta la riduzione dell'importo dei costi "
            "diretti dell'attività.\r\nPer l'attività è presente una quota parte sui costi "
            "indiretti il cui importo è pari ad euro 1.800,00.\r\nL'importo di questa quota parte "
            "supera la disponibilità ricalcolata (pari al 20% dei costi diretti).\r\nPer poter "
            "proseguire occorre aggiornare l'importo della quota parte relativa ai costi "
            "indiretti.\r\nRispondendo Sì, l'importo verrà aggiornato ad euro 1.600,00\r\n"
            "Procedere?");
  EXPECT_EQ(rt.messages[0].title, "Verifica Dati");
  EXPECT_TRUE(esiste(daTogliere));
  EXPECT_EQ(uno("SELECT QuotaParteEuro FROM GiustifCorsi WHERE ProgrGiustificativo = '000000'"),
            "1800");

  rt.clearRecord();
  rt.queueAnswer(Answer::Yes);  // Yes is the confirmation: no second question
  ASSERT_TRUE(EliminaQuotaAttivita(c(), elimina(daTogliere, "000002")).fatto());
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[1].text, "La quota parte è stata cancellata.");
  EXPECT_FALSE(esiste(daTogliere));
  // 1.600 × 1936.27 = 3.098.032, so the lire amount of the flat-rate share is rewritten together
  // with the euro one.
  EXPECT_EQ(forfait(), std::make_pair(3098032.0, 1600.0));
}

// A flat rate exactly at the new cap (1.600) raises no question: the first message is the ordinary
// confirmation, and the flat rate is left untouched.
TEST_F(EliminaQuotaForfait, AShareAtTheNewCapIsNotQuestioned) {
  quotaForfait(1600);
  rt.queueAnswer(Answer::Yes);
  ASSERT_TRUE(EliminaQuotaAttivita(c(), elimina(daTogliere, "000002")).fatto());
  ASSERT_FALSE(rt.messages.empty());
  EXPECT_EQ(rt.messages[0].text, "Confermi cancellazione ?");
  EXPECT_EQ(uno("SELECT QuotaParteEuro FROM GiustifCorsi WHERE ProgrGiustificativo = '000000'"),
            "1600");
}

// With item c gone, the 2.000 share is the only direct cost. Deleting it leaves a cap of 0, and
// the flat-rate share is deleted rather than set to 0.
TEST_F(EliminaQuotaForfait, NoDirectCostsLeftDeletesTheFlatRateShare) {
  esegui("DELETE FROM GiustifCorsi WHERE CodVoceSpesa = 'c'");
  quotaForfait(400);
  rt.queueAnswer(Answer::Yes);
  ASSERT_TRUE(EliminaQuotaAttivita(c(), elimina(daTogliere, "000002")).fatto());
  EXPECT_EQ(uno("SELECT count(*) FROM GiustifCorsi WHERE ProgrGiustificativo = '000000'"), "0");
}

TEST_F(EliminaQuotaForfait, AShareOutsideTheDirectCostsLowersNoCap) {
  // An unpaid document's share is no direct cost: deleting it leaves the cap at 2.000,00.
  documento("000003", 0, 1, false);
  const long nonPagata = quota("000003", 5000, "d");
  // The flat rate equals the 2.000 cap, so any fall in direct costs would bring the question. The
  // plain confirmation shows that the cap did not move.
  quotaForfait(2000);
  rt.queueAnswer(Answer::Yes);
  ASSERT_TRUE(EliminaQuotaAttivita(c(), elimina(nonPagata, "000003")).fatto());
  EXPECT_EQ(rt.messages[0].text, "Confermi cancellazione ?");
  EXPECT_EQ(uno("SELECT QuotaParteEuro FROM GiustifCorsi WHERE ProgrGiustificativo = '000000'"),
            "2000");
}

TEST_F(EliminaQuotaForfait, APoolShareIsDeletedWhateverTheFlatRateShare) {
  // The CIF view: a pool share is no direct cost, and a flat-rate share already above
  // the cap is no reason to refuse its deletion.
  quotaForfait(2500);
  documentoCIF("2006");
  // A 300-euro pool share on e/31 for year 2006. The request is switched to the CIF view (optCIFno
  // false) and to item e/31 so that it matches this share.
  const long delPool = quota("000000", 300, "e", 31, "2006");
  DatiEliminaQuota d = elimina(delPool, "000000");
  d.optCIFno = false;
  d.codVoce = "e";
  d.codSottoVoce = "31";
  rt.queueAnswer(Answer::Yes);
  const EsitoQuota esito = EliminaQuotaAttivita(c(), d);
  EXPECT_TRUE(esito.fatto()) << (rt.messages.empty() ? "" : rt.messages.back().text);
  EXPECT_FALSE(esiste(delPool));
  // The flat rate keeps 2.500 even though it is above the cap.
  EXPECT_EQ(forfait().second, 2500);
}

class NuovaQuotaCIFProva : public EliminaQuota {
 protected:
  // The request asks for a new CIF share on e/31 with CIF chosen, on a dossier that does not ask
  // for the flat rate. Directive 7/2010 matches the course inserted by QuoteProva.
  DatiNuovaCIF dati(const std::string& annualita) {
    DatiNuovaCIF d;
    d.grupOpe = "A";
    d.operatore = "123";
    d.idAttivita = Attivita;
    d.codVoce = "e";
    d.codSottoVoce = "31";
    d.annualitaCIF = annualita;
    d.optCIFsi = true;
    d.sceltaForfaitPratica = "N";
    d.codDiret = 7;
    d.annGest = "2010";
    return d;
  }
};

// The head-office share of 500 on e/31 for 2006 is the ceiling. Once the activity has its own 2006
// pool share, a second one is refused, and the CIF options are handed back to the form to
// re-enable.
TEST_F(NuovaQuotaCIFProva, TheHeadOfficePoolOfTheYearGivesTheCeiling) {
  documento("000009", 0);
  esegui("INSERT INTO GiustifSede (GrupOpe, Operatore, ProgrGiustificativo, CodVoceSpesa,"
         " CodSottoVoceSpesa, QuotaParteEuro, AnnualitaCif)"
         " VALUES ('A', 123, '000009', 'e', 31, 500, '2006')");
  const NuovaQuotaCIF n = PreparaNuovaQuotaCIF(c(), dati("2006"));
  ASSERT_TRUE(n.esito.fatto());
  EXPECT_EQ(n.modoForm, "InserzioneCIF");
  EXPECT_EQ(n.descrizione, "Insieme dei C.I.F. 2006");
  EXPECT_DOUBLE_EQ(n.importoMassimo, 500);

  documentoCIF("2006");
  quota("000000", 10, "e", 31, "2006");
  const NuovaQuotaCIF doppia = PreparaNuovaQuotaCIF(c(), dati("2006"));
  EXPECT_EQ(doppia.esito.stato, EsitoQuota::Stato::Rifiutato);
  EXPECT_TRUE(doppia.riabilitaOpzioniCIF);
  EXPECT_EQ(rt.messages.back().text,
            "Per l'attività selezionata è già stata inserita una quota parte su questa voce di "
            "spesa/annualità.");
}

TEST_F(NuovaQuotaCIFProva, AnEmptyPoolAndAnActivityWithoutDirectCostsStop) {
  documento("000009", 0);
  // No head-office share exists for 2007, so the pool is 0 and the preparation stops with the
  // availability message.
  EXPECT_EQ(PreparaNuovaQuotaCIF(c(), dati("2007")).esito.stato, EsitoQuota::Stato::Rifiutato);
  EXPECT_EQ(rt.messages.back().text,
            "La disponibilità dell'insieme Costi Indiretti di Funzionamento è pari a 0.\r\n"
            "Verificare i dati inseriti nella sezione\r\n'Quote parte CIF di livello Sede "
            "Organismo'.");
  // On a flat-rate dossier the ceiling is 20% of the direct costs. This activity has no shares at
  // all, so the ceiling is 0,00 and the request is refused.
  direttivaForfait();
  DatiNuovaCIF d = dati("2006");
  d.sceltaForfaitPratica = "S";
  const NuovaQuotaCIF n = PreparaNuovaQuotaCIF(c(), d);
  EXPECT_EQ(n.esito.stato, EsitoQuota::Stato::Rifiutato);
  EXPECT_EQ(rt.messages.back().text,
            "Per l'attività selezionata non è possibile inserire una quota parte CIF.\r\nIl "
            "valore massimo inseribile (corrispondente al 20% della somma delle quote parte dei "
            "costi diretti) \r\na livello di singola attività è pari a 0,00 euro.");
}

}  // namespace
}  // namespace vordan::shares
