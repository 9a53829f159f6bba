// The staging of documents (records B and E): the ordinary loader with its field checks
// and the empty-database loader that only converts.
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base_dati_core.h"
#include "prova_import.h"
#include "core/stato_globale.h"
#include "import/carica_documenti.h"
#include "import/carica_documenti_db_vuoto.h"
#include "import/contesto_import.h"
#include "platform/db/connection.h"
#include "platform/text/runtime_error.h"
#include "platform/text/textfile.h"

namespace vordan::testing {
namespace {

namespace fs = std::filesystem;
using database::prova::Righe;
using import::ContestoImport;

// A document record B (or of `lettera`) of the full layout that every check accepts, with
// the fields of `modifiche` put in their places.
std::vector<std::string> documento(const std::map<int, std::string>& modifiche = {},
                                   const std::string& lettera = "B") {
  std::vector<std::string> campi = {lettera,       "A",
                                    "1234",        "000001",
                                    "1",           "F-12",
                                    "Carta",       "15/03/2004",
                                    "Rossi Srl",   "01234567890",
                                    "20/03/2004",  "100.00",
                                    "20.00",       "0.00",
                                    "120.00",      "E",
                                    "2",           "",
                                    "RSSMRA80A01V501U", "Ente Partner",
                                    "42"};
  for (const auto& [posizione, valore] : modifiche) campi[static_cast<std::size_t>(posizione)] = valore;
  return campi;
}

std::string rigaDocumento(const std::map<int, std::string>& modifiche = {},
                          const std::string& lettera = "B") {
  return record(documento(modifiche, lettera));
}

// The same document in the reduced layout: positions 16 and 17 left out.
std::string rigaRidotta(const std::map<int, std::string>& modifiche = {},
                        const std::string& lettera = "B") {
  auto campi = documento(modifiche, lettera);
  campi.erase(campi.begin() + 16, campi.begin() + 18);
  return record(campi);
}

const std::string kZ = "#Z#,#Vordan_77_5_2008_12-2004_3.A12#";
const std::string kA = "#A#,#A#,#1234#,#x@y.it#,#N#";

class CaricaDocumenti : public ProvaImport {
 protected:
  void SetUp() override {
    ProvaImport::SetUp();
    operatore("C", "777");
    ctx.TipoTracciato = "Vordan";
    fileImport("Vordan_77_5_2008_12-2004_3.A12");
    // A row left by an earlier call: every call starts from an empty table.
    rigaVecchia("ElencoGiustif_PROVVI");
  }

  // The file as the program writes it: Windows-1252.
  bool carica(const std::string& contenuto, const std::string& tipo = "B") {
    scriviFile(text::toWindows1252(contenuto));
    return import::Carica_Dati_In_Appoggio_Giustificativi(ctx, connessione(), tipo);
  }
  bool carica(const std::vector<std::string>& righeFile, const std::string& tipo = "B") {
    return carica(linee(righeFile), tipo);
  }

  Righe colonne(const std::string& elenco) {
    return righe("SELECT " + elenco + " FROM ElencoGiustif_PROVVI ORDER BY NUM_RIGA");
  }
  // NUM_RIGA and ERRORE of every row.
  Righe errori() { return erroriDi("ElencoGiustif_PROVVI"); }
  // The error of the one staged row of a one-line file.
  std::string errore(const std::string& riga) {
    return erroreUnico([&] { return carica({riga}); }, "ElencoGiustif_PROVVI", riga);
  }

};

// A B call, then an E call, over the same seven-line file: both calls stage the blank line as
// "Riga vuota.", while each document is staged only by the call for its own letter.
TEST_F(CaricaDocumenti, NumeriDiRigaSuTutteLeRigheEDueChiamate) {
  // The loader adds to these starting counts and does not reset them. NumRigheElaborate gains one
  // per staged row: 5 + 3 = 8 after the B call, and 8 + 2 = 10 after the E call.
  ctx.NumRigheElaborate = 5;
  // NumOperazione gains one per line of the file, so 10 + 7 = 17, and Ridisegna likewise runs once
  // per line, giving seven recorded steps.
  ctx.NumOperazione = 10;
  std::vector<std::string> passi;
  ctx.Ridisegna = [&passi](const ContestoImport& c) { passi.push_back(c.PassoCorrente); };
  // Line numbers: kZ is 1, kA is 2, the two B documents are 3 and 4, the blank is 5, the E
  // document is 6 and the closing Z is 7.
  const auto file = linee({kZ, kA, rigaDocumento(), rigaDocumento({{3, "000002"}}), "   ",
                           rigaDocumento({{3, "000003"}}, "E"), "#Z#"});
  ASSERT_TRUE(carica(file, "B"));
  // IMPORTABILE stays 0 on every staged row, including rows with no error.
  EXPECT_EQ(colonne("NUM_RIGA, IMPORTABILE, ProgrGiustificativo_UT, ERRORE"),
            (Righe{{"3", "0", "000001", "NULL"},
                   {"4", "0", "000002", "NULL"},
                   {"5", "0", "NULL", "Riga vuota."}}));
  // Only the two B documents are counted; the blank row is staged but not counted.
  EXPECT_EQ(ctx.NumGiustPresenti, 2);
  EXPECT_EQ(ctx.NumRigheElaborate, 8);
  EXPECT_EQ(ctx.NumOperazione, 17);
  ASSERT_EQ(passi.size(), 7u);
  EXPECT_EQ(passi.back(), "Carica_Dati_In_Appoggio_Giustificativi");

  ASSERT_TRUE(carica(file, "E"));
  EXPECT_EQ(colonne("NUM_RIGA, ProgrGiustificativo_UT, ERRORE"),
            (Righe{{"5", "NULL", "Riga vuota."}, {"6", "000003", "NULL"}}));
  // The E document is counted in NumGiustCIFPresenti, not in NumGiustPresenti.
  EXPECT_EQ(ctx.NumGiustCIFPresenti, 1);
  EXPECT_EQ(ctx.NumGiustPresenti, 2);  // the E call leaves the B count alone
  EXPECT_EQ(ctx.NumRigheElaborate, 10);
  // A clean load leaves no unexpected error and shows no message box.
  EXPECT_FALSE(ctx.ErroreImprevisto);
  EXPECT_TRUE(rt.messages.empty());
}

// Each column is trimmed and converted: the group is uppercased, the operator is read as a number,
// text fields are trimmed except PartnerDenom, and dd/mm/yyyy dates are stored as yyyy-mm-dd.
TEST_F(CaricaDocumenti, UnDocumentoBuonoInOgniColonna) {
  ASSERT_TRUE(carica({rigaDocumento({{1, " a "},
                                     {2, " 00012 "},
                                     {5, " F-12 "},
                                     {6, " Carta A4 "},
                                     {8, " Rossi Srl "},
                                     {9, " 01234567890 "},
                                     {16, " 3 "},
                                     {17, " bonifico "},
                                     {18, "RSSMRA80A01V501U"},
                                     {19, " Ente "}})}));
  EXPECT_EQ(colonne("NUM_RIGA, IMPORTABILE, ERRORE, GrupOpe_UT, Operatore_UT, "
                    "ProgrGiustificativo_UT, GrupOpe_VD, Operatore_VD, ProgrGiustificativo_VD, "
                    "TipoGiustif, NumFattura, Descrizione, Data, Riferimento, Riferimento_CodFisc, "
                    "DataQuietanza"),
            (Righe{{"1", "0", "NULL", "A", "12", "000001", "C", "777", "NULL", "1", "F-12",
                    "Carta A4", "2004-03-15", "Rossi Srl", "01234567890", "2004-03-20"}}));
  // Euro amounts become lire at 1936.27 per euro: 100 gives 193627, 20 gives 38725.4 stored as
  // 38725, and 120 gives 232352.4 stored as 232352. ImportoParziale, which the line does not
  // carry, reads 0.
  EXPECT_EQ(colonne("ImponibileTot, ImponibileTotEuro, IVATot, IVATotEuro, AltriOneri, "
                    "AltriOneriEuro, ImportoTotale, ImportoTotaleEuro, ImportoParziale, "
                    "ImportoParzialeEuro, CodPag, AltroPag, PartnerCodFiscale, PartnerDenom"),
            (Righe{{"193627", "100", "38725", "20", "0", "0", "232352", "120", "0", "0", "3",
                    "bonifico", "RSSMRA80A01V501U", " Ente "}}));
  // One B document gives a count of one.
  EXPECT_EQ(ctx.NumGiustPresenti, 1);
}

// In the reduced layout CodPag comes out as 5 and AltroPag holds the layout name, whatever the
// line says. The partner is read from the line's new indexes 16 and 17.
TEST_F(CaricaDocumenti, TracciatoRidottoPagamentoCinqueEPartnerDaSedicieDiciassette) {
  ctx.TipoTracciato = "UT_Vordan";
  fileImport("UT_Vordan_77_5_2008_12-2004_3.A12");
  // The second row's partner code "ABC" is refused with the full layout's number 19, and the
  // refused row keeps NULL in both partner columns.
  ASSERT_TRUE(carica({kZ, rigaRidotta(), rigaRidotta({{3, "000002"}, {18, "ABC"}}),
                      rigaRidotta({{3, "000003"}}, "E")}));
  EXPECT_EQ(colonne("NUM_RIGA, CodPag, AltroPag, PartnerCodFiscale, PartnerDenom, ERRORE"),
            (Righe{{"2", "5", "UT_Vordan", "RSSMRA80A01V501U", "Ente Partner", "NULL"},
                   {"3", "5", "UT_Vordan", "NULL", "NULL",
                    "19- Codice fiscale del Partner errato."}}));
  ASSERT_TRUE(carica({kZ, rigaRidotta(), rigaRidotta({{3, "000003"}}, "E")}, "E"));
  EXPECT_EQ(colonne("NUM_RIGA, ProgrGiustificativo_UT, CodPag, AltroPag, ERRORE"),
            (Righe{{"3", "000003", "5", "UT_Vordan", "NULL"}}));
}

// The group "E" fails first, so the bad type at index 4 is never reported. The row keeps only
// NUM_RIGA and ERRORE, with the other columns NULL, except ImponibileTotEuro, which reads 0.
TEST_F(CaricaDocumenti, GruppoSbagliatoLasciaSoloIlNumeroDiRigaEdErrore) {
  ASSERT_TRUE(carica({rigaDocumento({{1, "E"}, {4, "9"}})}));
  EXPECT_EQ(colonne("NUM_RIGA, IMPORTABILE, ERRORE, GrupOpe_UT, GrupOpe_VD, Operatore_UT, "
                    "Operatore_VD, ProgrGiustificativo_UT, TipoGiustif, Data, ImponibileTotEuro, "
                    "CodPag, PartnerCodFiscale"),
            (Righe{{"1", "0", "2- Gruppo operatore non corretto", "NULL", "NULL", "NULL", "NULL",
                    "NULL", "NULL", "NULL", "0", "NULL", "NULL"}}));
}

TEST_F(CaricaDocumenti, ControlliDelleIntestazioni) {
  // An empty group and a two-character group both get the same message as a wrong letter.
  EXPECT_EQ(errore(rigaDocumento({{1, ""}})), "2- Gruppo operatore non corretto");
  EXPECT_EQ(errore(rigaDocumento({{1, "AB"}})), "2- Gruppo operatore non corretto");
  // Each of these texts is refused. Compare CodiceOperatoreComeNumero, where "+ 5" and "1e3" are
  // accepted.
  for (const char* operatore : {"123456", "-5", "1.5", "1,5", "12a", ""}) {
    EXPECT_EQ(errore(rigaDocumento({{2, operatore}})), "3- Operatore non corretto.") << operatore;
  }
  // The progressive must be exactly six digits: five digits, seven digits, a trailing letter or an
  // empty field are all refused.
  for (const char* progressivo : {"00001", "0000001", "00001a", ""}) {
    EXPECT_EQ(errore(rigaDocumento({{3, progressivo}})),
              "4- Progressivo giustificativo non corretto.")
        << progressivo;
  }
  // "4", "0" and "x" get the plain message, while the empty field and the two-character "12" get
  // the variant that ends with "o assente".
  EXPECT_EQ(errore(rigaDocumento({{4, "4"}})), "5- Tipo giustificativo non corretto.");
  EXPECT_EQ(errore(rigaDocumento({{4, "0"}})), "5- Tipo giustificativo non corretto.");
  EXPECT_EQ(errore(rigaDocumento({{4, "x"}})), "5- Tipo giustificativo non corretto.");
  EXPECT_EQ(errore(rigaDocumento({{4, ""}})), "5- Tipo giustificativo non corretto o assente.");
  EXPECT_EQ(errore(rigaDocumento({{4, "12"}})), "5- Tipo giustificativo non corretto o assente.");
  // The invoice number may hold 20 characters after trimming: 21 characters fail, while 20 inside
  // blanks pass.
  EXPECT_EQ(errore(rigaDocumento({{5, std::string(21, 'n')}})), "6- Numero fattura incorretta");
  EXPECT_EQ(errore(rigaDocumento({{5, " " + std::string(20, 'n') + " "}})), "NULL");
  // The description may hold at most 200 characters.
  EXPECT_EQ(errore(rigaDocumento({{6, std::string(201, 'd')}})), "7- Descrizione troppo lunga.");
  // Characters, not bytes.
  EXPECT_EQ(errore(rigaDocumento({{6, std::string(195, 'd') + "àèìòù"}})), "NULL");
  // 195 letters plus 5 accented letters make 200 characters and pass; 196 plus 5 make 201 and
  // fail, even though in UTF-8 the passing text is already 205 bytes.
  EXPECT_EQ(errore(rigaDocumento({{6, std::string(196, 'd') + "àèìòù"}})),
            "7- Descrizione troppo lunga.");
  // Dates must be dd/mm/yyyy with a two-digit day and month and a real calendar day. The ISO form,
  // a one-digit month, month 13, 31 February and dots all fail, both at index 7 (error 8) and at
  // index 10 (error 11).
  for (const char* data : {"2004-03-15", "15/3/2004", "15/13/2004", "31/02/2004", "15.03.2004"}) {
    EXPECT_EQ(errore(rigaDocumento({{7, data}})), "8- Formato data errato.") << data;
    EXPECT_EQ(errore(rigaDocumento({{10, data}})), "11- Formato data errato.") << data;
  }
  // Blank or empty dates raise no error and are stored as NULL.
  ASSERT_TRUE(carica({rigaDocumento({{7, "  "}, {10, ""}})}));
  EXPECT_EQ(colonne("Data, DataQuietanza, ERRORE"), (Righe{{"NULL", "NULL", "NULL"}}));
}

TEST_F(CaricaDocumenti, FornitoreECodiceFiscaleDelFornitore) {
  // The supplier at index 8 is required on the default document type, the invoice.
  EXPECT_EQ(errore(rigaDocumento({{8, ""}})), "9- Dato obbligatorio per la fattura.");
  // The limit is 200 characters; the next check shows the length is counted before trimming.
  EXPECT_EQ(errore(rigaDocumento({{8, std::string(201, 'r')}})), "9- Piu' di 200 caratteri.");
  // Counted untrimmed: blanks around make it too long.
  EXPECT_EQ(errore(rigaDocumento({{8, " " + std::string(200, 'r')}})), "9- Piu' di 200 caratteri.");

  // A payslip needs neither; blanks pass on an invoice too, stored empty.
  ASSERT_TRUE(carica({rigaDocumento({{4, "2"}, {8, ""}, {9, ""}}),
                      rigaDocumento({{3, "000002"}, {8, "   "}})}));
  // Both suppliers are stored as "" rather than NULL. The payslip's empty fiscal code stays NULL,
  // while the invoice keeps its default code.
  EXPECT_EQ(colonne("ERRORE, Riferimento, Riferimento_CodFisc"),
            (Righe{{"NULL", "", "NULL"}, {"NULL", "", "01234567890"}}));

  // Blank gives "assente"; an 11-character code with a letter gives "errato"; a 12-character code
  // or a lowercase 16-character code gives the third message.
  EXPECT_EQ(errore(rigaDocumento({{9, " "}})), "10- Riferimento cod. fisc. assente.");
  EXPECT_EQ(errore(rigaDocumento({{9, "0123456789A"}})), "10- Riferimento cod. fisc. errato.");
  EXPECT_EQ(errore(rigaDocumento({{9, "012345678901"}})),
            "10- Cod. fiscale/p. iva del Riferimento non corretto.");
  EXPECT_EQ(errore(rigaDocumento({{9, "rssmra80a01v501u"}})),
            "10- Cod. fiscale/p. iva del Riferimento non corretto.");
  // Blanks around a valid code are trimmed before it is checked and stored.
  ASSERT_TRUE(carica({rigaDocumento({{9, " RSSMRA80A01V501U "}})}));
  EXPECT_EQ(colonne("ERRORE, Riferimento_CodFisc"), (Righe{{"NULL", "RSSMRA80A01V501U"}}));
}

TEST_F(CaricaDocumenti, ImportiInEuroEInLire) {
  ASSERT_TRUE(carica({rigaDocumento({{11, "100"}, {12, ""}, {13, ""}, {14, "0.5"}}),
                      rigaDocumento({{3, "000002"}, {11, "1000"}, {12, "1000"}, {13, "0"},
                                     {14, "2000"}, {15, "L"}}),
                      rigaDocumento({{3, "000003"}, {13, "0.00"}}),
                      rigaDocumento({{3, "000004"}, {13, " 0 "}, {12, "  "}})}));
  // In rows 3 and 4, "0.00" other charges are stored as 0 in both currencies, while " 0 " is NULL
  // like an empty field; a blank IVA reads 0.
  EXPECT_EQ(colonne("ImponibileTotEuro, ImponibileTot, IVATotEuro, IVATot, AltriOneriEuro, "
                    "AltriOneri, ImportoTotaleEuro, ImportoTotale, ERRORE"),
            (Righe{{"100", "193627", "0", "0", "NULL", "NULL", "0.5", "968", "NULL"},
                   {"0.52", "1000", "0.52", "1000", "NULL", "NULL", "1.03", "2000", "NULL"},
                   {"100", "193627", "20", "38725", "0", "0", "120", "232352", "NULL"},
                   {"100", "193627", "0", "0", "NULL", "NULL", "120", "232352", "NULL"}}));
}

TEST_F(CaricaDocumenti, ImportiRifiutati) {
  // A comma gets its own message, checked before the general refusal; a minus sign, an empty field
  // or plain text all fall into the general refusal.
  EXPECT_EQ(errore(rigaDocumento({{11, "12,50"}})), "12- Usare il punto come separatore decimale");
  EXPECT_EQ(errore(rigaDocumento({{11, "-12.50"}})), "12- Importo Imp.Tot assente o non corretto.");
  EXPECT_EQ(errore(rigaDocumento({{11, ""}})), "12- Importo Imp.Tot assente o non corretto.");
  EXPECT_EQ(errore(rigaDocumento({{11, "abc"}})), "12- Importo Imp.Tot assente o non corretto.");
  // For a non-number, IVA at index 12 uses a message worded differently from the one for the
  // taxable amount.
  EXPECT_EQ(errore(rigaDocumento({{12, "x"}})),
            "13- L'importo IVA Tot. Euro non è nel formato corretto.");
  EXPECT_EQ(errore(rigaDocumento({{12, "1,5"}})), "13- Usare il punto come separatore decimale");
  EXPECT_EQ(errore(rigaDocumento({{13, "-1"}})), "14- ImportoAltriOneri formato scorretto.");
  EXPECT_EQ(errore(rigaDocumento({{13, "1,5"}})), "14- Usare il punto come separatore decimale");
  EXPECT_EQ(errore(rigaDocumento({{14, ""}})),
            "15- Importo totale documento assente o non corretto.");
  EXPECT_EQ(errore(rigaDocumento({{14, "3,1"}})), "15- Usare il punto come separatore decimale");
  // Beyond a number, or euro whose lire would be: refused like any bad amount, the load
  // goes on.
  EXPECT_EQ(errore(rigaDocumento({{11, "1e400"}})), "12- Importo Imp.Tot assente o non corretto.");
  // 1e308 is a valid double, but 1e308 × 1936.27 lire lies beyond the double range, so the euro
  // amount is refused.
  EXPECT_EQ(errore(rigaDocumento({{11, "1e308"}})), "12- Importo Imp.Tot assente o non corretto.");
  // An IVA of 1e306 gives about 1.9e309 lire, which is also out of range; this proves the padded "
  // E" is taken as euro.
  EXPECT_EQ(errore(rigaDocumento({{15, " E"}, {12, "1e306"}})),
            "13- L'importo IVA Tot. Euro non è nel formato corretto.");
  EXPECT_EQ(errore(rigaDocumento({{13, "1e308"}})), "14- ImportoAltriOneri formato scorretto.");
  EXPECT_EQ(errore(rigaDocumento({{14, "1e308"}})),
            "15- Importo totale documento assente o non corretto.");
  // In lire the same number is an amount, its euro within range.
  EXPECT_EQ(errore(rigaDocumento({{11, "1e308"}, {15, "L"}})), "NULL");
}

// The flag is judged trimmed, by the amounts as by its own check: " E" is euro. A flag the
// check refuses leaves the amounts read as lire on the refused row.
TEST_F(CaricaDocumenti, ValutaMinuscolaLireRifiutataValutaConSpazioEuro) {
  // Row 1 with "e" has 1000 read as lire, giving 0.52 euro. Row 3 with "EU" has the default
  // "100.00" read as lire: 100 / 1936.27 = 0.0516, stored as 0.05.
  ASSERT_TRUE(carica({rigaDocumento({{11, "1000"}, {15, "e"}}),
                      rigaDocumento({{3, "000002"}, {11, "100"}, {15, " E"}}),
                      rigaDocumento({{3, "000003"}, {15, "EU"}})}));
  EXPECT_EQ(colonne("ImponibileTot, ImponibileTotEuro, ERRORE"),
            (Righe{{"1000", "0.52",
                    "16- Valuta utilizzzata nell'indicazione degli importi non valida."},
                   {"193627", "100", "NULL"},
                   {"100", "0.05",
                    "16- Valuta utilizzzata nell'indicazione degli importi non valida."}}));
}

// The operator code: the number the field spells, as every loader reads it; a text that is
// no code within a long refuses the row at its field.
TEST_F(CaricaDocumenti, CodiceOperatoreComeNumero) {
  // A blank after the sign and an exponent are accepted: "+ 5" becomes 5 and "1e3" becomes 1000.
  // "99e99" is too big for a long and is refused without raising ErroreImprevisto.
  ASSERT_TRUE(carica({rigaDocumento({{2, "+ 5"}}), rigaDocumento({{2, "1e3"}}),
                      rigaDocumento({{2, "0042"}}), rigaDocumento({{2, "99e99"}})}));
  EXPECT_FALSE(ctx.ErroreImprevisto);
  EXPECT_EQ(colonne("Operatore_UT, ERRORE"), (Righe{{"5", "NULL"},
                                                   {"1000", "NULL"},
                                                   {"42", "NULL"},
                                                   {"NULL", "3- Operatore non corretto."}}));
}

TEST_F(CaricaDocumenti, ModalitaDiPagamentoEPartner) {
  // A non-numeric code and a numeric code that is too long get different wording: "Modalità
  // pagamento" against "Modalità di pagamento".
  EXPECT_EQ(errore(rigaDocumento({{16, "x"}})), "17- Modalità pagamento non corretta.");
  // Longer codes are stored, then refused.
  ASSERT_TRUE(carica({rigaDocumento({{16, " 12 "}})}));
  EXPECT_EQ(colonne("CodPag, AltroPag, ERRORE"),
            (Righe{{"12", "NULL", "17- Modalità di pagamento non corretta."}}));
  // With both payment fields empty, CodPag is NULL and AltroPag is an empty string.
  ASSERT_TRUE(carica({rigaDocumento({{16, ""}, {17, ""}})}));
  EXPECT_EQ(colonne("CodPag, AltroPag, ERRORE"), (Righe{{"NULL", "", "NULL"}}));
  // The alternative payment may hold 10 characters after trimming.
  EXPECT_EQ(errore(rigaDocumento({{17, "12345678901"}})),
            "18- Modalità di pagamento alternativa scorretta");
  EXPECT_EQ(errore(rigaDocumento({{17, " 1234567890 "}})), "NULL");
  // The partner fiscal code's content is not checked in these cases: 3, 10 and 17 characters fail,
  // while an empty field, 11 digits and any 16 characters pass.
  for (const char* cf : {"ABC", "0123456789", "RSSMRA80A01V501UX"}) {
    EXPECT_EQ(errore(rigaDocumento({{18, cf}})), "19- Codice fiscale del Partner errato.") << cf;
  }
  for (const char* cf : {"", "01234567890", "qualsiasi sedici"}) {
    EXPECT_EQ(errore(rigaDocumento({{18, cf}})), "NULL") << cf;
  }
  // The partner name may hold at most 80 characters.
  EXPECT_EQ(errore(rigaDocumento({{19, std::string(81, 'p')}})), "20- Denominazione Partner errata.");
  EXPECT_EQ(errore(rigaDocumento({{19, std::string(80, 'p')}})), "NULL");
}

TEST_F(CaricaDocumenti, ProgressivoDiScaricoUgualeInTuttaLaChiamata) {
  // The first accepted row's value, 7, becomes the reference for the call, and later rows must
  // give the same number. So "07" and " 0007 " pass, while "8", an empty field and "7a" fail.
  ASSERT_TRUE(carica({rigaDocumento({{20, "7"}}),
                      rigaDocumento({{3, "000002"}, {20, "8"}}),
                      rigaDocumento({{3, "000003"}, {20, "07"}}),
                      rigaDocumento({{3, "000004"}, {20, ""}}),
                      rigaDocumento({{3, "000005"}, {20, "7a"}}),
                      rigaDocumento({{3, "000006"}, {20, " 0007 "}})}));
  EXPECT_EQ(errori(), (Righe{{"1", "NULL"},
                             {"2", "21- Progressivo di scarico non corretto."},
                             {"3", "NULL"},
                             {"4", "21- Progressivo di scarico non corretto."},
                             {"5", "21- Progressivo di scarico non corretto."},
                             {"6", "NULL"}}));
  // A record refused earlier does not set the reference.
  ASSERT_TRUE(carica({rigaDocumento({{1, "Z"}, {20, "5"}}), rigaDocumento({{20, "9"}}),
                      rigaDocumento({{20, "9"}}, "E")}));
  // The reference starts afresh in each call: 9 is accepted although the previous call used 7, and
  // row 1's 5 never became the reference because that row was refused first.
  EXPECT_EQ(errori(), (Righe{{"1", "2- Gruppo operatore non corretto"}, {"2", "NULL"}}));
  // The E call has a reference of its own.
  ASSERT_TRUE(carica({rigaDocumento({{20, "9"}}), rigaDocumento({{20, "3"}}, "E")}, "E"));
  EXPECT_EQ(errori(), (Righe{{"2", "NULL"}}));
}

TEST_F(CaricaDocumenti, LetteraMinuscolaNonCaricataMaContata) {
  // The lowercase "b" line is not staged but keeps its line number, so the staged row is 2; the E
  // call stages neither line.
  ASSERT_TRUE(carica({rigaDocumento({}, "b"), rigaDocumento()}));
  EXPECT_EQ(errori(), (Righe{{"2", "NULL"}}));
  EXPECT_EQ(ctx.NumGiustPresenti, 1);
  ASSERT_TRUE(carica({rigaDocumento({}, "b"), rigaDocumento()}, "E"));
  EXPECT_TRUE(errori().empty());
  EXPECT_EQ(ctx.NumGiustCIFPresenti, 0);
}

TEST_F(CaricaDocumenti, PromptNoSpegneIMessaggiSuccessivi) {
  // With gFermaSuErrore set, the first refused row calls MostraOpzioniImport with a message built
  // from the line number, the key and the error text without its numeric prefix.
  ctx.gFermaSuErrore = true;
  std::vector<std::string> prompt;
  ctx.MostraOpzioniImport = [&prompt](ContestoImport& c) {
    prompt.push_back(c.gMessaggioImport);
    c.gFermaSuErrore = false;  // "No"
  };
  // Row 3 has both a bad progressive and a bad type, but only the progressive is reported.
  ASSERT_TRUE(carica({kZ, rigaDocumento({{2, "123456"}}), rigaDocumento({{3, "12"}, {4, "0"}}),
                      rigaDocumento({{3, "000009"}})}));
  // Clearing the flag in the callback stops any further prompts: row 3's error asks nothing and
  // row 4 still loads.
  ASSERT_EQ(prompt.size(), 1u);
  EXPECT_EQ(prompt[0],
            "La riga 2 con chiave 000001\r\npresenta il seguente errore:\r\n\r\n"
            "<<Operatore non corretto.>>\r\n");
  EXPECT_EQ(errori(), (Righe{{"2", "3- Operatore non corretto."},
                             {"3", "4- Progressivo giustificativo non corretto."},
                             {"4", "NULL"}}));
  EXPECT_FALSE(ctx.gFermaSuErrore);
}

TEST_F(CaricaDocumenti, BloccaImportazioneSalvaLaRigaERestituisceFalso) {
  ctx.gFermaSuErrore = true;
  std::vector<std::string> prompt;
  ctx.MostraOpzioniImport = [&prompt](ContestoImport& c) {
    prompt.push_back(c.gMessaggioImport);
    // Setting gMessaggioImport to BloccaImport in the callback makes the loader stop after the
    // current row and return false.
    c.gMessaggioImport = import::BloccaImport;
  };
  ctx.NumRigheElaborate = 3;
  // The key in the message is shown untrimmed, " 00002 ", and the progressive error is reported
  // before the comma in the amount.
  EXPECT_FALSE(carica({rigaDocumento(), rigaDocumento({{3, " 00002 "}, {11, "1,5"}}),
                       rigaDocumento({{3, "000003"}})}));
  ASSERT_EQ(prompt.size(), 1u);
  EXPECT_EQ(prompt[0],
            "La riga 2 con chiave  00002 \r\npresenta il seguente errore:\r\n\r\n"
            "<<Progressivo giustificativo non corretto.>>\r\n");
  // The refused row is saved before the load stops, and row 3 is never staged.
  EXPECT_EQ(errori(), (Righe{{"1", "NULL"}, {"2", "4- Progressivo giustificativo non corretto."}}));
  // NumRigheElaborate does not advance on a blocked load, while NumGiustPresenti counts both rows
  // read.
  EXPECT_EQ(ctx.NumRigheElaborate, 3);
  EXPECT_EQ(ctx.NumGiustPresenti, 2);
  EXPECT_FALSE(ctx.ErroreImprevisto);
}

// A value that passes its position's checks but that its column cannot hold refuses the
// row at that position; the load goes on.
TEST_F(CaricaDocumenti, ValoriCheLaColonnaNonTieneRifiutanoLaRiga) {
  struct Caso {
    std::string riga;
    std::string errore;
  };
  // The padded fiscal code is 17 characters and the padded name 81, each within its limit once
  // trimmed; 2147483648 is one above the largest 32-bit int.
  const std::vector<Caso> casi = {
      {rigaDocumento({{3, "000002"}, {16, "ab"}}), "17- Modalità di pagamento non corretta."},
      {rigaDocumento({{3, "000002"}, {18, " 01234567890     "}}), "19- Codice fiscale del Partner errato."},
      {rigaDocumento({{3, "000002"}, {19, " " + std::string(80, 'p')}}), "20- Denominazione Partner errata."},
      {rigaDocumento({{3, "000002"}, {20, "2147483648"}}), "21- Progressivo di scarico non corretto."},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.errore);
    // Every case shares the same fixture, so the messages and the error flag are reset before each
    // load.
    rt.messages.clear();
    ctx.ErroreImprevisto = false;
    // Rows 1 and 3 use 2147483647, the largest 32-bit int, which sets the unload reference and
    // then matches it.
    EXPECT_TRUE(carica({rigaDocumento({{20, "2147483647"}}), c.riga,
                        rigaDocumento({{3, "000003"}, {20, "2147483647"}})}));
    EXPECT_FALSE(ctx.ErroreImprevisto);
    EXPECT_TRUE(rt.messages.empty());
    EXPECT_EQ(errori(), (Righe{{"1", "NULL"}, {"2", c.errore}, {"3", "NULL"}}));
  }
}

TEST_F(CaricaDocumenti, UnFileMancanteFermaIlCaricamento) {
  // A missing file.
  fs::remove(ctx.PercorsoFileImport);
  rt.messages.clear();
  // Called directly, so no file is written. The failure is reported in one message box and the
  // call returns false.
  EXPECT_FALSE(import::Carica_Dati_In_Appoggio_Giustificativi(ctx, connessione(), "B"));
  ASSERT_EQ(rt.messages.size(), 1u);
  // rfind at position 0 checks that the text starts with the function name and the code shown.
  EXPECT_EQ(rt.messages[0].text.rfind("Carica_Dati_In_Appoggio_Giustificativi - 53 - ", 0), 0u);
}

TEST_F(CaricaDocumenti, InDebugIlPassoFallitoSiRiprendeOSiAbbandona) {
  // The DEBUG command line turns a failed step into a Retry/Cancel message box.
  stato().gRigaComando = "DEBUG";
  // Retry runs the failed line again (it fails again: the database refuses its row), Cancel
  // gives the load up.
  esegui("CREATE TRIGGER guasto BEFORE INSERT ON ElencoGiustif_PROVVI WHEN NEW.ProgrGiustificativo_UT = '000002'"
         " BEGIN SELECT RAISE(ABORT, 'guasto'); END");
  // Two answers are queued: Retry runs the insert of row 2 again, which the trigger refuses again,
  // and Cancel ends the load.
  rt.queueAnswer(forms::Answer::Retry);
  rt.queueAnswer(forms::Answer::Cancel);
  EXPECT_FALSE(carica({rigaDocumento(), rigaDocumento({{3, "000002"}}), rigaDocumento({{3, "000003"}})}));
  // The trigger is dropped so that the second half of the test loads normally.
  esegui("DROP TRIGGER guasto");
  ASSERT_EQ(rt.messages.size(), 2u);
  for (const auto& m : rt.messages) {
    EXPECT_EQ(m.buttons, forms::Buttons::RetryCancel);
    EXPECT_EQ(m.icon, forms::Icon::Critical);
    EXPECT_EQ(m.text.rfind("Carica_Dati_In_Appoggio_Giustificativi - ", 0), 0u) << m.text;
  }
  // After Cancel, ErroreImprevisto is set and only the row inserted before the failure remains.
  EXPECT_TRUE(ctx.ErroreImprevisto);
  EXPECT_EQ(errori(), (Righe{{"1", "NULL"}}));
  // The line run again is counted once.
  EXPECT_EQ(ctx.NumGiustPresenti, 2);

  // A step that succeeds when run again goes on as if nothing had happened: the file
  // appears while the message is shown.
  rt.messages.clear();
  ctx.ErroreImprevisto = false;
  const std::string contenuto = linee({rigaDocumento()});
  fs::remove(ctx.PercorsoFileImport);
  // onMessage runs when the box is shown, so the file exists by the time Retry runs the read
  // again.
  rt.onMessage = [&](const forms::RecordedMessage&) { writeBytes(ctx.PercorsoFileImport, contenuto); };
  rt.queueAnswer(forms::Answer::Retry);
  EXPECT_TRUE(import::Carica_Dati_In_Appoggio_Giustificativi(ctx, connessione(), "B"));
  // Only the first failed read shows a box; the retried read succeeds and the load goes on.
  EXPECT_EQ(rt.messages.size(), 1u);
  EXPECT_FALSE(ctx.ErroreImprevisto);
  EXPECT_EQ(errori(), (Righe{{"1", "NULL"}}));
}

// ---------------------------------------------------------------------------------------
// The empty-database loader.

class CaricaDocumentiDbVuoto : public CaricaDocumenti {
 protected:
  // Writes the file the same way as carica but calls the empty-database loader.
  bool caricaPF(const std::vector<std::string>& righeFile, const std::string& tipo = "B") {
    scriviFile(text::toWindows1252(linee(righeFile)));
    return import::Carica_Dati_In_Appoggio_Giustificativi_PF(ctx, connessione(), tipo);
  }
};

TEST_F(CaricaDocumentiDbVuoto, RigheVuoteInEntrambeLeChiamateEContatori) {
  ctx.NumRigheElaborate = 1;
  ctx.NumOperazione = 2;
  std::vector<std::string> passi;
  ctx.Ridisegna = [&passi](const ContestoImport& c) { passi.push_back(c.PassoCorrente); };
  // Here the blank line is an empty string, and both calls still stage it as "Riga vuota.".
  const std::vector<std::string> file = {kZ, kA, rigaDocumento(), "",
                                         rigaDocumento({{3, "000002"}}, "E"),
                                         rigaDocumento({{3, "000003"}}), "#Z#"};
  // NumRigheElaborate grows by the staged rows: 1 + 3 = 4, then 4 + 2 = 6. NumOperazione grows by
  // the seven lines: 2 + 7 = 9.
  ASSERT_TRUE(caricaPF(file, "B"));
  EXPECT_EQ(colonne("NUM_RIGA, IMPORTABILE, ProgrGiustificativo_UT, ERRORE"),
            (Righe{{"3", "0", "000001", "NULL"},
                   {"4", "0", "NULL", "Riga vuota."},
                   {"6", "0", "000003", "NULL"}}));
  EXPECT_EQ(ctx.NumGiustPresenti, 2);
  EXPECT_EQ(ctx.NumRigheElaborate, 4);
  EXPECT_EQ(ctx.NumOperazione, 9);
  ASSERT_EQ(passi.size(), 7u);
  EXPECT_EQ(passi.back(), "Carica_Dati_In_Appoggio_Giustificativi_PF");
  // The B call already records that an E line is present.
  EXPECT_TRUE(ctx.esisteTipoE);

  ASSERT_TRUE(caricaPF(file, "E"));
  EXPECT_EQ(colonne("NUM_RIGA, ProgrGiustificativo_UT, ERRORE"),
            (Righe{{"4", "NULL", "Riga vuota."}, {"5", "000002", "NULL"}}));
  EXPECT_EQ(ctx.NumGiustCIFPresenti, 1);
  EXPECT_EQ(ctx.NumGiustPresenti, 2);
  EXPECT_EQ(ctx.NumRigheElaborate, 6);
  EXPECT_FALSE(ctx.ErroreImprevisto);
  EXPECT_TRUE(rt.messages.empty());
}

// Amounts are taken as euro despite the "L" flag: 1000 gives 1936270 lire, and the "12,50" total
// is read up to the comma as 12, giving 23235.24 lire stored as 23235.
TEST_F(CaricaDocumentiDbVuoto, OgniColonnaSenzaControlli) {
  // Values the ordinary loader would refuse go in as they are; the currency is not read.
  ASSERT_TRUE(caricaPF({rigaDocumento({{1, " e "},
                                       {2, " 00012 "},
                                       {3, " 12 "},
                                       {4, "7"},
                                       {5, " F-12 "},
                                       {8, " "},
                                       {9, "xyz"},
                                       {11, "1000.00"},
                                       {12, ""},
                                       {13, ""},
                                       {14, "12,50"},
                                       {15, "L"},
                                       {16, " 9 "},
                                       {17, " bonifico "},
                                       {18, "ABC "},
                                       {19, " Ente "},
                                       {20, "non letto"}})}));
  // Only trimming and case are applied: group " e " becomes "E", progressive " 12 " is stored as
  // "12", type 7 is kept, the blank supplier becomes "" and "xyz" stands as the fiscal code.
  EXPECT_EQ(colonne("NUM_RIGA, IMPORTABILE, ERRORE, GrupOpe_UT, Operatore_UT, "
                    "ProgrGiustificativo_UT, GrupOpe_VD, Operatore_VD, ProgrGiustificativo_VD, "
                    "TipoGiustif, NumFattura, Descrizione, Data, Riferimento, Riferimento_CodFisc, "
                    "DataQuietanza"),
            (Righe{{"1", "0", "NULL", "E", "12", "12", "C", "777", "NULL", "7", "F-12", "Carta",
                    "2004-03-15", "", "xyz", "2004-03-20"}}));
  // (The lire, 1936270, compared in SQL: the row text writes large amounts in exponent form.)
  EXPECT_EQ(colonne("ImponibileTotEuro, ImponibileTot = 1936270, IVATotEuro, IVATot, AltriOneriEuro, "
                    "AltriOneri, ImportoTotaleEuro, ImportoTotale, ImportoParziale, "
                    "ImportoParzialeEuro, CodPag, AltroPag, PartnerCodFiscale, PartnerDenom"),
            (Righe{{"1000", "1", "0", "0", "0", "0", "12", "23235", "0", "0", "9", "bonifico",
                    "ABC ", " Ente "}}));
}

// Empty dates are NULL, empty or non-numeric amounts are 0 in both currencies, CodPag is NULL and
// empty text fields are "", all with no error.
TEST_F(CaricaDocumentiDbVuoto, CampiVuotiEImportiNonNumerici) {
  ASSERT_TRUE(caricaPF({rigaDocumento({{7, ""}, {10, " "}, {11, ""}, {12, " "}, {13, ""},
                                       {14, "abc"}, {16, ""}, {17, ""}, {18, ""}, {19, ""}})}));
  EXPECT_EQ(colonne("Data, DataQuietanza, ImponibileTotEuro, ImponibileTot, IVATotEuro, IVATot, "
                    "AltriOneriEuro, AltriOneri, ImportoTotaleEuro, ImportoTotale, CodPag, AltroPag, "
                    "PartnerCodFiscale, PartnerDenom, ERRORE"),
            (Righe{{"NULL", "NULL", "0", "0", "0", "0", "0", "0", "0", "0", "NULL", "", "", "",
                    "NULL"}}));
}

TEST_F(CaricaDocumentiDbVuoto, TracciatoRidotto) {
  ctx.TipoTracciato = "UT_Vordan";
  // Unlike the ordinary loader, this one stores the partner code "ABC" and the padded name exactly
  // as written.
  ASSERT_TRUE(caricaPF({kZ, rigaRidotta({{18, "ABC"}, {19, " Altro "}}),
                        rigaRidotta({{3, "000002"}}, "E")}));
  EXPECT_EQ(colonne("NUM_RIGA, CodPag, AltroPag, PartnerCodFiscale, PartnerDenom, ERRORE"),
            (Righe{{"2", "5", "UT_Vordan", "ABC", " Altro ", "NULL"}}));
  EXPECT_TRUE(ctx.esisteTipoE);
  // The E call stages only the E line, and the partner columns come from that line's reduced
  // positions.
  ASSERT_TRUE(caricaPF({kZ, rigaRidotta(), rigaRidotta({{3, "000002"}}, "E")}, "E"));
  EXPECT_EQ(colonne("NUM_RIGA, ProgrGiustificativo_UT, CodPag, AltroPag, PartnerCodFiscale"),
            (Righe{{"3", "000002", "5", "UT_Vordan", "RSSMRA80A01V501U"}}));
}

TEST_F(CaricaDocumentiDbVuoto, AltriTipiDiRecordAccendonoISegnali) {
  // D, F, G and H lines set their flags, while lowercase b and e lines set none. None of these
  // lines is staged.
  const std::vector<std::string> file = {kZ, kA, "#C#,#1#", "#T#,#1#", "#D#,#1#", "#F#,#1#",
                                         "#G#,#1#", "#H#,#1#", "#b#,#1#", "#e#,#1#"};
  ASSERT_TRUE(caricaPF(file, "B"));
  EXPECT_TRUE(ctx.esisteTipoD);
  EXPECT_FALSE(ctx.esisteTipoE);  // "e" is not "E"
  EXPECT_TRUE(ctx.esisteTipoF);
  EXPECT_TRUE(ctx.esisteTipoG);
  EXPECT_TRUE(ctx.esisteTipoH);
  EXPECT_TRUE(errori().empty());
  EXPECT_EQ(ctx.NumGiustPresenti, 0);

  // The flags are only ever set; the call for "E" sets none for B lines.
  ctx.esisteTipoD = ctx.esisteTipoF = ctx.esisteTipoG = ctx.esisteTipoH = false;
  // esisteTipoE is set beforehand to show that neither call clears it.
  ctx.esisteTipoE = true;
  // With a B line and no E line, the E call leaves the other flags false.
  ASSERT_TRUE(caricaPF({rigaDocumento(), kZ}, "E"));
  EXPECT_TRUE(ctx.esisteTipoE);
  EXPECT_FALSE(ctx.esisteTipoD || ctx.esisteTipoF || ctx.esisteTipoG || ctx.esisteTipoH);
  ASSERT_TRUE(caricaPF({rigaDocumento(), kZ}, "B"));
  EXPECT_TRUE(ctx.esisteTipoE);
}

TEST_F(CaricaDocumentiDbVuoto, BloccatoGiaAllInizioTrattaLaPrimaRiga) {
  // The load is blocked before the call starts: the first line is still staged, then the load
  // stops and returns false, and NumRigheElaborate stays at 0.
  ctx.gMessaggioImport = import::BloccaImport;
  ctx.NumRigheElaborate = 0;
  EXPECT_FALSE(caricaPF({rigaDocumento(), rigaDocumento({{3, "000002"}})}));
  EXPECT_EQ(errori(), (Righe{{"1", "NULL"}}));
  EXPECT_EQ(ctx.NumRigheElaborate, 0);
  EXPECT_FALSE(ctx.ErroreImprevisto);
  // A file without lines ends at once.
  EXPECT_TRUE(caricaPF({}));
}

TEST_F(CaricaDocumentiDbVuoto, ValoriCheLaColonnaNonTieneFermanoIlCaricamentoSenzaRipresa) {
  stato().gRigaComando = "DEBUG";  // no retry for this loader
  struct Caso {
    std::string nome;
    std::map<int, std::string> modifiche;
  };
  // Each case gives row 2 a value its column cannot take. The load stops there with a single
  // OK-only critical message that names the line, and only row 1 remains.
  const std::vector<Caso> casi = {
      {"tipo non numerico", {{4, "x"}}},
      {"tipo vuoto", {{4, ""}}},
      {"tipo oltre un byte", {{4, "300"}}},
      {"operatore vuoto", {{2, ""}}},
      {"codice di pagamento non numerico", {{16, "ab"}}},
      {"data che non è una data", {{7, "31/02/2004"}}},
      {"numero troppo lungo", {{5, std::string(21, 'n')}}},
      {"progressivo troppo lungo", {{3, "0000001"}}},
      {"partner oltre la colonna", {{18, " RSSMRA80A01V501U"}}},
  };
  for (const auto& c : casi) {
    rt.messages.clear();
    ctx.ErroreImprevisto = false;
    EXPECT_FALSE(caricaPF({rigaDocumento(), rigaDocumento(c.modifiche), rigaDocumento()})) << c.nome;
    EXPECT_TRUE(ctx.ErroreImprevisto) << c.nome;
    ASSERT_EQ(rt.messages.size(), 1u) << c.nome;
    const auto& m = rt.messages[0];
    EXPECT_EQ(m.title, "Vordan");
    EXPECT_EQ(m.icon, forms::Icon::Critical);
    EXPECT_EQ(m.buttons, forms::Buttons::OK);
    EXPECT_EQ(m.text.rfind("Carica_Dati_In_Appoggio_Giustificativi_PF - ", 0), 0u) << m.text;
    const std::string fine = "(riga 2)\r\nImpossibile continuare l'operazione.";
    // The message must end with the failing row's line number and the fixed closing sentence.
    EXPECT_EQ(m.text.substr(m.text.size() - fine.size()), fine) << m.text;
    EXPECT_EQ(errori(), (Righe{{"1", "NULL"}})) << c.nome;
  }
}

TEST(ValConPunto, ComeValDelRunTime) {
  struct Caso {
    const char* testo;
    double atteso;
  };
  // Text is read the way Val reads it: blanks are skipped, reading stops at the first character
  // that cannot continue a number, and D works as an exponent mark. So "2D2" is 200, "1e" is 1,
  // "1.2.3" is 1.2 and "12,50" is 12.
  for (const Caso& c : std::vector<Caso>{{"", 0},        {"abc", 0},       {"12.50", 12.5},
                                          {"12,50", 12},   {" 1 000.5", 1000.5}, {"-3.25", -3.25},
                                          {"+4", 4},      {".5", 0.5},      {"5.", 5},
                                          {"1e3", 1000},  {"2D2", 200},     {"1e", 1},
                                          {"1.2.3", 1.2}, {"0042", 42},     {"-", 0}}) {
    EXPECT_DOUBLE_EQ(import::ValConPunto(c.testo), c.atteso) << c.testo;
  }
  // Overflow throws RuntimeError, while underflow gives 0.
  EXPECT_THROW(import::ValConPunto("1e400"), RuntimeError);
  EXPECT_DOUBLE_EQ(import::ValConPunto("1e-400"), 0);
}

TEST(ValConPunto, IlPuntoValeAncheSottoLaLinguaItaliana) {
  // The locale name is copied into a string because the pointer setlocale returns may be
  // overwritten by the next call.
  const std::string prima = std::setlocale(LC_ALL, nullptr);
  // The test is skipped where the Italian UTF-8 locale, whose decimal separator is the comma, is
  // not installed.
  if (std::setlocale(LC_ALL, "it_IT.UTF-8") == nullptr) GTEST_SKIP() << "it_IT.UTF-8 assente";
  const double letto = import::ValConPunto("12.50");
  // The locale is restored before the assertion, so a failure does not leave the Italian locale in
  // place for later tests.
  std::setlocale(LC_ALL, prima.c_str());
  EXPECT_DOUBLE_EQ(letto, 12.5);
}

TEST(LireEdEuro, ArrotondamentiMetaLontanoDaZero) {
  // At 1936.27 lire per euro, 1000 gives 1936270, and 12 gives 23235.24, stored as 23235.
  EXPECT_EQ(import::LireDaEuro(1000), 1936270);
  EXPECT_EQ(import::LireDaEuro(12), 23235);
  EXPECT_EQ(import::LireDaEuro(0.5), 968);  // 968.135
  // EuroDaLire keeps two decimals: 1000 / 1936.27 = 0.516 gives 0.52.
  EXPECT_EQ(import::EuroDaLire(1000), 0.52);
  EXPECT_EQ(import::EuroDaLire(1936.27), 1);
  // A lire result beyond the double range throws RuntimeError.
  EXPECT_THROW(import::LireDaEuro(1e308), RuntimeError);
}

}  // namespace
}  // namespace vordan::testing
