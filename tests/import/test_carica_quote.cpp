// The cost-share loaders (records "C", checked and pro-forma) and the CIF admission on an
// activity.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base_dati_core.h"
#include "prova_import.h"
#include "core/stato_globale.h"
#include "import/ammissione_cif.h"
#include "import/carica_quote.h"
#include "import/contesto_import.h"
#include "import/testo_import.h"

namespace vordan::testing {
namespace {

using database::prova::Righe;
using import::ContestoImport;
using CampiRecord = std::vector<std::string>;
using import::TrimBlanks;

// A full-layout record that passes every check.
CampiRecord recordPieno() {
  // Field k is checked at position k and refused with message number k+1; for example, field 13
  // (the amount 500.50, in euro because field 14 is "E") would fail as "14- Importo spesa
  // errato.", and field 12 is never read.
  return {"C", "a", "01234", "000001", "b", "77", "7", "2008", "1", "2009", "E", "5", "xx",
          "500.50", "E", "2010", "S", "123"};
}

// Fixture for the checked loader of cost shares: each test writes a whole import file, runs
// Carica_Dati_In_Appoggio_QQPP once and reads back every staged column.
class CaricaQuote : public ProvaImport {
 protected:
  void SetUp() override {
    ProvaImport::SetUp();
    // The working group and operator "D"/"42" are what the staged rows show beside the file's own
    // group and operator.
    operatore("D", "42");
    fileImport("Vordan_77_5_2008_12-2004_3.A1234");
    ctx.TipoTracciato = "Vordan";
    // This leftover row appears in no expectation, so every load must replace what an earlier run
    // left staged.
    rigaVecchia("GiustifCorsi_PROVVI");
  }

  bool carica(const std::string& contenuto) {
    scriviFile(contenuto);
    return import::Carica_Dati_In_Appoggio_QQPP(ctx, connessione());
  }

  // Every column of the staged rows.
  Righe staging() { return quoteInAppoggio(); }

};

// The staged row of recordPieno() on line `n`.
std::vector<std::string> rigaPiena(const std::string& n) {
  // The expected row of recordPieno(): "a" is stored trimmed and upper-cased as "A", "01234" as
  // the number 1234, and the expense key "E" lower-cased as "e". The amount 500.50 euro becomes
  // 969103 lire (500.50 × 1936.27 ≈ 969103.1) beside 500.5 euro. The last column is the error
  // text, NULL when the row passes.
  return {n,    "0",    "A",    "D",      "1234", "42", "000001", "B",    "77", "7",    "2008",
          "1",  "2009", "NULL", "e",      "5",    "969103", "500.5", "2010", "S", "NULL", "NULL"};
}

TEST_F(CaricaQuote, RecordPienoERidottoERigheDiAltroTipo) {
  // The counter starts at 3 and ends at 6, three more, matching the three rows staged.
  ctx.NumRigheElaborate = 3;
  CampiRecord ridotto = recordPieno();
  // Dropping fields 4 and 5 leaves the activity progressive at index 4 and shifts every later
  // field two places down.
  ridotto.erase(ridotto.begin() + 4, ridotto.begin() + 6);
  ridotto[4] = "A-12-3";  // the reduced layout keeps the activity's stored progressive
  // The empty second line is staged as "Riga vuota." with NULLs and amounts 0. The "#c#" and "#G#"
  // lines stage nothing, so the second full record keeps its file line number 5.
  const std::string file = record(recordPieno()) + "\r\n\r\n#c#,#x#\r\n#G#,#A#\r\n" + record(recordPieno()) + "\r\n";
  ASSERT_TRUE(carica(file));
  EXPECT_EQ(staging(), (Righe{rigaPiena("1"),
                              {"2", "0", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL",
                               "NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "0", "0",
                               "NULL", "NULL", "NULL", "Riga vuota."},
                              rigaPiena("5")}));
  // Only the two records tagged "C" count, not the empty line.
  EXPECT_EQ(ctx.NumQQPPPresenti, 2);
  EXPECT_EQ(ctx.NumRigheElaborate, 6);
  EXPECT_EQ(ctx.PassoCorrente, "ge_Carica_Dati_In_Appoggio_QQPP");

  // In the reduced layout, the implementing group and operator are copied from the document's own
  // (columns 7 and 8), and "A-12-3", which the full layout refuses at position 6, is stored as
  // read.
  ctx.TipoTracciato = "UT_Vordan";
  ASSERT_TRUE(carica(record(ridotto) + "\r\n"));
  auto atteso = rigaPiena("1");
  atteso[7] = "A";     // the implementing operator is the document's
  atteso[8] = "1234";
  atteso[9] = "A-12-3";
  EXPECT_EQ(staging(), (Righe{atteso}));
  // Positions count in the full layout: the reduced record's sixth field is position 7.
  ridotto[5] = "08";
  // "08" sits at reduced index 5 but fails with message 8, the number position 7 has in the full
  // layout.
  ASSERT_TRUE(carica(record(ridotto) + "\r\n"));
  EXPECT_EQ(staging()[0].back(), "8- Anno di inizio non corretto.");
  ridotto[5] = "2008";
  // A lower-case group is refused even though " b " passes, because group "e" is not accepted
  // where "b" is.
  ridotto[1] = "e";
  ASSERT_TRUE(carica(record(ridotto) + "\r\n"));
  EXPECT_EQ(staging()[0].back(), "2- Gruppo operatore non corretto");
}

// Columns in the order of staging(), with the position that writes each (0: never).
const int kPosizioneColonna[] = {0, 0, 1, 1, 2, 2, 3, 4, 5, 6, 7, 8, 9, 0, 10, 11, 13, 13, 15, 16, 0, 0};

TEST_F(CaricaQuote, OgniCampoRifiutatoConIlSuoMessaggio) {
  struct Caso {
    int campo;
    std::string valore;
    int posizione;  // that fails; 0 when the record passes
    std::string errore;
  };
  const std::vector<Caso> casi = {
      {1, " b ", 0, ""},
      {1, "E", 1, "2- Gruppo operatore non corretto"},
      {1, "AB", 1, "2- Gruppo operatore non corretto"},
      {1, "", 1, "2- Gruppo operatore non corretto"},
      {2, " 00012 ", 0, ""},
      {2, "123456", 2, "3- Operatore non corretto."},
      {2, "-12", 2, "3- Operatore non corretto."},
      {2, "1.2", 2, "3- Operatore non corretto."},
      {2, "1,2", 2, "3- Operatore non corretto."},
      {2, "12a", 2, "3- Operatore non corretto."},
      {2, "", 2, "3- Operatore non corretto."},
      {2, "99e99", 2, "3- Operatore non corretto."},
      {3, " 000002 ", 0, ""},
      {3, "000000", 0, ""},
      {3, "00001", 3, "4- Progressivo giustificativo non corretto."},
      {3, "0000001", 3, "4- Progressivo giustificativo non corretto."},
      {3, "00a001", 3, "4- Progressivo giustificativo non corretto."},
      {4, "E", 4, "5- Gruppo operatore attuatore non corretto"},
      {5, "123456", 5, "6- Operatore attuatore non corretto."},
      {5, "x", 5, "6- Operatore attuatore non corretto."},
      {5, "", 5, "6- Operatore attuatore non corretto."},
      {5, "99e99", 5, "6- Operatore attuatore non corretto."},
      {6, "", 0, ""},
      {6, "A-12-3", 6, "7- Progressivo attività non corretto."},
      {7, "08", 7, "8- Anno di inizio non corretto."},
      {7, "20a8", 7, "8- Anno di inizio non corretto."},
      {7, "", 7, "8- Anno di inizio non corretto."},
      {8, "0", 0, ""},
      {8, "", 8, "9- Progressivo accorpamento non corretto."},
      {8, "3a", 8, "9- Progressivo accorpamento non corretto."},
      {8, "   ", 8, "9- Progressivo accorpamento non corretto."},   // no number for its column
      {8, "40000", 8, "9- Progressivo accorpamento non corretto."},  // above its column's range
      {9, " 2009 ", 0, ""},
      {9, "09", 9, "10- Anno gestione non corretto."},
      {9, "20a9", 9, "10- Anno gestione non corretto."},
      {10, "bb", 10, "11- Chiave voce di spesa errata."},
      {10, "", 10, "11- Chiave voce di spesa errata."},
      {11, "256", 11, "12- Chiave sotto voce di spesa errata."},
      {11, "-1", 11, "12- Chiave sotto voce di spesa errata."},
      {11, "3.0", 11, "12- Chiave sotto voce di spesa errata."},
      {11, "", 11, "12- Chiave sotto voce di spesa errata."},
      {12, "non un numero", 0, ""},  // the lire field is never read
      {13, "-5", 13, "14- Importo spesa errato."},
      {13, "", 13, "14- Importo spesa errato."},
      {13, "abc", 13, "14- Importo spesa errato."},
      {13, "12,50", 13, "14- Importo spesa errato."},  // not 12
      {13, "1.250.50", 13, "14- Importo spesa errato."},
      {13, "1" + std::string(400, '0'), 13, "14- Importo spesa errato."},
      {14, "e", 14, "15- Valuta utilizzzata nell'indicazione degli importi non valida."},
      {14, "X", 14, "15- Valuta utilizzzata nell'indicazione degli importi non valida."},
      {15, "201", 15, "16- Annualità CIF non corretta."},
      {15, "20100", 15, "16- Annualità CIF non corretta."},
      {15, "20a0", 15, "16- Annualità CIF non corretta."},
      {15, "", 15, "16- Annualità CIF non corretta."},
      {16, "s", 16, "17- Quota Parte delegata non specificato."},
      {16, "S ", 16, "17- Quota Parte delegata non specificato."},
      {16, "X", 16, "17- Quota Parte delegata non specificato."},
      {17, "", 17, "18- Progressivo di scarico non corretto."},
      {17, "1a", 17, "18- Progressivo di scarico non corretto."},
      {17, "2147483648", 17, "18- Progressivo di scarico non corretto."},
  };
  for (const auto& c : casi) {
    CampiRecord campi = recordPieno();
    campi[static_cast<std::size_t>(c.campo)] = c.valore;
    const std::string nome = std::to_string(c.campo) + " [" + c.valore + "]";
    ASSERT_TRUE(carica("\r\n" + record(campi) + "\r\n")) << nome;
    const Righe r = staging();
    ASSERT_EQ(r.size(), 2u) << nome;
    auto atteso = rigaPiena("2");
    if (c.posizione > 0) {
      for (std::size_t i = 0; i < atteso.size(); ++i) {
        // The two amount columns start at 0, not NULL; for example, a failure at 13 zeroes both
        // 969103 and 500.5, while the columns of positions 1 to 11 keep their values.
        if (kPosizioneColonna[i] >= c.posizione) atteso[i] = i == 16 || i == 17 ? "0" : "NULL";
      }
      atteso.back() = c.errore;
    }
    // The changed field's own value is stored only when the failure comes after it or there is
    // none; for example, {8,"0"} passes and stores 0 in column 11.
    if (c.posizione == 0 || c.posizione > c.campo) {
      // What an accepted value stores.
      if (c.campo == 1) atteso[2] = "B";
      if (c.campo == 2) atteso[4] = "12";
      if (c.campo == 3) atteso[6] = std::string(TrimBlanks(c.valore));
      // A stored progressive of "000000" leaves the delegation column NULL even though field 16 is
      // "S".
      if (c.valore == "000000") atteso[19] = "NULL";  // the CIF pool: no delegation
      if (c.campo == 6) atteso[9] = "";
      if (c.campo == 8) atteso[11] = "0";
    }
    // A refused flag at 14 leaves the amount converted as lire: 500.50 lire gives 500.5 and 500.5
    // / 1936.27 ≈ 0.26 euro. Position 13 comes before 14, so these columns are not reset.
    if (c.campo == 14) atteso[16] = "500.5", atteso[17] = "0.26";  // read as lire
    EXPECT_EQ(r[1], atteso) << nome;
  }
  EXPECT_FALSE(ctx.ErroreImprevisto);
}

TEST_F(CaricaQuote, ImportiInEuroEInLire) {
  struct Caso {
    std::string importo, valuta, lire, euro;
  };
  // Lire are rounded to whole units and euro to two decimals, with trailing zeros dropped. For
  // example, 12.5 euro × 1936.27 = 24203.4 gives 24203, and 1000 lire / 1936.27 ≈ 0.516 gives
  // 0.52.
  const std::vector<Caso> casi = {
      {"100", "E", "193627", "100"},  {"12.5", "E", "24203", "12.5"},
      {"150.00", "E", "290441", "150"}, {"193627", "L", "193627", "100"},
      {"1000", "L", "1000", "0.52"},  {"100", " E ", "193627", "100"},  // the flag trimmed
      {"0", "E", "0", "0"},
  };
  for (const auto& c : casi) {
    CampiRecord campi = recordPieno();
    campi[13] = c.importo;
    campi[14] = c.valuta;
    ASSERT_TRUE(carica(record(campi) + "\r\n"));
    const auto r = staging().at(0);
    EXPECT_EQ(r[16], c.lire) << c.importo << c.valuta;
    EXPECT_EQ(r[17], c.euro) << c.importo << c.valuta;
    EXPECT_EQ(r.back(), "NULL");
  }
  // A flag that position 14 refuses leaves the amount read as lire.
  CampiRecord campi = recordPieno();
  campi[13] = "1000";
  // "e" fails at position 14 after the amount has already been written as lire.
  campi[14] = "e";
  ASSERT_TRUE(carica(record(campi) + "\r\n"));
  const auto r = staging().at(0);
  EXPECT_EQ(r[16], "1000");
  EXPECT_EQ(r[17], "0.52");
}

TEST_F(CaricaQuote, IlProgressivoDiScaricoEUnoPerTuttaLaCorsa) {
  auto con = [](const std::string& progressivo, const std::string& importo = "1") {
    CampiRecord c = recordPieno();
    c[17] = progressivo;
    c[13] = importo;
    return record(c) + "\r\n";
  };
  // The first record fails at the amount, before position 17, so it sets no reference. The second
  // sets 7. "007" matches it as a number, while "8" and the empty value are refused, and a later
  // "7" passes again.
  ASSERT_TRUE(carica(con("8", "-1") + con("7") + con("007") + con("8") + con("") + con("7")));
  std::vector<std::string> errori;
  for (const auto& r : staging()) errori.push_back(r.back());
  EXPECT_EQ(errori, (std::vector<std::string>{"14- Importo spesa errato.", "NULL", "NULL",
                                              "18- Progressivo di scarico non corretto.",
                                              "18- Progressivo di scarico non corretto.", "NULL"}));
  // A new run starts without a reference.
  ASSERT_TRUE(carica(con("8")));
  // The progressive 8 passes here because each run starts without a reference.
  EXPECT_EQ(staging()[0].back(), "NULL");
}

TEST_F(CaricaQuote, TestoDiChiaveDelPrompt) {
  ctx.gFermaSuErrore = true;
  std::vector<std::string> chiavi;
  std::vector<std::string> prompt;
  ctx.MostraOpzioniImport = [&](ContestoImport& c) {
    chiavi.push_back(c.gChiaveGiustifImport);
    prompt.push_back(c.gMessaggioImport);
  };
  struct Caso {
    int campo;
    std::string valore, chiave;
  };
  // The expected key texts: six " - "-joined parts, where parts not yet read at the failing field
  // stay empty; a failure at field 1 gives only separators.
  const std::vector<Caso> casi = {
      {1, "x", " - " " - " " - " " - " " - "},
      {3, "1", "A - 1234 - " " - " " - " " - "},
      {7, "1", "D - 42 - 000001 - " " - " " - "},
      {8, "x", "D - 42 - " " - " " - " " - "},
      {9, "20a9", "D - 42 - " " - " " - " " - "},
      {11, "x", "A - 1234 - 000001 - " " - e - "},
      {13, "x", "D - 42 - 000001 - " " - e - 5"},
      {16, "x", "A - 1234 - 000001 - " " - e - 5"},
  };
  for (const auto& c : casi) {
    CampiRecord campi = recordPieno();
    campi[static_cast<std::size_t>(c.campo)] = c.valore;
    // Resetting to "prima" before each load shows that the prompt key is rewritten for every
    // refused row.
    ctx.gChiaveGiustifImport = "prima";
    chiavi.clear();
    // Each case refuses exactly one row, so the callback runs once.
    ASSERT_TRUE(carica("\r\n" + record(campi) + "\r\n"));
    ASSERT_EQ(chiavi.size(), 1u) << c.campo;
    EXPECT_EQ(chiavi[0], c.chiave) << c.campo;
  }
  EXPECT_EQ(prompt.back(), "La riga 2 con chiave A - 1234 - 000001 -  - e - 5\r\npresenta il seguente "
                           "errore:\r\n\r\n<<Quota Parte delegata non specificato.>>\r\n");
  // A progressive that differs from the run's shows the file's document and leaves the
  // kept key text alone.
  CampiRecord altro = recordPieno();
  // A progressive other than the run's 123 fails at position 17; the prompt then keys on the
  // document progressive "000009", and gChiaveGiustifImport keeps "prima".
  altro[17] = "124";
  altro[3] = "000009";
  ctx.gChiaveGiustifImport = "prima";
  ASSERT_TRUE(carica(record(recordPieno()) + "\r\n" + record(altro) + "\r\n"));
  EXPECT_EQ(ctx.gChiaveGiustifImport, "prima");
  EXPECT_EQ(prompt.back().rfind("La riga 2 con chiave 000009\r\n", 0), 0u) << prompt.back();

  // Without the option nothing is shown and the key text stays.
  ctx.gFermaSuErrore = false;
  // With gFermaSuErrore off, the callback is never called, and the key text keeps its earlier
  // value.
  prompt.clear();
  CampiRecord rotto = recordPieno();
  rotto[1] = "x";
  ASSERT_TRUE(carica(record(rotto) + "\r\n"));
  EXPECT_TRUE(prompt.empty());
  EXPECT_EQ(ctx.gChiaveGiustifImport, "prima");
}

// Blocking at the prompt returns false: the refused row stays staged, the third record is never
// read, and NumRigheElaborate keeps its starting 5.
TEST_F(CaricaQuote, BloccatoAlPromptTieneLaRigaERestituisceFalso) {
  ctx.gFermaSuErrore = true;
  ctx.NumRigheElaborate = 5;
  ctx.MostraOpzioniImport = [](ContestoImport& c) { c.gMessaggioImport = import::BloccaImport; };
  CampiRecord rotto = recordPieno();
  rotto[2] = "x";
  EXPECT_FALSE(carica(record(recordPieno()) + "\r\n" + record(rotto) + "\r\n" + record(recordPieno()) + "\r\n"));
  const Righe r = staging();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[1].back(), "3- Operatore non corretto.");
  EXPECT_EQ(ctx.NumRigheElaborate, 5);
}

// Seven fields leave position 7 empty, so the row fails with message 8, while position 6's "7" is
// still stored.
TEST_F(CaricaQuote, RigheGuaste) {
  // Too few fields: the missing ones are empty and refused where they are needed.
  CampiRecord corto = recordPieno();
  corto.resize(7);
  // A "#" inside a value breaks the fields apart: the record is refused, not mis-staged.
  std::string cancelletto = record(recordPieno());
  // Splitting "01" and "234" apart shifts every later field one place right; position 2 stores 1,
  // and position 3 refuses the shifted value.
  cancelletto.replace(cancelletto.find("#01234#"), 7, "#01#234#");
  CampiRecord lungo = recordPieno();
  lungo.push_back("in più");  // beyond the last position: not read
  ASSERT_TRUE(carica(record(corto) + "\r\n" + cancelletto + "\r\n" + record(lungo) + "\r\n"));
  const Righe r = staging();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].back(), "8- Anno di inizio non corretto.");
  EXPECT_EQ(r[0][9], "7");
  EXPECT_EQ(r[1].back(), "4- Progressivo giustificativo non corretto.");
  EXPECT_EQ(r[1][4], "1");
  EXPECT_EQ(r[2], rigaPiena("3"));

  // More than 51 fields end the run with its message and the line.
  std::string campi52 = "#C#";
  // A 52-field line ends the run rather than refusing one row: the loader returns false, sets
  // ErroreImprevisto and logs one message naming the loader and the file line.
  for (int i = 1; i < 52; ++i) campi52 += ",#1#";
  EXPECT_FALSE(carica(record(recordPieno()) + "\r\n" + campi52 + "\r\n"));
  EXPECT_TRUE(ctx.ErroreImprevisto);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text.rfind("Carica_Dati_In_Appoggio_QQPP - 9 - ", 0), 0u);
  EXPECT_NE(rt.messages[0].text.find("(riga 2)"), std::string::npos);
  EXPECT_EQ(staging(), (Righe{rigaPiena("1")}));
}

// Sets the working dossier, management year and direction code that Ctrl_CIF_Ammessi matches
// against.
class AmmissioneCIF : public ProvaImport {
 protected:
  void SetUp() override {
    ProvaImport::SetUp();
    stato().gNumPratica = "12/2004";
    stato().gAnnGest = "2008";
    stato().gCodDiret = 5;
  }
  // Inserts one client company of the working dossier and year for activity `attivita`, with its
  // own group and operator.
  static void azienda(int attivita, int codice, const std::string& gruppo, int operatore) {
    esegui("INSERT INTO AziendeCorsi (IdAttivita, NumPratica, AnnGest, AzIpAddress, AzCodice,"
           " AzGruppoOperatore, AzCodOperatore, AzCompSubCodice, StatoAvanzamento)"
           " VALUES (?1, '12/2004', '2008', 'ip', ?2, ?3, ?4, 0, 0)",
           {attivita, codice, gruppo, operatore});
  }
};

// Before any download row exists for dossier, direction and year, every activity gets true with
// "Impossibile determinare...". Once one exists, an activity whose companies all share one group
// and operator gets true with "Formazione Diretta...". Different groups (2), different operators
// (3) or no companies (4) give false and an emptied message.
TEST_F(AmmissioneCIF, FormazioneDirettaSeUnSoloOperatore) {
  std::string messaggio = "vecchio";
  // Client companies never downloaded: it cannot be told.
  azienda(1, 1, "A", 10);
  EXPECT_TRUE(import::Ctrl_CIF_Ammessi(connessione(), 1, messaggio));
  EXPECT_EQ(messaggio, "Impossibile determinare se CIF ammessi su attività");
  // Activity 2 has no companies yet and still gets true, since the download row is checked first.
  EXPECT_TRUE(import::Ctrl_CIF_Ammessi(connessione(), 2, messaggio));

  esegui("INSERT INTO ScaricoAziendeCorsi (NumPratica, CodDiret, AnnGest) VALUES ('12/2004', 5, '2008')");
  azienda(1, 2, "A", 10);
  azienda(1, 3, "A", 10);
  azienda(2, 1, "A", 10);
  azienda(2, 2, "B", 10);
  azienda(3, 1, "A", 10);
  azienda(3, 2, "A", 11);
  EXPECT_TRUE(import::Ctrl_CIF_Ammessi(connessione(), 1, messaggio));
  EXPECT_EQ(messaggio, "Formazione Diretta, CIF non ammessi su attività");
  for (const int attivita : {2, 3, 4}) {
    messaggio = "vecchio";
    EXPECT_FALSE(import::Ctrl_CIF_Ammessi(connessione(), attivita, messaggio)) << attivita;
    EXPECT_EQ(messaggio, "") << attivita;
  }
  // Another dossier's download does not count for the working one.
  stato().gAnnGest = "2009";
  // With gAnnGest set to 2009, the download row inserted for 2008 no longer matches, so the result
  // goes back to "Impossibile determinare...".
  EXPECT_TRUE(import::Ctrl_CIF_Ammessi(connessione(), 2, messaggio));
  EXPECT_EQ(messaggio, "Impossibile determinare se CIF ammessi su attività");
}

}  // namespace
}  // namespace vordan::testing
