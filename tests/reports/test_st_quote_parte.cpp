// The print window as the user drives it: the dossier and the activity list, the preview
// following the choices, the print of the statements from the window, and a failure inside
// the window that leaves the caller free to close the exclusive handle and reconnect.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/connessioni.h"
#include "reports/st_quote_parte.h"
#include "test_stampa_quote_prova.h"

namespace vordan::testing {
namespace {

namespace fs = std::filesystem;
using reports::StQuoteParte;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

class FinestraStQuoteParte : public ConPraticaDiProva {
 protected:
  void SetUp() override {
    ConPraticaDiProva::SetUp();
    prova::praticaDiLavoro();
  }

  static int righeGriglia(const StQuoteParte& f) {
    auto* griglia = f.control<QTableView>("DBGridDataAnteprima");
    return griglia->isVisibleTo(&f) ? griglia->model()->rowCount() : 0;
  }
  static void scegliAttivita(StQuoteParte& f, int indice) {
    auto* combo = f.control<QComboBox>("cmbCorsi");
    combo->setCurrentIndex(indice);
    emit combo->activated(indice);
  }
};

TEST_F(FinestraStQuoteParte, PreviewFollowsTheChoices) {
  StQuoteParte f(connessione());
  f.load();
  // The pointer left busy by whatever ran before: every activation gives the normal one.
  rt.setHourglass(true);
  f.runActivate();
  EXPECT_FALSE(rt.hourglass());
  EXPECT_EQ(f.windowTitle(), "Stampa Quote Parte");
  EXPECT_EQ(f.control<QLabel>("lblNumPratica")->text(), "12/2008");
  EXPECT_EQ(f.control<QLabel>("lblDataDetermina")->text(), "01/02/2008");
  auto* combo = f.control<QComboBox>("cmbCorsi");
  ASSERT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->itemText(0), "Tutte le attività");
  EXPECT_EQ(combo->itemText(2), "502 - 7 - 2008 - 1 - Contabilità");
  EXPECT_FALSE(f.control<QPushButton>("CmdContoEconomico")->isVisibleTo(&f));
  // Nothing chosen: the dossier's paid shares, as a print now would take them.
  EXPECT_EQ(righeGriglia(f), 6);

  f.control<QRadioButton>("optTutti")->click();
  EXPECT_EQ(combo->currentIndex(), 0);
  EXPECT_EQ(righeGriglia(f), 7);
  auto* griglia = f.control<QTableView>("DBGridDataAnteprima");
  EXPECT_EQ(griglia->model()->headerData(16, Qt::Horizontal).toString(), "Quota Parte E.");
  EXPECT_EQ(griglia->model()->index(0, 16).data().toString(), "300,00");
  EXPECT_EQ(griglia->model()->index(0, 12).data().toString(), "01/02/08");

  scegliAttivita(f, 2);
  EXPECT_EQ(righeGriglia(f), 1);
  EXPECT_EQ(f.criteri().corsoScelto, "502");

  esegui("UPDATE ElencoGiustif SET DataQuietanza = NULL");
  f.control<QRadioButton>("optQuietanzati")->click();
  EXPECT_EQ(righeGriglia(f), 0);
  EXPECT_TRUE(f.control<QLabel>("lblNessunGiust")->isVisibleTo(&f));
}

TEST_F(FinestraStQuoteParte, PrintFromTheWindow) {
  esegui("UPDATE Direttiva SET AssocMacrovoci = 'S'");
  StQuoteParte f(connessione());
  f.opzioni = opzioni;
  f.load();
  f.runActivate();
  EXPECT_TRUE(f.control<QPushButton>("CmdContoEconomico")->isVisibleTo(&f));
  scegliAttivita(f, 1);
  f.control<QRadioButton>("optTutti")->click();
  f.control<QPushButton>("cmdConfer")->click();
  EXPECT_TRUE(fs::exists(pdf.path() / "StampaQP_Pieno_501_SenzaPartner.pdf"));
  EXPECT_TRUE(fs::exists(pdf.path() / "StampaQP_Pieno_501_PRTNR01.pdf"));
  EXPECT_FALSE(fs::exists(pdf.path() / "StampaQP_Pieno_502_SenzaPartner.pdf"));
  EXPECT_EQ(rt.messages.back().text, "Stampa effettuata.");
}

// "Impostazioni" opens the printer setup on the printer in use; the statements and the
// summary printed after an OK go to the printer and page chosen there, Annulla changes
// nothing.
TEST_F(FinestraStQuoteParte, PrinterSetupChoosesThePrinterOfTheFollowingPrints) {
  esegui("UPDATE Direttiva SET AssocMacrovoci = 'S'");
  StQuoteParte f(connessione());
  f.load();
  f.runActivate();
  auto* impostazioni = f.control<QPushButton>("cmdImpostaStampante");
  EXPECT_EQ(impostazioni->text(), "Impostazioni");
  EXPECT_TRUE(impostazioni->isVisibleTo(&f));
  scegliAttivita(f, 2);  // one statement
  f.control<QRadioButton>("optTutti")->click();
  const auto stampaBozza = [&] {
    uscita.reports.clear();
    f.control<QPushButton>("cmdConfer")->click();
    EXPECT_EQ(rt.messages.back().text, "Stampa effettuata.");
    std::vector<std::string> stampanti;
    for (const auto& r : uscita.reports) {
      EXPECT_EQ(r.destination, report::RecordedReport::Destination::Printer);
      stampanti.push_back(r.report.printer.name + "|" + r.report.printer.paperSize + "|" +
                          (r.report.printer.landscape ? "orizzontale" : "verticale"));
    }
    return stampanti;
  };
  EXPECT_THAT(stampaBozza(), ElementsAre("||verticale"));

  rt.queuePrinterSetup(forms::PrinterSetup{"Ufficio 2", "A3", true});
  impostazioni->click();
  EXPECT_THAT(stampaBozza(), ElementsAre("Ufficio 2|A3|orizzontale"));

  rt.queuePrinterSetup(std::nullopt);  // Annulla
  impostazioni->click();
  EXPECT_THAT(stampaBozza(), ElementsAre("Ufficio 2|A3|orizzontale"));
  // Each setup opened on the printer in use.
  ASSERT_EQ(rt.printerSetupRequests.size(), 2u);
  EXPECT_EQ(rt.printerSetupRequests[0].printer, "");
  EXPECT_EQ(rt.printerSetupRequests[1].printer, "Ufficio 2");
  EXPECT_EQ(rt.printerSetupRequests[1].paperSize, "A3");
  EXPECT_TRUE(rt.printerSetupRequests[1].landscape);

  // The income-statement summary of the same window.
  uscita.reports.clear();
  rt.queueAnswer(forms::Answer::Yes);
  f.control<QPushButton>("CmdContoEconomico")->click();
  ASSERT_EQ(uscita.reports.size(), 1u);
  EXPECT_EQ(uscita.reports[0].report.title, "StampaSez5C_RiepilogoC");
  EXPECT_EQ(uscita.reports[0].report.printer.name, "Ufficio 2");
}

// The main window's print command, as it runs the window: a failure inside it is shown
// and the daily connection is open again afterwards, the exclusive handle closed.
TEST_F(FinestraStQuoteParte, FailureInsideTheWindowGivesTheDatabaseBack) {
  esegui("DROP TABLE SommaVociCorsi");
  rt.onModal([](forms::Form& finestra) {
    EXPECT_FALSE(connessione().isOpen());
    EXPECT_TRUE(databaseDAO().isOpen());
    finestra.findChild<QRadioButton*>("optTutti")->click();
    finestra.findChild<QPushButton*>("cmdConfer")->click();
  });
  EXPECT_NO_THROW(reports::MostraStQuoteParte());
  EXPECT_TRUE(connessione().isOpen());
  EXPECT_FALSE(databaseDAO().isOpen());
  bool errore = false;
  for (const auto& m : rt.messages) errore = errore || m.text.rfind("Errore ", 0) == 0;
  EXPECT_TRUE(errore);

  // The window that cannot even load: the same.
  connessione().execute("DROP VIEW IF EXISTS QryRiepilogo");
  rt.messages.clear();
  EXPECT_NO_THROW(reports::MostraStQuoteParte());
  EXPECT_TRUE(connessione().isOpen());
  EXPECT_FALSE(databaseDAO().isOpen());
  ASSERT_FALSE(rt.messages.empty());
  EXPECT_THAT(rt.messages.front().text, HasSubstr("Errore"));
}

// The window beneath the print window reads through the daily connection as soon as it is
// activated again, which happens the moment "Annulla/Esci" closes the print window: by then
// the connection is open again (a closed one answered 3704), after a failed print too.
TEST_F(FinestraStQuoteParte, WindowBeneathIsActivatedWithTheConnectionOpen) {
  class Sotto final : public forms::Form {
   public:
    Sotto() : Form("Sotto") {}
    int letture = 0;

   protected:
    void onActivate() override {
      connessione().scalar("SELECT count(*) FROM Corsi");
      ++letture;
    }
  } sotto;
  rt.showModeless(sotto);
  ASSERT_EQ(sotto.letture, 1);
  for (const bool guasto : {false, true}) {
    SCOPED_TRACE(guasto ? "after a failed print" : "closed at once");
    if (guasto) esegui("DROP TABLE SommaVociCorsi");
    rt.messages.clear();
    rt.onModal([guasto](forms::Form& finestra) {
      if (guasto) {
        finestra.findChild<QRadioButton*>("optTutti")->click();
        finestra.findChild<QPushButton*>("cmdConfer")->click();
      }
      finestra.findChild<QPushButton*>("cmdAnnul")->click();
    });
    const int prima = sotto.letture;
    EXPECT_NO_THROW(reports::MostraStQuoteParte());
    EXPECT_EQ(sotto.letture, prima + 1);
    for (const auto& m : rt.messages) EXPECT_THAT(m.text, Not(HasSubstr("3704")));
    EXPECT_TRUE(connessione().isOpen());
  }
}

}  // namespace
}  // namespace vordan::testing
