// The commit of staged documents: matching by logical key, numbering, the overwrite
// question, the copy of the columns and the all-or-nothing transaction; the amounts a
// document still has free.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base_dati_core.h"
#include "core/stato_globale.h"
#include "import/commit_documenti.h"
#include "import/commit_note.h"
#include "import/commit_tipi_pagamento.h"
#include "import/contesto_import.h"
#include "import/copia_documento.h"
#include "import/importi_documento.h"
#include "import/scarti_import.h"
#include "platform/db/connection.h"
#include "platform/text/convert.h"

namespace vordan::testing {
namespace {

using database::prova::Righe;
using import::ContestoImport;
using CampiRiga = std::map<std::string, Variant>;

// Turns day/month/year text into a date Variant through text::CDate; the tables below read such a
// value back as "2004-03-15".
Variant data(const char* testo) { return Variant(text::CDate(Variant(std::string(testo)))); }

// Each test commits rows it stages in the *_PROVVI tables and reads back both the staged rows and
// the stored documents. The shared ctx carries the counters and callbacks the commit functions
// update.
class CommitDocumenti : public ConBaseDati {
 protected:
  void SetUp() override {
    ConBaseDati::SetUp();
    // With the question off, a match is overwritten at once and no MostraOpzioniImport handler is
    // needed. The overwrite tests build their own ContestoImport instead of using this one.
    ctx.ChiediSovrascrittura = false;
    // The CIF pool row of a year: its number counts for the next one.
    inserisci("ElencoGiustif", {{"GrupOpe", "C"}, {"Operatore", 777}, {"ProgrGiustificativo", "000000"},
                                {"AnnualitaCif", "2004"}, {"TipoGiustif", 3}});
  }

  // Builds one INSERT with numbered placeholders. Both lists come from the same pass over the map,
  // so columns and values keep the same order, which is the map's key order. For example, {{"A",
  // 1}, {"B", 2}} gives "INSERT INTO t (A, B) VALUES (?1, ?2)". Only the values are bound; table
  // and column names go into the text as given.
  static void inserisci(const std::string& tabella, const CampiRiga& campi) {
    std::string colonne, segni;
    std::vector<Variant> valori;
    for (const auto& [nome, valore] : campi) {
      // The separator is chosen before the push, so the first column gets no comma.
      colonne += (valori.empty() ? "" : ", ") + nome;
      valori.push_back(valore);
      // The size is read after the push, so the first value gets "?1" and the next ones get ",
      // ?2", ", ?3".
      segni += (valori.size() > 1 ? ", ?" : "?") + std::to_string(valori.size());
    }
    esegui("INSERT INTO " + tabella + " (" + colonne + ") VALUES (" + segni + ")", valori);
  }

  // A staged invoice of the current operator that every check accepted, with `altri`
  // put over its fields.
  static void appoggio(int riga, const CampiRiga& altri = {}) {
    // Its euro parts add up to 100 + 20 + 30 = 150, the total the commit stores. The stored lire
    // total follows from the euro total, not from the lire columns: 150 × 1936.27 = 290440.5,
    // which the expectations show as 290441. The lire columns themselves add up to 290440.
    // IMPORTABILE starts false and a missing ERRORE stays NULL, which marks a row every check
    // accepted.
    CampiRiga c = {{"NUM_RIGA", riga},
               {"GrupOpe_UT", "A"},
               {"Operatore_UT", 1234},
               {"ProgrGiustificativo_UT", "00000" + std::to_string(riga)},
               {"GrupOpe_VD", "C"},
               {"Operatore_VD", 777},
               {"TipoGiustif", 1},
               {"NumFattura", "F-" + std::to_string(riga)},
               {"Descrizione", "Carta"},
               {"Data", data("15/03/2004")},
               {"Riferimento", "Rossi Srl"},
               {"Riferimento_CodFisc", "01234567890"},
               {"ImponibileTot", 193627},
               {"ImponibileTotEuro", 100.0},
               {"IVATot", 38725},
               {"IVATotEuro", 20.0},
               {"AltriOneriEuro", 30.0},
               {"AltriOneri", 58088},
               {"CodPag", 2},
               {"IMPORTABILE", false}};
    // Overrides come after the defaults, so a Null Variant here stores NULL in place of the
    // default value.
    for (const auto& [nome, valore] : altri) c[nome] = valore;
    inserisci("ElencoGiustif_PROVVI", c);
  }

  // A stored invoice of another operator.
  static void memorizzato(const std::string& numero, const CampiRiga& altri = {}) {
    // It belongs to operator A-5 and year 9999. Staged rows belong to C-777, so a match means a
    // document taken over from another operator.
    CampiRiga c = {{"GrupOpe", "A"},
               {"Operatore", 5},
               {"ProgrGiustificativo", numero},
               {"AnnualitaCif", "9999"},
               {"TipoGiustif", 1},
               {"NumFattura", "F-1"},
               {"Data", data("15/03/2004")},
               {"Riferimento", "Rossi Srl"},
               {"Riferimento_CodFisc", "01234567890"},
               {"ImportoTotaleEuro", 10.0},
               {"Ammissibile", "S"}};
    for (const auto& [nome, valore] : altri) c[nome] = valore;
    inserisci("ElencoGiustif", c);
  }

  // These are the columns the commit writes back: the number it gave (ProgrGiustificativo_VD),
  // IMPORTABILE (-1 committed, 0 not) and ERRORE.
  Righe appoggioDopo() {
    return righe("SELECT NUM_RIGA, ProgrGiustificativo_VD, IMPORTABILE, ERRORE FROM ElencoGiustif_PROVVI "
                 "ORDER BY NUM_RIGA");
  }
  // Leaves out the 000000 pool row, so the expectations list only real documents.
  Righe documenti(const std::string& colonne = "ProgrGiustificativo, GrupOpe, Operatore, NumFattura") {
    return righe("SELECT " + colonne + " FROM ElencoGiustif WHERE ProgrGiustificativo<>'000000' "
                 "ORDER BY ProgrGiustificativo");
  }

  ContestoImport ctx;
};

// Staged row 1 has the same invoice key as the stored C-777 document 000041 and overwrites it.
// Rows 2 and 4 are new and take 000042 and 000043, after the largest stored number. Row 3 carries
// an ERRORE, so it is skipped: no number and IMPORTABILE 0.
TEST_F(CommitDocumenti, NuoviESovrascrittiConTutteLeColonne) {
  // With GrupOpe and Operatore set to C-777, this stored row is the one staged row 1 overwrites.
  memorizzato("000041", {{"GrupOpe", "C"}, {"Operatore", 777}});
  // 300 of cost shares of the current operator; another operator's row on the same
  // number does not count.
  memorizzato("000041", {{"NumFattura", "X"}});
  // Only this 300 counts: the partial total is 1000 − 300 = 700 euro, and 700 × 1936.27 = 1355389
  // lire.
  inserisci("GiustifCorsi", {{"GrupOpe", "C"}, {"Operatore", 777}, {"ProgrGiustificativo", "000041"},
                             {"IdAttivita", 1}, {"CodVoceSpesa", "a"}, {"CodSottoVoceSpesa", 1},
                             {"QuotaParteEuro", 300.0}, {"AnnualitaCif", "9999"}});
  inserisci("GiustifCorsi", {{"GrupOpe", "A"}, {"Operatore", 5}, {"ProgrGiustificativo", "000041"},
                             {"IdAttivita", 1}, {"CodVoceSpesa", "a"}, {"CodSottoVoceSpesa", 1},
                             {"QuotaParteEuro", 50.0}, {"AnnualitaCif", "9999"}});
  // Row 1's total becomes 1000 + 0 + 0 = 1000, and 1000 × 1936.27 = 1936270 lire.
  appoggio(1, {{"ImponibileTotEuro", 1000.0}, {"IVATotEuro", 0.0}, {"AltriOneriEuro", 0.0}});
  // A NULL extra charge counts as 0, in euro and in lire: 130 + 20 + 0 = 150. The partner tax code
  // is copied as given.
  appoggio(2, {{"AltriOneriEuro", Variant(Null{})}, {"AltriOneri", Variant(Null{})},
               {"ImponibileTotEuro", 130.0}, {"PartnerCodFiscale", "RSSMRA80A01V501U"}});
  appoggio(3, {{"ERRORE", "7- Formato data errato."}});
  appoggio(4, {{"NumFattura", "F-4"}});
  std::vector<std::string> passi;
  ctx.NumOperazione = 10;
  // Records the step and the counter at each redraw. The three entries show one redraw per
  // committed row, with NumOperazione rising from 10 to 13; skipped row 3 adds nothing.
  ctx.Ridisegna = [&](const ContestoImport& c) { passi.push_back(c.PassoCorrente + " " + text::CStr(c.NumOperazione)); };

  import::Carica_Dati_su_Definitivo_Giustificativi(ctx, connessione(), "S");

  EXPECT_EQ(appoggioDopo(), (Righe{{"1", "000041", "-1", "NULL"},
                                   {"2", "000042", "-1", "NULL"},
                                   {"3", "NULL", "0", "7- Formato data errato."},
                                   {"4", "000043", "-1", "NULL"}}));
  // The comparison is done in SQL, where it yields 1 when equal, so the check does not depend on
  // how a double is formatted.
  EXPECT_EQ(righe("SELECT ImportoTotale = 1936270, ImportoParziale = 1355389 FROM ElencoGiustif "
                  "WHERE ProgrGiustificativo='000041' AND GrupOpe='C'"),
            (Righe{{"1", "1"}}));
  // The "S" argument counts the documents as CIF ones, three of them (rows 1, 2 and 4), and leaves
  // the plain counter at 0.
  EXPECT_EQ(ctx.NumGiustCIFAcquisiti, 3);
  EXPECT_EQ(ctx.NumGiustAcquisiti, 0);
  EXPECT_EQ(passi, (std::vector<std::string>{"Carica_Dati_su_Definitivo_Giustificativi 11",
                                             "Carica_Dati_su_Definitivo_Giustificativi 12",
                                             "Carica_Dati_su_Definitivo_Giustificativi 13"}));
  // The overwritten 000041 keeps its Ammissibile "S" and takes the staged euro values, yet keeps
  // lire AltriOneri 58088 beside AltriOneriEuro 0. New documents have NULL Ammissibile and an
  // empty PartnerDenom. CostoIndirettoFunzionamento is "S" for every row committed in this run.
  // The other operator's 000041 row is untouched.
  EXPECT_EQ(documenti("ProgrGiustificativo, GrupOpe, Operatore, AnnualitaCif, GrupOpe_UT, Operatore_UT, "
                      "ProgrGiustificativo_UT, NumFattura, Data, ImportoTotaleEuro, ImportoTotale, "
                      "ImportoParzialeEuro, ImportoParziale, AltriOneri, AltriOneriEuro, "
                      "CostoIndirettoFunzionamento, PartnerCodFiscale, PartnerDenom, Ammissibile, CodPag"),
            (Righe{{"000041", "C", "777", "9999", "A", "1234", "000001", "F-1", "2004-03-15", "1000", "1.93627e+06",
                    "700", "1.35539e+06", "58088", "0", "S", "", "", "S", "2"},
                   {"000041", "A", "5", "9999", "NULL", "NULL", "NULL", "X", "2004-03-15", "10", "0", "0", "0",
                    "0", "0", "N", "NULL", "NULL", "S", "NULL"},
                   {"000042", "C", "777", "9999", "A", "1234", "000002", "F-2", "2004-03-15", "150", "290441",
                    "150", "290441", "0", "0", "S", "RSSMRA80A01V501U", "", "NULL", "2"},
                   {"000043", "C", "777", "9999", "A", "1234", "000004", "F-4", "2004-03-15", "150", "290441",
                    "150", "290441", "58088", "30", "S", "", "", "NULL", "2"}}));
}

// The overwrite question: which rows are asked about, and what each answer leaves.
TEST_F(CommitDocumenti, RisposteAllaDomandaDiSovrascrittura) {
  // Describes one run against stored documents 000041 and 000042 of operator A-5, which staged
  // rows 1 and 2 both match.
  struct Caso {
    std::string primaRisposta;             // in force when the commit starts
    std::vector<std::string> risposte;     // given at each question, in turn
    int domande;
    Righe appoggio;
    std::int64_t acquisiti;
  };
  // The ERRORE text of a staged row whose overwrite was refused; such a row also keeps IMPORTABILE
  // 0.
  const std::string rifiuto = "Sovrascrittura: Non importato per scelta utente.";
  // "NO" then "SI" refuses row 1 and commits row 2, so one document is taken. An "… TUTTI" answer,
  // given at the first question or already in force, settles every later match without asking
  // again.
  const std::vector<Caso> casi = {
      {"", {"NO", "SI"}, 2, {{"1", "000041", "0", rifiuto}, {"2", "000042", "-1", "NULL"}}, 1},
      {"", {"NO TUTTI"}, 1, {{"1", "000041", "0", rifiuto}, {"2", "000042", "0", rifiuto}}, 0},
      {"", {"SI TUTTI"}, 1, {{"1", "000041", "-1", "NULL"}, {"2", "000042", "-1", "NULL"}}, 2},
      {"SI TUTTI", {}, 0, {{"1", "000041", "-1", "NULL"}, {"2", "000042", "-1", "NULL"}}, 2},
      {"NO TUTTI", {}, 0, {{"1", "000041", "0", rifiuto}, {"2", "000042", "0", rifiuto}}, 0},
      // The dialog closed without an answer: the row keeps the number, nothing else.
      {"", {"", ""}, 2, {{"1", "000041", "-1", "NULL"}, {"2", "000042", "-1", "NULL"}}, 0},
  };
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.primaRisposta + "/" + std::to_string(caso.risposte.size()));
    // Each case clears the staged rows and the documents but keeps the pool row, so both matches
    // get the same numbers in every case.
    esegui("DELETE FROM ElencoGiustif_PROVVI");
    esegui("DELETE FROM ElencoGiustif WHERE ProgrGiustificativo<>'000000'");
    memorizzato("000041", {{"NumFattura", "F-1"}, {"ImportoTotaleEuro", 1.0}});
    memorizzato("000042", {{"NumFattura", "F-2"}, {"ImportoTotaleEuro", 1.0}});
    appoggio(1);
    appoggio(2);
    ContestoImport c;
    c.gRispostaSovrascrittura = caso.primaRisposta;
    std::vector<std::string> chiavi;
    std::size_t n = 0;
    // The handler checks the caller tag and the key shown, then hands out the next answer. Once
    // the list runs out it answers "", like a dialog closed without a choice.
    c.MostraOpzioniImport = [&](ContestoImport& x) {
      EXPECT_EQ(x.gChiamanteSelCorsoQP, "SovrascritturaGiust");
      chiavi.push_back(x.gProgrGiustificativo);
      x.gRispostaSovrascrittura = n < caso.risposte.size() ? caso.risposte[n++] : "";
    };
    import::Carica_Dati_su_Definitivo_Giustificativi(c, connessione(), "N");
    EXPECT_EQ(static_cast<int>(chiavi.size()), caso.domande);
    if (!chiavi.empty()) {
      // The key pairs the current operator (C - 777) with the stored number, not with the stored
      // owner A-5.
      EXPECT_EQ(chiavi[0], "C - 777 - 000041");
    }
    EXPECT_EQ(appoggioDopo(), caso.appoggio);
    // Only a real overwrite moves the document to operator C with the staged total of 150, so that
    // count must equal the documents taken.
    EXPECT_EQ(c.NumGiustAcquisiti, caso.acquisiti);
    // An overwritten document takes the current operator and the new total; another keeps its own.
    EXPECT_EQ(righe("SELECT count(*) FROM ElencoGiustif WHERE GrupOpe='C' AND ImportoTotaleEuro=150"),
              (Righe{{std::to_string(caso.acquisiti)}}));
  }
}

// The logical key of each document type: the stored document a staged one finds, or none.
TEST_F(CommitDocumenti, ChiaveLogicaPerTipo) {
  // NULL, to blank a column on either side of a case.
  const Variant null{Null{}};
  struct Caso {
    const char* nome;
    CampiRiga memorizzato;  // over an invoice 000041 of another operator
    CampiRiga appoggio;     // over the staged invoice of line 1
    bool progressivoUT;
    const char* numero;  // the number the staged row ends with
  };
  // An invoice matches on number, date, tax code and type, whatever the operator. A payslip
  // matches on date and tax code; without a date, on the tax code alone; without a tax code, on
  // the reference at any date. An "altro" matches on description and reference, not on the number.
  // When the reference is missing, the tax code is compared instead, with NULL equal to "".
  // Apostrophes inside values must not break the lookup.
  const std::vector<Caso> casi = {
      {"fattura di altro operatore", {}, {{"NumFattura", "F-1"}}, false, "000041"},
      {"fattura altra data", {}, {{"NumFattura", "F-1"}, {"Data", data("16/03/2004")}}, false, "000042"},
      {"fattura con apice", {{"NumFattura", "F'1"}}, {{"NumFattura", "F'1"}}, false, "000041"},
      {"cedolino senza data: codice fiscale", {{"TipoGiustif", 2}, {"Riferimento", "Altro"}},
       {{"TipoGiustif", 2}, {"Data", null}}, false, "000041"},
      {"cedolino senza codice fiscale: riferimento, data qualsiasi",
       {{"TipoGiustif", 2}, {"Riferimento_CodFisc", null}, {"Data", data("01/01/2000")}, {"Riferimento", "D'Amico"}},
       {{"TipoGiustif", 2}, {"Riferimento_CodFisc", null}, {"Riferimento", "D'Amico"}}, false, "000041"},
      {"cedolino data e codice fiscale", {{"TipoGiustif", 2}},
       {{"TipoGiustif", 2}, {"Data", data("16/03/2004")}}, false, "000042"},
      {"altro con riferimento", {{"TipoGiustif", 3}, {"Descrizione", "Dell'Acqua"}, {"NumFattura", "Z"}},
       {{"TipoGiustif", 3}, {"Descrizione", "Dell'Acqua"}}, false, "000041"},
      {"altro con riferimento e progressivo", {{"TipoGiustif", 3}, {"Descrizione", "Carta"}, {"Riferimento", "FT 12-000001"}},
       {{"TipoGiustif", 3}, {"Riferimento", "FT 12"}}, true, "000041"},
      {"altro con progressivo, riferimento senza", {{"TipoGiustif", 3}, {"Descrizione", "Carta"}},
       {{"TipoGiustif", 3}, {"Riferimento", "FT 12"}}, true, "000042"},
      {"altro senza riferimento e codice fiscale vuoto",
       {{"TipoGiustif", 3}, {"Descrizione", "Carta"}, {"Riferimento", "x"}, {"Riferimento_CodFisc", ""}},
       {{"TipoGiustif", 3}, {"Riferimento", null}, {"Riferimento_CodFisc", null}}, false, "000041"},
      {"altro senza riferimento, codice fiscale diverso",
       {{"TipoGiustif", 3}, {"Descrizione", "Carta"}, {"Riferimento", "x"}},
       {{"TipoGiustif", 3}, {"Riferimento", null}, {"Riferimento_CodFisc", null}}, false, "000042"},
      {"altro senza riferimento, progressivo nel riferimento",
       {{"TipoGiustif", 3}, {"Descrizione", "Carta"}, {"Riferimento", "-000001"}},
       {{"TipoGiustif", 3}, {"Riferimento", null}, {"Data", null}}, true, "000041"},
      // A reference without a date finds the stored document without one.
      {"altro con riferimento senza data", {{"TipoGiustif", 3}, {"Descrizione", "Carta"}, {"Data", null}},
       {{"TipoGiustif", 3}, {"Data", null}}, false, "000041"},
      {"altro tipo diverso", {{"TipoGiustif", 2}}, {{"TipoGiustif", 3}}, false, "000042"},
      // The keys compared as the engine compares text: without regard to case, a missing
      // description as an empty one.
      // Each stored document below shares one column only with the staged row.
      {"fattura, codice fiscale in altre maiuscole",
       {{"Riferimento_CodFisc", "rssmra80a01h501u"}, {"Riferimento", "Altri Srl"}},
       {{"Riferimento_CodFisc", "RSSMRA80A01H501U"}}, false, "000041"},
      {"cedolino senza codice fiscale, riferimento in altre maiuscole",
       {{"TipoGiustif", 2}, {"Riferimento_CodFisc", null}, {"Riferimento", "d'amico"}},
       {{"TipoGiustif", 2}, {"Riferimento_CodFisc", null}, {"Riferimento", "D'AMICO"}}, false, "000041"},
      {"altro, descrizione in altre maiuscole",
       {{"TipoGiustif", 3}, {"Descrizione", "CARTA"}, {"Riferimento", "Rossi Srl-000001"},
        {"Riferimento_CodFisc", "99999999999"}},
       {{"TipoGiustif", 3}, {"Descrizione", "carta"}}, true, "000041"},
      {"altro senza descrizione: quella vuota",
       {{"TipoGiustif", 3}, {"Descrizione", ""}, {"Riferimento", "Rossi Srl-000001"},
        {"Riferimento_CodFisc", "99999999999"}},
       {{"TipoGiustif", 3}, {"Descrizione", null}}, true, "000041"},
  };
  // Each case starts from the pool row alone, one stored 000041 and one staged row; a match keeps
  // 000041 and a new document takes 000042.
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.nome);
    esegui("DELETE FROM ElencoGiustif_PROVVI");
    esegui("DELETE FROM ElencoGiustif WHERE ProgrGiustificativo<>'000000'");
    memorizzato("000041", caso.memorizzato);
    appoggio(1, caso.appoggio);
    ContestoImport c;
    c.ChiediSovrascrittura = false;
    // With ProgressivoUT the staged reference gets "-" and the staged ProgrGiustificativo_UT
    // appended before matching. For example, "FT 12" becomes "FT 12-000001", and a missing
    // reference becomes "-000001".
    c.ProgressivoUT = caso.progressivoUT;
    import::Carica_Dati_su_Definitivo_Giustificativi(c, connessione(), "N");
    EXPECT_EQ(appoggioDopo(), (Righe{{"1", caso.numero, "-1", "NULL"}}));
  }
}

// Many documents of one supplier on one date: each is told apart by the rest of its key. A
// number not stored yet is a new document, the whole key again (stored, or added earlier
// in the same file; the number without regard to case) is the same one; another date,
// supplier or type is another document. Credit notes are matched on number, date and
// supplier, whatever the type.
TEST_F(CommitDocumenti, StessoFornitoreEStessaDataDistintiPerNumero) {
  // Stored F-1, F-2 and F-3 take 000041 to 000043, so the first new document is 000044.
  const Variant null{Null{}};
  // Every stored invoice shares supplier, date and type with the staged rows; only the number
  // tells them apart.
  for (int i = 1; i <= 3; ++i) memorizzato("00004" + std::to_string(i), {{"NumFattura", "F-" + std::to_string(i)}});
  // Matches stored F-2, so it takes 000042.
  appoggio(1, {{"NumFattura", "F-2"}});
  appoggio(2, {{"NumFattura", "F-9"}});
  // Same key as row 2, up to case, so it reuses the 000044 added earlier in this run.
  appoggio(3, {{"NumFattura", "f-9"}});
  appoggio(4, {{"NumFattura", "F-1"}, {"Data", data("16/03/2004")}});
  appoggio(5, {{"NumFattura", "F-1"}, {"Riferimento_CodFisc", "09876543210"}});
  appoggio(6, {{"NumFattura", "F-1"}, {"TipoGiustif", 2}});
  appoggio(7, {{"NumFattura", "F-3"}});
  // Rows 8 and 9 both lack a date: the first adds 000048 and the second finds it.
  appoggio(8, {{"NumFattura", "F-9"}, {"Data", null}});
  appoggio(9, {{"NumFattura", "F-9"}, {"Data", null}});
  import::Carica_Dati_su_Definitivo_Giustificativi(ctx, connessione(), "N");
  EXPECT_EQ(appoggioDopo(), (Righe{{"1", "000042", "-1", "NULL"},
                                   {"2", "000044", "-1", "NULL"},
                                   {"3", "000044", "-1", "NULL"},
                                   {"4", "000045", "-1", "NULL"},
                                   {"5", "000046", "-1", "NULL"},
                                   {"6", "000047", "-1", "NULL"},
                                   {"7", "000043", "-1", "NULL"},
                                   {"8", "000048", "-1", "NULL"},
                                   {"9", "000048", "-1", "NULL"}}));
  // Every committed row counts, including the ones that found a document added in the same run.
  EXPECT_EQ(ctx.NumGiustAcquisiti, 9);

  // A credit note (type 4) of operator C-777 on the default supplier; the notes' numbers continue
  // after the invoices' 000048.
  const auto nota = [](int riga, const std::string& numero, const Variant& giorno) {
    inserisci("NoteAccredito_PROVVI", {{"NUM_RIGA", riga}, {"GrupOpe_VD", "C"}, {"Operatore_VD", 777},
                                       {"TipoGiustif", 4}, {"NumFattura", numero}, {"Data", giorno},
                                       {"Riferimento_CodFisc", "01234567890"}, {"ImponibileTotEuro", 10.0},
                                       {"IVATotEuro", 2.0}, {"IMPORTABILE", false}});
  };
  nota(1, "NC-1", data("15/03/2004"));
  nota(2, "nc-1", data("15/03/2004"));
  nota(3, "NC-2", data("15/03/2004"));
  nota(4, "NC-1", null);
  // Matches stored invoice F-3 (000043) on number, date and supplier even though its type is 4.
  nota(5, "F-3", data("15/03/2004"));
  import::Carica_Dati_su_Definitivo_NNAA(ctx, connessione(), "N");
  EXPECT_EQ(righe("SELECT NUM_RIGA, ProgrGiustificativo_VD FROM NoteAccredito_PROVVI ORDER BY NUM_RIGA"),
            (Righe{{"1", "000049"}, {"2", "000049"}, {"3", "000050"}, {"4", "000051"}, {"5", "000043"}}));
}

// With the option the file's number joins the reference of every type of document. A
// payslip without a tax code is the exception: it is found again by its reference alone,
// so it keeps it, and a second import of the same file overwrites every document instead
// of adding the payslip anew.
TEST_F(CommitDocumenti, RiferimentoConProgressivo) {
  // Row 5 is the payslip without a tax code: it keeps "Verdi Luca" with no number appended, so a
  // later import can find it by that reference.
  const Variant null{Null{}};
  // Stages the same five rows each time it is called, so the second import sees the same file
  // again.
  const auto file = [&] {
    appoggio(1, {{"TipoGiustif", 3}, {"Riferimento", "FORNITORE"}});
    appoggio(2, {{"TipoGiustif", 3}, {"Riferimento", null}, {"Descrizione", "Altra"}});
    appoggio(3);
    appoggio(4, {{"TipoGiustif", 2}, {"Riferimento", "Bianchi Anna"}, {"Riferimento_CodFisc", "BNCNNA70A41V501X"}});
    appoggio(5, {{"TipoGiustif", 2}, {"Riferimento", "Verdi Luca"}, {"Riferimento_CodFisc", null}});
  };
  ctx.ProgressivoUT = true;
  file();
  import::Carica_Dati_su_Definitivo_Giustificativi(ctx, connessione(), "N");
  // Row 2 has no reference, so it gets only "-000002". The same staged number makes each reference
  // unique, and the second import matches each row to the document it added before.
  const Righe attesi = {{"000001", "FORNITORE-000001", "N"},
                        {"000002", "-000002", "N"},
                        {"000003", "Rossi Srl-000003", "N"},
                        {"000004", "Bianchi Anna-000004", "N"},
                        {"000005", "Verdi Luca", "N"}};
  EXPECT_EQ(documenti("ProgrGiustificativo, Riferimento, CostoIndirettoFunzionamento"), attesi);

  // Only the staging is cleared; the five documents stay in place for the second import to find.
  esegui("DELETE FROM ElencoGiustif_PROVVI");
  file();
  import::Carica_Dati_su_Definitivo_Giustificativi(ctx, connessione(), "N");
  EXPECT_EQ(documenti("ProgrGiustificativo, Riferimento, CostoIndirettoFunzionamento"), attesi);
  // The ordered subquery joins the numbers in row order into a single string, to show every row
  // reused its earlier number.
  EXPECT_EQ(righe("SELECT group_concat(ProgrGiustificativo_VD, ' ')"
                  " FROM (SELECT ProgrGiustificativo_VD FROM ElencoGiustif_PROVVI ORDER BY NUM_RIGA)"),
            (Righe{{"000001 000002 000003 000004 000005"}}));
}

// A failure at any row leaves both tables, and the count, as they were.
TEST_F(CommitDocumenti, UnGuastoAMetaNonLasciaNulla) {
  // Row 1 overwrites 000041. Rows 2 and 3 are new, and the trigger aborts the insert of row 3's
  // F-3.
  memorizzato("000041", {{"NumFattura", "F-1"}});
  appoggio(1);
  appoggio(2);
  appoggio(3);
  // A full snapshot, so the overwrite of 000041 and the insert of row 2 are both shown to be
  // undone.
  const Righe prima = righe("SELECT * FROM ElencoGiustif ORDER BY GrupOpe, ProgrGiustificativo");
  esegui("CREATE TRIGGER guasto BEFORE INSERT ON ElencoGiustif WHEN NEW.NumFattura='F-3' "
         "BEGIN SELECT RAISE(ABORT, 'guasto'); END");
  // Set to 9 to show the outcome: the counter ends at 0, not at 9 plus any rows.
  ctx.NumGiustAcquisiti = 9;
  // The failure reaches the caller as an exception. Afterwards the staged rows show no number and
  // IMPORTABILE 0.
  EXPECT_ANY_THROW(import::Carica_Dati_su_Definitivo_Giustificativi(ctx, connessione(), "N"));
  EXPECT_EQ(righe("SELECT * FROM ElencoGiustif ORDER BY GrupOpe, ProgrGiustificativo"), prima);
  EXPECT_EQ(appoggioDopo(), (Righe{{"1", "NULL", "0", "NULL"}, {"2", "NULL", "0", "NULL"}, {"3", "NULL", "0", "NULL"}}));
  EXPECT_EQ(ctx.NumGiustAcquisiti, 0);
}

// Past 999999 no number is left: each new document past it is refused on its own row, with
// its reason in ERRORE and in the log; the number is not spent, an overwrite still goes in.
TEST_F(CommitDocumenti, NumerazioneEsaurita) {
  // With 999998 stored, only 999999 is left for one new document.
  memorizzato("999998", {{"NumFattura", "X"}});
  // Row 1 takes 999999. Row 2, and later row 4, find no number left and get the
  // exhausted-numbering message.
  appoggio(1);
  appoggio(2);
  // Matches the stored X invoice and overwrites 999998, since it needs no new number.
  appoggio(3, {{"NumFattura", "X"}, {"GrupOpe_VD", "A"}, {"Operatore_VD", 5}});
  appoggio(4);
  // Gives the log a file of its own, which Scrivi_File_Log_Giustificativi writes and readBytes
  // reads back.
  const TempFolder cartella;
  ctx.PercorsoFileLog = (cartella / "import.log").string();
  import::Carica_Dati_su_Definitivo_Giustificativi(ctx, connessione(), "N");
  const std::string esaurita = import::MsgNumerazioneEsaurita;
  EXPECT_EQ(appoggioDopo(), (Righe{{"1", "999999", "-1", "NULL"},
                                   {"2", "NULL", "0", esaurita},
                                   {"3", "999998", "-1", "NULL"},
                                   {"4", "NULL", "0", esaurita}}));
  EXPECT_EQ(documenti("ProgrGiustificativo, NumFattura"), (Righe{{"999998", "X"}, {"999999", "F-1"}}));
  // The overwrite and the one new document; the two refused rows do not count.
  EXPECT_EQ(ctx.NumGiustAcquisiti, 2);
  import::Scrivi_File_Log_Giustificativi(ctx, connessione(), "N");
  const std::string log = readBytes(ctx.PercorsoFileLog);
  // Each refused row must appear in the log with its row number and the same message stored in
  // ERRORE.
  for (const char* riga : {"2", "4"})
    EXPECT_NE(log.find("Num Riga/(-posizione):" + std::string(riga) + "/ - " + esaurita), std::string::npos) << log;
}

// The next number follows the largest stored one as a number: "000010" is above "9" (which
// a text maximum would put first), and a stored value that is no number does not count.
TEST_F(CommitDocumenti, NumerazioneDopoIlMassimoNumerico) {
  // As text "9" sorts above "000010", but the numeric maximum is 10, so the next number is 000011.
  // "ZZZ" is not a number and is ignored.
  memorizzato("9", {{"NumFattura", "X"}});
  memorizzato("000010", {{"NumFattura", "Y"}});
  memorizzato("ZZZ", {{"NumFattura", "Z"}});
  appoggio(1);
  import::Carica_Dati_su_Definitivo_Giustificativi(ctx, connessione(), "N");
  EXPECT_EQ(appoggioDopo(), (Righe{{"1", "000011", "-1", "NULL"}}));
}

// The empty-database append numbers in file order after the pool rows, records E after B.
TEST_F(CommitDocumenti, AccodamentoSuBaseDatiVuota) {
  // This row becomes a second pool row, 000000 of 2005, so there is no stored document to match
  // and numbering starts at 000001.
  memorizzato("000041", {{"GrupOpe", "C"}, {"Operatore", 777}, {"ProgrGiustificativo", "000000"},
                         {"AnnualitaCif", "2005"}});
  // The _PF append does no matching: three rows with the same key still become three documents.
  for (int i = 1; i <= 3; ++i) appoggio(i, {{"NumFattura", "F-1"}});
  // A row with an ERRORE is not appended.
  appoggio(4, {{"ERRORE", "x"}});
  import::Carica_Dati_su_Definitivo_Giustificativi_PF(ctx, connessione(), "N");
  EXPECT_EQ(ctx.NumGiustAcquisiti, 3);
  esegui("DELETE FROM ElencoGiustif_PROVVI");
  // A NULL extra charge gives 100 + 20 = 120.
  appoggio(1, {{"AltriOneriEuro", Variant(Null{})}});
  appoggio(2);
  import::Carica_Dati_su_Definitivo_Giustificativi_PF(ctx, connessione(), "S");
  EXPECT_EQ(ctx.NumGiustCIFAcquisiti, 2);
  // One per appended row over the two runs: 3 + 2.
  EXPECT_EQ(ctx.NumOperazione, 5);
  EXPECT_EQ(documenti("ProgrGiustificativo, CostoIndirettoFunzionamento, ImportoTotaleEuro, ImportoParzialeEuro"),
            (Righe{{"000001", "N", "150", "150"},
                   {"000002", "N", "150", "150"},
                   {"000003", "N", "150", "150"},
                   {"000004", "S", "120", "120"},
                   {"000005", "S", "150", "150"}}));
}

TEST_F(CommitDocumenti, NoteDiAccredito) {
  // Stored as a payslip (type 2). Credit notes match on number, date and supplier whatever the
  // type, so note 1 overwrites it.
  memorizzato("000041", {{"NumFattura", "NC-1"}, {"TipoGiustif", 2}});
  // Every note refers back to invoice F-1 of 01/03/2004; the ...Acc columns are copied to the
  // document.
  const auto nota = [](int riga, const std::string& numero, const CampiRiga& altri = {}) {
    CampiRiga c = {{"NUM_RIGA", riga}, {"GrupOpe_VD", "C"}, {"Operatore_VD", 777}, {"TipoGiustif", 4},
               {"NumFattura", numero}, {"Data", data("15/03/2004")}, {"Riferimento_CodFisc", "01234567890"},
               {"ImponibileTotEuro", 10.0}, {"IVATotEuro", 2.0}, {"NumFatturaAcc", "F-1"},
               {"DataFatturaAcc", data("01/03/2004")}, {"CodFiscFatturaAcc", "01234567890"},
               {"IMPORTABILE", false}};
    for (const auto& [k, v] : altri) c[k] = v;
    inserisci("NoteAccredito_PROVVI", c);
  };
  nota(1, "NC-1");
  nota(2, "NC-2");
  // A repeat of note 2 within the same file: it finds the 000042 added a moment earlier.
  nota(3, "NC-2");
  std::vector<std::string> passi;
  ctx.Ridisegna = [&](const ContestoImport& c) { passi.push_back(c.PassoCorrente); };
  import::Carica_Dati_su_Definitivo_NNAA(ctx, connessione(), "S");
  // All three rows count, the repeat included.
  EXPECT_EQ(ctx.NumNoteAccCIFAcquisiti, 3);
  EXPECT_EQ(righe("SELECT NUM_RIGA, ProgrGiustificativo_VD, ERRORE FROM NoteAccredito_PROVVI ORDER BY NUM_RIGA"),
            (Righe{{"1", "000041", "NULL"}, {"2", "000042", "NULL"}, {"3", "000042", "NULL"}}));
  // The total is 10 + 2 = 12. The overwritten 000041 becomes type 4 of operator C, and
  // AltriOneriEuro is 0 since notes carry none.
  EXPECT_EQ(documenti("ProgrGiustificativo, GrupOpe, TipoGiustif, ImportoTotaleEuro, NumFatturaAcc, DataFatturaAcc, "
                      "CostoIndirettoFunzionamento, AltriOneriEuro"),
            (Righe{{"000041", "C", "4", "12", "F-1", "2004-03-01", "S", "0"},
                   {"000042", "C", "4", "12", "F-1", "2004-03-01", "S", "0"}}));
  // The last step name includes the "S" argument.
  EXPECT_EQ(passi.back(), "Carica_Dati_su_Definitivo_NNAA - S");

  // "NO TUTTI" given earlier in the run: every match refused without a question.
  esegui("DELETE FROM NoteAccredito_PROVVI");
  nota(1, "NC-1");
  nota(2, "NC-3");
  ContestoImport c;
  // Already in force, so the handler must never be called.
  c.gRispostaSovrascrittura = "NO TUTTI";
  int domande = 0;
  c.MostraOpzioniImport = [&](ContestoImport&) { ++domande; };
  import::Carica_Dati_su_Definitivo_NNAA(c, connessione(), "N");
  EXPECT_EQ(domande, 0);
  // Only note 2 (NC-3) is taken, as the new 000043.
  EXPECT_EQ(c.NumNoteAccAcquisiti, 1);
  EXPECT_EQ(righe("SELECT NUM_RIGA, ProgrGiustificativo_VD, IMPORTABILE, ERRORE FROM NoteAccredito_PROVVI "
                  "ORDER BY NUM_RIGA"),
            (Righe{{"1", "000041", "0", "Sovrascrittura: Non importato per scelta utente."},
                   {"2", "000043", "-1", "NULL"}}));
}

// Staged rows find their document by ProgrGiustificativo_UT and update only CodPag and AltroPag.
TEST_F(CommitDocumenti, TipiPagamento) {
  memorizzato("000041", {{"ProgrGiustificativo_UT", "000007"}, {"CodPag", 1}, {"AltroPag", "x"}});
  memorizzato("000042", {{"ProgrGiustificativo_UT", "000008"}, {"CodPag", 1}, {"AltroPag", "x"}});
  memorizzato("000043", {{"ProgrGiustificativo_UT", "000009"}, {"CodPag", 1}, {"AltroPag", "x"}});
  inserisci("ElencoGiustif_PROVVI", {{"NUM_RIGA", 1}, {"ProgrGiustificativo_UT", "000007"}, {"CodPag", 5},
                                     {"AltroPag", "D'uso"}});
  // No AltroPag given: the stored "x" becomes "", not NULL.
  inserisci("ElencoGiustif_PROVVI", {{"NUM_RIGA", 2}, {"ProgrGiustificativo_UT", "000008"}, {"CodPag", 3}});
  // A row with an ERRORE is left out, so 000043 keeps CodPag 1 and "x".
  inserisci("ElencoGiustif_PROVVI", {{"NUM_RIGA", 3}, {"ProgrGiustificativo_UT", "000009"}, {"CodPag", 4},
                                     {"ERRORE", "Giustificativo ambiguo."}});
  import::Carica_Dati_su_Definitivo_GiustificativiTipoPag(ctx, connessione());
  // Two documents updated: rows 1 and 2.
  EXPECT_EQ(ctx.NumTipoPagAcquisiti, 2);
  EXPECT_EQ(documenti("ProgrGiustificativo, CodPag, AltroPag"),
            (Righe{{"000041", "5", "D'uso"}, {"000042", "3", ""}, {"000043", "1", "x"}}));
}

TEST_F(CommitDocumenti, ImportiRimanentiEDisponibilita) {
  // The first stored 000041 has a total of 100.125; the other operator's one, below, has 1.0.
  memorizzato("000041", {{"GrupOpe", "C"}, {"Operatore", 777}, {"ImportoTotaleEuro", 100.125}});
  memorizzato("000041", {{"NumFattura", "X"}, {"ImportoTotaleEuro", 1.0}});
  inserisci("GiustifCorsi", {{"GrupOpe", "C"}, {"Operatore", 777}, {"ProgrGiustificativo", "000041"},
                             {"IdAttivita", 1}, {"CodVoceSpesa", "a"}, {"CodSottoVoceSpesa", 1},
                             {"QuotaParteEuro", 30.0}, {"AnnualitaCif", "9999"}});
  inserisci("GiustifCorsi", {{"GrupOpe", "A"}, {"Operatore", 5}, {"ProgrGiustificativo", "000041"},
                             {"IdAttivita", 1}, {"CodVoceSpesa", "a"}, {"CodSottoVoceSpesa", 1},
                             {"QuotaParteEuro", 20.0}, {"AnnualitaCif", "9999"}});
  inserisci("GiustifSede", {{"GrupOpe", "A"}, {"Operatore", 5}, {"ProgrGiustificativo", "000041"},
                            {"CodVoceSpesa", "a"}, {"CodSottoVoceSpesa", 1}, {"QuotaParteEuro", 10.0},
                            {"AnnualitaCif", "2004"}});
  // The given total less this operator's course shares: 100.125 − 30 = 70.125. The 20 of operator
  // A-5 and the seat share are not subtracted.
  EXPECT_DOUBLE_EQ(import::CalcolaImportoRimanenteEuro(connessione(), "000041", "C", 777, 100.125), 70.125);
  // With no shares for the number, the given total comes back unchanged.
  EXPECT_DOUBLE_EQ(import::CalcolaImportoRimanenteEuro(connessione(), "000099", "C", 777, 0.125), 0.125);
  // The _PF version also subtracts the 10 in GiustifSede: 100.125 − 30 − 10 = 60.125, returned as
  // 60.12. It also sets PassoCorrente.
  EXPECT_DOUBLE_EQ(import::CalcolaImportoRimanenteEuro_PF(ctx, connessione(), "000041", "C", 777, 100.125), 60.12);
  EXPECT_EQ(ctx.PassoCorrente, "CalcolaImportoRimanenteEuro_PF");
  // The first stored row's total, less every operator's shares.
  const double disponibile = import::CalcolaDisponibilitaGiustificativoCIF(connessione(), "000041");
  EXPECT_TRUE(disponibile == 40.12 || disponibile == -59.0) << disponibile;
  // A number with no stored document throws instead of returning a value.
  EXPECT_ANY_THROW(import::CalcolaDisponibilitaGiustificativoCIF(connessione(), "000099"));
}

}  // namespace
}  // namespace vordan::testing
