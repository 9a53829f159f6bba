// The checks of the staged cost shares on CIF items, partners, CIF annualities and
// delegations.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base_dati_core.h"
#include "prova_import.h"
#include "core/stato_globale.h"
#include "import/contesto_import.h"
#include "import/controlli_quote_cif.h"
#include "platform/db/connection.h"
#include "temp_folder.h"

namespace vordan::testing {
namespace {

using database::prova::Righe;
using import::ContestoImport;

const std::string kCifErrata = "Quota parte CIF errata.";
const std::string kPartnerAttivita = "Partner non presente per l'attività.";
const std::string kAnnualitaNonCoerente = "Annualità CIF non coerente con le scelte operate.";
const std::string kDelega = "Delega non presente per sottovoce di spesa e attività.";

// A staged cost share: its line number and the columns that differ from a share of
// document 000001 on activity 5, item b sub-item 1, not delegated, that every check accepts.
using Campi = CampiAppoggio;
using Quota = RigaInAppoggio;

class ControlliQuoteCIF : public ProvaImport {
 protected:
  void SetUp() override {
    ProvaImport::SetUp();
    operatore("C", "777");
    ctx.NumPraticaFile = "12/2005";
    ctx.PercorsoFileLog = (cartella.path() / "import.log").string();
    // Two activities of the dossier, each with its own partner; activity 5 may delegate
    // item b sub-item 2; the directive offers the flat rate and the operator chose it.
    esegui("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, ProgrAttivita, NumPratica, CodDiret, AnnGest)"
           " VALUES (5, 'C', 777, 'C777-0001', '12/2005', 3, '2005'),"
           " (6, 'C', 777, 'C777-0002', '12/2005', 3, '2005')");
    esegui("INSERT INTO CorsiPartner (IdAttivita, CodFiscale, Denominazione)"
           " VALUES (5, 'RSSMRA80A01V501U', 'Uno'), (6, 'VRDLGU70B02V205X', 'Due')");
    esegui("INSERT INTO CorsiVociDelega (IdAttivita, CodVoceSpesa, CodSottoVoceSpesa) VALUES (5, 'b', 2)");
    esegui("INSERT INTO Direttiva (CodDiret, AnnGest, FlagForfaitCIF) VALUES (3, '2005', 'S')");
    esegui("INSERT INTO Operatore (GrupOpe, Operatore, ForfaitCIF) VALUES ('C', 777, 'S')");
    const std::vector<std::vector<Variant>> documenti = {{"000001", "RSSMRA80A01V501U"},
                                                         {"000002", "VRDLGU70B02V205X"},
                                                         {"000003", Variant()},
                                                         {"000004", ""},
                                                         {"000005", "RSS'MRA"}};
    for (const auto& d : documenti)
      esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, PartnerCodFiscale)"
             " VALUES ('C', 777, ?1, '9999', ?2)",
             d);
    definitiviPrima = definitivi();
  }

  void metti(const std::vector<Quota>& quote) {
    for (const Quota& q : quote) {
      Campi campi = {{"GrupOpe_UT", "C"},          {"Operatore_UT", 777},        {"ProgrGiustificativo_UT", "000001"},
                     {"GrupOpe_VD", "C"},          {"Operatore_VD", 777},
                     {"ProgrGiustificativo_VD", "000001"}, {"IDAttivita", 5},    {"CodVoceSpesa", "b"},
                     {"CodSottoVoceSpesa", 1},     {"QuotaParteEuro", 10.0},     {"AnnualitaCif", "9999"},
                     {"QPdelegata", "N"}};
      mettiInAppoggio("GiustifCorsi_PROVVI", campi, q.campi, q.riga);
    }
  }
  Righe errori() { return erroriDi("GiustifCorsi_PROVVI"); }
  // The staged shares but for their ERRORE: what no check may change.
  Righe appoggio() {
    return righe("SELECT NUM_RIGA, ProgrGiustificativo_UT, ProgrGiustificativo_VD, IDAttivita, CodVoceSpesa,"
                 " CodSottoVoceSpesa, QuotaParteEuro, AnnualitaCif, QPdelegata, IMPORTABILE"
                 " FROM GiustifCorsi_PROVVI ORDER BY NUM_RIGA");
  }
  static Righe definitivi() { return documentiEQuoteDefinitivi(); }
  // Prompts counted; the user asked to stop at every error.
  void contaPrompt() {
    ctx.gFermaSuErrore = true;
    ctx.MostraOpzioniImport = [this](ContestoImport&) { ++prompt; };
  }

  Righe definitiviPrima;
  int prompt = 0;
};

// --- Item 'e' ---------------------------------------------------------------------------

// Refused shares end the import: the run learns it from the answer, after the lines of
// every rejected cost share are in the log.
TEST_F(ControlliQuoteCIF, VoceEsuDocumentoOrdinarioFermaLImportazioneDopoIlRegistro) {
  metti({{1, {{"ERRORE", "7- Annualità CIF non corretta."}}},
         {2, {{"CodVoceSpesa", "e"}}},
         {3, {{"CodVoceSpesa", "q"}}},                                          // the other CIF item
         {4, {{"CodVoceSpesa", "e"}, {"ProgrGiustificativo_UT", "000000"}}},     // the CIF pool
         {5, {{"ERRORE", "Riga vuota."}}},
         {6, {{"CodVoceSpesa", "E"}, {"ProgrGiustificativo_UT", "000002"}}}});  // case as the database sees it
  const Righe prima = appoggio();
  contaPrompt();
  ctx.NumOperazione = 10;
  std::vector<std::string> passi;
  ctx.Ridisegna = [&passi](const ContestoImport& c) {
    passi.push_back(c.PassoCorrente + "/" + std::to_string(static_cast<long>(c.NumOperazione)));
  };
  EXPECT_FALSE(import::Controlla_Dati_In_Appoggio_QQPP3(ctx, connessione()));
  EXPECT_EQ(errori(), (Righe{{"1", "7- Annualità CIF non corretta."},
                             {"2", kCifErrata},
                             {"3", "NULL"},
                             {"4", "NULL"},
                             {"5", "Riga vuota."},
                             {"6", kCifErrata}}));
  EXPECT_EQ(readBytes(ctx.PercorsoFileLog),
            "Num Riga/(-posizione):1/ - 7- Annualit\xE0 CIF non corretta.\r\n"
            "Num Riga/(-posizione):2/ - Quota parte CIF errata.\r\n"
            "Num Riga/(-posizione):6/ - Quota parte CIF errata.\r\n");
  EXPECT_EQ(ctx.NumQQPPScartati, 3);
  EXPECT_EQ(passi, (std::vector<std::string>{"Controlla_Dati_In_Appoggio_QQPP3/11",
                                             "Controlla_Dati_In_Appoggio_QQPP3/12"}));
  EXPECT_EQ(prompt, 0);
  EXPECT_FALSE(ctx.ErroreImprevisto);
  EXPECT_EQ(appoggio(), prima);
  EXPECT_EQ(definitivi(), definitiviPrima);
}

// A number two operators both use, among many of the other operator's: the partner is the one
// of the installation's own document, found by its whole key; a number only the other
// operator has names no partner.
TEST_F(ControlliQuoteCIF, IlPartnerEQuelloDelDocumentoProprioTraMolti) {
  esegui("INSERT INTO Operatore (GrupOpe, Operatore) VALUES ('A', 12)");
  for (int i = 0; i < 300; ++i)
    esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, PartnerCodFiscale)"
           " VALUES ('A', 12, ?1, '9999', 'VRDLGU70B02V205X')",
           {"1" + std::to_string(10000 + i)});
  esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, PartnerCodFiscale)"
         " VALUES ('A', 12, '000006', '9999', 'VRDLGU70B02V205X'), ('C', 777, '000006', '9999', 'RSSMRA80A01V501U'),"
         " ('C', 777, '000007', '9999', 'VRDLGU70B02V205X'), ('A', 12, '000007', '9999', 'RSSMRA80A01V501U')");
  metti({{1, {{"ProgrGiustificativo_VD", "000006"}}},    // ours: partner of activity 5
         {2, {{"ProgrGiustificativo_VD", "000007"}}},    // ours: partner of activity 6 only
         {3, {{"ProgrGiustificativo_VD", "110007"}}}});  // only A 12's: no partner of ours
  EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_QQPP4(ctx, connessione()));
  EXPECT_EQ(errori(), (Righe{{"1", "NULL"}, {"2", kPartnerAttivita}, {"3", "NULL"}}));
}

TEST_F(ControlliQuoteCIF, SenzaVoceEIlControlloPassaESenzaRegistro) {
  metti({{1, {{"CodVoceSpesa", "q"}}}, {2, {{"CodVoceSpesa", "e"}, {"ProgrGiustificativo_UT", "000000"}}}});
  EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_QQPP3(ctx, connessione()));
  EXPECT_EQ(errori(), (Righe{{"1", "NULL"}, {"2", "NULL"}}));
  EXPECT_FALSE(std::filesystem::exists(ctx.PercorsoFileLog));
  EXPECT_EQ(ctx.PassoCorrente, "Controlla_Dati_In_Appoggio_QQPP3");
  EXPECT_EQ(ctx.NumOperazione, 0);
}

// --- Partner ----------------------------------------------------------------------------

TEST_F(ControlliQuoteCIF, PartnerDelDocumentoDeveEssereDellAttivita) {
  metti({{1, {}},                                                                 // partner of activity 5
         {2, {{"ProgrGiustificativo_VD", "000002"}}},                             // partner of activity 6 only
         {3, {{"ProgrGiustificativo_VD", "000002"}, {"IDAttivita", 6}}},
         {4, {{"ProgrGiustificativo_VD", "000003"}}},                             // no partner (Null)
         {5, {{"ProgrGiustificativo_VD", "000004"}}},                             // no partner ("")
         {6, {{"ProgrGiustificativo_VD", "000099"}}},                             // no such document
         {7, {{"ProgrGiustificativo_VD", "000005"}}},                             // a quote in the code
         {8, {{"IDAttivita", 99}}},                                               // no such activity
         {9, {{"ProgrGiustificativo_UT", "000000"}, {"ProgrGiustificativo_VD", "000002"}}},  // CIF pool
         {10, {{"ProgrGiustificativo_VD", "000002"}, {"ERRORE", "Marcata prima."}}}});
  const Righe prima = appoggio();
  contaPrompt();
  ctx.gMessaggioImport = import::BloccaImport;  // these refusals cannot be blocked
  EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_QQPP4(ctx, connessione()));
  EXPECT_EQ(errori(), (Righe{{"1", "NULL"},
                             {"2", kPartnerAttivita},
                             {"3", "NULL"},
                             {"4", "NULL"},
                             {"5", "NULL"},
                             {"6", "NULL"},
                             {"7", kPartnerAttivita},
                             {"8", kPartnerAttivita},
                             {"9", "NULL"},
                             {"10", "Marcata prima."}}));
  EXPECT_EQ(ctx.NumOperazione, 3);  // one for each refused share
  EXPECT_EQ(prompt, 0);
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_EQ(appoggio(), prima);
  EXPECT_EQ(definitivi(), definitiviPrima);
}

// --- CIF annuality of the pool ----------------------------------------------------------

struct CasoGestione {
  const char* nome;
  const char* flagDirettiva;  // nullptr: the directive-year is missing
  const char* sceltaOperatore;
  bool forfait;
};

class GestioneCIF : public ControlliQuoteCIF, public ::testing::WithParamInterface<CasoGestione> {};

TEST_P(GestioneCIF, AnnualitaDelPoolSecondoLaGestione) {
  const CasoGestione& caso = GetParam();
  if (caso.flagDirettiva)
    esegui("UPDATE Direttiva SET FlagForfaitCIF = ?1", {caso.flagDirettiva});
  else
    esegui("DELETE FROM Direttiva");
  esegui("UPDATE Operatore SET ForfaitCIF = ?1", {caso.sceltaOperatore});
  ctx.NumPraticaFile = "12/2005";
  metti({{1, {{"ProgrGiustificativo_UT", "000000"}, {"AnnualitaCif", "0000"}}},
         {2, {{"ProgrGiustificativo_UT", "000000"}, {"AnnualitaCif", "2005"}}},
         {3, {{"AnnualitaCif", "0000"}}},     // ordinary documents are not walked
         {4, {{"AnnualitaCif", "2005"}}}});
  const Righe prima = appoggio();
  EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_QQPP5(ctx, connessione()));
  EXPECT_EQ(errori(), (Righe{{"1", caso.forfait ? "NULL" : kAnnualitaNonCoerente},
                             {"2", caso.forfait ? kAnnualitaNonCoerente : "NULL"},
                             {"3", "NULL"},
                             {"4", "NULL"}}));
  EXPECT_EQ(ctx.NumOperazione, 1);
  if (caso.flagDirettiva) {
    EXPECT_TRUE(rt.messages.empty());
  } else {
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].title, "Dati Incompleti.");
  }
  EXPECT_EQ(appoggio(), prima);
  EXPECT_EQ(definitivi(), definitiviPrima);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, GestioneCIF,
    ::testing::Values(CasoGestione{"Forfait", "S", "S", true},
                      CasoGestione{"SceltaMinuscola", "S", "s", false},
                      CasoGestione{"SceltaSede", "S", "N", false},
                      CasoGestione{"NessunaScelta", "S", "", false},
                      CasoGestione{"DirettivaSenzaForfait", "N", "S", false},
                      CasoGestione{"DirettivaMancante", nullptr, "S", true}),
    [](const auto& info) { return std::string(info.param.nome); });

// The dossier number is a value, never part of the statement's text.
TEST_F(ControlliQuoteCIF, PraticaConApiceEPraticaMancante) {
  esegui("UPDATE Corsi SET NumPratica = ?1", {"12/'2005"});
  ctx.NumPraticaFile = "12/'2005";
  metti({{1, {{"ProgrGiustificativo_UT", "000000"}, {"AnnualitaCif", "2005"}}}});
  EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_QQPP5(ctx, connessione()));
  EXPECT_EQ(errori(), (Righe{{"1", kAnnualitaNonCoerente}}));

  // A dossier Corsi does not hold cannot tell the management: the import fails, the rows
  // stay as they were.
  esegui("DELETE FROM GiustifCorsi_PROVVI");
  metti({{1, {{"ProgrGiustificativo_UT", "000000"}, {"AnnualitaCif", "2005"}}}});
  ctx.NumPraticaFile = "99/2009";
  EXPECT_FALSE(import::Controlla_Dati_In_Appoggio_QQPP5(ctx, connessione()));
  EXPECT_TRUE(ctx.ErroreImprevisto);
  EXPECT_EQ(errori(), (Righe{{"1", "NULL"}}));
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text.rfind("Controlla_Dati_In_Appoggio_QQPP5 - 3021 - ", 0), 0u) << rt.messages[0].text;
}

// A file of head-office costs only has no activities: neither check reads anything.
TEST_F(ControlliQuoteCIF, FileSoloCIFNonControllaAnnualitaNeDeleghe) {
  esegui("DELETE FROM Corsi");
  ctx.NumPraticaFile = "CIF";
  metti({{1, {{"ProgrGiustificativo_UT", "000000"}, {"AnnualitaCif", "2005"}}},
         {2, {{"QPdelegata", "S"}, {"CodSottoVoceSpesa", 9}}}});
  EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_QQPP5(ctx, connessione()));
  EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_QQPP6(ctx, connessione()));
  EXPECT_EQ(errori(), (Righe{{"1", "NULL"}, {"2", "NULL"}}));
  EXPECT_EQ(ctx.PassoCorrente, "");
}

// --- Delegation -------------------------------------------------------------------------

TEST_F(ControlliQuoteCIF, DelegaSoloSuSottovoceDelegabileDellAttivita) {
  metti({{1, {{"QPdelegata", "S"}, {"CodSottoVoceSpesa", 2}}},                   // delegable
         {2, {{"QPdelegata", "S"}, {"CodSottoVoceSpesa", 1}}},                   // same item, other sub-item
         {3, {{"QPdelegata", "S"}, {"CodSottoVoceSpesa", 2}, {"IDAttivita", 6}}},  // another activity
         {4, {{"QPdelegata", "S"}, {"CodSottoVoceSpesa", 2}, {"CodVoceSpesa", "c"}}},
         {5, {{"QPdelegata", "N"}, {"CodSottoVoceSpesa", 1}}},                   // not delegated
         {6, {{"QPdelegata", Variant()}, {"CodSottoVoceSpesa", 1}}},
         {7, {{"QPdelegata", "S"}, {"CodSottoVoceSpesa", 1}, {"ProgrGiustificativo_UT", "000000"}}},
         {8, {{"QPdelegata", "S"}, {"CodSottoVoceSpesa", Variant()}}}});         // no sub-item
  const Righe prima = appoggio();
  contaPrompt();
  EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_QQPP6(ctx, connessione()));
  EXPECT_EQ(errori(), (Righe{{"1", "NULL"},
                             {"2", kDelega},
                             {"3", kDelega},
                             {"4", kDelega},
                             {"5", "NULL"},
                             {"6", "NULL"},
                             {"7", "NULL"},
                             {"8", kDelega}}));
  EXPECT_EQ(ctx.NumOperazione, 4);
  EXPECT_EQ(prompt, 0);
  EXPECT_EQ(appoggio(), prima);
  EXPECT_EQ(definitivi(), definitiviPrima);
}

// Another operator's documents with the same numbers, stored first, carry the other
// partner: the share is checked against the partner of the document of the installation's
// group and operator it will be committed to.
TEST_F(ControlliQuoteCIF, PartnerDelDocumentoDellOperatoreDellInstallazione) {
  esegui("DELETE FROM ElencoGiustif");
  const std::vector<std::vector<Variant>> documenti = {
      {"B", 9, "000006", "VRDLGU70B02V205X"},   {"B", 9, "000007", "RSSMRA80A01V501U"},
      {"C", 777, "000006", "RSSMRA80A01V501U"}, {"C", 777, "000007", "VRDLGU70B02V205X"}};
  for (const auto& d : documenti)
    esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, PartnerCodFiscale)"
           " VALUES (?1, ?2, ?3, '9999', ?4)",
           d);
  metti({{1, {{"ProgrGiustificativo_VD", "000006"}}},    // own partner of activity 5
         {2, {{"ProgrGiustificativo_VD", "000007"}}}});  // own partner of activity 6 only
  EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_QQPP4(ctx, connessione()));
  EXPECT_EQ(errori(), (Righe{{"1", "NULL"}, {"2", kPartnerAttivita}}));
}

}  // namespace
}  // namespace vordan::testing
