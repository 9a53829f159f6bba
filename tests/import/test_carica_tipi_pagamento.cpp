// The staging of payment types (records T): each field checked in order, the
// document found by its progressive in the file it was imported from.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base_dati_core.h"
#include "prova_import.h"
#include "core/stato_globale.h"
#include "import/carica_tipi_pagamento.h"
#include "import/contesto_import.h"
#include "platform/db/connection.h"
#include "platform/text/textfile.h"

namespace vordan::testing {
namespace {

namespace fs = std::filesystem;
using database::prova::Righe;
using import::ContestoImport;

// A record T: group, operator, progressive, payment code, payment text.
std::string recordT(const std::string& gruppo, const std::string& operatore,
                    const std::string& progressivo, const std::string& codice,
                    const std::string& testo) {
  // Each field sits between '#' marks and the fields are joined by commas, e.g.
  // '#T#,#A#,#1234#,#000010#,#1#,##'.
  return "#T#,#" + gruppo + "#,#" + operatore + "#,#" + progressivo + "#,#" + codice + "#,#" +
         testo + "#";
}

// A T line that every check accepts (document 000010 exists once), with some fields changed.
std::string rigaT(const std::map<int, std::string>& modifiche = {}) {
  // The empty text is the one code 1 accepts; each key of modifiche overwrites the field at that
  // position.
  std::vector<std::string> campi = {"T", "A", "1234", "000010", "1", ""};
  for (const auto& [posizione, valore] : modifiche) campi[static_cast<std::size_t>(posizione)] = valore;
  return recordT(campi[1], campi[2], campi[3], campi[4], campi[5]);
}

class CaricaTipiPagamento : public ProvaImport {
 protected:
  void SetUp() override {
    ProvaImport::SetUp();
    operatore("C", "777");
    ctx.TipoTracciato = "Vordan";
    fileImport("Vordan_77_5_2008_12-2004_3.A12");
    // Documents imported earlier: 000010 once, 000020 twice (two operators), 000030 once.
    const char* documenti[][3] = {{"C", "777", "000010"}, {"C", "777", "000020"},
                                  {"D", "5", "000020"},   {"D", "5", "000030"}};
    // ProgrGiustificativo runs from 000001 to 000004, while the progressive in a record T is
    // looked up in ProgrGiustificativo_UT, where 000020 appears twice.
    int progressivo = 1;
    for (const auto& d : documenti) {
      esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, "
             "ProgrGiustificativo_UT) VALUES (?1, ?2, ?3, '9999', ?4)",
             {d[0], d[1], "00000" + std::to_string(progressivo++), d[2]});
    }
    // A leftover staging row; the expected tables below show it is gone after the load.
    rigaVecchia("ElencoGiustif_PROVVI");
  }

  bool carica(const std::vector<std::string>& righeFile) {
    scriviFile(text::toWindows1252(linee(righeFile)));
    return import::Carica_Dati_In_Appoggio_Giustificativitipopag(ctx, connessione(), "T");
  }

  // GrupOpe_VD and Operatore_VD take the session operator, C and 777, while the _UT columns take
  // the record's own group, operator and progressive.
  Righe tutte() {
    return righe("SELECT NUM_RIGA, IMPORTABILE, ERRORE, GrupOpe_UT, Operatore_UT, "
                 "ProgrGiustificativo_UT, GrupOpe_VD, Operatore_VD, CodPag, AltroPag "
                 "FROM ElencoGiustif_PROVVI ORDER BY NUM_RIGA");
  }
  Righe errori() { return erroriDi("ElencoGiustif_PROVVI"); }
  std::string errore(const std::string& riga) {
    return erroreUnico([&] { return carica({riga}); }, "ElencoGiustif_PROVVI", riga);
  }

};

TEST_F(CaricaTipiPagamento, RigheTVuoteEAltriTipi) {
  ctx.NumRigheElaborate = 2;
  ctx.NumOperazione = 1;
  std::vector<std::string> passi;
  ctx.Ridisegna = [&passi](const ContestoImport& c) { passi.push_back(c.PassoCorrente); };
  ASSERT_TRUE(carica({"#Z#,#x#", "", rigaT({{1, " b "}, {2, " 00042 "}}), "#t#,#A#,#1#,#000010#,#1#,##",
                      rigaT({{3, "000030"}, {4, "5"}, {5, " Assegno "}}), "#B#,#A#"}));
  EXPECT_EQ(tutte(),
            (Righe{{"2", "0", "Riga vuota.", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL"},
                   {"3", "0", "NULL", "B", "42", "000010", "C", "777", "1", ""},
                   {"5", "0", "NULL", "A", "1234", "000030", "C", "777", "5", "Assegno"}}));
  EXPECT_EQ(ctx.NumTipoPagPresenti, 2);  // "t" is not "T"
  // Three staged rows take this from 2 to 5; the operation count and the redraw callback move once
  // per line, six times.
  EXPECT_EQ(ctx.NumRigheElaborate, 5);
  EXPECT_EQ(ctx.NumOperazione, 7);
  ASSERT_EQ(passi.size(), 6u);
  EXPECT_EQ(passi.back(), "Carica_Dati_In_Appoggio_Giustificativitipopag");
  EXPECT_FALSE(ctx.ErroreImprevisto);
  EXPECT_TRUE(rt.messages.empty());
}

TEST_F(CaricaTipiPagamento, FileSenzaRigheT) {
  ctx.NumTipoPagPresenti = 9;
  ASSERT_TRUE(carica({"#Z#,#x#", "   ", "#B#,#A#"}));
  EXPECT_EQ(errori(), (Righe{{"2", "Riga vuota."}}));
  // The T counter reflects this file alone, so a file with none ends at 0, not the earlier 9; the
  // blank-only line is staged as empty.
  EXPECT_EQ(ctx.NumTipoPagPresenti, 0);
}

TEST_F(CaricaTipiPagamento, GruppoEOperatore) {
  EXPECT_EQ(errore(rigaT({{1, "E"}})), "2- Gruppo operatore non corretto");
  EXPECT_EQ(errore(rigaT({{1, ""}})), "2- Gruppo operatore non corretto");
  // A sign, a decimal point or comma, a letter, six digits or an empty field all fail the operator
  // check.
  for (const char* operatore : {"-5", "1.5", "1,5", "12a", "123456", ""}) {
    EXPECT_EQ(errore(rigaT({{2, operatore}})), "3- Operatore non corretto.") << operatore;
  }
}

TEST_F(CaricaTipiPagamento, ProgressivoDelDocumento) {
  // The format is checked first: five or seven digits, a letter or an empty field fail before any
  // lookup.
  for (const char* progressivo : {"00010", "0000010", "00001a", ""}) {
    EXPECT_EQ(errore(rigaT({{3, progressivo}})), "4- Progressivo giustificativo non corretto.")
        << progressivo;
  }
  // Exactly one document must match: 000099 matches none and 000020 matches two, and both give the
  // same message; the operator is not part of the match.
  EXPECT_EQ(errore(rigaT({{3, "000099"}})), "4- Giustificativo ambiguo.");
  EXPECT_EQ(errore(rigaT({{3, "000020"}})), "4- Giustificativo ambiguo.");
  EXPECT_EQ(errore(rigaT({{3, " 000030 "}})), "NULL");  // of another operator: it counts
}

TEST_F(CaricaTipiPagamento, CodiceETestoDelPagamento) {
  // Empty or two-character codes are reported as absent; a single character outside the accepted
  // codes is reported as incorrect.
  EXPECT_EQ(errore(rigaT({{4, ""}})), "5- Tipo pagamento non corretto o assente.");
  EXPECT_EQ(errore(rigaT({{4, "12"}})), "5- Tipo pagamento non corretto o assente.");
  for (const char* codice : {"x", "0", "6", "9"}) {
    EXPECT_EQ(errore(rigaT({{4, codice}})), "5- Tipo pagamento non corretto.") << codice;
  }
  // Only code 5 takes a text, of at most ten characters once trimmed: codes 2 and 3 with a text
  // fail, 5 with none fails, and ' 1234567890 ' passes where '12345678901' does not.
  EXPECT_EQ(errore(rigaT({{4, "3"}, {5, "bonifico"}})),
            "6- Descrizione altro tipo pagamento non corretta");
  EXPECT_EQ(errore(rigaT({{4, "5"}, {5, ""}})), "6- Descrizione altro tipo pagamento non corretta");
  EXPECT_EQ(errore(rigaT({{4, "5"}, {5, "12345678901"}})),
            "6- Descrizione altro tipo pagamento non corretta");
  EXPECT_EQ(errore(rigaT({{4, "5"}, {5, "contanti"}})), "NULL");
  EXPECT_EQ(errore(rigaT({{4, "5"}, {5, " 1234567890 "}})), "NULL");
  // Compared as the line has them: a blank counts as text, and " 5" is not "5".
  EXPECT_EQ(errore(rigaT({{4, "2"}, {5, " "}})), "6- Descrizione altro tipo pagamento non corretta");
  EXPECT_EQ(errore(rigaT({{4, " 5"}, {5, "contanti"}})),
            "6- Descrizione altro tipo pagamento non corretta");
  // So ' 5' is taken as a valid code that forbids a text: empty passes, 'contanti' fails.
  EXPECT_EQ(errore(rigaT({{4, " 5"}, {5, ""}})), "NULL");
}

TEST_F(CaricaTipiPagamento, PrimoErroreSoltantoEColonnePrecedenti) {
  ASSERT_TRUE(carica({rigaT({{1, "Z"}, {4, "7"}}), rigaT({{4, "0"}})}));
  EXPECT_EQ(tutte(), (Righe{{"1", "0", "2- Gruppo operatore non corretto", "NULL", "NULL", "NULL",
                             "NULL", "NULL", "NULL", "NULL"},
                            {"2", "0", "5- Tipo pagamento non corretto.", "A", "1234", "000010", "C",
                             "777", "NULL", "NULL"}}));
}

TEST_F(CaricaTipiPagamento, RigaCortaLeggeICampiMancantiComeVuoti) {
  // A missing text field reads as empty: code 1 is staged with an empty text, and code 5 fails the
  // text rule while keeping CodPag 5.
  ASSERT_TRUE(carica({"#T#,#A#,#1234#,#000010#,#1#", "#T#,#A#,#1234#,#000010#,#5#"}));
  EXPECT_EQ(righe("SELECT NUM_RIGA, ERRORE, CodPag, AltroPag FROM ElencoGiustif_PROVVI "
                  "ORDER BY NUM_RIGA"),
            (Righe{{"1", "NULL", "1", ""},
                   {"2", "6- Descrizione altro tipo pagamento non corretta", "5", "NULL"}}));
}

TEST_F(CaricaTipiPagamento, PromptEBlocco) {
  ctx.gFermaSuErrore = true;
  std::vector<std::string> prompt;
  // On the second prompt the callback sets BloccaImport, which stops the load and makes it return
  // false.
  ctx.MostraOpzioniImport = [&prompt](ContestoImport& c) {
    prompt.push_back(c.gMessaggioImport);
    if (prompt.size() == 2) c.gMessaggioImport = import::BloccaImport;
  };
  ctx.NumRigheElaborate = 4;
  EXPECT_FALSE(carica({rigaT({{3, " 000099"}}), rigaT(), rigaT({{4, "8"}}), rigaT({{1, "Q"}})}));
  ASSERT_EQ(prompt.size(), 2u);
  // The key is the progressive as written, leading blank kept, and the message drops its '4- '
  // prefix.
  EXPECT_EQ(prompt[0],
            "La riga 1 con chiave  000099\r\npresenta il seguente errore:\r\n\r\n"
            "<<Giustificativo ambiguo.>>\r\n");
  EXPECT_EQ(prompt[1],
            "La riga 3 con chiave 000010\r\npresenta il seguente errore:\r\n\r\n"
            "<<Tipo pagamento non corretto.>>\r\n");
  EXPECT_EQ(errori(), (Righe{{"1", "4- Giustificativo ambiguo."},
                             {"2", "NULL"},
                             {"3", "5- Tipo pagamento non corretto."}}));
  // Blocking leaves the processed-row count at 4 and the error flag off, while the T counter
  // includes the three lines read.
  EXPECT_EQ(ctx.NumRigheElaborate, 4);
  EXPECT_EQ(ctx.NumTipoPagPresenti, 3);
  EXPECT_FALSE(ctx.ErroreImprevisto);

  // "No": the later refusals are written without a prompt.
  prompt.clear();
  ctx.gMessaggioImport.clear();
  ctx.gFermaSuErrore = true;
  ctx.MostraOpzioniImport = [&prompt](ContestoImport& c) {
    prompt.push_back(c.gMessaggioImport);
    // Clearing gFermaSuErrore from the callback answers no: this refusal is still written, later
    // ones skip the prompt, and the load returns true.
    c.gFermaSuErrore = false;
  };
  EXPECT_TRUE(carica({rigaT({{4, "8"}}), rigaT({{1, "Q"}})}));
  EXPECT_EQ(prompt.size(), 1u);
  EXPECT_EQ(errori(), (Righe{{"1", "5- Tipo pagamento non corretto."},
                             {"2", "2- Gruppo operatore non corretto"}}));
}

TEST_F(CaricaTipiPagamento, ErroreImprevistoEInDebugLaRipresa) {
  // A line of more than 51 fields cannot be split.
  std::string lunga = "#T#";
  for (int i = 1; i < 52; ++i) lunga += ",#1#";
  // The first line is staged before the overlong second one fails; the third is never reached.
  EXPECT_FALSE(carica({rigaT(), lunga, rigaT()}));
  EXPECT_TRUE(ctx.ErroreImprevisto);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].title, "Vordan");
  EXPECT_EQ(rt.messages[0].icon, forms::Icon::Critical);
  EXPECT_EQ(rt.messages[0].buttons, forms::Buttons::OK);
  EXPECT_EQ(rt.messages[0].text.rfind("Carica_Dati_In_Appoggio_Giustificativitipopag - 9 - ", 0), 0u)
      << rt.messages[0].text;
  EXPECT_EQ(errori(), (Righe{{"1", "NULL"}}));

  stato().gRigaComando = "DEBUG";
  rt.messages.clear();
  // In DEBUG the box offers Retry and Cancel: two retries fail again and Cancel ends the load,
  // three boxes in all, with the T counter still 1.
  rt.queueAnswer(forms::Answer::Retry);
  rt.queueAnswer(forms::Answer::Retry);
  rt.queueAnswer(forms::Answer::Cancel);
  ctx.ErroreImprevisto = false;
  EXPECT_FALSE(carica({rigaT(), lunga, rigaT()}));
  EXPECT_EQ(rt.messages.size(), 3u);
  EXPECT_EQ(rt.messages[0].buttons, forms::Buttons::RetryCancel);
  EXPECT_TRUE(ctx.ErroreImprevisto);
  EXPECT_EQ(ctx.NumTipoPagPresenti, 1);

  // A missing file.
  stato().gRigaComando.clear();
  // With the import file removed, the load fails with one box showing 53 after the loader's name,
  // outside DEBUG.
  fs::remove(ctx.PercorsoFileImport);
  rt.messages.clear();
  EXPECT_FALSE(import::Carica_Dati_In_Appoggio_Giustificativitipopag(ctx, connessione(), "T"));
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text.rfind("Carica_Dati_In_Appoggio_Giustificativitipopag - 53 - ", 0), 0u);
}

}  // namespace
}  // namespace vordan::testing
