// The checks of the staged credit notes: amounts, required fields, the invoice referred
// to, the operator, payment and keys given twice.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "messaggi_controlli.h"
#include "base_dati_core.h"
#include "prova_import.h"
#include "core/stato_globale.h"
#include "import/contesto_import.h"
#include "import/controlli_note.h"

namespace vordan::testing {
namespace {

using database::prova::Righe;
using import::ContestoImport;

// The expected ERRORE texts, compared whole against the staged rows, so a change to a message
// wording in the checks must be made here too.
const std::string kIncoerenza = "ImponibileTotEuro - Incoerenza del ImportoTotaleEuro";
const std::string kNumero = "NumFattura - Numero Fattura non valorizzato.";
const std::string kData = "Data - Data Fattura non valorizzata.";
const std::string kRiferimento = "Riferimento - Il Riferimento deve essere valorizzato.";
const std::string kCodFisc = "Riferimento_CodFisc - Il Codice Fiscale del Riferimento deve essere valorizzato.";
const std::string kFattura = "NumFatturaAcc - La fattura di riferimento non è presente nella base dati.";
const std::string kSupera =
    "NumFatturaAcc - L'importo della Nota di Accredito specificato piu' quello di altre eventuali Note di "
    "Accredito supera il Totale della Fattura di riferimento";
const std::string kTipoDiverso = "NumFatturaAcc - Esiste un altro giustificativo con la stessa chiave ma di tipo diverso.";
const std::string kDoppia = "CHIAVE NON UNIVOCA";

// A staged credit note: its line and the columns that differ from a note of 100 euro of
// this installation's operator against invoice F1, which every check accepts.
using Campi = CampiAppoggio;
using Nota = RigaInAppoggio;
// Sets a column to SQL NULL, which is not the same as an empty string: rows 5 and 7 of the amounts
// test use "" and are refused just as NULL is.
const Variant nulla = Variant(Null{});

// Builds only the four amount columns, so a test can replace the default 100/0/NULL/100 amounts
// without restating the other fields.
Campi importo(double imponibile, double iva, const Variant& oneri, double totale) {
  return {{"ImponibileTotEuro", imponibile}, {"IVATotEuro", iva}, {"AltriOneriEuro", oneri},
          {"ImportoTotaleEuro", totale}};
}

class ControlliNote : public ProvaImport {
 protected:
  void SetUp() override {
    ProvaImport::SetUp();
    // The notes' default operator, C 777, is this one, so a default note passes the operator
    // check.
    operatore("C", "777");
    // The full layout; OperatoreDellaNota switches to the reduced one per case.
    ctx.TipoTracciato = "Vordan";
    // Invoice F1 of 1000 with two credit notes of 300 charged against it; invoice X1 of
    // 50; invoice F7 of another operator.
    documento("000010", "C", 777, 1, "F1", "2008-03-05", "CF1", 1000);
    // N1 and N2 together charge 600 against F1's 1000, which leaves 400 for a new note: row 14 at
    // 400 fits, and row 15 at 400.01 is over.
    nota("000011", "N1", "2008-04-01", 300);
    nota("000012", "N2", "2008-04-02", 300);
    documento("000013", "C", 777, 1, "X1", "2008-04-01", "CF2", 50);
    documento("000014", "A", 12, 1, "F7", "2008-03-05", "CF1", 100);
    // The activity 'A12-0001' lets group A operator 12 pass the operator check, while operator 1
    // (prefix "A1-") matches no activity.
    esegui("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, ProgrAttivita, NumPratica)"
           " VALUES (5, 'A', 12, 'A12-0001', '99/2001')");
    // Taken after all inserts, so TearDown can prove the checks wrote only to the staging table.
    documenti = documentiDefinitivi();
  }
  void TearDown() override {
    // Whatever the checks refuse, the stored documents stay as they were.
    EXPECT_EQ(documentiDefinitivi(), documenti);
    ProvaImport::TearDown();
  }

  static void documento(const char* progr, const char* gruppo, int operatore, int tipo, const char* numero,
                        const char* data, const char* codFisc, double totale) {
    // The parameters bind by number, not by position in the list: the progressive is ?3 although
    // it is passed third after group and operator.
    esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, TipoGiustif,"
           " NumFattura, Data, Riferimento_CodFisc, ImportoTotaleEuro) VALUES (?1, ?2, ?3, '9999', ?4, ?5, ?6, ?7, ?8)",
           {gruppo, operatore, progr, tipo, numero, data, codFisc, totale});
  }
  static void nota(const char* progr, const char* numero, const char* data, double totale) {
    documento(progr, "C", 777, 4, numero, data, "CF1", totale);
    // The number, date and fiscal code match invoice F1's own row, the same triple a staged note
    // carries by default, so both N1 and N2 count against F1.
    esegui("UPDATE ElencoGiustif SET NumFatturaAcc = 'F1', DataFatturaAcc = '2008-03-05',"
           " CodFiscFatturaAcc = 'CF1' WHERE ProgrGiustificativo = ?1",
           {progr});
  }

  static void metti(const std::vector<Nota>& note) {
    for (const Nota& n : note) {
      // Every default note has the same key (NN, 2008-06-01, CF1). The NNAA1 test does not mind
      // this, but the NNAA3 test gives rows 1 to 9 their own numbers so that only the intended
      // rows are duplicates.
      Campi campi = {{"GrupOpe_UT", "C"},          {"Operatore_UT", 777},
                     {"ProgrGiustificativo_UT", "000001"}, {"TipoGiustif", 4},
                     {"NumFattura", "NN"},         {"Data", "2008-06-01"},
                     {"Riferimento", "Ditta"},     {"Riferimento_CodFisc", "CF1"},
                     {"NumFatturaAcc", "F1"},      {"DataFatturaAcc", "2008-03-05"},
                     {"CodFiscFatturaAcc", "CF1"}, {"CodPag", 2}};
      // Each note's own fields are passed after the defaults and its amounts, and the test
      // expectations rely on them taking precedence.
      mettiInAppoggio("NoteAccredito_PROVVI", con(campi, importo(100, 0, nulla, 100)), n.campi, n.riga);
    }
  }
  static Righe errori() { return erroriDi("NoteAccredito_PROVVI"); }

  Righe documenti;
};

// With no staged rows, each check succeeds and adds nothing to the operation counter.
TEST_F(ControlliNote, TabellaVuota) {
  ctx.NumOperazione = 3;
  EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_NNAA1(ctx, connessione()));
  EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_NNAA2(ctx, connessione()));
  EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_NNAA3(ctx, connessione()));
  EXPECT_EQ(ctx.NumOperazione, 3);
}

TEST_F(ControlliNote, ImportiCampiEFatturaDiRiferimento) {
  // Row 2 passes because 0.1 + 0.2 in binary is 0.30000000000000004, which equals 0.3 at cent
  // precision. Row 3 fails because 100 + 22 + 0 is 122, not 121.
  metti({{1, {}},
         {2, importo(0.1, 0.2, 0.0, 0.3)},       // the same amount in cents
         {3, importo(100, 22, 0.0, 121)},
         {4, importo(100, 0, nulla, 150)},       // no other charges count as 0
         {5, {{"NumFattura", ""}, {"Data", nulla}}},
         {6, {{"Data", nulla}}},
         {7, {{"Riferimento", ""}}},
         {8, {{"Riferimento_CodFisc", nulla}}},
         {9, {{"NumFatturaAcc", "F9"}}},
         {10, {{"NumFatturaAcc", "F1'"}}},        // a quote is a value
         {11, {{"DataFatturaAcc", "2008-03-06"}}},
         {12, {{"DataFatturaAcc", nulla}}},
         // Against X1, a document of any type.
         {13, con(importo(10, 0, nulla, 10), {{"NumFatturaAcc", "X1"}, {"DataFatturaAcc", "2008-04-01"},
                                              {"CodFiscFatturaAcc", "CF2"}})},
         {14, importo(400, 0, nulla, 400)},     // 600 + 400 = 1000
         {15, importo(400.01, 0, nulla, 400.01)},
         // N1 again, now 400: its 300 is no longer charged.
         {16, con(importo(400, 0, nulla, 400), {{"NumFattura", "N1"}, {"Data", "2008-04-01"}})},
         // The key of invoice X1.
         {17, {{"NumFattura", "X1"}, {"Data", "2008-04-01"}, {"Riferimento_CodFisc", "CF2"}}},
         // Against another operator's invoice: nothing of ours is charged on it.
         {18, con(importo(100, 0, nulla, 100), {{"NumFatturaAcc", "F7"}})},
         {19, con(importo(100, 0, nulla, 100.01), {{"ERRORE", "5- Tipo giustificativo non corretto."}})}});
  // rispondi collects each prompt's text and answers without blocking, so every row is checked.
  std::vector<std::string> prompt;
  rispondi(prompt);
  EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_NNAA1(ctx, connessione()));
  EXPECT_EQ(errori(), (Righe{{"1", "NULL"},
                             {"2", "NULL"},
                             {"3", kIncoerenza},
                             {"4", kIncoerenza},
                             {"5", kNumero},
                             {"6", kData},
                             {"7", kRiferimento},
                             {"8", kCodFisc},
                             {"9", kFattura},
                             {"10", kFattura},
                             {"11", kFattura},
                             {"12", kFattura},
                             {"13", "NULL"},
                             {"14", "NULL"},
                             {"15", kSupera},
                             {"16", "NULL"},
                             {"17", kTipoDiverso},
                             {"18", "NULL"},
                             {"19", "5- Tipo giustificativo non corretto."}}));
  // There are twelve refused rows: 3 to 12, 15 and 17. Row 19 already carried an error and raises
  // no prompt.
  ASSERT_EQ(prompt.size(), 12u);
  EXPECT_EQ(prompt[0],
            "La riga 3 con chiave 000001\r\npresenta il seguente errore:\r\n\r\n"
            "<<Incoerenza del ImportoTotaleEuro>>\r\n");
  // Every walk counts its rows: 18, 16, 12, 8 and 7.
  EXPECT_EQ(ctx.NumOperazione, 61);
  EXPECT_EQ(ctx.PassoCorrente, "Controlla_Dati_In_Appoggio_NNAA1");
  EXPECT_TRUE(rt.messages.empty());
}

TEST_F(ControlliNote, OperatoreDellaNota) {
  // One staged note per case: the layout, the multi-operator flag and the note's operator, with
  // the ERRORE expected from NNAA2.
  struct Caso {
    std::string tracciato;
    bool multiOperatore;
    std::string gruppo;
    Variant operatore;
    std::string atteso;
  };
  const std::vector<Caso> casi = {
      {"Vordan", false, "C", 777, "NULL"},
      {"Vordan", false, "A", 12, "NULL"},          // an activity A12-...
      {"Vordan", false, "A", 1, kEstraneo},        // A1- begins none
      {"Vordan", false, "A'", 12, kEstraneo},
      {"UT_Vordan", false, "C", 777, "NULL"},
      {"UT_Vordan", true, "A", 12, kEstraneoUT},   // never looked up in the reduced layout
  };
  for (const Caso& c : casi) {
    // Each case starts from an empty table, so row [0] of errori() is that case's only note.
    esegui("DELETE FROM NoteAccredito_PROVVI");
    metti({{1, {{"GrupOpe_UT", c.gruppo}, {"Operatore_UT", c.operatore}}}});
    ctx.TipoTracciato = c.tracciato;
    ctx.DirettivaMultiOpFile = c.multiOperatore;
    EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_NNAA2(ctx, connessione()));
    // On failure, the message names the case through its layout, group and operator.
    EXPECT_EQ(errori()[0][1], c.atteso) << c.tracciato << " " << c.gruppo << c.operatore.asString();
  }
  EXPECT_EQ(ctx.PassoCorrente, "Controlla_Dati_In_Appoggio_NNAA2");
}

TEST_F(ControlliNote, IvaPagamentoEChiaviDoppie) {
  // A shared key for the duplicate rows. NNAA3 compares it case-insensitively, since row 29 with
  // "d1" is flagged like "D1". Row 28 is not flagged, so the type is part of the key.
  const Campi chiave = {{"NumFattura", "D1"}, {"Data", "2008-07-01"}, {"Riferimento_CodFisc", "CF9"}};
  // VAT: only a negative amount is refused, and 0 and NULL pass. With CodPag 4, a total of 1032.91
  // passes and 1032.92 is refused. Row 6 reaches 1032.91 as 1028.65 + 0.13 + 4.13. Row 7 shows
  // CodPag 1 is not held to that limit. Row 8 shows CodPag 5 needs a non-empty AltroPag.
  std::vector<Nota> note = {{1, {{"IVATotEuro", -0.01}}},
         {2, {{"IVATotEuro", 0.0}}},
         {3, {{"IVATotEuro", nulla}}},
         {4, con(importo(1000, 32.91, nulla, 1032.91), {{"CodPag", 4}})},
         {5, con(importo(1000, 32.92, nulla, 1032.92), {{"CodPag", 4}})},
         {6, con(importo(1028.65, 0.13, 4.13, 1032.91), {{"CodPag", 4}})},  // 1032.91 in cents
         {7, con(importo(5000, 0, nulla, 5000), {{"CodPag", 1}})},
         {8, {{"CodPag", 5}, {"AltroPag", ""}}},
         {9, {{"CodPag", 5}, {"AltroPag", "Assegno"}}},
         // The same key on lines 20, 24 and 27: the first stays.
         {20, chiave},
         {24, chiave},
         {27, chiave},
         {28, con(chiave, {{"TipoGiustif", 1}})},  // another type: not the same key
         {29, con(chiave, {{"NumFattura", "d1"}})},
         // Rejected already: it keeps its text, and its key does not count.
         {30, con(chiave, {{"NumFattura", "D2"}, {"ERRORE", "x"}})},
         {31, con(chiave, {{"NumFattura", "D2"}})},
         {32, con(chiave, {{"NumFattura", "D2"}})}};
  // Lines 1 to 9 each with a key of its own.
  for (Nota& n : note)
    if (n.riga < 10) n.campi["NumFattura"] = "P" + std::to_string(n.riga);
  metti(note);
  std::vector<std::string> prompt;
  rispondi(prompt);
  // Rows 30 and 31 share a key, but row 30 is already rejected, so row 31 is the first D2 and only
  // row 32 is a duplicate.
  EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_NNAA3(ctx, connessione()));
  EXPECT_EQ(errori(), (Righe{{"1", kIva},      {"2", "NULL"},    {"3", "NULL"},     {"4", "NULL"},
                             {"5", kContanti}, {"6", "NULL"},    {"7", "NULL"},     {"8", kAltroPag},
                             {"9", "NULL"},    {"20", "NULL"},   {"24", kDoppia},   {"27", kDoppia},
                             {"28", "NULL"},   {"29", kDoppia},  {"30", "x"},       {"31", "NULL"},
                             {"32", kDoppia}}));
  EXPECT_EQ(prompt.size(), 3u);  // no prompt for a key given twice
}

// A block at any prompt ends the check after that row: the later walks do not run.
TEST_F(ControlliNote, BloccaImport) {
  // Rows 1 and 2 both have the same incoherence (100 against 99), and row 3 has an empty number.
  // The block at row 1's prompt leaves the other two unmarked.
  metti({{1, importo(100, 0, nulla, 99)}, {2, importo(100, 0, nulla, 99)}, {3, {{"NumFattura", ""}}}});
  int prompt = 0;
  // Stopping on errors makes the check call MostraOpzioniImport. This callback counts its calls
  // and answers with a block.
  ctx.gFermaSuErrore = true;
  ctx.MostraOpzioniImport = [&prompt](ContestoImport& c) {
    ++prompt;
    c.gMessaggioImport = import::BloccaImport;
  };
  EXPECT_FALSE(import::Controlla_Dati_In_Appoggio_NNAA1(ctx, connessione()));
  EXPECT_EQ(prompt, 1);
  EXPECT_EQ(errori(), (Righe{{"1", kIncoerenza}, {"2", "NULL"}, {"3", "NULL"}}));

  // Clearing ERRORE lets NNAA2 see all three rows again. Group B has no operator or activity, so
  // each row would be refused if reached.
  esegui("UPDATE NoteAccredito_PROVVI SET ERRORE = NULL, GrupOpe_UT = 'B'");
  // Without this, the block left from NNAA1 would still be in the context when NNAA2 starts.
  ctx.gMessaggioImport.clear();
  // Row 1 gets the operator error and the block stops the walk there, so rows 2 and 3 stay
  // unmarked.
  EXPECT_FALSE(import::Controlla_Dati_In_Appoggio_NNAA2(ctx, connessione()));
  EXPECT_EQ(errori(), (Righe{{"1", kEstraneo}, {"2", "NULL"}, {"3", "NULL"}}));
}

}  // namespace
}  // namespace vordan::testing
