// The checks of the staged head-office shares: document, item and document type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base_dati_core.h"
#include "prova_import.h"
#include "core/stato_globale.h"
#include "import/contesto_import.h"
#include "import/controlli_quote_sede.h"

namespace vordan::testing {
namespace {

using database::prova::Righe;
using import::ContestoImport;

const std::string kNonPresente = "ProgrGiustificativo_UT - Giustificativo non presente.";
const std::string kNonCIF = "ProgrGiustificativo_UT - Giustificativo non CIF.";
const std::string kNonQuietanzato = "ProgrGiustificativo_UT - Giustificativo non quietanzato.";
const std::string kVoce = "CodVoceSpesa - Voce di spesa non CIF.";
const std::string kSottovoce = "ProgrGiustificativo_UT - Sottovoce di spesa non presente.";
const std::string kTipo = "ProgrGiustificativo_UT - Tipo giustificativo non coerente.";

// A staged share: line, the file's key of its document, item, sub-item, and what earlier
// steps left in it.
struct Quota {
  int riga;
  std::string gruppo = "A";
  Variant operatore = 12;
  std::string documento = "000001";
  std::string voce = "B";
  int sottovoce = 1;
  Variant progrVD = Variant(Null{});
  Variant errore = Variant(Null{});
};

class ControlliQuoteSede : public ProvaImport {
 protected:
  void SetUp() override {
    ProvaImport::SetUp();
    operatore("C", "777");
    // Documents of this installation that came from the file of operator A 12 under the
    // file's numbers 000001 to 000009.
    documento("000031", "000001", "S", "2008-03-05", 1);  // CIF, paid, invoice
    documento("000032", "000002", "N", "2008-03-05", 1);  // ordinary, paid
    documento("000033", "000003", "S", nullptr, 1);       // CIF, unpaid
    documento("000034", "000004", "S", "2008-03-05", 4);  // CIF credit note, paid
    documento("000035", "000009", "S", nullptr, 1);       // the same file key three times:
    documento("000036", "000009", "S", "2008-04-01", 1);  // the first paid one counts
    documento("000037", "000009", "S", "2008-05-01", 4);
    esegui("DELETE FROM SottoVociSpesa");
    esegui("DELETE FROM VociSpesaDirettiva");
    esegui("INSERT INTO VociSpesaDirettiva (CodVoceSpesa, CodDocumento, AnnoGestione, CostoIndirettoFunzionamento)"
           " VALUES ('B', 1, '2008', 'S'), ('D', 1, '2008', 'N'), ('D', 2, '2009', 'S'), ('A', 1, '2008', 'N')");
    esegui("INSERT INTO SottoVociSpesa (CodVoceSpesa, CodSottoVoceSpesa, Descrizione)"
           " VALUES ('B', 1, 'b1'), ('B', 2, 'b2'), ('D', 1, 'd1'), ('A', 1, 'a1')");
    documenti = documentiDefinitivi();
  }
  void TearDown() override {
    // Whatever a check refuses, the database keeps its documents as they were.
    EXPECT_EQ(documentiDefinitivi(), documenti);
    ProvaImport::TearDown();
  }

  static void documento(const char* progr, const char* progrUT, const char* cif, const char* quietanza,
                        int tipo) {
    esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, GrupOpe_UT,"
           " Operatore_UT, ProgrGiustificativo_UT, CostoIndirettoFunzionamento, DataQuietanza, TipoGiustif)"
           " VALUES ('C', 777, ?1, '9999', 'A', 12, ?2, ?3, ?4, ?5)",
           {progr, progrUT, cif, quietanza ? Variant(std::string(quietanza)) : Variant(Null{}), tipo});
  }

  static void metti(const std::vector<Quota>& quote) {
    for (const Quota& q : quote)
      esegui("INSERT INTO GiustifSede_PROVVI (NUM_RIGA, GrupOpe_UT, Operatore_UT, ProgrGiustificativo_UT,"
             " CodVoceSpesa, CodSottoVoceSpesa, QuotaParteEuro, GrupOpe_VD, Operatore_VD, ProgrGiustificativo_VD,"
             " ERRORE, AnnualitaCif) VALUES (?1, ?2, ?3, ?4, ?5, ?6, 10, 'C', 777, ?7, ?8, '2008')",
             {q.riga, q.gruppo, q.operatore, q.documento, q.voce, q.sottovoce, q.progrVD, q.errore});
  }
  static Righe esito() {
    return righe("SELECT NUM_RIGA, ProgrGiustificativo_VD, ERRORE FROM GiustifSede_PROVVI ORDER BY NUM_RIGA");
  }

  Righe documenti;
};

TEST_F(ControlliQuoteSede, DocumentoPresenteCIFQuietanzato) {
  metti({{.riga = 1},
         {.riga = 2, .documento = "000002"},
         {.riga = 3, .documento = "000003"},
         {.riga = 4, .documento = "000005"},              // no document
         {.riga = 5, .operatore = 13},                    // another operator's key
         {.riga = 6, .gruppo = "B"},
         {.riga = 7, .documento = "000009"},
         {.riga = 8, .documento = "0'1"},                 // a quote is a value
         {.riga = 9, .errore = "3- Operatore non corretto."},
         {.riga = 10, .documento = "000004"},             // a credit note: its type comes later
         {.riga = 11, .gruppo = "a"}});                   // texts compare without regard to case
  std::vector<std::string> prompt;
  rispondi(prompt);
  EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_CIFsede1(ctx, connessione()));
  EXPECT_EQ(esito(), (Righe{{"1", "000031", "NULL"},
                            {"2", "NULL", kNonCIF},
                            {"3", "NULL", kNonQuietanzato},
                            {"4", "NULL", kNonPresente},
                            {"5", "NULL", kNonPresente},
                            {"6", "NULL", kNonPresente},
                            {"7", "000036", "NULL"},
                            {"8", "NULL", kNonPresente},
                            {"9", "NULL", "3- Operatore non corretto."},
                            {"10", "000034", "NULL"},
                            {"11", "000031", "NULL"}}));
  ASSERT_EQ(prompt.size(), 6u);
  EXPECT_EQ(prompt[0],
            "La riga 2 con chiave A - 12 - 000002 - B - 1\r\npresenta il seguente errore:\r\n\r\n"
            "<<Giustificativo non CIF.>>\r\n");
  EXPECT_EQ(ctx.gChiaveGiustifImport, "A - 12 - 0'1 - B - 1");
  EXPECT_EQ(ctx.NumOperazione, 10);
  EXPECT_EQ(ctx.PassoCorrente, "Controlla_Dati_In_Appoggio_CIFsede1");
  EXPECT_TRUE(rt.messages.empty());
}

TEST_F(ControlliQuoteSede, VoceCIFESottovoce) {
  metti({{.riga = 1, .voce = "B", .sottovoce = 2},
         {.riga = 2, .voce = "D", .sottovoce = 1},   // the CIF item of another directive
         {.riga = 3, .voce = "A", .sottovoce = 1},   // never a CIF item
         {.riga = 4, .voce = "E", .sottovoce = 1},   // no such item
         {.riga = 5, .voce = "B", .sottovoce = 9},
         {.riga = 6, .voce = "'", .sottovoce = 1},
         {.riga = 7, .voce = "b", .sottovoce = 1}});
  EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_CIFsede2(ctx, connessione()));
  EXPECT_EQ(esito(), (Righe{{"1", "NULL", "NULL"},
                            {"2", "NULL", "NULL"},
                            {"3", "NULL", kVoce},
                            {"4", "NULL", kVoce},
                            {"5", "NULL", kSottovoce},
                            {"6", "NULL", kVoce},
                            {"7", "NULL", "NULL"}}));
  EXPECT_EQ(ctx.PassoCorrente, "Controlla_Dati_In_Appoggio_CIFsede2");
}

// The three checks in the run's order: a row refused by an earlier one is not visited by a
// later one; the type is read under the number written back.
TEST_F(ControlliQuoteSede, TipoCoerenteConIlRecord) {
  struct Caso {
    std::string tipoRecord;
    std::vector<Quota> quote;
    Righe atteso;
  };
  const std::vector<Caso> casi = {
      {"G",
       {{.riga = 1}, {.riga = 2, .documento = "000004"}, {.riga = 3, .documento = "000003"},
        {.riga = 4, .voce = "A"}},
       {{"1", "000031", "NULL"}, {"2", "000034", kTipo}, {"3", "NULL", kNonQuietanzato}, {"4", "000031", kVoce}}},
      {"H",
       {{.riga = 1}, {.riga = 2, .documento = "000004"}, {.riga = 3, .documento = "000005"}},
       {{"1", "000031", kTipo}, {"2", "000034", "NULL"}, {"3", "NULL", kNonPresente}}},
  };
  for (const Caso& c : casi) {
    esegui("DELETE FROM GiustifSede_PROVVI");
    metti(c.quote);
    ctx = ContestoImport{};
    EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_CIFsede1(ctx, connessione()));
    EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_CIFsede2(ctx, connessione()));
    std::vector<std::string> passi;
    ctx.Ridisegna = [&passi](const ContestoImport& x) { passi.push_back(x.PassoCorrente); };
    EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_CIFsedeTipo(ctx, connessione(), c.tipoRecord));
    EXPECT_EQ(esito(), c.atteso) << c.tipoRecord;
    for (const std::string& passo : passi) EXPECT_EQ(passo, "Controlla_Dati_In_Appoggio_CIFsede1");
  }
}

// A share whose number written back finds no document of this installation's operator is
// refused as missing, and the run goes on.
TEST_F(ControlliQuoteSede, TipoSenzaDocumento) {
  metti({{.riga = 1, .progrVD = "000031"},
         {.riga = 2, .progrVD = "000099"},
         {.riga = 3, .progrVD = Variant(Null{})},
         {.riga = 4, .progrVD = "000034"}});
  EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_CIFsedeTipo(ctx, connessione(), "G"));
  EXPECT_EQ(esito(), (Righe{{"1", "000031", "NULL"},
                            {"2", "000099", kNonPresente},
                            {"3", "NULL", kNonPresente},
                            {"4", "000034", kTipo}}));
  // Another kind has no test.
  esegui("UPDATE GiustifSede_PROVVI SET ERRORE = NULL");
  EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_CIFsedeTipo(ctx, connessione(), "X"));
  EXPECT_EQ(righe("SELECT count(*) FROM GiustifSede_PROVVI WHERE ERRORE IS NOT NULL"), (Righe{{"0"}}));
  EXPECT_TRUE(rt.messages.empty());
}

TEST_F(ControlliQuoteSede, BloccaImport) {
  metti({{.riga = 1}, {.riga = 2, .documento = "000002"}, {.riga = 3, .documento = "000003"}, {.riga = 4}});
  std::vector<std::string> prompt;
  rispondi(prompt, [](ContestoImport& c) { c.gMessaggioImport = import::BloccaImport; });
  EXPECT_FALSE(import::Controlla_Dati_In_Appoggio_CIFsede1(ctx, connessione()));
  EXPECT_EQ(prompt.size(), 1u);
  EXPECT_EQ(esito(), (Righe{{"1", "000031", "NULL"}, {"2", "NULL", kNonCIF}, {"3", "NULL", "NULL"},
                            {"4", "NULL", "NULL"}}));
  EXPECT_EQ(ctx.NumOperazione, 1);
}

}  // namespace
}  // namespace vordan::testing
