// The empty-database loaders of the cost shares (records "C") and of the head-office shares
// (records "G" and "H"): every field copied without checks, a value its column cannot hold
// ending the whole load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base_dati_core.h"
#include "prova_import.h"
#include "core/stato_globale.h"
#include "import/carica_quote_proforma.h"
#include "import/carica_quote_sede_proforma.h"
#include "import/contesto_import.h"

namespace vordan::testing {
namespace {

using database::prova::Righe;
using import::ContestoImport;
using CampiRecord = std::vector<std::string>;

// A cost share as the export writes it, full layout.
CampiRecord quotaPiena() {
  // Positions as the tests use them: 1 group, 2 operator, 3 progressive, 4 and 5 the implementing
  // operator, 6 the activity, 11 the sottovoce, 13 the amount and 16 the delegata; 12, 14 and 17
  // are never stored, as the case on currency and lire shows.
  return {"C", "A", "1234", "000001", "B", "12", "10", "2007", "0", "2008", "b", "5", "0",
          "500.50", "E", "9999", "S", "123"};
}
// The same share in the reduced layout: no implementing operator.
CampiRecord quotaRidotta() {
  CampiRecord c = quotaPiena();
  // Erasing positions 4 and 5 moves every later field down by two, so the 18 fields become 16 and
  // the activity sits at 4.
  c.erase(c.begin() + 4, c.begin() + 6);
  return c;
}

CampiRecord quotaSede(const std::string& tipo = "G") {
  // Positions: 1 group, 2 operator, 3 progressive, 4 and 5 the voce and sottovoce keys, 6 the
  // amount, 7 a currency flag and 8 the year; 7 and 9 are not stored.
  return {tipo, "A", "1234", "000004", "e", "5", "100.25", "E", "2008", "123"};
}

class CaricaQuoteProForma : public ProvaImport {
 protected:
  void SetUp() override {
    ProvaImport::SetUp();
    // Every staged row carries this session operator, D and 42, in its second group and operator
    // columns, whatever the record holds.
    operatore("D", "42");
    fileImport("UT_Vordan_77_5_2008_12-2004_3.A1234");
    ctx.TipoTracciato = "Vordan";
    // Rows left by an earlier call: every call starts from an empty table.
    rigaVecchia("GiustifCorsi_PROVVI");
    rigaVecchia("GiustifSede_PROVVI");
  }

  bool caricaQuote(const std::vector<std::string>& righeFile) {
    scriviFile(linee(righeFile));
    // Returns false when the load ends early on an unexpected error, with the rows before the
    // failing line already staged.
    return import::Carica_Dati_In_Appoggio_QQPP_PF(ctx, connessione());
  }
  // A G run stages only G records and an H run only H records, each together with the file's empty
  // lines.
  bool caricaSede(const std::vector<std::string>& righeFile, const std::string& tipo = "G") {
    scriviFile(linee(righeFile));
    return import::Carica_Dati_In_Appoggio_CIFsede_PF(ctx, connessione(), tipo);
  }

  // Every column of the staged rows.
  Righe quote() { return quoteInAppoggio(); }
  Righe sede() { return quoteSedeInAppoggio(); }

  // The load ended on line `n` through the error message, the lines before it kept.
  void terminaSuRiga(const std::string& nome, int n) {
    // An ended load leaves exactly one critical OK box titled Vordan whose text starts with the
    // loader's name and ends with the line and the closing sentence; the flag marks the failure as
    // unexpected.
    EXPECT_TRUE(ctx.ErroreImprevisto);
    ASSERT_EQ(rt.messages.size(), 1u);
    const auto& m = rt.messages[0];
    EXPECT_EQ(m.title, "Vordan");
    EXPECT_EQ(m.icon, forms::Icon::Critical);
    EXPECT_EQ(m.buttons, forms::Buttons::OK);
    EXPECT_EQ(m.text.rfind(nome + " - ", 0), 0u) << m.text;
    const std::string fine = "(riga " + std::to_string(n) + ")\r\nImpossibile continuare l'operazione.";
    ASSERT_GE(m.text.size(), fine.size());
    EXPECT_EQ(m.text.substr(m.text.size() - fine.size()), fine) << m.text;
  }

};

// The row of quotaPiena() on line `n`.
std::vector<std::string> rigaQuota(const std::string& n) {
  return {n,      "0",    "A",    "D",    "1234",   "42",    "000001", "B",    "12",   "10",   "2007",
          "0",    "2008", "NULL", "b",    "5",      "969103", "500.5", "9999", "S",    "NULL", "NULL"};
}

TEST_F(CaricaQuoteProForma, QuoteRigheVuoteEAltriTipi) {
  // Counters start non-zero to show that the loader adds to them rather than resetting them.
  ctx.NumRigheElaborate = 3;
  ctx.NumOperazione = 1;
  std::vector<std::string> passi;
  ctx.Ridisegna = [&passi](const ContestoImport& c) { passi.push_back(c.PassoCorrente); };
  // Lines: C at 1 and 6, empty at 2 and at 5 where blanks alone count as empty, a lowercase c at 3
  // and a G at 4, both skipped without a row.
  ASSERT_TRUE(caricaQuote({record(quotaPiena()), "", "#c#,#x#", record(quotaSede()), "  ",
                           record(quotaPiena())}));
  // An empty line is staged as not importable, with both amount columns at 0 and every other
  // column NULL apart from the error text.
  const std::vector<std::string> vuota = {"2",    "0",    "NULL", "NULL", "NULL", "NULL", "NULL", "NULL",
                                          "NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL",
                                          "0",    "0",    "NULL", "NULL", "NULL", "Riga vuota."};
  auto vuota5 = vuota;
  vuota5[0] = "5";
  EXPECT_EQ(quote(), (Righe{rigaQuota("1"), vuota, vuota5, rigaQuota("6")}));
  EXPECT_EQ(ctx.NumQQPPPresenti, 2);
  // The four staged rows take this from 3 to 7, while the operation count and the redraw callback
  // move once per line, six times.
  EXPECT_EQ(ctx.NumRigheElaborate, 7);
  EXPECT_EQ(ctx.NumOperazione, 7);
  ASSERT_EQ(passi.size(), 6u);
  EXPECT_EQ(passi.back(), "ge_Carica_Dati_In_Appoggio_QQPP_PF");
  EXPECT_FALSE(ctx.ErroreImprevisto);
  EXPECT_TRUE(rt.messages.empty());
}

TEST_F(CaricaQuoteProForma, OgniColonnaDelleQuoteNeiDueTracciati) {
  struct Caso {
    std::string nome;
    std::string tracciato;
    CampiRecord campi;
    std::vector<std::string> atteso;
  };
  const auto piena = [](std::vector<std::pair<int, std::string>> modifiche) {
    CampiRecord c = quotaPiena();
    for (const auto& [k, v] : modifiche) c[static_cast<std::size_t>(k)] = v;
    return c;
  };
  const auto attesa = [](std::vector<std::pair<int, std::string>> modifiche) {
    auto r = rigaQuota("1");
    for (const auto& [k, v] : modifiche) r[static_cast<std::size_t>(k)] = v;
    return r;
  };
  // Staged column 16 holds the lire and 17 the amount: the lire are the amount times 1936.27
  // rounded to a whole unit, so 500.50 gives 969103.135, stored as 969103, and 150.00 gives
  // 290440.5, stored as 290441.
  const std::vector<Caso> casi = {
      {"pieno", "Vordan", quotaPiena(), rigaQuota("1")},
      // The reduced record's operator implements the activity; slot 17 is never read.
      {"ridotto",
       "UT_Vordan",
       {"C", "a", "12", "000007", "3", "2006", "1", "2008", "E", "31", "0", "100.00", "E", "9999",
        "N", "77"},
       {"1", "0", "A", "D", "12", "42", "000007", "A", "12", "3", "2006", "1", "2008", "NULL", "e",
        "31", "193627", "100", "9999", "N", "NULL", "NULL"}},
      {"ridotto, progressivo di attività come memorizzato", "UT_Vordan",
       [] {
         // Position 4 of the reduced record is the activity and is copied to column 9 as written,
         // dashes included.
         CampiRecord c = quotaRidotta();
         c[4] = "A-12-3";
         return c;
       }(),
       attesa({{7, "A"}, {8, "1234"}, {9, "A-12-3"}})},
      // Blanks trimmed, leading zeros dropped in number columns and kept in texts, letters
      // cased; nothing refused.
      {"spazi, zeri e lettere",
       "Vordan",
       piena({{1, " x "}, {2, " 001234 "}, {3, " 000001 "}, {4, "q"}, {5, "0012"}, {6, " 0010 "},
              {8, "007"}, {10, "B"}, {11, "031"}, {15, " 1999 "}}),
       attesa({{2, "X"}, {7, "Q"}, {9, "0010"}, {11, "7"}, {15, "31"}, {18, "1999"}})},
      {"delegata vuota", "Vordan", piena({{16, ""}}), attesa({{19, ""}})},
      {"valuta e lire del file non lette", "Vordan", piena({{12, "x"}, {14, "L"}, {17, "zz"}}),
       rigaQuota("1")},
      // Amounts: read up to what is no longer a number, lire only above 0.
      {"virgola", "Vordan", piena({{13, "12,50"}}), attesa({{16, "23235"}, {17, "12"}})},
      {"negativo", "Vordan", piena({{13, "-120.00"}}), attesa({{16, "0"}, {17, "-120"}})},
      {"zero", "Vordan", piena({{13, "0.00"}}), attesa({{16, "0"}, {17, "0"}})},
      {"non numerico", "Vordan", piena({{13, "abc"}}), attesa({{16, "0"}, {17, "0"}})},
      {"vuoto", "Vordan", piena({{13, " "}}), attesa({{16, "0"}, {17, "0"}})},
      {"mezza lira", "Vordan", piena({{13, " 150.00 "}}), attesa({{16, "290441"}, {17, "150"}})},
      {"sotto mezza lira", "Vordan", piena({{13, "0.0002"}}), attesa({{16, "0"}, {17, "0.0002"}})},
  };
  for (const auto& c : casi) {
    ctx.TipoTracciato = c.tracciato;
    ASSERT_TRUE(caricaQuote({record(c.campi)})) << c.nome;
    EXPECT_EQ(quote(), (Righe{c.atteso})) << c.nome;
  }
  EXPECT_FALSE(ctx.ErroreImprevisto);
  EXPECT_TRUE(rt.messages.empty());
}

TEST_F(CaricaQuoteProForma, GruppoMancanteSegnalatoSoloInDebug) {
  CampiRecord senzaGruppo = quotaPiena();
  // Outside DEBUG a share without a group is staged with no message.
  senzaGruppo[1] = "";
  ASSERT_TRUE(caricaQuote({record(senzaGruppo)}));
  EXPECT_TRUE(rt.messages.empty());
  // With the command line set to DEBUG the empty group raises one 'MODALITA' DEBUG' box, yet both
  // records are still staged and the group column holds an empty string, not NULL.
  stato().gRigaComando = "DEBUG";
  ctx.TipoTracciato = "UT_Vordan";
  CampiRecord ridotta = quotaRidotta();
  ridotta[1] = "";
  ASSERT_TRUE(caricaQuote({record(ridotta), record(quotaRidotta())}));
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text, "MODALITA' DEBUG:\r\nERRORE");
  EXPECT_EQ(quote().size(), 2u);
  EXPECT_EQ(quote()[0][2], "");
}

TEST_F(CaricaQuoteProForma, ValoreCheLaColonnaNonTieneFermaLeQuote) {
  stato().gRigaComando = "DEBUG";  // no retry for this loader
  struct Caso {
    std::string nome;
    int campo;
    std::string valore;
  };
  // The fields parse, but their values do not fit their columns: a sottovoce of 256, above one
  // byte, a seven-digit progressive, a twelve-digit activity, a delegata with a leading blank or a
  // 401-digit amount.
  const std::vector<Caso> casi = {
      {"operatore con una lettera", 2, "12A"},
      {"operatore vuoto", 2, ""},
      {"operatore attuatore con una lettera", 5, "x"},
      {"sottovoce oltre un byte", 11, "256"},
      {"progressivo di sette cifre", 3, "0000001"},
      {"attività oltre la colonna", 6, "123456789012"},
      {"delegata con uno spazio", 16, " S"},
      {"importo oltre un numero", 13, "1" + std::string(400, '0')},
  };
  for (const auto& c : casi) {
    rt.messages.clear();
    ctx.ErroreImprevisto = false;
    ctx.NumRigheElaborate = 0;
    CampiRecord cattiva = quotaPiena();
    cattiva[static_cast<std::size_t>(c.campo)] = c.valore;
    EXPECT_FALSE(caricaQuote({record(quotaPiena()), "", record(cattiva), record(quotaPiena())})) << c.nome;
    terminaSuRiga("Carica_Dati_In_Appoggio_QQPP_PF", 3);
    ASSERT_EQ(quote().size(), 2u) << c.nome;
    EXPECT_EQ(quote()[0], rigaQuota("1")) << c.nome;
    EXPECT_EQ(quote()[1][21], "Riga vuota.") << c.nome;
    EXPECT_EQ(ctx.NumRigheElaborate, 0) << c.nome;
    // Only the lettered operator checks the whole text, which names the column Operatore_UT and
    // the failing line.
    if (c.valore == "12A") {
      EXPECT_EQ(rt.messages[0].text,
                "Carica_Dati_In_Appoggio_QQPP_PF - 3421 - Errore di conversione del tipo di dati "
                "(campo 'Operatore_UT'). (riga 3)\r\nImpossibile continuare l'operazione.");
    }
  }
}

TEST_F(CaricaQuoteProForma, QuoteSedeGEHOgnunaNellaSuaCorsa) {
  ctx.NumRigheElaborate = 0;
  CampiRecord h = quotaSede("H");
  h[3] = "000005";
  h[6] = "-50.00";
  // Empty line at 1, G records at 2 and 5, a lowercase g at 3 and an H at 4.
  const std::vector<std::string> file = {"", record(quotaSede()), "#g#,#x#", record(h), record(quotaSede())};
  ASSERT_TRUE(caricaSede(file, "G"));
  // Columns: row, importable, record group, session group, operator, session operator,
  // progressive, voce, sottovoce, amount, year, then two NULL columns.
  const std::vector<std::string> g = {"2", "0", "A", "D", "1234", "42", "000004", "e", "5", "100.25", "2008",
                                      "NULL", "NULL"};
  auto g5 = g;
  g5[0] = "5";
  // The empty row puts 0 in the amount column, where every other value column is NULL.
  const std::vector<std::string> vuota = {"1",    "0",    "NULL", "NULL", "NULL", "NULL", "NULL",
                                          "NULL", "NULL", "0",    "NULL", "NULL", "Riga vuota."};
  EXPECT_EQ(sede(), (Righe{vuota, g, g5}));
  EXPECT_EQ(ctx.NumCIFSedePresenti, 2);
  EXPECT_EQ(ctx.PassoCorrente, "Carica_Dati_In_Appoggio_CIFsede_PF");
  EXPECT_EQ(ctx.NumRigheElaborate, 3);

  ASSERT_TRUE(caricaSede(file, "H"));
  EXPECT_EQ(sede(), (Righe{vuota, {"4", "0", "A", "D", "1234", "42", "000005", "e", "5", "-50", "2008",
                                   "NULL", "NULL"}}));
  EXPECT_EQ(ctx.NumCIFSedeNegPresenti, 1);
  EXPECT_EQ(ctx.NumCIFSedePresenti, 2);  // the other counter is left alone
  EXPECT_EQ(ctx.NumRigheElaborate, 5);

  // A file without H records: only the empty line.
  ASSERT_TRUE(caricaSede({"", record(quotaSede())}, "H"));
  EXPECT_EQ(sede(), (Righe{vuota}));
  EXPECT_EQ(ctx.NumCIFSedeNegPresenti, 0);
  EXPECT_FALSE(ctx.ErroreImprevisto);
  EXPECT_TRUE(rt.messages.empty());
}

TEST_F(CaricaQuoteProForma, QuoteSedeSenzaControlli) {
  struct Caso {
    std::string nome;
    std::vector<std::pair<int, std::string>> modifiche;
    std::vector<std::pair<int, std::string>> attese;  // columns of sede() that change
  };
  // None of these values is refused: group 'x', currency 'L' and year 1999 are staged, and '12,50'
  // is read up to the comma as 12; blanks are trimmed, the group uppercased and the voce
  // lowercased, and leading zeros are dropped from numbers but kept in the year text.
  const std::vector<Caso> casi = {
      {"gruppo fuori elenco, lire, anno non credibile", {{1, "x"}, {7, "L"}, {8, "1999"}},
       {{2, "X"}, {10, "1999"}}},
      {"spazi e zeri", {{1, " b "}, {2, " 00012 "}, {3, " 000004 "}, {4, " E "}, {5, "031"}, {8, " 0000 "}},
       {{2, "B"}, {4, "12"}, {7, "e"}, {8, "31"}, {10, "0000"}}},
      {"negativo", {{6, "-12.30"}}, {{9, "-12.3"}}},
      {"vuoto", {{6, ""}}, {{9, "0"}}},
      {"virgola", {{6, "12,50"}}, {{9, "12"}}},
      {"oltre il progressivo di scarico", {{9, "x"}}, {}},
  };
  for (const auto& c : casi) {
    CampiRecord campi = quotaSede();
    for (const auto& [k, v] : c.modifiche) campi[static_cast<std::size_t>(k)] = v;
    campi.push_back("altro");
    std::vector<std::string> atteso = {"1", "0", "A", "D", "1234", "42", "000004", "e", "5", "100.25", "2008",
                                       "NULL", "NULL"};
    for (const auto& [k, v] : c.attese) atteso[static_cast<std::size_t>(k)] = v;
    ASSERT_TRUE(caricaSede({record(campi)})) << c.nome;
    EXPECT_EQ(sede(), (Righe{atteso})) << c.nome;
  }
  EXPECT_FALSE(ctx.ErroreImprevisto);
}

TEST_F(CaricaQuoteProForma, ValoreCheLaColonnaNonTieneFermaLeQuoteSede) {
  struct Caso {
    std::string nome;
    int campo;
    std::string valore;
  };
  // Each value is read but cannot be stored: a lettered or blank operator, a negative sottovoce, a
  // two-letter group, a five-digit year or a 401-digit amount.
  const std::vector<Caso> casi = {
      {"operatore con una lettera", 2, "12A"},
      {"operatore vuoto", 2, " "},
      {"sottovoce negativa", 5, "-1"},
      {"due lettere di gruppo", 1, "AB"},
      {"anno di cinque cifre", 8, "20080"},
      {"importo oltre un numero", 6, "1" + std::string(400, '0')},
  };
  for (const auto& c : casi) {
    rt.messages.clear();
    ctx.ErroreImprevisto = false;
    CampiRecord cattiva = quotaSede("H");
    cattiva[static_cast<std::size_t>(c.campo)] = c.valore;
    EXPECT_FALSE(caricaSede({record(quotaSede("H")), record(cattiva)}, "H")) << c.nome;
    terminaSuRiga("Carica_Dati_In_Appoggio_CIFsede_PF", 2);
    EXPECT_EQ(sede().size(), 1u) << c.nome;
    EXPECT_EQ(ctx.NumCIFSedeNegPresenti, 2) << c.nome;
    if (c.valore == "12A") {
      EXPECT_EQ(rt.messages[0].text,
                "Carica_Dati_In_Appoggio_CIFsede_PF - 3421 - Errore di conversione del tipo di dati "
                "(campo 'Operatore_UT'). (riga 2)\r\nImpossibile continuare l'operazione.");
    }
  }
}

}  // namespace
}  // namespace vordan::testing
