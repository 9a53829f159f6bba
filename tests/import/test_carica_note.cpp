// The staging of credit notes, records D and F: the checked loader of the ordinary import
// and the trusting one of the empty-database import. Lines are written out field by field
// against the staged row, with the exact error text of each refused field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base_dati_core.h"
#include "core/stato_globale.h"
#include "import/carica_note.h"
#include "import/carica_note_db_vuoto.h"
#include "import/contesto_import.h"
#include "platform/db/connection.h"

namespace vordan::testing {
namespace {

using database::prova::Righe;
using import::ContestoImport;

// A good credit note of the full layout, field by field (24 fields, the tag first).
std::vector<std::string> notaBuona(const std::string& tag = "D") {
  return {tag,          "A",          "1234",       "000003",     "4",          "NC1",
          "Nota",       "01/07/2008", "Rossi & C.", "01234567890", "02/07/2008", "100.00",
          "20.00",      "0.00",       "120.00",     "E",          "1",          "",
          "10/A",       "05/03/2008", "01234567890", "RSSMRA80A01V501U", "Partner srl", "123"};
}

std::string riga(const std::vector<std::string>& campi) {
  std::string testo;
  for (std::size_t i = 0; i < campi.size(); ++i) testo += (i ? ",#" : "#") + campi[i] + "#";
  return testo;
}

std::string conCampo(std::vector<std::string> campi, std::size_t posizione, const std::string& valore) {
  campi[posizione] = valore;
  return riga(campi);
}

// The reduced layout of the same record: without payment mode and its text.
std::string ridotta(std::vector<std::string> campi) {
  campi.erase(campi.begin() + 16, campi.begin() + 18);
  return riga(campi);
}

const char* kColonne =
    "SELECT NUM_RIGA, IMPORTABILE, ERRORE, GrupOpe_UT, GrupOpe_VD, Operatore_UT, Operatore_VD,"
    " ProgrGiustificativo_UT, ProgrGiustificativo_VD, TipoGiustif, NumFattura, Descrizione,"
    " Data, Riferimento, Riferimento_CodFisc, DataQuietanza, ImponibileTot, ImponibileTotEuro,"
    " IVATot, IVATotEuro, AltriOneri, AltriOneriEuro, ImportoTotale, ImportoTotaleEuro,"
    " ImportoParziale, ImportoParzialeEuro, CodPag, AltroPag, NumFatturaAcc, DataFatturaAcc,"
    " CodFiscFatturaAcc, PartnerCodFiscale, PartnerDenom FROM NoteAccredito_PROVVI ORDER BY NUM_RIGA";

class CaricaNote : public ConBaseDati {
 protected:
  void SetUp() override {
    ConBaseDati::SetUp();
    stato().gGrupOpe = "B";
    stato().gOperatore = "77";
    ctx.TipoTracciato = "Vordan";
    ctx.PercorsoFileImport = (cartella.path() / "Vordan_77_5_2008_12-2004_3.A12").string();
    esegui("INSERT INTO NoteAccredito_PROVVI (NUM_RIGA, ERRORE) VALUES (99, 'vecchia')");
  }

  bool carica(const std::vector<std::string>& linee, const std::string& tipo = "D") {
    std::string testo;
    for (const auto& l : linee) testo += l + "\r\n";
    writeBytes(ctx.PercorsoFileImport, testo);
    return import::Carica_Dati_In_Appoggio_NNAA(ctx, connessione(), tipo);
  }

  // NUM_RIGA and ERRORE of every staged row.
  Righe esiti() { return righe("SELECT NUM_RIGA, ERRORE FROM NoteAccredito_PROVVI ORDER BY NUM_RIGA"); }

  ContestoImport ctx;
};

// The whole staged row of a good record, in both layouts and for both tags.
TEST_F(CaricaNote, RecordBuonoInOgniColonna) {
  const std::vector<std::string> atteso = {
      "2",  "0",          "NULL",       "A",          "B",           "1234",         "77",
      "000003",           "NULL",       "4",          "NC1",         "Nota",         "2008-07-01",
      "Rossi & C.",       "01234567890", "2008-07-02", "193627",      "100",          "38725",
      "20",               "0",          "0",          "232352",      "120",          "0",
      "0",                "1",          "",           "10/A",        "2008-03-05",   "01234567890",
      "RSSMRA80A01V501U", "Partner srl"};
  ASSERT_TRUE(carica({"#Z#,#x#", riga(notaBuona()), "#d#,#A#", riga(notaBuona("F"))}));
  EXPECT_EQ(righe(kColonne), (Righe{atteso}));
  EXPECT_EQ(ctx.NumNoteAccPresenti, 1);
  EXPECT_EQ(ctx.NumRigheElaborate, 1);

  ASSERT_TRUE(carica({"", riga(notaBuona("F"))}, "F"));
  auto f = atteso;
  EXPECT_EQ(esiti(), (Righe{{"1", "Riga vuota."}, {"2", "NULL"}}));
  EXPECT_EQ(righe(kColonne).back(), f);
  EXPECT_EQ(ctx.NumNoteAccCIFPresenti, 1);

  // Reduced layout: payment mode 5 and "UT_Vordan", the rest from two fields earlier.
  ctx.TipoTracciato = "UT_Vordan";
  ASSERT_TRUE(carica({"#A#", ridotta(notaBuona())}));
  f[26] = "5";
  f[27] = "UT_Vordan";
  EXPECT_EQ(righe(kColonne), (Righe{f}));
  // A failure in the file's 17th field is reported under the full layout's number.
  ASSERT_TRUE(carica({ridotta([] {
    auto c = notaBuona();
    c[18] = std::string(21, 'x');
    return c;
  }())}));
  EXPECT_EQ(esiti(), (Righe{{"1", "19- Nota Accredito: Numero fattura di riferimento non corretto"}}));
}

// One field changed from the good record: the exact text stored in ERRORE (Null when it
// passes), the messages' own typos kept.
TEST_F(CaricaNote, OgniCampoRifiutatoConIlSuoMessaggio) {
  struct Caso {
    std::size_t posizione;
    std::string valore;
    const char* errore;
  };
  const std::string lungo201(201, 'r');
  const std::vector<Caso> casi = {
      {1, " a ", "NULL"},
      {1, "E", "2- Gruppo operatore non corretto"},
      {2, "12345", "NULL"},
      {2, "123456", "3- Operatore non corretto."},
      {2, "-1", "3- Operatore non corretto."},
      {2, "1.5", "3- Operatore non corretto."},
      {3, " 000001 ", "NULL"},
      {3, "00001", "4- Progressivo giustificativo non corretto."},
      {3, "00001A", "4- Progressivo giustificativo non corretto."},
      {4, "1", "5- Tipo giustificativo non corretto."},
      {4, "", "5- Tipo giustificativo non corretto o assente."},
      {4, "04", "5- Tipo giustificativo non corretto o assente."},
      {5, std::string(20, 'n'), "NULL"},
      {5, std::string(21, 'n'), "6- Numero fattura incorretta"},
      {5, " ", "6- Numero fattura incorretta"},
      {6, std::string(201, 'd'), "7- Descrizione troppo lunga."},
      {7, "", "8- Nota di Accredito Data Obbligatoria"},
      {7, "2008/07/01", "8- Formato data errato."},
      {7, "1/7/2008", "8- Formato data errato."},
      {7, "01/13/2008", "8- Formato data errato."},
      {7, "31/02/2010", "8- Formato data errato."},
      {8, "   ", "NULL"},
      {8, " " + std::string(198, 'r') + " ", "NULL"},
      {8, "  " + std::string(198, 'r') + " ", "9- Piu' di 200 caratteri."},
      {8, "", "9- Dato obbligatorio per le Note di accredito"},
      {9, "", "10- Riferimento cod. fisc. assente."},
      {9, "0123456789A", "10- Riferimento cod. fisc. errato."},
      {9, "012345678901", "10- Cod. fiscale/p. iva del Riferimento non corretto."},
      {9, "rssmra80a01v501u", "10- Cod. fiscale/p. iva del Riferimento non corretto."},
      {10, "", "NULL"},
      {10, "2/7/2008", "11- Formato data errato."},
      {11, "", "12- Importo Imp.Tot assente o non corretto."},
      {11, "-5", "12- Importo Imp.Tot assente o non corretto."},
      {11, "abc", "12- Importo Imp.Tot assente o non corretto."},
      {11, "12,50", "12- Usare il punto come separatore decimale"},
      {11, "1" + std::string(400, '0'), "12- Importo Imp.Tot assente o non corretto."},
      // Euro whose lire would be beyond a number.
      {11, "1e308", "12- Importo Imp.Tot assente o non corretto."},
      {14, "1e306", "15- Importo totale documento assente o non corretto."},
      {12, "x", "13- L'importo IVA Tot. Euro non è nel formato corretto."},
      {12, "1,5", "13- Usare il punto come separatore decimale"},
      {13, "-5", "14- ImportoAltriOneri formato scorretto."},
      {14, "", "15- Importo totale documento assente o non corretto."},
      {15, " E ", "NULL"},
      {15, "L", "NULL"},
      {15, "e", "16- Valuta utilizzzata nell'indicazione degli importi non valida."},
      {15, "EE", "16- Valuta utilizzzata nell'indicazione degli importi non valida."},
      {15, "", "16- Valuta utilizzzata nell'indicazione degli importi non valida."},
      {16, " ", "NULL"},
      {16, "a", "17- Modalità pagamento non corretta."},
      {16, "12", "17- Modalità di pagamento non corretta."},
      {17, std::string(10, 'p'), "NULL"},
      {17, std::string(11, 'p'), "18- Modalità di pagamento alternativa scorretta"},
      {18, " ", "19- Nota Accredito: Numero fattura di riferimento assente"},
      {19, "", "20- Nota Accredito: data fattura riferimento assente."},
      {19, "5/3/2008", "20- Nota Accredito: Formato data fattura riferimento errato."},
      {20, "", "21- Nota Accredito - Riferimento cod. fisc. fattura di riferimento assente."},
      {20, "0123456789A", "21- Riferimento cod. fisc. errato."},
      {20, "rssmra80a01v501u", "21- Nota Accredito: -Cod. fiscale/p. iva del Riferimento non corretto."},
      {20, "012345678901",
       "21- Nota Accredito: -Cod. fiscale/p. iva della Fattura di riferimento non corretto."},
      {21, "", "NULL"},
      {21, "ABCDEFGHIJK", "NULL"},
      {21, "ABCDEFGHIJKL", "22- Codice fiscale del Partner errato."},
      {22, std::string(80, 'n'), "NULL"},
      {22, std::string(81, 'n'), "23- Denominazione Partner errata."},
      {23, "", "24- Progressivo di scarico non corretto."},
      {23, "12a", "24- Progressivo di scarico non corretto."},
  };
  for (const auto& c : casi) {
    ASSERT_TRUE(carica({conCampo(notaBuona(), c.posizione, c.valore)})) << c.posizione << " " << c.valore;
    EXPECT_EQ(esiti(), (Righe{{"1", c.errore}})) << c.posizione << " [" << c.valore << "]";
  }
}

// Values of a column written by a position that then fails, and of the earlier positions.
TEST_F(CaricaNote, ColonneDiUnRecordRifiutato) {
  const char* sql =
      "SELECT GrupOpe_UT, Operatore_UT, Data, ImponibileTot, IVATot, CodPag, AltroPag"
      " FROM NoteAccredito_PROVVI";
  auto c = notaBuona();
  c[1] = "E";
  c[7] = "bad";
  ASSERT_TRUE(carica({riga(c)}));
  EXPECT_EQ(righe(sql), (Righe{{"NULL", "NULL", "NULL", "0", "0", "NULL", "NULL"}}));  // amounts start at 0
  // A failure at the VAT keeps the taxable pair and nothing after it.
  ASSERT_TRUE(carica({conCampo(notaBuona(), 12, "x")}));
  EXPECT_EQ(righe(sql), (Righe{{"A", "1234", "2008-07-01", "193627", "0", "NULL", "NULL"}}));
  // A two-digit payment mode is kept and refused; a letter is not kept.
  ASSERT_TRUE(carica({conCampo(notaBuona(), 16, "12"), conCampo(notaBuona(), 16, "a")}));
  EXPECT_EQ(righe("SELECT CodPag FROM NoteAccredito_PROVVI ORDER BY NUM_RIGA"),
            (Righe{{"12"}, {"NULL"}}));
}

// The amounts: the record's own currency as read, the other at 1936.27 lire per euro.
TEST_F(CaricaNote, ImportiInEuroEInLire) {
  struct Caso {
    std::string valuta, imponibile, iva, altri, totale;
    Righe atteso;  // ImponibileTot, ImponibileTotEuro, IVATot, IVATotEuro, AltriOneri, ...Euro, ImportoTotale, ...Euro
  };
  const std::vector<Caso> casi = {
      {"E", "1.00", "", "0", "12.34", {{"1936", "1", "0", "0", "NULL", "NULL", "23894", "12.34"}}},
      {"E", "1.234", "0", "0.00", "0", {{"2389", "1.234", "0", "0", "0", "0", "0", "0"}}},
      {"L", "1000", "100", "", "0", {{"1000", "0.52", "100", "0.05", "NULL", "NULL", "0", "0"}}},
      // A flag with blanks is still euro.
      {" E", "1.00", "0", "0", "1", {{"1936", "1", "0", "0", "NULL", "NULL", "1936", "1"}}},
  };
  for (const auto& c : casi) {
    auto campi = notaBuona();
    campi[15] = c.valuta;
    campi[11] = c.imponibile;
    campi[12] = c.iva;
    campi[13] = c.altri;
    campi[14] = c.totale;
    ASSERT_TRUE(carica({riga(campi)}));
    EXPECT_EQ(esiti(), (Righe{{"1", "NULL"}})) << c.imponibile;
    EXPECT_EQ(righe("SELECT ImponibileTot, ImponibileTotEuro, IVATot, IVATotEuro, AltriOneri,"
                    " AltriOneriEuro, ImportoTotale, ImportoTotaleEuro FROM NoteAccredito_PROVVI"),
              c.atteso)
        << c.valuta << " " << c.imponibile;
  }
  // A flag in small letters: the amounts as lire, then the row refused at the flag.
  auto campi = notaBuona();
  campi[15] = "e";
  ASSERT_TRUE(carica({riga(campi)}));
  EXPECT_EQ(righe("SELECT ImponibileTot, ImponibileTotEuro, CodPag FROM NoteAccredito_PROVVI"),
            (Righe{{"100", "0.05", "NULL"}}));
}

// The download progressive: the first good record sets it for the run.
TEST_F(CaricaNote, ProgressivoDiScaricoUnoPerCorsa) {
  auto c = notaBuona();
  c[1] = "E";  // refused before the progressive: does not set it
  const auto p = [](const std::string& v) { return conCampo(notaBuona(), 23, v); };
  ASSERT_TRUE(carica({conCampo(c, 23, "9"), p("123"), p("000123"), p("124"),
                      p("99999999999")}));
  EXPECT_EQ(esiti(), (Righe{{"1", "2- Gruppo operatore non corretto"},
                            {"2", "NULL"},
                            {"3", "NULL"},
                            {"4", "24- Progressivo di scarico non corretto."},
                            {"5", "24- Progressivo di scarico non corretto."}}));
  // The F run has its own.
  ASSERT_TRUE(carica({conCampo(notaBuona("F"), 23, "5")}, "F"));
  EXPECT_EQ(esiti(), (Righe{{"1", "NULL"}}));
}

// Values that pass their checks but would not fit their column refuse the row with the
// field's own message; the run goes on.
TEST_F(CaricaNote, ValoreCheNonEntraNellaColonnaRifiutaLaRiga) {
  ASSERT_TRUE(carica({conCampo(notaBuona(), 21, " RSSMRA80A01V501U"),
                      conCampo(notaBuona(), 22, " " + std::string(80, 'n')),
                      conCampo(notaBuona(), 16, "1a"),
                      conCampo(notaBuona(), 23, "99999999999"),
                      conCampo(notaBuona(), 21, " 01234567890")}));
  EXPECT_EQ(esiti(), (Righe{{"1", "22- Codice fiscale del Partner errato."},
                            {"2", "23- Denominazione Partner errata."},
                            {"3", "17- Modalità di pagamento non corretta."},
                            {"4", "24- Progressivo di scarico non corretto."},
                            {"5", "NULL"}}));
  EXPECT_EQ(righe("SELECT PartnerCodFiscale FROM NoteAccredito_PROVVI WHERE NUM_RIGA = 5"),
            (Righe{{" 01234567890"}}));
  EXPECT_FALSE(ctx.ErroreImprevisto);
}

// The operator code is read by the number rule of every loader: signs, blanks and an
// exponent give the number they spell; a text that is no code within a long refuses the
// row at its field, and the run goes on.
TEST_F(CaricaNote, CodiceOperatoreConLaRegolaDiOgniCaricatore) {
  const auto p = [](const std::string& v) { return conCampo(notaBuona(), 2, v); };
  ASSERT_TRUE(carica({p("+ 5"), p("1e3"), p("0042"), p("99e99"), p("-1")}));
  EXPECT_FALSE(ctx.ErroreImprevisto);
  EXPECT_EQ(righe("SELECT NUM_RIGA, Operatore_UT, ERRORE FROM NoteAccredito_PROVVI ORDER BY NUM_RIGA"),
            (Righe{{"1", "5", "NULL"},
                   {"2", "1000", "NULL"},
                   {"3", "42", "NULL"},
                   {"4", "NULL", "3- Operatore non corretto."},
                   {"5", "NULL", "3- Operatore non corretto."}}));
}

// Broken lines: too few fields, too many, a "#" inside a value. Each is refused by the
// field it shifts, with its line number; nothing is staged half.
TEST_F(CaricaNote, RigheGuasteRifiutateConNumeroDiRiga) {
  auto corta = notaBuona();
  corta.resize(12);
  auto cancelletto = notaBuona();
  cancelletto[6] = "No#ta";
  auto lunga = notaBuona();
  lunga.insert(lunga.begin() + 6, "in più");
  ASSERT_TRUE(carica({"#Z#", riga(corta), riga(cancelletto), riga(lunga)}));
  EXPECT_EQ(esiti(), (Righe{{"2", "15- Importo totale documento assente o non corretto."},
                            {"3", "8- Nota di Accredito Data Obbligatoria"},
                            {"4", "8- Formato data errato."}}));
  EXPECT_EQ(righe("SELECT ImportoTotale, ImportoTotaleEuro FROM NoteAccredito_PROVVI"
                  " WHERE NUM_RIGA = 2"),
            (Righe{{"0", "0"}}));  // the table's starting amounts
}

// The per-row prompt: the credit note's progressive as key, the invoice's counterparty
// for the invoice date; blocking keeps the row and stops the run.
TEST_F(CaricaNote, PromptEBlocco) {
  ctx.gFermaSuErrore = true;
  ctx.NumRigheElaborate = 7;
  std::vector<std::string> prompt;
  ctx.MostraOpzioniImport = [&prompt](ContestoImport& c) {
    prompt.push_back(c.gMessaggioImport);
    if (prompt.size() == 3) c.gMessaggioImport = import::BloccaImport;
  };
  EXPECT_FALSE(carica({conCampo(notaBuona(), 19, ""), conCampo(notaBuona(), 1, "x"),
                       conCampo(notaBuona(), 2, "x"), conCampo(notaBuona(), 2, "y")}));
  ASSERT_EQ(prompt.size(), 3u);
  EXPECT_EQ(prompt[0],
            "La riga 1 con chiave 01234567890\r\npresenta il seguente errore:\r\n\r\n"
            "<<Nota Accredito: data fattura riferimento assente.>>\r\n");
  EXPECT_EQ(prompt[1].rfind("La riga 2 con chiave 000003\r\n", 0), 0u) << prompt[1];
  EXPECT_EQ(esiti().size(), 3u);
  EXPECT_EQ(ctx.NumRigheElaborate, 7);
}

// ---------------------------------------------------------------------------------------
// The empty-database import: no checks, every field copied, amounts always euro.

class CaricaNoteDbVuoto : public CaricaNote {
 protected:
  bool caricaPF(const std::vector<std::string>& linee, const std::string& tipo = "D") {
    std::string testo;
    for (const auto& l : linee) testo += l + "\r\n";
    writeBytes(ctx.PercorsoFileImport, testo);
    return import::Carica_Dati_In_Appoggio_NNAA_PF(ctx, connessione(), tipo);
  }
};

TEST_F(CaricaNoteDbVuoto, CopiaOgniColonnaInEntrambiITracciati) {
  std::vector<std::string> atteso = {
      "5",  "0",          "NULL",       "A",          "B",           "1234",         "77",
      "000003",           "NULL",       "4",          "NC1",         "Nota",         "2008-07-01",
      "Rossi & C.",       "01234567890", "2008-07-02", "193627",      "100",          "38725",
      "20",               "0",          "0",          "232352",      "120",          "0",
      "0",                "1",          "",           "10/A",        "2008-03-05",   "01234567890",
      "RSSMRA80A01V501U", "Partner srl"};
  auto c = notaBuona();
  c[1] = " a ";
  c[15] = "L";  // not read
  ASSERT_TRUE(caricaPF({"#Z#", "#A#", "#B#", "", riga(c), "#d#,#A#", riga(notaBuona("F"))}));
  const auto staged = righe(kColonne);
  ASSERT_EQ(staged.size(), 2u);
  EXPECT_EQ(staged[0][0], "4");
  EXPECT_EQ(staged[0][2], "Riga vuota.");
  EXPECT_EQ(staged[1], atteso);
  EXPECT_EQ(ctx.NumNoteAccPresenti, 1);
  EXPECT_EQ(ctx.NumRigheElaborate, 2);

  // Reduced layout, the F run: the table starts empty again.
  ctx.TipoTracciato = "UT_Vordan";
  ASSERT_TRUE(caricaPF({ridotta(notaBuona("F"))}, "F"));
  atteso[0] = "1";
  atteso[26] = "5";
  atteso[27] = "UT_Vordan";
  EXPECT_EQ(righe(kColonne), (Righe{atteso}));
  EXPECT_EQ(ctx.NumNoteAccCIFPresenti, 1);
  EXPECT_FALSE(ctx.ErroreImprevisto);
}

TEST_F(CaricaNoteDbVuoto, CampiVuotiEImporti) {
  auto c = notaBuona();
  for (std::size_t k : {7u, 10u, 11u, 12u, 13u, 14u, 16u, 17u, 19u, 21u, 22u}) c[k] = "";
  auto d = notaBuona();
  d[11] = "1.5";
  d[12] = "12,50";  // read as far as it is a number
  d[13] = "0";
  ASSERT_TRUE(caricaPF({riga(c), riga(d)}));
  EXPECT_EQ(righe("SELECT ERRORE, Data, DataQuietanza, ImponibileTot, ImponibileTotEuro, IVATot,"
                  " IVATotEuro, AltriOneri, AltriOneriEuro, ImportoTotale, CodPag, AltroPag,"
                  " DataFatturaAcc, PartnerCodFiscale FROM NoteAccredito_PROVVI ORDER BY NUM_RIGA"),
            (Righe{{"NULL", "NULL", "NULL", "0", "0", "0", "0", "NULL", "NULL", "0", "NULL", "",
                    "NULL", ""},
                   {"NULL", "2008-07-01", "2008-07-02", "2904", "1.5", "23235", "12", "0",
                    "0", "232352", "1", "", "2008-03-05", "RSSMRA80A01V501U"}}));
  EXPECT_FALSE(ctx.ErroreImprevisto);
}

// A value its column cannot hold ends the run with the loader's message; the rows before
// it stay, the failing one is not staged half.
TEST_F(CaricaNoteDbVuoto, ValoreImpossibileFermaLaCorsa) {
  const std::vector<std::pair<std::size_t, std::string>> casi = {
      {7, "31/02/2010"}, {2, "abc"}, {5, std::string(21, 'n')}, {11, "1e999"}, {11, "1e308"}};
  for (const auto& [posizione, valore] : casi) {
    rt.messages.clear();
    ctx.ErroreImprevisto = false;
    EXPECT_FALSE(caricaPF({riga(notaBuona()), conCampo(notaBuona(), posizione, valore)})) << valore;
    EXPECT_TRUE(ctx.ErroreImprevisto);
    ASSERT_EQ(rt.messages.size(), 1u) << valore;
    EXPECT_EQ(rt.messages[0].text.rfind("Carica_Dati_In_Appoggio_NNAA_PF - ", 0), 0u)
        << rt.messages[0].text;
    EXPECT_EQ(esiti(), (Righe{{"1", "NULL"}})) << valore;
  }
}

TEST_F(CaricaNoteDbVuoto, BloccoDopoLaPrimaRiga) {
  ctx.gMessaggioImport = import::BloccaImport;
  EXPECT_FALSE(caricaPF({riga(notaBuona()), riga(notaBuona())}));
  EXPECT_EQ(esiti(), (Righe{{"1", "NULL"}}));
  ctx.gMessaggioImport.clear();
  EXPECT_TRUE(caricaPF({}));
}

}  // namespace
}  // namespace vordan::testing
