// "Stampa Quote Parte" where no printer is set up: the print dialog opens for each
// statement and for the summary, the user names a PDF file in it and prints, and each file
// holds its statement.
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comandi_form.h"
#include "platform/forms/runtime.h"
#include "platform/report/report_output.h"
#include "pratica_demo.h"
#include "principale/main_comandi.h"
#include "quote.h"
#include "stampe.h"

namespace vordan::percorsi {
namespace {

// The user of the print dialog: each time one opens, the next file name is typed into its
// file box and "Print" pressed. The names used, in order.
class UtenteDialogoStampa {
 public:
  explicit UtenteDialogoStampa(fs::path cartella) : cartella_(std::move(cartella)) {
    QObject::connect(&sveglia_, &QTimer::timeout, [this] { guarda(); });
    sveglia_.start(20);
  }
  const std::vector<fs::path>& file() const { return file_; }

 private:
  void guarda() {
    auto* dialogo = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    if (!dialogo || dialogo == ultimo_) return;
    ultimo_ = dialogo;
    auto* nome = dialogo->findChild<QLineEdit*>("filename");
    auto* pulsanti = dialogo->findChild<QDialogButtonBox*>();
    if (!nome || !pulsanti || !nome->isEnabled()) {
      ADD_FAILURE() << "the print dialog offers no file";
      dialogo->reject();
      return;
    }
    file_.push_back(cartella_ / ("stampa_" + std::to_string(file_.size() + 1) + ".pdf"));
    nome->selectAll();
    QTest::keyClicks(nome, QString::fromStdString(file_.back().string()));
    QTest::mouseClick(pulsanti->button(QDialogButtonBox::Ok), Qt::LeftButton);
  }
  fs::path cartella_;
  QTimer sveglia_;
  QPrintDialog* ultimo_ = nullptr;
  std::vector<fs::path> file_;
};

class StampaDialogo : public PercorsoSuPraticaConQuote {};

TEST_P(StampaDialogo, EachStatementAndTheSummaryGoThroughThePrintDialogIntoTheirPdf) {
  ASSERT_TRUE(QPrinterInfo::defaultPrinter().isNull()) << "a printer is set up here";
  report::setReportOutput(nullptr);  // the program's own output, with its dialog
  fs::create_directories(demo() / "pdf");
  UtenteDialogoStampa utente(demo() / "pdf");
  inFinestra("StQuoteParte", [](forms::Form& f) {
    prova::clicca(f, "optTutti");
    prova::clicca(f, "cmdConfer");
    prova::clicca(f, "CmdContoEconomico");
    prova::clicca(f, "cmdAnnul");
  });
  rispondi("Confermando l'operazione verrà prodotta la stampa in modalità BOZZA del conto economico.",
           forms::Answer::Yes);
  comandi::cmdStampa();
  // The statements of every activity, then the summary.
  ASSERT_EQ(utente.file().size(), 2u) << ::testing::PrintToString(notizie());
  for (const fs::path& f : utente.file()) {
    ASSERT_TRUE(fs::exists(f)) << f;
    EXPECT_FALSE(testoPdf(f).empty()) << f;
  }
  EXPECT_EQ(notizie(), (std::vector<std::string>{
                           "Stampa Quote Parte: Stampa effettuata.",
                           "Conferma stampa.: Confermando l'operazione verrà prodotta la stampa in modalità "
                           "BOZZA del conto economico.\r\nVerranno prese in considerazione TUTTE le quote parte "
                           "quietanzate di TUTTE le attività della pratica (rendicontate o meno in TM5800).",
                           forms::defaultTitle() + ": Stampa effettuata."}));
}

INSTANTIATE_TEST_SUITE_P(Raggruppata, StampaDialogo, ::testing::Values(praticaDemo("2001/0405")),
                         [](const auto& info) { return info.param.nome(); });

}  // namespace
}  // namespace vordan::percorsi
