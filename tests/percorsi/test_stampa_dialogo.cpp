// "Stampa Quote Parte" where no printer is set up: the print dialog opens for each
// statement and for the summary, the user names a PDF file in it and prints, and each file
// holds its statement.
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comandi_form.h"
#include "core/stato_globale.h"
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

// The hurried user of the print dialog: the first time it opens, the proposed file is
// moved into the folder by typing the folder over the proposed one; every later time
// "Print" is pressed on the proposal as it stands, and a question to replace a file is
// answered "Sì". The proposals, the files and the questions, in order.
class UtenteFrettoloso {
 public:
  explicit UtenteFrettoloso(fs::path cartella) : cartella_(std::move(cartella)) {
    QObject::connect(&sveglia_, &QTimer::timeout, [this] { guarda(); });
    sveglia_.start(20);
  }
  const std::vector<std::string>& proposte() const { return proposte_; }
  const std::vector<fs::path>& file() const { return file_; }
  const std::vector<std::string>& domande() const { return domande_; }

 private:
  void guarda() {
    QWidget* modale = QApplication::activeModalWidget();
    if (auto* domanda = qobject_cast<QMessageBox*>(modale)) {
      domande_.push_back(domanda->text().toStdString());
      QAbstractButton* si = domanda->button(QMessageBox::Yes);
      QTest::mouseClick(si ? si : domanda->buttons().front(), Qt::LeftButton);
      return;
    }
    auto* dialogo = qobject_cast<QPrintDialog*>(modale);
    if (!dialogo) return;
    // A dialog may take the place of the one before in memory: each is marked when seen.
    if (dialogo->property("visto").toBool()) {  // still open after its question: given up
      dialogo->reject();
      return;
    }
    dialogo->setProperty("visto", true);
    auto* nome = dialogo->findChild<QLineEdit*>("filename");
    auto* pulsanti = dialogo->findChild<QDialogButtonBox*>();
    if (!nome || !pulsanti || !nome->isEnabled()) {
      ADD_FAILURE() << "the print dialog offers no file";
      dialogo->reject();
      return;
    }
    proposte_.push_back(nome->text().toStdString());
    if (file_.empty()) {
      // The proposed folder selected and typed over.
      nome->setSelection(0, static_cast<int>(nome->text().lastIndexOf('/')) + 1);
      QTest::keyClicks(nome, QString::fromStdString(cartella_.string()) + "/");
    } else if (fs::path(proposte_.back()).parent_path() != cartella_) {
      // Nothing is written outside the case's folder.
      ADD_FAILURE() << proposte_.back() << " is not proposed in " << cartella_;
      dialogo->reject();
      return;
    }
    file_.push_back(nome->text().toStdString());
    // Pressed from the event loop: a question the press brings is then met here again.
    QTimer::singleShot(0, pulsanti->button(QDialogButtonBox::Ok), [pulsanti] {
      QTest::mouseClick(pulsanti->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
  }
  fs::path cartella_;
  QTimer sveglia_;
  std::vector<std::string> proposte_;
  std::vector<fs::path> file_;
  std::vector<std::string> domande_;
};

class StampaDialogo : public PercorsoSuPraticaConQuote {};

// The demo dossier (the parameter) with its documents, the invoice shared on the first
// activity and the payslip on the second: a statement for each.
class StampaDueAttivita : public Percorso, public ::testing::WithParamInterface<PraticaDemo> {
 protected:
  void SetUp() override {
    Percorso::SetUp();
    ASSERT_NO_FATAL_FAILURE(primoAvvioConPratiche());
    ASSERT_NO_FATAL_FAILURE(scegli(GetParam()));
    ASSERT_NO_FATAL_FAILURE(documentiDemoDalRegistro(*this));
    attivita = righe("SELECT IdAttivita FROM Corsi WHERE NumPratica = '" + stato().gNumPratica +
                     "' ORDER BY IdAttivita LIMIT 2");
    ASSERT_EQ(attivita.size(), 2u);
    ASSERT_NO_FATAL_FAILURE(quotaSuAttivita(*this, "000001", std::stol(attivita[0][0]), "1000,00"));
    ASSERT_NO_FATAL_FAILURE(quotaSuAttivita(*this, "000002", std::stol(attivita[1][0]), "850,00"));
    rt.clearRecord();
  }
  Righe attivita;
};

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

// Two activities' statements and the summary, each accepted as the dialog proposes it:
// three files of their own beside each other, and no question to replace one.
TEST_P(StampaDueAttivita, EachStatementIsProposedAFileOfItsOwn) {
  ASSERT_TRUE(QPrinterInfo::defaultPrinter().isNull()) << "a printer is set up here";
  report::setReportOutput(nullptr);  // the program's own output, with its dialog
  const fs::path cartella = demo() / "pdf";
  fs::create_directories(cartella);
  UtenteFrettoloso utente(cartella);
  inFinestra("StQuoteParte", [](forms::Form& f) {
    prova::clicca(f, "optTutti");
    prova::clicca(f, "cmdConfer");
    prova::clicca(f, "CmdContoEconomico");
    prova::clicca(f, "cmdAnnul");
  });
  rispondi("Confermando l'operazione verrà prodotta la stampa in modalità BOZZA del conto economico.",
           forms::Answer::Yes);
  comandi::cmdStampa();

  EXPECT_EQ(utente.domande(), std::vector<std::string>{});
  const std::string pratica = "2001-0405";
  std::vector<std::string> nomi;
  for (const std::string& proposta : utente.proposte()) nomi.push_back(fs::path(proposta).filename().string());
  EXPECT_EQ(nomi, (std::vector<std::string>{"Quote Parte " + pratica + " attività " + attivita[0][0] + ".pdf",
                                            "Quote Parte " + pratica + " attività " + attivita[1][0] + ".pdf",
                                            "Riepilogo " + pratica + ".pdf"}))
      << ::testing::PrintToString(notizie());
  ASSERT_EQ(utente.file().size(), 3u);
  for (const fs::path& f : utente.file()) {
    EXPECT_EQ(f.parent_path(), cartella) << f;
    EXPECT_FALSE(testoPdf(f).empty()) << f;
  }
  EXPECT_NE(testoPdf(utente.file()[0]), testoPdf(utente.file()[1]));
}

INSTANTIATE_TEST_SUITE_P(Raggruppata, StampaDialogo, ::testing::Values(praticaDemo("2001/0405")),
                         [](const auto& info) { return info.param.nome(); });
INSTANTIATE_TEST_SUITE_P(Raggruppata, StampaDueAttivita, ::testing::Values(praticaDemo("2001/0405")),
                         [](const auto& info) { return info.param.nome(); });

}  // namespace
}  // namespace vordan::percorsi
