// Document totals and numbering of the current operator.
#include <gtest/gtest.h>

#include "base_dati_installata.h"
#include "core/connessioni.h"
#include "core/totali_giustificativi.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"

namespace vordan::testing {
namespace {

class Totali : public ConBaseDatiInstallata {
 protected:
  void SetUp() override {
    ConBaseDatiInstallata::SetUp();
    ConnettiDB("ADO");
    stato().gGrupOpe = "A";
    // Blank-padded operator text; the rows stored with the number 12 are still expected to be
    // found, so the code under test must match " 12 " to them.
    stato().gOperatore = " 12 ";
  }

  // One ElencoGiustif row. The defaults give a type 1 document of the current operator, CIF year
  // "0000", with no number, date or fiscal code, so each test sets only what its case needs.
  struct Documento {
    std::string progr;
    int tipo = 1;
    Variant numero = Null{}, data = Null{}, codiceFiscale = Null{};
    double importo = 0;
    Variant numeroAcc = Null{}, dataAcc = Null{}, codiceFiscaleAcc = Null{};
    std::string gruppo = "A";
    int operatore = 12;
    std::string annualita = "0000";
  };
  // Binds the fields as ?1 to ?12 in the order of the column list.
  void documento(const Documento& d) {
    connessione().execute(
        "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, TipoGiustif,"
        " NumFattura, Data, Riferimento_CodFisc, ImportoTotaleEuro, NumFatturaAcc, DataFatturaAcc,"
        " CodFiscFatturaAcc) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)",
        {d.gruppo, d.operatore, d.progr, d.annualita, d.tipo, d.numero, d.data, d.codiceFiscale, d.importo,
         d.numeroAcc, d.dataAcc, d.codiceFiscaleAcc});
  }
  // One GiustifCorsi share with spending item 'a' and sub-item 1 fixed; year, group and operator
  // default to those of the fixture's documents.
  void quota(const std::string& progr, int attivita, double euro, const std::string& annualita = "0000",
             const std::string& gruppo = "A", int operatore = 12) {
    connessione().execute(
        "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, CodVoceSpesa,"
        " CodSottoVoceSpesa, QuotaParteEuro, AnnualitaCif) VALUES (?1, ?2, ?3, ?4, 'a', 1, ?5, ?6)",
        {gruppo, operatore, progr, attivita, euro, annualita});
  }
  // One GiustifSede share, always for group A, operator 12, item 'e' and CIF year '2005'.
  void quotaSede(const std::string& progr, int sottovoce, double euro) {
    connessione().execute(
        "INSERT INTO GiustifSede (GrupOpe, Operatore, ProgrGiustificativo, CodVoceSpesa, CodSottoVoceSpesa,"
        " QuotaParteEuro, AnnualitaCif) VALUES ('A', 12, ?1, 'e', ?2, ?3, '2005')",
        {progr, sottovoce, euro});
  }
};

// For 000001 the shares of group A, operator 12 add up to 10.001 + 0.002 + 0.003 = 10.006, shown
// as 10.01; the 500 of group B and the 700 of operator 13 stay out. 000003 has 0.125, which goes
// up to 0.13, and 000002 has no shares, so it totals 0.
TEST_F(Totali, ShareTotalsAreRoundedToTheCent) {
  documento({.progr = "000001"});
  // The 2005, group B and operator 13 documents give the shares of those keys a document to belong
  // to.
  documento({.progr = "000001", .annualita = "2005"});
  documento({.progr = "000002"});
  documento({.progr = "000003"});
  documento({.progr = "000001", .gruppo = "B"});
  documento({.progr = "000001", .operatore = 13});
  quota("000001", 1, 10.001);
  quota("000001", 2, 0.002);
  quota("000001", 2, 0.003, "2005");         // every CIF year counts
  quota("000001", 1, 500, "0000", "B");      // another operator group
  quota("000001", 1, 700, "0000", "A", 13);  // another operator
  quota("000003", 1, 0.125);                 // an exact half cent goes up
  // Head-office shares of 000001: 5.5 + 4.25 = 9.75.
  quotaSede("000001", 31, 5.5);
  quotaSede("000001", 32, 4.25);

  EXPECT_DOUBLE_EQ(CalcolaTotaleQuoteParte("000001"), 10.01);
  EXPECT_DOUBLE_EQ(CalcolaTotaleQuoteParte("000002"), 0);
  EXPECT_DOUBLE_EQ(CalcolaTotaleQuoteParte("000003"), 0.13);
  EXPECT_DOUBLE_EQ(CalcolaTotaleQuoteSede("000001"), 9.75);
  EXPECT_DOUBLE_EQ(CalcolaTotaleQuoteSede("000002"), 0);
}

// Credit notes (type 4) point at an invoice through the number, date and fiscal code in their Acc
// fields. Of the notes naming F'12/3, only 000011 and 000012 match all three and the current
// operator, giving 100 + 20.5 = 120.5. The type 2 document 000020 has a matching note of 50 yet
// totals 0, and so do an invoice with no notes and a note itself.
TEST_F(Totali, CreditNotesOfAnInvoice) {
  const std::string numero = "F'12/3";  // quotes and slashes are plain text
  const std::string cf = "RSSMRA80A01V501U";
  documento({.progr = "000010", .tipo = 1, .numero = numero, .data = "2024-03-05", .codiceFiscale = cf});
  documento({.progr = "000011",
             .tipo = 4,
             .importo = 100,
             .numeroAcc = numero,
             .dataAcc = "2024-03-05",
             .codiceFiscaleAcc = cf});
  documento({.progr = "000012",
             .tipo = 4,
             .importo = 20.5,
             .numeroAcc = numero,
             .dataAcc = "2024-03-05",
             .codiceFiscaleAcc = cf});
  documento({.progr = "000013",
             .tipo = 4,
             .importo = 7,
             .numeroAcc = numero,
             .dataAcc = "2024-03-06",
             .codiceFiscaleAcc = cf});  // another date
  documento({.progr = "000014",
             .tipo = 4,
             .importo = 9,
             .numeroAcc = numero,
             .dataAcc = "2024-03-05",
             .codiceFiscaleAcc = "ALTRO"});  // another supplier
  documento({.progr = "000015",
             .tipo = 4,
             .importo = 3,
             .numeroAcc = numero,
             .dataAcc = "2024-03-05",
             .codiceFiscaleAcc = cf,
             .operatore = 13});  // another operator
  documento({.progr = "000020", .tipo = 2, .numero = "P1", .data = "2024-03-05", .codiceFiscale = cf});
  documento({.progr = "000021",
             .tipo = 4,
             .importo = 50,
             .numeroAcc = "P1",
             .dataAcc = "2024-03-05",
             .codiceFiscaleAcc = cf});
  documento({.progr = "000030", .tipo = 1, .numero = "F9", .data = "2024-03-05", .codiceFiscale = cf});

  struct Caso {
    const char* progr;
    double totale;
  };
  const Caso casi[] = {{"000010", 120.5}, {"000020", 0}, {"000030", 0}, {"000011", 0}};
  for (const Caso& caso : casi)
    EXPECT_DOUBLE_EQ(CalcolaTotaleNoteAccredito(caso.progr), caso.totale) << caso.progr;

  // A progressive with no document raises NoCurrentRecord and, outside debug mode, shows no
  // message.
  try {
    CalcolaTotaleNoteAccredito("999999");
    ADD_FAILURE() << "a missing document has no type";
  } catch (const db::DbError& e) {
    EXPECT_EQ(e.number(), db::errors::NoCurrentRecord);
  }
  EXPECT_TRUE(rt.messages.empty());
  // With the command line "DEBUG", a failure first shows one pause message and then still throws.
  stato().gRigaComando = "DEBUG";
  EXPECT_THROW(CalcolaTotaleNoteAccredito(""), db::DbError);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text, "MODALITA' DEBUG:\r\npausa");
}

// The result is the value read from the column plus one, zero-padded to the given width. With no
// rows it is 000001. After 000007 and 000041 of operator 12 it is 000042, because the parameters
// leave out 000900 of operator 13.
TEST_F(Totali, ProssimoProgressivo) {
  const std::string elenco =
      "SELECT ProgrGiustificativo FROM ElencoGiustif WHERE GrupOpe = ?1 AND Operatore = ?2"
      " ORDER BY ProgrGiustificativo";
  const std::vector<Variant> operatore = {"A", 12};
  EXPECT_EQ(ProssimoProgressivo(connessione(), elenco, "ProgrGiustificativo", 6, operatore), "000001");
  documento({.progr = "000007"});
  documento({.progr = "000041"});
  documento({.progr = "000900", .operatore = 13});
  EXPECT_EQ(ProssimoProgressivo(connessione(), elenco, "ProgrGiustificativo", 6, operatore), "000042");
  // The column name is matched whatever its case.
  EXPECT_EQ(ProssimoProgressivo(connessione(), elenco, "progrgiustificativo", 6, operatore), "000042");

  struct Caso {
    const char* valore;
    int lunghezza;
    const char* atteso;
  };
  // The width is a minimum, so 999999 grows to 1000000, and 2147483647 counts on past the int
  // range. Reading stops at the first character that is not a digit (12A gives 13), but blanks are
  // skipped, so " 4 2" reads as 42 and gives 043. Empty text counts as 0, and width 0 adds no
  // zeros.
  const Caso casi[] = {
      {"999999", 6, "1000000"}, {"2147483647", 6, "2147483648"}, {"12A", 6, "000013"}, {" 4 2", 3, "043"},
      {"", 6, "000001"},        {"7", 0, "8"},
      // A fraction is rounded to the even integer at a half, then counted on; an exponent
      // is no digit, so the number ends before it.
      {"41.5", 6, "000043"},    {"42.5", 6, "000043"},           {"41.49", 6, "000042"},  {"0.5", 6, "000001"},
      {"12E2", 6, "000013"},    {"1.5e1", 6, "000003"},
  };
  // "SELECT ?1 AS Numero" hands each case's text back as the single value read.
  for (const Caso& caso : casi)
    EXPECT_EQ(ProssimoProgressivo(connessione(), "SELECT ?1 AS Numero", "Numero", caso.lunghezza, {caso.valore}),
              caso.atteso)
        << caso.valore;
  // NULL counts as 0, so the result is 000001; this call passes no parameters.
  EXPECT_EQ(ProssimoProgressivo(connessione(), "SELECT NULL AS Numero", "Numero", 6), "000001");
}

// Each single quote is doubled and every other character is kept, so "l'a'b" becomes "l''a''b";
// empty text stays empty.
TEST_F(Totali, RaddoppiaApici) {
  struct Caso {
    const char* testo;
    const char* atteso;
  };
  const Caso casi[] = {{"", ""}, {"Rossi", "Rossi"}, {"l'a'b", "l''a''b"}, {"''", "''''"}, {"x'", "x''"}};
  for (const Caso& caso : casi) EXPECT_EQ(RaddoppiaApici(caso.testo), caso.atteso) << caso.testo;
}

}  // namespace
}  // namespace vordan::testing
