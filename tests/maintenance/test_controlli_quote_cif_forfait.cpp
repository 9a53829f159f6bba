// The flat-rate CIF shares on uncertified activities: their removal after a copy of the
// database, made while holding the database exclusively, skipped when the copy fails or
// refused when other workstations are connected; and the list of printed dossiers.
#include <gtest/gtest.h>
#include <unistd.h>

#include "maintenance/quote_cif_forfait.h"
#include "test_controlli_prova.h"

namespace vordan::testing {
namespace {

namespace fs = std::filesystem;
using database::prova::Righe;
using forms::Icon;
namespace m = maintenance;

// Title of the check's own message; the message callback below uses it to pick that message out
// from the backup and file notices, which carry other titles.
constexpr const char* TitoloControllo = "Vordan controllo su quote parte CIF.";

// P1: two removable flat-rate shares (activities 1 and 2, one with its final-statement flag
// empty), beside an ordinary share and a year share that stay. P2: a certified activity and
// one with TipoPOR 3. P3: printed shares, not removed, listed to unlock. P4: printed with
// R1 printed too: neither removed nor listed.
class QuoteCIFForfait : public ControlliProva {
 protected:
  // Three documents of operator A/123: the flat-rate one (000000/0000), a year one (000000/2008)
  // and an ordinary one (000001/9999). Each share below needs its document to exist first.
  void SetUp() override {
    ControlliProva::SetUp();
    documento("000000", "0000");
    documento("000000", "2008");
    documento("000001", "9999");
    attivita(1, "P1", 5, "2008");
    attivita(2, "P1", 5, "2008", "C", 4, std::string("N"));
    attivita(3, "P2", 5, "2008", "C", 4, std::string("S"));
    attivita(4, "P2", 5, "2008", "C", 3);
    attivita(5, "P3", 5, "2008");
    attivita(6, "P3", 5, "2008");
    attivita(7, "P4", 6, "2009");
    // Template for the flat-rate shares: document 000000/0000, item q, sub-item 31. Each share
    // below is a copy of it with a changed amount, activity or flag.
    const Quota forfait{.progr = "000000", .annualita = "0000", .voce = "q", .sottoVoce = 31};
    Quota q = forfait;
    // Activity 1 with 100.5 euro; the check's message must show it as "100,5", with a decimal
    // comma.
    q.euro = 100.5;
    quota(q);
    q = forfait;
    q.idAttivita = 2;
    q.euro = 20;
    // Activity 2's final-statement flag is Null. The later count of Null or empty lock flags
    // expects 0, so the run must complete it to a text.
    q.consuntivo = Variant(Null{});
    quota(q);
    // An ordinary share on activity 1 with an empty and a Null flag. It is not flat-rate, so it
    // stays, but its flags are completed too.
    quota({.idAttivita = 1, .voce = "a", .consuntivo = std::string(""), .revisore = Variant(Null{})});
    // A share on the 2008 year document. It is kept, and is the second of the two rows with
    // AnnualitaCif other than '0000'.
    quota({.progr = "000000", .annualita = "2008", .idAttivita = 1, .voce = "q"});
    // Activity 3 is certified ("S") and activity 4 has TipoPOR 3. Their flat-rate shares are never
    // removed.
    for (long id : {3L, 4L}) {
      q = forfait;
      q.idAttivita = id;
      quota(q);
    }
    // Printed shares on dossiers P3 and P4. Activity 7 also has TXconR1 set to -1, which keeps it
    // out of the list of dossiers to unlock.
    for (long id : {5L, 6L, 7L}) {
      q = forfait;
      q.idAttivita = id;
      q.consuntivo = std::string("S");
      q.r1 = id == 7;
      quota(q);
    }
  }

  // Activity ids of every flat-rate share, in order, so the tests can compare them before and
  // after a run.
  static Righe quoteForfait() {
    return righe("SELECT IdAttivita FROM GiustifCorsi WHERE ProgrGiustificativo = '000000'"
                 " AND AnnualitaCif = '0000' ORDER BY 1");
  }
  // All seven flat-rate shares written by SetUp, as they stand when nothing is removed.
  const Righe tutteLeQuoteForfait{{"1"}, {"2"}, {"3"}, {"4"}, {"5"}, {"6"}, {"7"}};

  // Name of the backup, built from the pinned clock 10/12/2026 14:05:09 as 10122026 and 140509.
  fs::path copia() const { return cartella / "Vordan_10122026_140509_365.MDB"; }
};

TEST_F(QuoteCIFForfait, UncertifiedUnprintedSharesAreRemovedAfterACopyHoldingTheDatabase) {
  // Report name from the same pinned clock, written as 10-12-2026-14-05-09.
  const fs::path resoconto =
      cartella / "ResocontiVD" / "ElencoQQPPcifForfaitDaRimuovere10-12-2026-14-05-09.txt";
  const std::string cartellaResoconti = (cartella / "ResocontiVD").string();
  // The deletion is made holding the database: another workstation cannot be connected.
  bool esclusivaAllaCancellazione = false;
  // Runs as each message is recorded. At the check's own message it notes whether the connection
  // is held exclusively, and that the copy already exists.
  rt.onMessage = [&](const forms::RecordedMessage& messaggio) {
    if (messaggio.title != TitoloControllo) return;
    esclusivaAllaCancellazione = connessione().isOpen() && connessione().mode() == db::Mode::Exclusive;
    EXPECT_TRUE(fs::exists(copia()));  // the copy comes first
  };

  m::RimuoviQuoteCIFNonCertificate();

  // Three messages: the backup notice, the check's list, and the report-file notice.
  ASSERT_EQ(rt.messages.size(), 3u);
  EXPECT_EQ(rt.messages[0].text,
            "E' stata creata una copia di back up della base dati \r\n\r\n" + copia().string());
  EXPECT_EQ(rt.messages[1].title, TitoloControllo);
  EXPECT_EQ(rt.messages[1].icon, Icon::Information);
  EXPECT_EQ(rt.messages[1].text,
            "E' stato effettuato un controllo sulle quote parte CIF a FORFAIT presenti nella "
            "base dati.\r\n"
            "\r\n"
            "Sono state individuate quote parte CIF su attività che non risultano ancora "
            "Certificate.\r\n"
            "Ciò è dovuto alla precedente gestione 'automatica' delle quote parte CIF a "
            "Forfait.\r\n"
            "\r\n"
            "Le attività interessate sono le seguenti:\r\n"
            "P1 - 1 - Importo qp CIF euro 100,5\r\n"
            "P1 - 2 - Importo qp CIF euro 20\r\n"
            "\r\n"
            "\r\n"
            "Tali quote parte verranno ora rimosse.\r\n"
            "\r\n"
            "\r\n"
            "  E' necessario verificare le pratiche coinvolte.");
  EXPECT_EQ(rt.messages[2].text,
            "Nella cartella \r\n" + cartellaResoconti +
                "\r\nE' stato creato il file \r\n"
                "ElencoQQPPcifForfaitDaRimuovere10-12-2026-14-05-09.txt\r\n"
                "Contenente l'elenco delle pratiche per le quali erano presenti \r\n"
                "quote parte CIF su attività non ancora certificate.");
  // The report must match, byte for byte, a golden file written by hand.
  EXPECT_EQ(readBytes(resoconto), golden(resoconto.filename().string()));
  EXPECT_TRUE(esclusivaAllaCancellazione);

  // After the deletion, the daily connection must be open and shared again.
  ASSERT_TRUE(connessione().isOpen());
  EXPECT_EQ(connessione().mode(), db::Mode::Shared);
  // Only activities 1 and 2 lose their flat-rate shares.
  EXPECT_EQ(quoteForfait(), (Righe{{"3"}, {"4"}, {"5"}, {"6"}, {"7"}}));
  // The copy holds the database as it was before the removal.
  {
    // The copy is opened on its own connection. Seven flat-rate shares show it was taken before
    // the deletion.
    db::Connection copiaAperta;
    copiaAperta.open(copia(), PasswordBaseDati);
    EXPECT_EQ(database::prova::righe(copiaAperta,
                                     "SELECT count(*) FROM GiustifCorsi WHERE AnnualitaCif = '0000'"),
              (Righe{{"7"}}));
  }
  // Every lock flag is a text, the other shares untouched.
  EXPECT_EQ(righe("SELECT count(*) FROM GiustifCorsi WHERE ConsuntivoStampato IS NULL"
                  " OR ConsuntivoStampato = '' OR RevisoreRichiesto IS NULL OR RevisoreRichiesto = ''"),
            (Righe{{"0"}}));
  // The two shares kept are activity 1's ordinary share and its 2008 year share.
  EXPECT_EQ(righe("SELECT count(*) FROM GiustifCorsi WHERE AnnualitaCif <> '0000'"), (Righe{{"2"}}));

  // Removed shares are not found again: the next start changes nothing and copies nothing.
  fs::remove(copia());
  rt.clearRecord();
  m::RimuoviQuoteCIFNonCertificate();
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_FALSE(fs::exists(copia()));
}

// A share without an amount is listed with an empty amount, not an error that would stop
// every start.
TEST_F(QuoteCIFForfait, AShareWithoutAmountIsListedAndRemoved) {
  attivita(8, "P8", 5, "2008");
  quota({.progr = "000000", .annualita = "0000", .idAttivita = 8, .voce = "q", .sottoVoce = 31});
  // Activity 8's only share now has a Null amount.
  esegui("UPDATE GiustifCorsi SET QuotaParteEuro = NULL WHERE IdAttivita = 8");
  EXPECT_EQ(m::ElencoQuoteCIFForfaitDaRimuovere(connessione()),
            "P1 - 1 - Importo qp CIF euro 100,5\r\n"
            "P1 - 2 - Importo qp CIF euro 20\r\n"
            "P8 - 8 - Importo qp CIF euro \r\n");
  // Deletion alone, with no copy and no messages; activity 8's share goes as well.
  m::EliminaQuoteCIFForfaitNonCertificate(connessione());
  EXPECT_EQ(quoteForfait(), (Righe{{"3"}, {"4"}, {"5"}, {"6"}, {"7"}}));
}

// Each case sets up a failing copy and then undoes its setup, so the next case and the folder's
// cleanup can run.
TEST_F(QuoteCIFForfait, ACopyThatFailsRemovesNothingAndSaysSo) {
  struct Caso {
    const char* nome;
    std::function<void()> prepara;
    std::function<void()> ripristina;
  };
  // A second folder to hold the database when the program folder is made read-only.
  TempFolder altrove;
  const Caso casi[] = {
      {"copy name taken by a read-only file",
       [&] {
         // A read-only file already holds the backup's name, so the copy cannot be written over
         // it.
         writeBytes(copia(), "copia precedente");
         fs::permissions(copia(), fs::perms::owner_read);
       },
       [&] {
         fs::permissions(copia(), fs::perms::owner_all);
         fs::remove(copia());
       }},
      {"read-only program folder",
       [&] {
         // The database elsewhere, the program folder (where the copy goes) read-only.
         connessione().close();
         // The connection is closed first so the database file can be copied. The state then
         // points at the new place before reconnecting.
         fs::copy_file(percorso, altrove / "Quinterell.mdb");
         stato().gPercorsoDB = (altrove / "Quinterell.mdb").string();
         ConnettiDB("ADO");
         fs::permissions(cartella.path(), fs::perms::owner_read | fs::perms::owner_exec);
       },
       [&] { fs::permissions(cartella.path(), fs::perms::owner_all); }},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    // Skipped under root, which ignores the permission bits this case relies on.
    if (std::string(caso.nome) == "read-only program folder" && ::geteuid() == 0) continue;
    rt.clearRecord();
    caso.prepara();
    m::RimuoviQuoteCIFNonCertificate();
    // Permissions are restored before any assertion, so a failed ASSERT cannot leave the folder
    // read-only for the cleanup.
    caso.ripristina();

    // Two messages: the copy's own failure, then the check's notice that nothing was removed.
    ASSERT_EQ(rt.messages.size(), 2u);
    EXPECT_FALSE(rt.messages[0].text.empty());  // the copy's own failure
    EXPECT_EQ(rt.messages[0].text.find("E' stata creata"), std::string::npos);
    EXPECT_EQ(rt.messages[1].title, TitoloControllo);
    EXPECT_EQ(rt.messages[1].text,
              "Non è stato possibile effettuare la copia di backup della base dati.\r\n"
              "Le quote parte CIF a FORFAIT su attività non ancora certificate non sono state "
              "rimosse: il controllo verrà ripetuto al prossimo avvio dell'applicativo.");
    // Even after a failed copy, the connection is back in shared mode, every flat-rate share is
    // still there, and no report folder was made.
    ASSERT_TRUE(connessione().isOpen());
    EXPECT_EQ(connessione().mode(), db::Mode::Shared);
    EXPECT_EQ(quoteForfait(), tutteLeQuoteForfait);
    EXPECT_FALSE(fs::exists(cartella / "ResocontiVD"));
  }
}

TEST_F(QuoteCIFForfait, AnotherWorkstationConnectedEndsTheProgramRemovingNothing) {
  // A second open connection on the same file, standing for another workstation, so the exclusive
  // reopening cannot succeed.
  db::Connection altraPostazione;
  altraPostazione.open(percorso, PasswordBaseDati);

  // The run is wrapped in terminaProgramma, whose result must be true: the refusal ends the
  // program.
  EXPECT_TRUE(terminaProgramma([] { m::RimuoviQuoteCIFNonCertificate(); }));

  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[0].title, "Vordan - Multiutenza.");
  EXPECT_EQ(rt.messages[1].title,
            "Aggiornamento effettuabile solo in modalità di accesso esclusivo ai dati.");
  EXPECT_EQ(rt.messages[1].icon, Icon::Information);
  EXPECT_EQ(rt.messages[1].text,
            "Altri utenti sono connessi alla base dati, non è possibile effettaure la copia di "
            "backup nè proseguire nell'aggiornamento dei dati. L'applicativo verrà terminato.");
  // The refusal comes before any copy is made.
  EXPECT_FALSE(fs::exists(copia()));
  // Read through the other workstation's connection: all seven flat-rate shares are still present.
  EXPECT_EQ(database::prova::righe(altraPostazione,
                                   "SELECT count(*) FROM GiustifCorsi WHERE AnnualitaCif = '0000'"),
            (Righe{{"7"}}));
  // The lock flags were completed before the exclusive access was asked, and stay so.
  EXPECT_EQ(database::prova::righe(altraPostazione,
                                   "SELECT count(*) FROM GiustifCorsi WHERE ConsuntivoStampato IS NULL"
                                   " OR ConsuntivoStampato = '' OR RevisoreRichiesto IS NULL"
                                   " OR RevisoreRichiesto = ''"),
            (Righe{{"0"}}));
}

TEST_F(QuoteCIFForfait, PrintedDossiersKeepingSharesAreListedOnceAndNothingChanges) {
  // Only lists; it deletes nothing, as the last assertion checks.
  m::ElencaPraticheDaSbloccare(connessione());

  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[0].title, "Controllo pratiche a stato 40 con quote parte CIF .");
  EXPECT_EQ(rt.messages[0].icon, Icon::Information);
  // P3 appears once, with activity 5, although activities 5 and 6 both hold printed shares. P4 is
  // absent because its R1 is printed.
  EXPECT_EQ(rt.messages[0].text,
            "E' stato effettuato un controllo sulle quote parte CIF a FORFAIT presenti nella "
            "base dati.\r\n"
            "\r\n"
            "Sono state individuate quote parte CIF su attività che non risultano ancora "
            "Certificate\r\n"
            "e per le quali è già stato stampato il consuntivo e richiesto il revisore.\r\n"
            "Ciò è dovuto alla precedente gestione 'automatica' delle quote parte CIF a "
            "Forfait.\r\n"
            "\r\n"
            "E' necessario utilizzare la nuova versione di TM5800 che prevede, in fase di "
            "avvio,\r\n"
            "un automatismo correttivo per le pratiche in questa situazione.\r\n"
            "Se tale operazione non verrà effettuata non sarà possibile procedere alla gestione "
            "dei dati riconosciuti ed alla stampa del modello R1.\r\n"
            "Le pratiche interessate sono le seguenti (l'elenco potrebbe risultare troncato se "
            "troppo lungo):\r\n"
            "\r\n"
            "P3 - 5 - 2008\r\n"
            "\r\n"
            "\r\n");
  EXPECT_EQ(rt.messages[1].text,
            "Nella cartella \r\n" + (cartella / "ResocontiVD").string() +
                "\r\nE' stato creato il file \r\n"
                "ElencoPraticheDaSbloccare10-12-2026-14-05-09.txt\r\n"
                "Contenente l'elenco delle pratiche con Consuntivo stampato \r\n"
                "e per le quali sono presenti quote parte CIF a forfait.");
  const std::string nome = "ElencoPraticheDaSbloccare10-12-2026-14-05-09.txt";
  // The unlock list is written under ResocontiVD and must match its golden file.
  EXPECT_EQ(readBytes(cartella / "ResocontiVD" / nome), golden(nome));
  EXPECT_EQ(quoteForfait(), tutteLeQuoteForfait);
}

}  // namespace
}  // namespace vordan::testing
