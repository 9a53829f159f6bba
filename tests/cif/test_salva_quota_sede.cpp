// Saving and deleting a head-office share: every refusal with its exact text, the
// document's remaining amount and the year's pool after a save and a delete, the share
// found by its own id, sub-item 31, and a document or share changed by another
// workstation (the conflict message, nothing written).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "cif/salva_quota_sede.h"
#include "platform/text/format.h"
#include "quote_sede_prova.h"

namespace vordan::cif {
namespace {

using forms::Answer;
using forms::Icon;

// Fixture for direct calls to the save and delete functions. Share data is built in code rather
// than read from a window.
class SalvaQuotaSedeTest : public testing::QuoteSedeProva {
 protected:
  // Converts euro to lire at 1936.27 and formats the result with grouped thousands and no
  // decimals. For example, 100 euro gives 193627 before formatting.
  static std::string lire(double euro) { return text::Format(euro * 1936.27, "###,###,###,##0"); }

  // Builds the data of a new share: item q, sub-item 5, invoice type 1, operator A/123, amount
  // written in euro and lire, and the remaining amount as the caller gives it.
  static DatiQuotaSede nuova(const std::string& progr, double euro, const std::string& rimanente,
                             const std::string& annualita = "2010") {
    DatiQuotaSede d;
    d.modalita = ModoSedeInserzione;
    d.codVoce = "q";
    d.codSottoVoce = "5";
    d.testoVoce = "q - Altre";
    d.testoSottoVoce = "5 - Varie";
    d.progrGiustificativo = progr;
    d.codTipoGiustif = "1";
    d.importoEuro = text::Format(euro, "###,##0.00");
    d.importoLire = lire(euro);
    // The remaining amount is the text the caller passes, not a value read from the database. A
    // text that differs from the stored value makes the save end in the conflict.
    d.quotaRimanenteEuro = rimanente;
    d.grupOpe = "A";
    d.operatore = "123";
    d.annualitaCIF = annualita;
    return d;
  }
  // Turns a new share into a change of share contatore from da to a. The starting item is q/5, and
  // the starting lire amount is da × 1936.27, left unrounded.
  static DatiQuotaSede cambio(long contatore, const std::string& progr, double da, double a,
                              const std::string& rimanente, const std::string& annualita = "2010") {
    DatiQuotaSede d = nuova(progr, a, rimanente, annualita);
    d.modalita = ModoSedeModifica;
    d.contatore = contatore;
    d.codVoceIniziale = "q";
    d.codSottoVoceIniziale = "5";
    d.quotaInizialeEuro = da;
    d.quotaIniziale = da * 1936.27;
    return d;
  }
  // A text snapshot of every document's number, year and partial amounts, and of every share's
  // counter, item, sub-item and amount. Two equal snapshots show that nothing was written.
  static std::string statoDati() {
    std::string s;
    for (const auto& r : righe("SELECT ProgrGiustificativo, AnnualitaCif, ImportoParzialeEuro,"
                               " ImportoParziale FROM ElencoGiustif ORDER BY rowid"))
      s += r[0] + "/" + r[1] + "/" + r[2] + "/" + r[3] + ";";
    for (const auto& r : righe("SELECT Contatore, CodVoceSpesa, CodSottoVoceSpesa, QuotaParteEuro"
                               " FROM GiustifSede ORDER BY Contatore"))
      s += r[0] + "/" + r[1] + "/" + r[2] + "/" + r[3] + ";";
    return s;
  }
};

// One refusal case. The setup writes its rows and returns the data to save. The case then lists
// the expected text, title and icon, plus the control named in the result (empty for none).
struct CasoRifiuto {
  const char* nome;
  std::function<DatiQuotaSede()> prepara;
  std::string messaggio;
  std::string titolo;
  Icon icona;
  std::string controllo;
};

TEST_F(SalvaQuotaSedeTest, EveryRefusalShowsItsExactTextAndWritesNothing) {
  using T = SalvaQuotaSedeTest;
  // Each case uses its own document number and year, so the rows of one case cannot trigger
  // another case's refusal.
  const CasoRifiuto casi[] = {
      {"R1 new share on q/31",
       [] {
         documento("000101", 100);
         auto d = T::nuova("000101", 10, "100,00");
         // A new share put straight on sub-item 31 of item q.
         d.codSottoVoce = "31";
         return d;
       },
       "Non è possibile inserire quote parte a livello di sede organismo sulla sottovoce di "
       "spesa 31.",
       "Voce di spesa non più selezionabile.", Icon::Information, ""},
      {"R2 share moved from q/5 to q/31",
       [] {
         documento("000102", 100);
         // The stored share stands on q/5 in 2002, and the change moves it to q/31.
         const long k = quotaSede("000102", 10, "q", 5, "2002");
         auto d = T::cambio(k, "000102", 10, 10, "100,00", "2002");
         d.codSottoVoce = "31";
         return d;
       },
       "A partire dalla versione 3.7.7. non è piu' possibile inserire quote parte a livello di "
       "sede organismo sulla sottovoce di spesa 31.",
       "Voce di spesa non più selezionabile.", Icon::Information, ""},
      {"R3 second share of the document on the sub-item and year",
       [] {
         documento("000103", 100);
         quotaSede("000103", 10, "q", 5, "2003");
         // The document already has a share on q/5 in 2003, so a second share there is refused.
         return T::nuova("000103", 10, "90,00", "2003");
       },
       "Per l'annualità 2003, la sotto-voce di spesa q - Altre.5 - Varie, esiste già una quota "
       "parte del giustificativo selezionato. Selezionare una sotto-voce di spesa diversa, "
       "oppure annullare l'operazione di inserimento.",
       "Verifica dati", Icon::Critical, "CmbVocediSpesa"},
      {"R4 credit note whose invoice has no share there",
       [] {
         documento("000104", 100, 1, "F104");
         // The invoice's share is on item e, while the credit note asks for q/5, so no matching
         // invoice share exists.
         quotaSede("000104", 10, "e", 5, "2004");
         notaDiCredito("000204", 50, "F104");
         auto d = T::nuova("000204", 5, "50,00", "2004");
         d.codTipoGiustif = "4";
         return d;
       },
       "Attenzione non esiste una corrispondente quota parte della fattura di riferimento (su "
       "queste attività e sottovoce di spesa).",
       "Verifica dati", Icon::Critical, ""},
      {"R5 credit note one cent above its invoice's share",
       [] {
         documento("000105", 100, 1, "F105");
         quotaSede("000105", 10, "q", 5, "2005");
         notaDiCredito("000205", 50, "F105");
         // 10.01 is one cent above the invoice's share of 10 on the same sub-item.
         auto d = T::nuova("000205", 10.01, "50,00", "2005");
         d.codTipoGiustif = "4";
         return d;
       },
       "Attenzione, l'importo della quota parte della corrispondente fattura di riferimento "
       "\r\n su queste attività e sottovoce di spesa è pari ad EURO. 10,00\r\nInserire un valore "
       "compatibile.",
       "Verifica Dati", Icon::Critical, "txt_importoEuro"},
      {"R6 no amount",
       [] {
         documento("000106", 100);
         auto d = T::nuova("000106", 0, "100,00", "2006");
         // Both amount texts are empty, which is refused before any zero check.
         d.importoEuro = "";
         d.importoLire = "";
         return d;
       },
       "Attenzione manca l'importo della quota parte .", "Verifica dati", Icon::Critical,
       "txt_importoEuro"},
      {"R7 amount 0,00",
       [] {
         documento("000107", 100);
         return T::nuova("000107", 0, "100,00", "2007");
       },
       "Attenzione l'importo della quota parte non può essere 0", "Verifica dati", Icon::Critical,
       "txt_importoEuro"},
      {"R7 amount worth less than one lira, lire box in the lire mode",
       [] {
         documento("000117", 100);
         // 0.0002 euro × 1936.27 is about 0.39 lire, less than one lira. In lire mode the refusal
         // names the lire box.
         auto d = T::nuova("000117", 0.0002, "100,00", "2017");
         d.importoEuro = "0,0002";
         d.valuta = "LIRE";
         return d;
       },
       "Attenzione l'importo della quota parte non può essere 0", "Verifica dati", Icon::Critical,
       "txt_importo"},
      {"R8 credit note above what the pool has left",
       [] {
         documento("000108", 100, 1, "F108");
         quotaSede("000108", 50, "q", 5, "2008");
         // The pool holds 50 of shares less 45 used, so 5 is left. A credit note share of 6 would
         // make it −1, so the most allowed is 5,00.
         consumoPool(45, "2008");
         notaDiCredito("000208", 50, "F108");
         auto d = T::nuova("000208", 6, "50,00", "2008");
         d.codTipoGiustif = "4";
         return d;
       },
       "Impossibile salvare, l'importo della disponibilità dell'insieme CIF \r\nrisulterebbe "
       "negativo.\r\nL'importo massimo per la quota parte della nota di accredito è 5,00",
       "Verifica Dati", Icon::Critical, ""},
      {"R9 new share above the remaining amount",
       [] {
         documento("000109", 100);
         // 100.01 is one cent over the remaining 100,00.
         return T::nuova("000109", 100.01, "100,00", "2009");
       },
       "Non è possibile specificare un importo superiore a quello indicato alla voce Quota "
       "Rimanente.",
       "Verifica Dati", Icon::Critical, "txt_importoEuro"},
      {"R10 change above remaining plus former amount, in lire",
       [] {
         documento("000110", 100);
         const long k = quotaSede("000110", 50, "q", 5, "2011");
         auto d = T::cambio(k, "000110", 50, 0, "100,00", "2011");
         d.valuta = "LIRE";
         // In lire mode the limit is the remaining 100.000 plus the former 50.000, which is
         // 150.000. The text 150.001 is one lira over.
         d.quotaRimanente = "100.000";
         d.quotaIniziale = 50000;
         d.importoLire = "150.001";
         d.importoEuro = "77,47";
         return d;
       },
       "Non è possibile specificare un importo superiore a L.150.000", "Verifica Dati",
       Icon::Critical, "txt_importo"},
      {"R11 change above remaining plus former amount, in euro",
       [] {
         documento("000111", 10);
         const long k = quotaSede("000111", 20, "q", 5, "2012");
         // The remaining 10 plus the former 20 gives a limit of 30. 30.01 is over it.
         return T::cambio(k, "000111", 20, 30.01, "10,00", "2012");
       },
       "Non è possibile specificare un importo superiore a E.30,00", "Verifica Dati",
       Icon::Critical, "txt_importoEuro"},
      {"R12 share lowered by more than the pool has left",
       [] {
         documento("000112", 200);
         const long k = quotaSede("000112", 100, "q", 5, "2013");
         consumoPool(70, "2013");
         // The pool holds 100 less 70 used, so 30 is left. Lowering the share from 100 to 69.99
         // takes 30.01 from it, so at least 70,00 is required.
         return T::cambio(k, "000112", 100, 69.99, "200,00", "2013");
       },
       "Non è possibile ridurre l'importo della Quota parte. La disponibilità residua "
       "dell'insieme CIF risulterebbe negativa.\r\nSpecificare un importo pari ad almeno 70,00",
       "Superata disponibilità insieme CIF.", Icon::Critical, "txt_importoEuro"},
  };
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.nome);
    // Messages are cleared for each case, so each case must raise exactly one.
    rt.messages.clear();
    const DatiQuotaSede d = caso.prepara();
    // The snapshot is taken after the setup and before the save, so only the save's own writes
    // would show up as a difference.
    const std::string prima = statoDati();
    const EsitoQuotaSede esito = SalvaQuotaSede(connessione(), d);
    EXPECT_EQ(esito.stato, EsitoQuotaSede::Stato::Rifiutato);
    EXPECT_EQ(esito.controllo, caso.controllo);
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].text, caso.messaggio);
    EXPECT_EQ(rt.messages[0].title, caso.titolo);
    EXPECT_EQ(rt.messages[0].icon, caso.icona);
    EXPECT_EQ(statoDati(), prima);
    // A refusal leaves no transaction open.
    EXPECT_EQ(connessione().transactionDepth(), 0);
  }
}

TEST_F(SalvaQuotaSedeTest, SubItem31IsClosedExceptToSharesThatStoodOnItOrOnItemE) {
  struct Caso {
    const char* modalita;
    const char* voceIniziale;
    const char* sottoVoceIniziale;
    const char* voce;
    const char* sottoVoce;
    bool rifiutato;
  };
  // A new share on 31 is refused for items e and q but accepted for b. A change onto q/31 is
  // refused only when it comes from q/5; it is accepted from e/5 or when the share already stood
  // on 31.
  const Caso casi[] = {
      {ModoSedeInserzione, "", "", "e", "31", true},
      {ModoSedeInserzione, "", "", "q", "31", true},
      {ModoSedeInserzione, "", "", "b", "31", false},
      {ModoSedeModifica, "q", "5", "q", "31", true},
      {ModoSedeModifica, "e", "5", "q", "31", false},
      {ModoSedeModifica, "q", "31", "q", "31", false},
      {ModoSedeModifica, "b", "31", "e", "31", false},
  };
  int n = 0;
  for (const auto& c : casi) {
    SCOPED_TRACE(std::string(c.modalita) + " " + c.voceIniziale + "/" + c.sottoVoceIniziale +
                 " -> " + c.voce + "/" + c.sottoVoce);
    rt.messages.clear();
    // The numbers run 000310, 000311 and so on, a new six-character document for each case.
    const std::string progr = "0003" + std::to_string(10 + n++);
    documento(progr, 100);
    DatiQuotaSede d;
    // modalita is a const char*, so it is wrapped in std::string to compare text rather than
    // pointers.
    if (std::string(c.modalita) == ModoSedeModifica) {
      const long k = quotaSede(progr, 10, c.voceIniziale, std::stoi(c.sottoVoceIniziale));
      d = cambio(k, progr, 10, 10, "100,00");
      // The starting item and sub-item set by cambio are replaced with those of the case.
      d.codVoceIniziale = c.voceIniziale;
      d.codSottoVoceIniziale = c.sottoVoceIniziale;
    } else {
      d = nuova(progr, 10, "100,00");
    }
    d.codVoce = c.voce;
    d.codSottoVoce = c.sottoVoce;
    const EsitoQuotaSede esito = SalvaQuotaSede(connessione(), d);
    EXPECT_EQ(esito.stato == EsitoQuotaSede::Stato::Rifiutato, c.rifiutato);
    if (!c.rifiutato) {
      // On failure, the first message shown is printed to explain the failure.
      EXPECT_TRUE(esito.fatto()) << (rt.messages.empty() ? "" : rt.messages[0].text);
      // The share is read back by the counter in the result, to check it was stored on the item
      // and sub-item asked for.
      EXPECT_EQ(righe("SELECT CodVoceSpesa || '/' || CodSottoVoceSpesa FROM GiustifSede WHERE"
                      " Contatore = " + std::to_string(esito.contatore))
                    .at(0)
                    .at(0),
                std::string(c.voce) + "/" + c.sottoVoce);
    }
  }
}

// Under DEBUG a changed share's save first shows the developer's note; a new share's does not.
TEST_F(SalvaQuotaSedeTest, ChangingAShareShowsTheDeveloperNoteUnderDebug) {
  stato().gRigaComando = "DEBUG";
  const std::string nota = "MODALITA' DEBUG:\r\nvalutare se è il caso di adeguarlo alla voce CIF q";
  documento("000321", 100);
  SalvaQuotaSede(connessione(), nuova("000321", 10, "100,00"));
  // The new share's save must not show the note among its messages.
  for (const auto& m : rt.messages) EXPECT_NE(m.text, nota);
  rt.messages.clear();
  documento("000322", 100);
  const long k = quotaSede("000322", 10);
  // A change from 10 to 12 with 90 remaining is within limits, and the note comes first.
  SalvaQuotaSede(connessione(), cambio(k, "000322", 10, 12, "90,00"));
  ASSERT_FALSE(rt.messages.empty());
  EXPECT_EQ(rt.messages[0].text, nota);
  // Set back so the debug flag does not stay on.
  stato().gRigaComando = "";
}

TEST_F(SalvaQuotaSedeTest, NewShareTakesFromTheDocumentAndFeedsThePool) {
  documento("000001", 300);
  documento("000002", 250);
  // 30 of the pool is already used by activities before any share is saved.
  consumoPool(30, "2010");
  EsitoQuotaSede esito = SalvaQuotaSede(connessione(), nuova("000001", 100, "300,00"));
  ASSERT_TRUE(esito.fatto());
  EXPECT_TRUE(rt.messages.empty());
  // The document keeps 300 − 100 = 200 euro, and 200 × 1936.27 = 387254 lire.
  EXPECT_EQ(righe("SELECT ImportoParzialeEuro, ImportoParziale FROM ElencoGiustif"
                  " WHERE ProgrGiustificativo = '000001'"),
            (database::prova::Righe{{"200", "387254"}}));
  EXPECT_DOUBLE_EQ(pool("2010"), 70);  // 100 of shares less 30 used by activities

  // 150 x 1936.27 = 290440.5 goes to the even neighbour; equal to the remaining is allowed.
  ASSERT_TRUE(SalvaQuotaSede(connessione(), nuova("000002", 100, "250,00")).fatto());
  EXPECT_EQ(righe("SELECT ImportoParzialeEuro, ImportoParziale FROM ElencoGiustif"
                  " WHERE ProgrGiustificativo = '000002'"),
            (database::prova::Righe{{"150", "290440"}}));
  // A share of the same document in 2011 takes the last 150. The 2010 pool becomes 70 + 100 = 170,
  // and 2011 gets its own pool of 150.
  ASSERT_TRUE(SalvaQuotaSede(connessione(), nuova("000002", 150, "150,00", "2011")).fatto());
  EXPECT_DOUBLE_EQ(rimanente("000002"), 0);
  EXPECT_DOUBLE_EQ(pool("2010"), 170);
  EXPECT_DOUBLE_EQ(pool("2011"), 150);
}

TEST_F(SalvaQuotaSedeTest, TheNewShareIsTheRowJustInsertedNotAnOlderOneOfTheDocument) {
  documento("000001", 300);
  // The same document already has a share on the same item and sub-item in another year.
  const long vecchia = quotaSede("000001", 20, "q", 5, "2009");
  const EsitoQuotaSede esito = SalvaQuotaSede(connessione(), nuova("000001", 100, "300,00"));
  ASSERT_TRUE(esito.fatto());
  // The returned counter belongs to the new row, not to the 2009 share of the same document, item
  // and sub-item.
  EXPECT_NE(esito.contatore, vecchia);
  EXPECT_EQ(righe("SELECT AnnualitaCif, QuotaParteEuro FROM GiustifSede WHERE Contatore = " +
                  std::to_string(esito.contatore)),
            (database::prova::Righe{{"2010", "100"}}));
}

TEST_F(SalvaQuotaSedeTest, ChangedShareMovesTheDocumentAndThePool) {
  documento("000001", 150);
  const long k = quotaSede("000001", 100);
  const EsitoQuotaSede esito = SalvaQuotaSede(connessione(), cambio(k, "000001", 100, 40, "150,00"));
  ASSERT_TRUE(esito.fatto());
  EXPECT_EQ(esito.contatore, k);
  // 150 + 100 − 40 = 210 is left. 210 × 1936.27 = 406616.7 lire.
  EXPECT_DOUBLE_EQ(rimanente("000001"), 210);
  EXPECT_DOUBLE_EQ(rimanenteLire("000001"), 406616.7);  // to 2 decimals
  EXPECT_DOUBLE_EQ(pool("2010"), 40);

  // Up to exactly the former amount plus the remaining amount.
  ASSERT_TRUE(SalvaQuotaSede(connessione(), cambio(k, "000001", 40, 250, "210,00")).fatto());
  EXPECT_DOUBLE_EQ(rimanente("000001"), 0);
  EXPECT_DOUBLE_EQ(pool("2010"), 250);
}

TEST_F(SalvaQuotaSedeTest, CreditNoteUpToItsInvoiceShareAndThePoolLeft) {
  documento("000001", 100, 1, "F1");
  quotaSede("000001", 50);
  consumoPool(40, "2010");  // the pool has 10 left
  notaDiCredito("000002", 50, "F1");
  // A credit note share of 10 on q/5, within the invoice's share of 50 and the 10 left in the
  // pool.
  DatiQuotaSede d = nuova("000002", 10, "50,00");
  d.codTipoGiustif = "4";
  ASSERT_TRUE(SalvaQuotaSede(connessione(), d).fatto());
  EXPECT_DOUBLE_EQ(pool("2010"), 0);  // 50 - 10 of credit notes, less 40 used
  // The credit note keeps 50 − 10 = 40.
  EXPECT_DOUBLE_EQ(rimanente("000002"), 40);
}

TEST_F(SalvaQuotaSedeTest, ADocumentChangedMeanwhileEndsInTheConflictAndNothingIsWritten) {
  // The window showed 300,00; another workstation has since taken 50,00 of the document.
  documento("000001", 250);
  const std::string prima = statoDati();
  // The remaining text says 300,00 while the document holds 250, so the save finds the document
  // changed.
  EsitoQuotaSede esito = SalvaQuotaSede(connessione(), nuova("000001", 100, "300,00"));
  EXPECT_EQ(esito.stato, EsitoQuotaSede::Stato::Conflitto);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text,
            "Si è verificato un errore in fase di salvataggio.\r\nIl record in oggetto è stato "
            "modificato da un altro utente.\r\nPrendere visione delle variazioni.");
  // The conflict message carries no icon.
  EXPECT_EQ(rt.messages[0].icon, Icon::None);
  EXPECT_EQ(statoDati(), prima);
  EXPECT_EQ(connessione().transactionDepth(), 0);

  // A share changed or deleted by another workstation since the change began.
  const long k = quotaSede("000001", 90);
  rt.messages.clear();
  // The change claims a starting amount of 100 while the stored share holds 90.
  EXPECT_EQ(SalvaQuotaSede(connessione(), cambio(k, "000001", 100, 40, "250,00")).stato,
            EsitoQuotaSede::Stato::Conflitto);
  esegui("DELETE FROM GiustifSede");
  // Once the share is gone, a change of its counter also ends in the conflict.
  EXPECT_EQ(SalvaQuotaSede(connessione(), cambio(k, "000001", 90, 90, "250,00")).stato,
            EsitoQuotaSede::Stato::Conflitto);
  // Each conflict shows one message.
  EXPECT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(quoteSede(), 0);
  EXPECT_DOUBLE_EQ(rimanente("000001"), 250);
}

TEST_F(SalvaQuotaSedeTest, AFailedShareWriteLeavesTheDocumentAndThePoolAsTheyWere) {
  documento("000001", 300);
  // The trigger makes every insert into GiustifSede fail. The snapshot then shows that the
  // document and pool are as they were.
  esegui("CREATE TRIGGER rifiuta_quota BEFORE INSERT ON GiustifSede"
         " BEGIN SELECT RAISE(ABORT, 'disco pieno'); END");
  const std::string prima = statoDati();
  EXPECT_ANY_THROW(SalvaQuotaSede(connessione(), nuova("000001", 100, "300,00")));
  EXPECT_EQ(statoDati(), prima);
  // No transaction is left open even though the save threw.
  EXPECT_EQ(connessione().transactionDepth(), 0);
}

// ---- Delete ---------------------------------------------------------------------------

class EliminaQuotaSedeTest : public testing::QuoteSedeProva {
 protected:
  // The data of a shown share for a delete: counter, document, type, euro text, item q/5, operator
  // A/123 and year 2010. The euro text must match the stored amount, or the delete ends in the
  // conflict.
  static DatiEliminaQuotaSede mostrata(long contatore, const std::string& progr,
                                       const std::string& euro, const std::string& tipo = "1") {
    DatiEliminaQuotaSede d;
    d.progrGiustificativo = progr;
    d.codTipoGiustif = tipo;
    d.importoEuro = euro;
    d.contatore = contatore;
    d.codVoce = "q";
    d.codSottoVoce = "5";
    d.grupOpe = "A";
    d.operatore = "123";
    d.annualitaCIF = "2010";
    return d;
  }
  // A confirmation that always answers yes. Passing it skips the question, so no question message
  // is recorded.
  static bool si() { return true; }
};

TEST_F(EliminaQuotaSedeTest, TheShareGoesBackToItsDocumentAndThePoolFollows) {
  documento("000001", 5);
  documento("000002", 100);
  const long k = quotaSede("000001", 10);
  quotaSede("000002", 15);
  consumoPool(15, "2010");  // pool: 25 - 15 = 10
  // The call without a confirmation asks the question, and the queued Yes answers it.
  rt.queueAnswer(Answer::Yes);
  const EsitoQuotaSede esito = EliminaQuotaSede(connessione(), mostrata(k, "000001", "10,00"));
  ASSERT_TRUE(esito.fatto());
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text, "Confermi cancellazione ?");
  EXPECT_EQ(rt.messages[0].title, "Cancella Quota Parte");
  // The document gets the 10 back: 5 + 10 = 15.
  EXPECT_DOUBLE_EQ(rimanente("000001"), 15);
  EXPECT_DOUBLE_EQ(rimanenteLire("000001"), 15 * 1936.27);  // not rounded
  EXPECT_EQ(quoteSede(), 1);
  // The pool drops from 10 to 0, which is not negative, so the delete is allowed.
  EXPECT_DOUBLE_EQ(pool("2010"), 0);
}

TEST_F(EliminaQuotaSedeTest, RefusalsBeforeTheQuestion) {
  documento("000001", 5, 1, "F1");
  documento("000003", 5);
  const long k = quotaSede("000001", 10);
  const long k3 = quotaSede("000003", 10, "e", 5);
  consumoPool(10.01, "2010");  // pool: 20 - 10.01 = 9.99
  notaDiCredito("000002", 50, "F1");
  struct Caso {
    const char* nome;
    DatiEliminaQuotaSede dati;
    std::string messaggio;
    std::string titolo;
  };
  // Counter 0 and empty texts stand for no share being shown.
  DatiEliminaQuotaSede vuota = mostrata(0, "", "");
  // The share on e of 10 would take the pool from 9.99 to −0.01.
  DatiEliminaQuotaSede ordinaria = mostrata(k3, "000003", "10,00");
  ordinaria.codVoce = "e";
  const Caso casi[] = {
      {"no share shown", vuota, "Attenzione: nessuna quota parte da cancellare.",
       "Cancella Quota Parte"},
      {"pool would go below 0", ordinaria,
       "Eliminando questa QQPP la disponibilità dell'insieme CIF risulterebbe negativa",
       "Impossibile cancellare"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    rt.messages.clear();
    const EsitoQuotaSede esito = EliminaQuotaSede(connessione(), c.dati, si);
    EXPECT_EQ(esito.stato, EsitoQuotaSede::Stato::Rifiutato);
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].text, c.messaggio);
    EXPECT_EQ(rt.messages[0].title, c.titolo);
    EXPECT_EQ(rt.messages[0].icon, Icon::Critical);
  }
  // Both shares remain, and the document on e keeps its 5.
  EXPECT_EQ(quoteSede(), 2);
  EXPECT_DOUBLE_EQ(rimanente("000003"), 5);
  (void)k;
}

TEST_F(EliminaQuotaSedeTest, AnInvoiceShareThatACreditNoteShareLeansOnIsKept) {
  documento("000001", 50, 1, "F1");
  const long k = quotaSede("000001", 10);
  notaDiCredito("000002", 50, "F1");
  // Before the credit note has a head-office share of its own on the sub-item, the
  // invoice's share may go; after, it may not.
  EXPECT_FALSE(EsisteQuotaNotaAccredito(connessione(), "A", "123", "000001", "q", "5"));
  // The credit note's share of 4 on q/5 gives the invoice's share on q/5 a dependant.
  const long kn = quotaSede("000002", 4);
  EXPECT_TRUE(EsisteQuotaNotaAccredito(connessione(), "A", "123", "000001", "q", "5"));
  EXPECT_FALSE(EsisteQuotaNotaAccredito(connessione(), "A", "123", "000001", "e", "5"));

  // The invoice's share on the same sub-item is now refused.
  const EsitoQuotaSede esito = EliminaQuotaSede(connessione(), mostrata(k, "000001", "10,00"), si);
  EXPECT_EQ(esito.stato, EsitoQuotaSede::Stato::Rifiutato);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text,
            "Attenzione: sulla stessa sottovoce di spesa esiste una quota parte relativa alla "
            "Nota di Accredito.");
  EXPECT_EQ(quoteSede(), 2);

  // The credit note's own share is deleted without any pool check: it gives to the pool.
  rt.messages.clear();
  consumoPool(6, "2010");  // pool: 10 - 4 - 6 = 0
  // Type 4 marks the credit note's share, whose delete skips the pool check.
  ASSERT_TRUE(EliminaQuotaSede(connessione(), mostrata(kn, "000002", "4,00", "4"), si).fatto());
  // The credit note gets its 4 back: 50 + 4 = 54.
  EXPECT_DOUBLE_EQ(rimanente("000002"), 54);
  EXPECT_DOUBLE_EQ(pool("2010"), 4);
}

TEST_F(EliminaQuotaSedeTest, PoolChecksRoundToCentsAndNoMeansNothingDeleted) {
  documento("000001", 0);
  const long k = quotaSede("000001", 10);
  consumoPool(0.004, "2010");  // pool 9.996 stored as 10.00
  // A No answer ends the delete as Rinunciato and keeps the share.
  rt.queueAnswer(Answer::No);
  EXPECT_EQ(EliminaQuotaSede(connessione(), mostrata(k, "000001", "10,00")).stato,
            EsitoQuotaSede::Stato::Rinunciato);
  EXPECT_EQ(quoteSede(), 1);
  // Unrounded, 9.996 − 10 would be −0.004 and refused. Rounded to cents it is 0, so the delete
  // goes through.
  ASSERT_TRUE(EliminaQuotaSede(connessione(), mostrata(k, "000001", "10,00"), si).fatto());
  EXPECT_EQ(quoteSede(), 0);
}

// The pool of the year is the row its recomputation keeps (the first written), not another
// operator's row of the same year left with an amount long out of date.
TEST_F(EliminaQuotaSedeTest, ThePoolCheckReadsThePoolRowTheRecomputationKeeps) {
  documento("000003", 5);
  const long k = quotaSede("000003", 10, "e", 5);
  consumoPool(0.01, "2010");  // pool: 10 - 0.01 = 9.99
  // A second pool row for 2010 from operator B/9, holding 1000, must not lift the check above the
  // 9.99 that the first row holds.
  esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
         " ImportoParzialeEuro, ImportoParziale) VALUES ('B', 9, '000000', '2010', 1000, 0)");
  DatiEliminaQuotaSede d = mostrata(k, "000003", "10,00");
  d.codVoce = "e";
  EXPECT_EQ(EliminaQuotaSede(connessione(), d, si).stato, EsitoQuotaSede::Stato::Rifiutato);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text,
            "Eliminando questa QQPP la disponibilità dell'insieme CIF risulterebbe negativa");
  EXPECT_EQ(quoteSede(), 1);
}

TEST_F(EliminaQuotaSedeTest, AShareChangedOrGoneMeanwhileEndsInTheConflict) {
  documento("000001", 5);
  const long k = quotaSede("000001", 12);
  // The window shows 10,00; another workstation has since made it 12,00.
  EXPECT_EQ(EliminaQuotaSede(connessione(), mostrata(k, "000001", "10,00"), si).stato,
            EsitoQuotaSede::Stato::Conflitto);
  // k + 1 is a counter that no row has, so the share counts as gone.
  EXPECT_EQ(EliminaQuotaSede(connessione(), mostrata(k + 1, "000001", "12,00"), si).stato,
            EsitoQuotaSede::Stato::Conflitto);
  EXPECT_EQ(quoteSede(), 1);
  EXPECT_DOUBLE_EQ(rimanente("000001"), 5);
  // Neither conflict wrote anything or left a transaction open.
  EXPECT_EQ(connessione().transactionDepth(), 0);
}

}  // namespace
}  // namespace vordan::cif
