// The print of the head-office shares: its data (rows once each, subtotals, year total),
// the template rendered to PDF, and the command's road on the SERVER workstation with
// exclusive use, its refusals and its messages.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <regex>
#include <string>

#include "base_dati_core.h"
#include "parole_pdf.h"
#include "cif/stampa_quote_sede.h"
#include "core/cfileini.h"
#include "core/connessioni.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/report/recording_report_output.h"
#include "temp_folder.h"

namespace vordan::testing {
namespace {

namespace fs = std::filesystem;
using forms::Answer;
using forms::Buttons;
using forms::Icon;
using ::testing::HasSubstr;
using Uscita = report::RecordedReport::Destination;

// The confirmation text the command shows before printing. Several tests compare the first message
// to it word for word, so it has to name the same year that stampa() requests.
constexpr const char* Conferma =
    "Effettuare la stampa delle quote parte CIF di livello Sede/Organismo per l'annualità 2010?";

// Pages of a PDF file: its page objects, not the page tree ("/Type /Pages").
int pagine(const fs::path& file) {
  // Pages are counted on the raw bytes by matching "/Type /Page" followed by a character other
  // than "s". This skips the page tree's "/Type /Pages", so each match is one page object.
  const std::string byte = readBytes(file);
  static const std::regex pagina(R"(/Type\s*/Page[^s])");
  return static_cast<int>(std::distance(
      std::sregex_iterator(byte.begin(), byte.end(), pagina), std::sregex_iterator()));
}

// Each test runs against the database from ConBaseDati, acting as the SERVER workstation "SRV".
// Every report goes to a recording output, so nothing reaches a real printer or preview.
class StampaQuoteSedeTest : public ConBaseDati {
 protected:
  void SetUp() override {
    // The base SetUp runs first because the lines below need connessione() and the shared state it
    // prepares.
    ConBaseDati::SetUp();
    auto& s = stato();
    // The global database path points at the test connection's own file, so the command's
    // exclusive reopening targets the same data the fixture writes.
    s.gPercorsoDB = connessione().path().string();
    s.gPostazione = "SRV";
    s.gRuoloPostazione = "SERVER";
    // Writes the settings with a provider line. WithoutExclusiveUse rewrites them without it, and
    // the exclusive reopening then fails.
    impostazioni("PROVIDER=Microsoft.Jet.OLEDB.4.0\r\n");
    // Routes reports to the member recorder. TearDown resets the pointer before the base teardown,
    // so no later code writes into a destroyed recorder.
    report::setReportOutput(&uscita);

    // Seed data: one operator A/123, items e and q each with sub-item 31, and two documents.
    // Shares and subtotals are added per test.
    esegui("INSERT INTO Operatore (GrupOpe, Operatore) VALUES ('A', 123)");
    esegui("INSERT INTO VociSpesa (CodVoceSpesa, Descrizione) VALUES ('e', 'Voce E'), ('q', 'Voce Q')");
    esegui("INSERT INTO SottoVociSpesa (CodVoceSpesa, CodSottoVoceSpesa, Descrizione)"
           " VALUES ('e', 31, 'CIF sede'), ('q', 31, 'CIF sede Q')");
    documento("000001", "Affitto sede", "2010-03-05");
    documento("000002", "Pulizie", "2010-04-30");
  }
  void TearDown() override {
    report::setReportOutput(nullptr);
    ConBaseDati::TearDown();
  }

  void impostazioni(const std::string& riga) {
    // Each call overwrites the whole file with the multi-user section plus the given line. It then
    // points fileINI at it by name, so a second call replaces the first one's settings.
    writeBytes(cartella / "Vordan.INI", "[Installazione]\r\nTipo=Multiutenza\r\n" + riga);
    fileINI().setNomeFile("Vordan.INI");
  }
  static void documento(const std::string& progr, const std::string& descrizione,
                        const std::string& data) {
    // ?1 is used twice, so the invoice number is "F" joined to the progressive ("000001" gives
    // "F000001", as the data test checks). ?3 fills both the document date and the receipt date.
    // The document's own AnnualitaCif is '9999', so only the share's year can select it.
    esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
           " TipoGiustif, Descrizione, Data, NumFattura, Riferimento, DataQuietanza)"
           " VALUES ('A', 123, ?1, '9999', 1, ?2, ?3, 'F' || ?1, 'Fornitore', ?3)",
           {progr, descrizione, data});
  }
  static void quota(const std::string& progr, const std::string& voce, const std::string& anno,
                    double euro) {
    // Every share goes on sub-item 31 for operator A/123. Its AnnualitaCif is the year that
    // LeggiDatiStampaQuoteSede filters on.
    esegui("INSERT INTO GiustifSede (GrupOpe, Operatore, ProgrGiustificativo, CodVoceSpesa,"
           " CodSottoVoceSpesa, AnnualitaCif, QuotaParteEuro) VALUES ('A', 123, ?1, ?2, 31, ?3, ?4)",
           {progr, voce, anno, euro});
  }
  static void subtotale(const std::string& postazione, const std::string& voce) {
    // A zeroed subtotal row keyed by workstation. The command deletes the rows of workstations
    // other than its own, and in the data tests these rows multiply the query's join.
    esegui("INSERT INTO SubTotaliQP (CodVoceSpesa, CodSottoVoceSpesa, IdPostazione,"
           " SubTotaleQP, SubTotaleQPEuro, TotaleAnnualita) VALUES (?1, 31, ?2, 0, 0, 0)",
           {voce, postazione});
  }
  // The fixture's shares: year 2010 on both items, one of 2011.
  static void quoteDiProva() {
    // For the year 2010, item e totals 100.50 + 200 = 300.50 and item q 50.25, so the year totals
    // 350.75. The 2011 share of 999 must stay out of every 2010 figure.
    quota("000001", "e", "2010", 100.50);
    quota("000002", "e", "2010", 200);
    quota("000001", "q", "2010", 50.25);
    quota("000002", "e", "2011", 999);
  }
  static std::string postazioniRimaste() {
    // Joins the workstation ids in sorted order with single spaces. The result is "" when none are
    // left, and "CLI SRV" when both are.
    std::string testo;
    for (const auto& r : righe("SELECT IdPostazione FROM SubTotaliQP ORDER BY IdPostazione"))
      testo += (testo.empty() ? "" : " ") + r[0];
    return testo;
  }

  EsitoStampaQuoteSede stampa() {
    // The request is built from the global state at call time. A test that changes
    // gRuoloPostazione before calling stampa() is therefore seen by the command.
    RichiestaStampaQuoteSede richiesta;
    richiesta.annualita = "2010";
    richiesta.postazione = stato().gPostazione;
    richiesta.ruoloPostazione = stato().gRuoloPostazione;
    // Counts reloads and checks, at the moment of each reload, that the ordinary shared connection
    // is open again and the DAO is closed. The exclusive handle must already be released when the
    // window reloads.
    richiesta.ricaricaRiepilogo = [this] {
      ++ricariche;
      // The window reloads on its ordinary connection.
      EXPECT_TRUE(connessione().isOpen());
      EXPECT_EQ(connessione().mode(), db::Mode::Shared);
      EXPECT_FALSE(databaseDAO().isOpen());
    };
    return StampaQuoteSede(richiesta);
  }

  report::RecordingReportOutput uscita;
  int ricariche = 0;
};

// ---- The data -------------------------------------------------------------------------

TEST_F(StampaQuoteSedeTest, DataOfAYearCountEachShareOnceWithItsSubtotalsAndTotal) {
  quoteDiProva();
  // Two workstations' subtotals on e/31: the query repeats those shares twice.
  subtotale("SRV", "e");
  subtotale("CLI", "e");

  // The two subtotal rows on e/31 would list each e share twice. Exactly three rows must come
  // back, one per share.
  const DatiStampaQuoteSede dati = LeggiDatiStampaQuoteSede(connessione(), "2010");
  ASSERT_EQ(dati.righe.size(), 3u);
  EXPECT_EQ(dati.righe[0].codVoceSpesa + dati.righe[0].progrGiustificativo, "e000001");
  EXPECT_EQ(dati.righe[1].codVoceSpesa + dati.righe[1].progrGiustificativo, "e000002");
  EXPECT_EQ(dati.righe[2].codVoceSpesa + dati.righe[2].progrGiustificativo, "q000001");
  EXPECT_EQ(dati.righe[0].descrizione, "Affitto sede");
  // The stored ISO date comes back day-first with slashes.
  EXPECT_EQ(dati.righe[0].data, "05/03/2010");
  EXPECT_EQ(dati.righe[0].numFattura, "F000001");
  EXPECT_EQ(dati.righe[0].descrizioneSottoVoce, "CIF sede");
  EXPECT_EQ(dati.righe[2].descrizioneSottoVoce, "CIF sede Q");

  ASSERT_EQ(dati.totaliVoce.size(), 2u);
  EXPECT_EQ(dati.totaliVoce[0].codVoceSpesa, "e");
  // Item e counts its two 2010 shares and not the 2011 one.
  EXPECT_EQ(dati.totaliVoce[0].numeroQuote, 2);
  EXPECT_DOUBLE_EQ(dati.totaliVoce[0].totaleEuro, 300.50);
  EXPECT_EQ(dati.totaliVoce[1].codVoceSpesa, "q");
  EXPECT_DOUBLE_EQ(dati.totaliVoce[1].totaleEuro, 50.25);
  EXPECT_DOUBLE_EQ(dati.totaleAnnualitaEuro, 350.75);
}

TEST_F(StampaQuoteSedeTest, DataKeepToTheirYear) {
  quoteDiProva();
  struct Caso {
    const char* anno;
    std::size_t righe;
    double totale;
  };
  // 2011 holds only the 999 share. 2012 holds none and must give zero rows and a zero total, not
  // an error.
  for (const Caso& caso : {Caso{"2010", 3, 350.75}, Caso{"2011", 1, 999}, Caso{"2012", 0, 0}}) {
    SCOPED_TRACE(caso.anno);
    const DatiStampaQuoteSede dati = LeggiDatiStampaQuoteSede(connessione(), caso.anno);
    EXPECT_EQ(dati.righe.size(), caso.righe);
    EXPECT_DOUBLE_EQ(dati.totaleAnnualitaEuro, caso.totale);
  }
}

// ---- The template ---------------------------------------------------------------------

TEST_F(StampaQuoteSedeTest, TemplateShowsTheSharesAndTotals) {
  quoteDiProva();
  // Set true beforehand, so the final check shows that a successful render leaves the flag set.
  stato().gStampaRiuscita = true;
  stato().gRigaComando = "DEBUG";  // in a preview window
  // Empty options give no PDF path, so the destination follows the command line, which is a
  // preview here.
  StampaModelloQuoteSede(LeggiDatiStampaQuoteSede(connessione(), "2010"), {});
  ASSERT_EQ(uscita.reports.size(), 1u);
  EXPECT_EQ(uscita.reports[0].destination, Uscita::Preview);
  const std::string& html = uscita.reports[0].report.html;
  EXPECT_THAT(html, HasSubstr("Annualità 2010"));
  EXPECT_THAT(html, HasSubstr("Affitto sede"));
  EXPECT_THAT(html, HasSubstr("05/03/2010"));
  EXPECT_THAT(html, HasSubstr("300,50"));  // the subtotal of e/31
  EXPECT_THAT(html, HasSubstr("350,75"));  // the year
  // The 2011 amount must not appear anywhere in the 2010 page.
  EXPECT_THAT(html, ::testing::Not(HasSubstr("999")));
  EXPECT_TRUE(stato().gStampaRiuscita);
}

TEST_F(StampaQuoteSedeTest, PrintRendersToPdfOnAsManyPagesAsItNeeds) {
  stato().gStampaRiuscita = true;
  quoteDiProva();
  // Three rows fit on a single page.
  const fs::path breve = cartella / "breve.pdf";
  StampaModelloQuoteSede(LeggiDatiStampaQuoteSede(connessione(), "2010"),
                         {breve});
  ASSERT_TRUE(fs::exists(breve));
  EXPECT_GT(fs::file_size(breve), 0u);
  EXPECT_EQ(readBytes(breve).rfind("%PDF", 0), 0u);
  EXPECT_EQ(pagine(breve), 1);

  // 150 more shares of 1 euro each, with six-digit progressives from 100000, must overflow onto
  // further pages.
  for (int i = 0; i < 150; ++i) {
    const std::string progr = std::to_string(100000 + i);
    documento(progr, "Documento " + progr, "2010-06-01");
    quota(progr, "e", "2010", 1);
  }
  const fs::path lungo = cartella / "lungo.pdf";
  StampaModelloQuoteSede(LeggiDatiStampaQuoteSede(connessione(), "2010"),
                         {lungo});
  EXPECT_GT(pagine(lungo), 1);
  EXPECT_TRUE(uscita.reports.empty());  // a PDF is neither previewed nor printed
  EXPECT_TRUE(stato().gStampaRiuscita);
  EXPECT_TRUE(rt.messages.empty());
}

// Long descriptions and supplier names beside the dates, codes and amounts: each of these
// is read whole on the page, and the headings too (subtotal of e/31: 100,50 + 200,00 +
// 12.345,67; the year: that and 50,25).
TEST_F(StampaQuoteSedeTest, PrintNeverBreaksADateACodeOrAnAmount) {
  stato().gStampaRiuscita = true;
  quoteDiProva();
  documento("000003", "Affitto della sede amministrativa per il primo trimestre con "
                      "riscaldamento e pulizie comprese", "2010-04-02");
  // Long invoice number, tax code and supplier name sit beside the long description to force
  // wrapping in every text column.
  esegui("UPDATE ElencoGiustif SET NumFattura = 'FT-2010/000003', Riferimento_CodFisc ="
         " '02468135799', Riferimento = 'Immobiliare Crodalte S.r.l. di Orzena e Castrena'"
         " WHERE ProgrGiustificativo = '000003'");
  esegui("UPDATE SottoVociSpesa SET Descrizione = 'Costi indiretti di funzionamento della sede'"
         " WHERE CodVoceSpesa = 'e'");
  // The share is added after the updates, so the sub-item heading carries the long description
  // too.
  quota("000003", "e", "2010", 12345.67);
  const fs::path file = cartella / "quote.pdf";
  StampaModelloQuoteSede(LeggiDatiStampaQuoteSede(connessione(), "2010"),
                         {file});
  EXPECT_EQ(paroleSpezzateOTagliate(file, {"02/04/2010", "000003", "FT-2010/000003",
                                           "02468135799", "12.345,67", "12.646,17",
                                           "12.696,42", "05/03/2010", "Sottovoce", "fattura"}),
            std::vector<std::string>{});
}

TEST_F(StampaQuoteSedeTest, MissingTemplateIsReportedAndClearsTheOutcome) {
  // The program folder's own reports folder is where the template is looked for first.
  fs::create_directory(cartella / "reports");
  // The flag starts true, so clearing it can only come from the failed template lookup. The empty
  // data and empty options reach no file.
  stato().gStampaRiuscita = true;
  StampaModelloQuoteSede(DatiStampaQuoteSede{}, {});
  EXPECT_FALSE(stato().gStampaRiuscita);
  ASSERT_EQ(rt.messages.size(), 1u);
  // The message text must start with the code "53" followed by three spaces.
  EXPECT_EQ(rt.messages[0].text.rfind("53   ", 0), 0u) << rt.messages[0].text;
  EXPECT_TRUE(uscita.reports.empty());
}

// ---- The command ----------------------------------------------------------------------

TEST_F(StampaQuoteSedeTest, ClientWorkstationIsRefusedAndNothingHappens) {
  quoteDiProva();
  subtotale("CLI", "e");
  // Changed after SetUp. stampa() reads the role when it builds the request.
  stato().gRuoloPostazione = "CLIENT";
  // The refusal comes before every other step: no reload, the CLI subtotal is kept, and no report
  // is produced.
  EXPECT_EQ(stampa(), EsitoStampaQuoteSede::SoloServer);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text, "Questa funzione è abilitata solo per la postazione 'SERVER'");
  EXPECT_EQ(rt.messages[0].title, "Postazione 'CLIENT'.");
  EXPECT_EQ(rt.messages[0].icon, Icon::Information);
  EXPECT_EQ(ricariche, 0);
  EXPECT_EQ(postazioniRimaste(), "CLI");
  EXPECT_TRUE(uscita.reports.empty());
}

TEST_F(StampaQuoteSedeTest, WithoutExclusiveUseNothingIsDeletedOrPrinted) {
  quoteDiProva();
  subtotale("CLI", "e");
  subtotale("SRV", "e");
  // Drops the provider line, leaving only the multi-user section.
  impostazioni("");  // the exclusive reopening cannot be had
  EXPECT_EQ(stampa(), EsitoStampaQuoteSede::AccessoNonEsclusivo);
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[0].title, "Vordan - Multiutenza.");
  EXPECT_EQ(rt.messages[1].text, "Altre postazioni 'CLIENT' sono connesse alla base dati.");
  EXPECT_EQ(rt.messages[1].icon, Icon::None);
  EXPECT_EQ(rt.messages[1].buttons, Buttons::OK);
  // The window still reloads once after the exclusive attempt fails.
  EXPECT_EQ(ricariche, 1);
  EXPECT_EQ(postazioniRimaste(), "CLI SRV");
  EXPECT_TRUE(uscita.reports.empty());
}

TEST_F(StampaQuoteSedeTest, DeclinedPrintGoesBackToTheOrdinaryConnection) {
  quoteDiProva();
  subtotale("CLI", "e");
  // The only queued answer, consumed by the confirmation question.
  rt.queueAnswer(Answer::No);
  EXPECT_EQ(stampa(), EsitoStampaQuoteSede::Annullata);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text, Conferma);
  EXPECT_EQ(rt.messages[0].title, "Conferma stampa");
  EXPECT_EQ(rt.messages[0].buttons, Buttons::YesNo);
  EXPECT_EQ(ricariche, 1);
  // Declining keeps the other workstation's row, so deletion happens only after the print is
  // confirmed.
  EXPECT_EQ(postazioniRimaste(), "CLI");
  EXPECT_TRUE(uscita.reports.empty());
}

TEST_F(StampaQuoteSedeTest, ServerPrintsTheYearAfterDeletingOtherWorkstationsSubtotals) {
  quoteDiProva();
  subtotale("CLI", "e");
  subtotale("SRV", "e");
  // Answers the confirmation. Shares exist, so no second question follows.
  rt.queueAnswer(Answer::Yes);
  EXPECT_EQ(stampa(), EsitoStampaQuoteSede::Stampata);

  ASSERT_EQ(uscita.reports.size(), 1u);
  EXPECT_EQ(uscita.reports[0].destination, Uscita::Printer);
  EXPECT_THAT(uscita.reports[0].report.html, HasSubstr("350,75"));
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[0].text, Conferma);
  EXPECT_EQ(rt.messages[1].text, "Stampa effettuata.");
  EXPECT_EQ(rt.messages[1].title, "Stampa Quote Parte");
  EXPECT_EQ(rt.messages[1].icon, Icon::Information);
  // Only the other workstation's subtotal is deleted; this workstation's own row stays.
  EXPECT_EQ(postazioniRimaste(), "SRV");
  EXPECT_EQ(ricariche, 1);
  // The busy cursor must be off again once the command returns.
  EXPECT_FALSE(rt.hourglass());
}

TEST_F(StampaQuoteSedeTest, PrintWithoutAnyShareAsksFirst) {
  struct Caso {
    const char* nome;
    Answer risposta;
    EsitoStampaQuoteSede esito;
    std::size_t stampe;
  };
  for (const Caso& caso : {Caso{"no", Answer::No, EsitoStampaQuoteSede::NonStampata, 0},
                           Caso{"si", Answer::Yes, EsitoStampaQuoteSede::Stampata, 1}}) {
    SCOPED_TRACE(caso.nome);
    // The fixture is not rebuilt between cases, so records, reports and the reload count are reset
    // here. The CLI row is inserted again because the previous case deleted it.
    rt.clearRecord();
    uscita.reports.clear();
    ricariche = 0;
    subtotale("CLI", "e");
    // The first answer confirms the print. The second answers the question asked when no share is
    // found.
    rt.queueAnswer(Answer::Yes);
    rt.queueAnswer(caso.risposta);
    EXPECT_EQ(stampa(), caso.esito);
    ASSERT_GE(rt.messages.size(), 2u);
    EXPECT_EQ(rt.messages[1].text, "Nessuna quota parte trovata. Stampare comunque ?");
    EXPECT_EQ(rt.messages[1].title, "Stampa Quote Parte");
    // Declined: no outcome message; printed: "Stampa effettuata.".
    EXPECT_EQ(rt.messages.size(), caso.stampe ? 3u : 2u);
    EXPECT_EQ(uscita.reports.size(), caso.stampe);
    // The other workstation's rows are gone either way.
    EXPECT_EQ(postazioniRimaste(), "");
    EXPECT_EQ(ricariche, 1);
  }
}

TEST_F(StampaQuoteSedeTest, SharesOfOtherYearsOnlyPrintAnEmptyReport) {
  // Only a share of another year exists. Here no "no share found" question is asked, so two
  // messages result, and the report states that the requested year has no shares.
  quota("000002", "e", "2011", 999);
  rt.queueAnswer(Answer::Yes);
  EXPECT_EQ(stampa(), EsitoStampaQuoteSede::Stampata);
  ASSERT_EQ(uscita.reports.size(), 1u);
  EXPECT_THAT(uscita.reports[0].report.html, HasSubstr("Nessuna quota parte per l'annualità 2010"));
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[1].text, "Stampa effettuata.");
}

TEST_F(StampaQuoteSedeTest, FailedPrintIsReportedAndTheConnectionComesBack) {
  quoteDiProva();
  // Makes the first print fail in the recorder.
  uscita.failingPrints = 1;
  rt.queueAnswer(Answer::Yes);
  EXPECT_EQ(stampa(), EsitoStampaQuoteSede::NonRiuscita);
  ASSERT_EQ(rt.messages.size(), 3u);
  EXPECT_EQ(rt.messages[2].text, "La stampa non è avvenuta correttamente, riprovare.");
  EXPECT_EQ(rt.messages[2].icon, Icon::Critical);
  EXPECT_EQ(rt.messages[2].title, "Stampa Quote Parte");
  // A failed print clears the global outcome flag, and the window is still reloaded once.
  EXPECT_FALSE(stato().gStampaRiuscita);
  EXPECT_EQ(ricariche, 1);
}

}  // namespace
}  // namespace vordan::testing
