// The checks of the staged documents and the walk every check of staged rows follows.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "messaggi_controlli.h"
#include "base_dati_core.h"
#include "prova_import.h"
#include "core/stato_globale.h"
#include "import/contesto_import.h"
#include "import/controlli_documenti.h"
#include "import/controllo_appoggio.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"

namespace vordan::testing {
namespace {

using database::prova::Righe;
using import::ContestoImport;

const std::string kPartner = "GrupOpe_UT - Codice del Partner non presente.";

// A staged document: its line number and the columns that differ from a document of this
// installation's operator that every check accepts.
using Campi = CampiAppoggio;
using Documento = RigaInAppoggio;

class ControlliDocumenti : public ProvaImport {
 protected:
  void SetUp() override {
    ProvaImport::SetUp();
    operatore("C", "777");
    ctx.TipoTracciato = "Vordan";
    // One activity of another operator (A 12) with its partner, in some dossier.
    esegui("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, ProgrAttivita, NumPratica)"
           " VALUES (5, 'A', 12, 'A12-0001', '99/2001')");
    esegui("INSERT INTO CorsiPartner (IdAttivita, CodFiscale, Denominazione)"
           " VALUES (5, 'RSSMRA80A01V501U', 'Ente')");
  }

  void metti(const Documento& d) {
    Campi campi = {{"GrupOpe_UT", "C"},        {"Operatore_UT", 777}, {"ProgrGiustificativo_UT", "000001"},
                   {"ImponibileTotEuro", 100.0}, {"IVATotEuro", 20.0},  {"CodPag", 2}};
    mettiInAppoggio("ElencoGiustif_PROVVI", campi, d.campi, d.riga);
  }
  void metti(const std::vector<Documento>& elenco) {
    for (const auto& d : elenco) metti(d);
  }
  Righe errori() { return erroriDi("ElencoGiustif_PROVVI"); }

  // Every prompt shown, answered with `risposta` (which may change the context).

};

// --- The walk ---------------------------------------------------------------------------

TEST_F(ControlliDocumenti, IlPercorsoVisitaSoloLeRigheSenzaErrore) {
  metti({{4, {{"ProgrGiustificativo_UT", "000004"}}},
         {2, {{"ProgrGiustificativo_UT", "000002"}, {"ERRORE", "3- Operatore non corretto."}}},
         {1, {{"ProgrGiustificativo_UT", "000001"}}},
         {3, {{"ProgrGiustificativo_UT", "000003"}}}});
  ctx.NumOperazione = 10;
  std::vector<std::string> passi;
  ctx.Ridisegna = [&passi](const ContestoImport& c) {
    passi.push_back(c.PassoCorrente + "/" + std::to_string(static_cast<long>(c.NumOperazione)));
  };
  std::vector<std::string> visitate;
  const auto controllo = [&](const import::RigaInControllo& r) -> std::optional<import::Scarto> {
    visitate.push_back(r.field("ProgrGiustificativo_UT").asString());
    if (visitate.size() == 2) return import::Scarto{"Descrizione", "Da rifiutare."};
    return std::nullopt;
  };
  import::OpzioniControllo opzioni;
  opzioni.nome = "Prova";
  EXPECT_TRUE(import::ControllaRigheAppoggio(ctx, connessione(), "ElencoGiustif_PROVVI", controllo, opzioni));
  EXPECT_EQ(visitate, (std::vector<std::string>{"000001", "000003", "000004"}));
  EXPECT_EQ(errori(), (Righe{{"1", "NULL"},
                             {"2", "3- Operatore non corretto."},  // a loader's text stays
                             {"3", "Descrizione - Da rifiutare."},
                             {"4", "NULL"}}));
  EXPECT_EQ(passi, (std::vector<std::string>{"Prova/11", "Prova/12", "Prova/13"}));

  // Run again: the marked row is not visited; with nothing left the progress stays.
  visitate.clear();
  EXPECT_TRUE(import::ControllaRigheAppoggio(ctx, connessione(), "ElencoGiustif_PROVVI", controllo, opzioni));
  EXPECT_EQ(visitate, (std::vector<std::string>{"000001", "000004"}));
  esegui("UPDATE ElencoGiustif_PROVVI SET ERRORE = 'x'");
  passi.clear();
  EXPECT_TRUE(import::ControllaRigheAppoggio(ctx, connessione(), "ElencoGiustif_PROVVI", controllo, opzioni));
  EXPECT_TRUE(passi.empty());
  EXPECT_EQ(ctx.NumOperazione, 15);
  EXPECT_TRUE(rt.messages.empty());
}

// The prompt: its text, "Sì" asks again, "No" silences this check and the later ones, the
// block ends the walk on the row in hand (already marked) with false.
TEST_F(ControlliDocumenti, RisposteAlMessaggioDiRiga) {
  metti({{1, {{"GrupOpe_UT", "B"}, {"Operatore_UT", 5}, {"ProgrGiustificativo_UT", "000001"}}},
         {2, {{"GrupOpe_UT", "B"}, {"Operatore_UT", 5}, {"ProgrGiustificativo_UT", "000002"}}},
         {3, {{"GrupOpe_UT", "B"}, {"Operatore_UT", 5}, {"ProgrGiustificativo_UT", "000003"}}}});
  std::vector<std::string> prompt;
  rispondi(prompt, [&prompt](ContestoImport& c) {
    if (prompt.size() == 2) c.gFermaSuErrore = false;  // "No" at the second
  });
  EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_Giust_Part2(ctx, connessione()));
  ASSERT_EQ(prompt.size(), 2u);
  EXPECT_EQ(prompt[0],
            "La riga 1 con chiave 000001\r\npresenta il seguente errore:\r\n\r\n"
            "<<Codice dell'Operatore estraneo.>>\r\n");
  EXPECT_EQ(errori(), (Righe{{"1", kEstraneo}, {"2", kEstraneo}, {"3", kEstraneo}}));

  // Silenced for the later checks of the run too.
  metti({{4, {{"IVATotEuro", -1.0}}}});
  EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_Giust_Part3(ctx, connessione()));
  EXPECT_EQ(prompt.size(), 2u);
  EXPECT_EQ(errori()[3][1], kIva);
}

TEST_F(ControlliDocumenti, BloccaImport) {
  // Blocked in the first walk of the amount check: the second walk does not run.
  metti({{1, {{"IVATotEuro", -1.0}}},
         {2, {{"IVATotEuro", -2.0}}},
         {3, {{"CodPag", 5}}}});
  std::vector<std::string> prompt;
  rispondi(prompt, [](ContestoImport& c) { c.gMessaggioImport = import::BloccaImport; });
  ctx.NumOperazione = 7;
  EXPECT_FALSE(import::Controlla_Dati_In_Appoggio_Giust_Part3(ctx, connessione()));
  EXPECT_EQ(prompt.size(), 1u);
  EXPECT_EQ(errori(), (Righe{{"1", kIva}, {"2", "NULL"}, {"3", "NULL"}}));
  EXPECT_EQ(ctx.NumOperazione, 7);

  // Each check of the run stops at once while the block stands.
  for (auto* controllo : {&import::Controlla_Dati_In_Appoggio_Giust_Part1,
                          &import::Controlla_Dati_In_Appoggio_Giust_Part2}) {
    esegui("UPDATE ElencoGiustif_PROVVI SET ERRORE = NULL, PartnerCodFiscale = 'XXX', GrupOpe_UT = 'B'");
    prompt.clear();
    ctx.gMessaggioImport.clear();
    EXPECT_FALSE(controllo(ctx, connessione()));
    EXPECT_EQ(prompt.size(), 1u);
    EXPECT_EQ(errori()[1][1], "NULL");
  }
}

// --- Partner ----------------------------------------------------------------------------

TEST_F(ControlliDocumenti, PartnerRegistrato) {
  metti({{1, {{"PartnerCodFiscale", "RSSMRA80A01V501U"}}},   // registered for another dossier
         {2, {{"PartnerCodFiscale", "VRDLGU80A01V501X"}}},   // not registered
         {3, {{"PartnerCodFiscale", ""}}},                    // no partner: not visited
         {4, {}},                                   // Null: not visited
         {5, {{"PartnerCodFiscale", "rssmra80a01v501u"}}},   // compared without regard to case
         {6, {{"PartnerCodFiscale", "RSS' OR ''='"}}},       // a quote is a value
         // The same key twice in the file: each row on its own.
         {7, {{"ProgrGiustificativo_UT", "000009"}, {"PartnerCodFiscale", "RSSMRA80A01V501U"}}},
         {8, {{"ProgrGiustificativo_UT", "000009"}, {"PartnerCodFiscale", "XXX"}}}});
  std::vector<std::string> prompt;
  rispondi(prompt);
  ctx.TipoTracciato = "UT_Vordan";  // same test in both layouts
  EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_Giust_Part1(ctx, connessione()));
  EXPECT_EQ(errori(), (Righe{{"1", "NULL"}, {"2", kPartner}, {"3", "NULL"}, {"4", "NULL"}, {"5", "NULL"},
                             {"6", kPartner}, {"7", "NULL"}, {"8", kPartner}}));
  ASSERT_EQ(prompt.size(), 3u);
  EXPECT_EQ(prompt[2].rfind("La riga 8 con chiave 000009\r\n", 0), 0u) << prompt[2];
  EXPECT_EQ(ctx.NumOperazione, 6);  // rows without partner are not counted
  EXPECT_TRUE(rt.messages.empty());  // the developer's notes only under "DEBUG"
  EXPECT_TRUE(import::EsistePartner(connessione(), "RSSMRA80A01V501U"));
  EXPECT_FALSE(import::EsistePartner(connessione(), "' OR 1=1 --"));
}

// --- Operator ---------------------------------------------------------------------------

TEST_F(ControlliDocumenti, OperatoreDelDocumento) {
  struct Caso {
    std::string tracciato;
    bool multiOperatore;
    std::string gruppo;
    Variant operatore;
    std::string atteso;
  };
  const std::vector<Caso> casi = {
      {"Vordan", false, "C", 777, "NULL"},         // this installation's own
      {"Vordan", false, "A", 12, "NULL"},          // an activity A12-...
      {"Vordan", false, "A", 1, kEstraneo},        // A1- begins no activity
      {"Vordan", false, "B", 12, kEstraneo},
      {"Vordan", false, "C", 77, kEstraneo},
      {"UT_Vordan", false, "C", 777, "NULL"},
      {"UT_Vordan", false, "A", 12, kEstraneoUT},  // Corsi not looked at
      {"UT_Vordan", true, "A", 12, "NULL"},
      {"UT_Vordan", true, "B", 12, kEstraneo},
      {"Vordan", false, "A'", 12, kEstraneo},      // a quote is a value
      {"Vordan", false, "D", 12, "NULL"},          // D00012-0002 is written D, 12
      {"Vordan", false, "d", 12, "NULL"},          // the group without regard to case
      {"Vordan", false, "D", 120, kEstraneo},
  };
  // An activity whose operator code keeps its zeros.
  esegui("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, ProgrAttivita, NumPratica)"
         " VALUES (6, 'A', 12, 'D00012-0002', '99/2001')");
  for (const Caso& c : casi) {
    esegui("DELETE FROM ElencoGiustif_PROVVI");
    metti(Documento{1, {{"GrupOpe_UT", c.gruppo}, {"Operatore_UT", c.operatore}}});
    ctx.TipoTracciato = c.tracciato;
    ctx.DirettivaMultiOpFile = c.multiOperatore;
    EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_Giust_Part2(ctx, connessione()));
    EXPECT_EQ(errori()[0][1], c.atteso) << c.tracciato << " " << c.multiOperatore << " " << c.gruppo;
  }
}

// --- Amounts and payment ----------------------------------------------------------------

TEST_F(ControlliDocumenti, ImportiEPagamento) {
  const Variant nulla = Variant(Null{});
  metti({{1, {{"IVATotEuro", -0.01}}},
         {2, {{"IVATotEuro", 0.0}}},
         {3, {{"IVATotEuro", nulla}}},
         {4, {{"IVATotEuro", -0.004}}},  // less than a cent: no amount
         {5, {{"ImponibileTotEuro", 1000.0}, {"IVATotEuro", 32.91}, {"AltriOneriEuro", 0.0}, {"CodPag", 4}}},
         {6, {{"ImponibileTotEuro", 1000.0}, {"IVATotEuro", 32.92}, {"AltriOneriEuro", 0.0}, {"CodPag", 4}}},
         // 1032.9100000000003 as doubles, 1032.91 in cents
         {7, {{"ImponibileTotEuro", 1028.65}, {"IVATotEuro", 0.13}, {"AltriOneriEuro", 4.13}, {"CodPag", 4}}},
         // Other charges of "0" are staged as no amount: the total is still checked.
         {8, {{"ImponibileTotEuro", 1000.0}, {"IVATotEuro", 40.0}, {"AltriOneriEuro", nulla}, {"CodPag", 4}}},
         {9, {{"ImponibileTotEuro", 5000.0}, {"CodPag", 2}}},
         {10, {{"CodPag", 5}, {"AltroPag", nulla}}},
         {11, {{"CodPag", 5}, {"AltroPag", ""}}},
         {12, {{"CodPag", 5}, {"AltroPag", "  "}}},
         {13, {{"CodPag", 5}, {"AltroPag", "Assegno"}}},
         {14, {{"CodPag", nulla}}},
         // Rejected by the first walk: only the VAT message.
         {15, {{"ImponibileTotEuro", 5000.0}, {"IVATotEuro", -1.0}, {"CodPag", 4}}}});
  std::vector<std::string> prompt;
  rispondi(prompt);
  ctx.NumOperazione = 100;
  EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_Giust_Part3(ctx, connessione()));
  EXPECT_EQ(errori(), (Righe{{"1", kIva},
                             {"2", "NULL"},
                             {"3", "NULL"},
                             {"4", "NULL"},
                             {"5", "NULL"},
                             {"6", kContanti},
                             {"7", "NULL"},
                             {"8", kContanti},
                             {"9", "NULL"},
                             {"10", kAltroPag},
                             {"11", kAltroPag},
                             {"12", "NULL"},
                             {"13", "NULL"},
                             {"14", "NULL"},
                             {"15", kIva}}));
  EXPECT_EQ(ctx.NumOperazione, 113);  // only the second walk's 13 rows count
  EXPECT_EQ(ctx.PassoCorrente, "Controlla_Dati_In_Appoggio_Giust_Part3");
  ASSERT_EQ(prompt.size(), 6u);
  EXPECT_EQ(prompt[3],
            "La riga 8 con chiave 000001\r\npresenta il seguente errore:\r\n\r\n"
            "<<L'importo massimo è di 1032.91 euro.>>\r\n");
}

// --- Records E --------------------------------------------------------------------------

TEST_F(ControlliDocumenti, DocumentiCIFRicalcolanoIFondiPrima) {
  esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, ImportoTotaleEuro,"
         " DataQuietanza) VALUES ('C', 777, '000001', '9999', 300, '2008-03-05')");
  esegui("INSERT INTO GiustifSede (GrupOpe, Operatore, ProgrGiustificativo, CodVoceSpesa, CodSottoVoceSpesa,"
         " QuotaParteEuro, AnnualitaCif) VALUES ('C', 777, '000001', 'B', 1, 120, '2008')");
  metti({{1, {{"PartnerCodFiscale", "XXX"}}}, {2, {{"GrupOpe_UT", "B"}}}, {3, {{"IVATotEuro", -1.0}}}});
  EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_GiustCIF_Part1(ctx, connessione()));
  // The pool of the year of the stored share now exists.
  EXPECT_EQ(righe("SELECT AnnualitaCif FROM ElencoGiustif WHERE ProgrGiustificativo = '000000'"),
            (Righe{{"2008"}}));
  EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_GiustCIF_Part2(ctx, connessione()));
  EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_GiustCIF_Part3(ctx, connessione()));
  EXPECT_EQ(errori(), (Righe{{"1", kPartner}, {"2", kEstraneo}, {"3", kIva}}));
}

// A failure of the database inside a check fails the import with a message.
TEST_F(ControlliDocumenti, ErroreDellaBaseDati) {
  metti({{1, {{"PartnerCodFiscale", "XXX"}}}});
  esegui("DROP TABLE CorsiPartner");
  EXPECT_FALSE(import::Controlla_Dati_In_Appoggio_Giust_Part1(ctx, connessione()));
  EXPECT_TRUE(ctx.ErroreImprevisto);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text.rfind("Controlla_Dati_In_Appoggio_Giust_Part1 - ", 0), 0u) << rt.messages[0].text;
  EXPECT_EQ(errori(), (Righe{{"1", "NULL"}}));
}

}  // namespace
}  // namespace vordan::testing
