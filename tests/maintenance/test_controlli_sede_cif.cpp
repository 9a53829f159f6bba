// The start-up checks of head-office shares and CIF shares: zero shares, shares on 'q'
// outside the chart, CIF shares against the dossier's CIF mode, CIF shares on other items,
// and empty partner names.
#include <gtest/gtest.h>

#include "maintenance/controlli_sede_cif.h"
#include "test_controlli_prova.h"

namespace vordan::testing {
namespace {

using database::prova::Righe;
using forms::Answer;
using forms::Buttons;
using forms::Icon;
namespace m = maintenance;

// Fixture for the head-office and CIF share checks. Its two helpers write and read GiustifSede
// directly, so each test can set up shares and then compare the table before and after a check.
class ControlliSedeCIF : public ControlliProva {
 protected:
  // Adds one head-office share for group 'A', operator 123 and CIF year '2008'. The document
  // progressive, item, sub-item and euro amount are bound to ?1..?4 in that order.
  static void sede(const std::string& progr, const std::string& voce, int sottoVoce, double euro) {
    esegui("INSERT INTO GiustifSede (GrupOpe, Operatore, ProgrGiustificativo, CodVoceSpesa,"
           " CodSottoVoceSpesa, QuotaParteEuro, AnnualitaCif) VALUES ('A', 123, ?1, ?2, ?3, ?4, '2008')",
           {progr, voce, sottoVoce, euro});
  }
  // Rows come back ordered by Contatore, and each test's expected list follows the order its rows
  // were inserted. Numbers come back as text, so sub-item 1 reads "1" and 12.5 reads "12.5".
  static Righe quoteSede() {
    return righe("SELECT ProgrGiustificativo, CodVoceSpesa, CodSottoVoceSpesa, QuotaParteEuro"
                 " FROM GiustifSede ORDER BY Contatore");
  }
};

// An empty table asks nothing. One zero share beside a non-zero one raises a single Yes/No
// question with no icon. No keeps both rows, and Yes deletes only the zero one.
TEST_F(ControlliSedeCIF, ZeroHeadOfficeSharesAreDeletedOnlyWithConsent) {
  m::ControllaQuoteSedeZero(connessione());
  EXPECT_TRUE(rt.messages.empty());

  sede("000001", "q", 1, 0);
  sede("000002", "q", 1, 12.5);
  // The queued No answers the question, so both rows must still be there afterwards.
  rt.queueAnswer(Answer::No);
  m::ControllaQuoteSedeZero(connessione());
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text,
            "E' stata rilevata la presenza di almeno una quota parte a livello di sede organismo "
            "con importo pari a zero.\r\n"
            "Si tratta di una anomalia che deve essere corretta.\r\n"
            "Se si desidera effettuarne la cancellazione ora premere il tasto di conferma.\r\n"
            "In caso contrario occorre accedere alla sezione 'Quote Parte Sede Organismo'e "
            "rimuovere manualmente il record\r\n"
            "Cancellare i record?");
  EXPECT_EQ(rt.messages[0].title, "Cancellazione record anomali");
  EXPECT_EQ(rt.messages[0].buttons, Buttons::YesNo);
  EXPECT_EQ(rt.messages[0].icon, Icon::None);
  EXPECT_EQ(quoteSede().size(), 2u);

  // The record is cleared so the next count starts from zero. Exactly one message after Yes means
  // a deletion that worked adds no follow-up notice.
  rt.clearRecord();
  rt.queueAnswer(Answer::Yes);
  m::ControllaQuoteSedeZero(connessione());
  EXPECT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(quoteSede(), (Righe{{"000002", "q", "1", "12.5"}}));
}

// The trigger's RAISE(IGNORE) turns every delete into a silent no-op. The check is still answered
// Yes, but it then finds the zero share still present and reports that.
TEST_F(ControlliSedeCIF, ADeletionThatLeavesZeroSharesBehindIsReported) {
  sede("000001", "q", 1, 0);
  // The database keeps the row whatever is asked of it.
  esegui("CREATE TRIGGER trattieni BEFORE DELETE ON GiustifSede BEGIN SELECT RAISE(IGNORE); END");
  rt.queueAnswer(Answer::Yes);
  m::ControllaQuoteSedeZero(connessione());
  // The first message is the Yes/No question and the second is the failure notice.
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[1].text,
            "Si è verificata una anomalia, la cancellazione dei record con importo pari a zero "
            "non è stata effettuata.\r\n"
            "E' necessario procedere manualmente alla rimozione dei record anomali.");
  EXPECT_EQ(rt.messages[1].title, "Cancellazione non avvenuta");
  EXPECT_EQ(rt.messages[1].icon, Icon::Exclamation);
}

// The chart lists q-5 and e-7. q-5 is fine; q-7 (listed only for 'e') and q-40 are
// reported; an 'e' share is never looked at.
TEST_F(ControlliSedeCIF, HeadOfficeSharesOnQOutsideTheChartAreListedAndMovedOnConsent) {
  // The list file name, time stamp included, is compared exactly and also names the golden file,
  // so any change in its format fails the test.
  const std::string nomeFile = "10-12-2026_14-05-09ElencoSedeOrganismoAnomali.txt";
  // With no shares at all there is neither a message nor a file.
  m::ControllaSedeOrganismoAnomali(connessione());
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_TRUE(fileScritti().empty());

  esegui("INSERT INTO SottoVociSpesa (CodVoceSpesa, CodSottoVoceSpesa) VALUES ('q', 5), ('e', 7)");
  sede("000001", "q", 5, 1);
  sede("000002", "q", 7, 2);
  sede("000003", "q", 40, 3);
  sede("000004", "e", 9, 4);
  // The check runs twice. OK answers the information notice, and the loop's answer goes to the
  // move question. After No the rows are unchanged, so the second run finds q-7 and q-40 again and
  // writes the same list; after Yes they move.
  for (const Answer risposta : {Answer::No, Answer::Yes}) {
    SCOPED_TRACE(risposta == Answer::Yes ? "Yes" : "No");
    rt.clearRecord();
    rt.queueAnswer(Answer::OK);
    rt.queueAnswer(risposta);
    m::ControllaSedeOrganismoAnomali(connessione());

    // The file must match the golden copy on both runs, so the second run writes the same contents
    // as the first.
    EXPECT_EQ(readBytes(cartella / nomeFile), golden(nomeFile));
    ASSERT_EQ(rt.messages.size(), 2u);
    EXPECT_EQ(rt.messages[0].title,
              "Quote parte Sede Organismo - Controllo quote parte su VoceSpesa 'q'");
    EXPECT_EQ(rt.messages[0].icon, Icon::Information);
    EXPECT_EQ(rt.messages[0].text,
              "A causa di una anomalia nella visualizzazione delle Sotto Voci di spesa nella "
              "sezione Quote Parte Sede Organismo,\r\n"
              "è stato possibile selezionare sotto voci di spesa non previste  (appartenenti alla "
              "voce 'e' e non alla 'q').\r\n"
              "E' stato creato il file " + (cartella / nomeFile).string() + "\r\n"
              "in modo che sia possibile verificarle.\r\n"
              "Attenzione: devono essere verificate anche tutte le altre quote di Sede Organismo "
              "parte perchè il loro codice è stato salvato in base ad una descrizone errata.");
    EXPECT_EQ(rt.messages[1].text,
              "Le quote quote parte individuate devono essere corrette ma per poter essere "
              "visualizzate la voce di spesa deve essere forzata ad un valore ammissibile.\r\n"
              "Confermando l'operazone queste quote parte verranno spostate automaticamente sulla "
              "sottovoce q-31 in modo da poter essere corrette.\r\n"
              "Procedere alla correzione automatica ora?");
    EXPECT_EQ(rt.messages[1].buttons, Buttons::YesNo);
    // The move question carries the forms' default title rather than a title of its own.
    EXPECT_EQ(rt.messages[1].title, forms::defaultTitle());
  }
  // Only the q shares outside the chart moved to q-31. The listed q-5 stays, and e-9 stays even
  // though the chart has no e-9.
  EXPECT_EQ(quoteSede(), (Righe{{"000001", "q", "5", "1"},
                                {"000002", "q", "31", "2"},
                                {"000003", "q", "31", "3"},
                                {"000004", "e", "9", "4"}}));
}

// A share whose move would duplicate another share of its document on q-31 (one moved just
// before it, or one already there) stays as it was and is reported; every other share
// moves, and the check ends normally so that the start goes on.
TEST_F(ControlliSedeCIF, AMoveThatWouldMergeTwoSharesIsReportedAndSkipped) {
  // q-31 is in the chart, so 000004's q-31 share is not anomalous. Its q-9 cannot join it there.
  // For 000002, q-7 moves first, and then q-8 would duplicate it, so q-8 stays.
  esegui("INSERT INTO SottoVociSpesa (CodVoceSpesa, CodSottoVoceSpesa) VALUES ('q', 31)");
  sede("000002", "q", 7, 2);
  sede("000002", "q", 8, 3);
  sede("000003", "q", 40, 4);
  sede("000004", "q", 31, 5);
  sede("000004", "q", 9, 6);
  // OK answers the notice, and Yes agrees to the move.
  rt.queueAnswer(Answer::OK);
  rt.queueAnswer(Answer::Yes);
  // Skipped moves must not end the program, so the call is expected to return normally.
  ASSERT_NO_THROW(m::ControllaSedeOrganismoAnomali(connessione()));
  EXPECT_EQ(quoteSede(), (Righe{{"000002", "q", "31", "2"},
                                {"000002", "q", "8", "3"},
                                {"000003", "q", "31", "4"},
                                {"000004", "q", "31", "5"},
                                {"000004", "q", "9", "6"}}));
  // The third message lists each skipped share as group - operator - progressive - item -
  // sub-item, one per line, in the order the shares were met.
  ASSERT_EQ(rt.messages.size(), 3u);
  EXPECT_EQ(rt.messages[2].text,
            "Si è verificata una anomalia, le seguenti quote parte non sono state spostate sulla "
            "sottovoce q-31 perchè esiste già una quota parte dello stesso giustificativo su tale "
            "sottovoce:\r\n"
            "A - 123 - 000002 - q - 8\r\n"
            "A - 123 - 000004 - q - 9\r\n"
            "E' necessario procedere manualmente alla correzione dei record anomali.");
  EXPECT_EQ(rt.messages[2].title, "Correzione non avvenuta");
  EXPECT_EQ(rt.messages[2].icon, Icon::Exclamation);
}

// Only the Null name changes, to an empty text. The name 'Ente' is left as it was.
TEST_F(ControlliSedeCIF, EmptyPartnerNamesBecomeEmptyTexts) {
  documento("000001", "9999");
  documento("000002", "9999");
  esegui("UPDATE ElencoGiustif SET PartnerDenom = 'Ente' WHERE ProgrGiustificativo = '000002'");
  esegui("UPDATE ElencoGiustif SET PartnerDenom = NULL WHERE ProgrGiustificativo = '000001'");
  m::CorreggiPartnerDenomNull(connessione());
  EXPECT_EQ(righe("SELECT PartnerDenom FROM ElencoGiustif ORDER BY ProgrGiustificativo"),
            (Righe{{""}, {"Ente"}}));
}

// P1 'S' with flat-rate shares only and P4 'N' with year shares only are coherent; P2 'S'
// with a year share and P3 'N' with a flat-rate share are not; P5 has no mode.
TEST_F(ControlliSedeCIF, DossiersWhoseCIFSharesContradictTheirModeAreListed) {
  // CIF documents 000000 for year '0000' (flat-rate) and '2008' (a year) are needed before any CIF
  // share is added.
  documento("000000", "0000");
  documento("000000", "2008");
  const struct {
    const char* pratica;
    Variant modo;
    const char* annualita;
  } casi[] = {{"P1", std::string("S"), "0000"}, {"P2", std::string("S"), "2008"},
              {"P3", std::string("N"), "0000"}, {"P4", std::string("N"), "2008"},
              {"P5", Variant(Null{}), "0000"}};
  // Each case gets its own activity: ids 1 to 5 in case order, then 6 for P1 and 7 for P5.
  long id = 0;
  for (const auto& caso : casi) {
    esegui("INSERT INTO ConvenzioneSceltaCIFAnnualita (NumPratica, CodDiret, AnnGest, ForfaitCIF)"
           " VALUES (?1, 5, '2008', ?2)",
           {std::string(caso.pratica), caso.modo});
    attivita(++id, caso.pratica, 5, "2008");
    quota({.progr = "000000", .annualita = caso.annualita, .idAttivita = id, .voce = "q"});
  }
  // A second flat-rate share keeps P1 coherent. P5 gets a year share beside its flat-rate one, and
  // with no mode it is still not reported.
  attivita(++id, "P1", 5, "2008");
  quota({.progr = "000000", .annualita = "0000", .idAttivita = id, .voce = "q"});
  attivita(++id, "P5", 5, "2008");
  quota({.progr = "000000", .annualita = "2008", .idAttivita = id, .voce = "q"});

  // The result is one CRLF-ended line per anomalous dossier, P2 before P3. The check shows no
  // message box.
  EXPECT_EQ(m::ControllaAnomalieQuoteCIF(),
            "pratica P2 Forfait CIF = S\r\npratica P3 Forfait CIF = N\r\n");
  EXPECT_EQ(readBytes(cartella / m::FileAnomalieQuoteCIF), golden(m::FileAnomalieQuoteCIF));
  EXPECT_TRUE(rt.messages.empty());

  // Once coherent, nothing is written (the earlier list stays as it was).
  esegui("DELETE FROM ConvenzioneSceltaCIFAnnualita WHERE NumPratica IN ('P2', 'P3')");
  // The empty result comes with the list file untouched: it still equals the golden copy from the
  // first run.
  EXPECT_EQ(m::ControllaAnomalieQuoteCIF(), "");
  EXPECT_EQ(readBytes(cartella / m::FileAnomalieQuoteCIF), golden(m::FileAnomalieQuoteCIF));
}

// The CIF shares of document 000000 on items other than q and e move to q-31, so b-6 becomes q-31.
// The e-4 and q-5 CIF shares stay, and so does the ordinary document's b-6.
TEST_F(ControlliSedeCIF, CIFSharesOnOtherItemsMoveToQ31) {
  documento("000000", "2008");
  documento("000001", "9999");
  attivita(1, "P1", 5, "2008");
  quota({.progr = "000000", .annualita = "2008", .voce = "e", .sottoVoce = 4});
  quota({.progr = "000000", .annualita = "2008", .voce = "q", .sottoVoce = 5});
  quota({.progr = "000000", .annualita = "2008", .voce = "b", .sottoVoce = 6});
  quota({.progr = "000001", .voce = "b", .sottoVoce = 6});
  m::CorreggiVoceQuoteCIF(connessione());
  EXPECT_EQ(righe("SELECT ProgrGiustificativo, CodVoceSpesa, CodSottoVoceSpesa FROM GiustifCorsi"
                  " ORDER BY 1, 2, 3"),
            (Righe{{"000000", "e", "4"}, {"000000", "q", "5"}, {"000000", "q", "31"},
                   {"000001", "b", "6"}}));

  // A move that would make two shares one fails whole: nothing moves, no message outside
  // DEBUG.
  quota({.progr = "000000", .annualita = "2008", .voce = "c", .sottoVoce = 1});
  // c-1 and d-1 of the same document would both land on q-31. The update fails as a whole, so both
  // shares keep their items.
  quota({.progr = "000000", .annualita = "2008", .voce = "d", .sottoVoce = 1});
  m::CorreggiVoceQuoteCIF(connessione());
  EXPECT_EQ(righe("SELECT count(*) FROM GiustifCorsi WHERE CodVoceSpesa IN ('c', 'd')"),
            (Righe{{"2"}}));
  EXPECT_TRUE(rt.messages.empty());
  // With the command line set to DEBUG, the same failure shows a message whose text is exactly
  // "MODALITA' DEBUG:" followed by CRLF.
  stato().gRigaComando = "DEBUG";
  m::CorreggiVoceQuoteCIF(connessione());
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text, "MODALITA' DEBUG:\r\n");
}

}  // namespace
}  // namespace vordan::testing
