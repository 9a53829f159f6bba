// "Stampa Quote Parte" where the program sees no printer: the print dialog opens for each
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
#include "nessuna_stampante.h"
#include "platform/forms/runtime.h"
#include "platform/report/report_output.h"
#include "pratica_demo.h"
#include "quote.h"
#include "stampe.h"

namespace vordan::percorsi {
namespace {

// The user of the print dialog. Each time one opens, what it proposes is noted; then the
// user either types a name of its own into the folder ("stampa_1.pdf", "stampa_2.pdf", ...)
// or, hurried, keeps the proposal: the first time moved into the folder by typing the
// folder over the proposed one, every later time as it stands. Then "Print" is pressed,
// and a question to replace a file is answered "Sì" and noted.
class UtenteDialogoStampa {
 public:
  enum class Nomi { Propri, Proposti };
  explicit UtenteDialogoStampa(fs::path cartella, Nomi nomi = Nomi::Propri)
      : cartella_(std::move(cartella)), nomi_(nomi) {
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
    // A dialog may take the place of the one before in memory: each is marked when seen,
    // and when "Print" was pressed in it. Still open after that press (a question came
    // and went), the print is given up.
    if (dialogo->property("premuto").toBool()) {
      dialogo->reject();
      return;
    }
    if (dialogo->property("visto").toBool()) return;
    dialogo->setProperty("visto", true);
    auto* nome = dialogo->findChild<QLineEdit*>("filename");
    auto* pulsanti = dialogo->findChild<QDialogButtonBox*>();
    if (!nome || !pulsanti || !nome->isEnabled()) {
      ADD_FAILURE() << "the print dialog offers no file";
      dialogo->reject();
      return;
    }
    proposte_.push_back(nome->text().toStdString());
    if (!scriviNome(*nome)) {
      dialogo->reject();
      return;
    }
    file_.push_back(nome->text().toStdString());
    // Pressed from the event loop: a question the press brings is then met here again.
    QTimer::singleShot(0, pulsanti->button(QDialogButtonBox::Ok), [dialogo, pulsanti] {
      dialogo->setProperty("premuto", true);
      QTest::mouseClick(pulsanti->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
  }
  // The file name as the user leaves it in the box; false when the print is given up.
  bool scriviNome(QLineEdit& nome) {
    const QString cartella = QString::fromStdString(cartella_.string()) + "/";
    if (nomi_ == Nomi::Propri) {
      nome.selectAll();
      QTest::keyClicks(&nome, cartella + "stampa_" + QString::number(file_.size() + 1) + ".pdf");
    } else if (file_.empty()) {
      nome.setSelection(0, static_cast<int>(nome.text().lastIndexOf('/')) + 1);
      QTest::keyClicks(&nome, cartella);
    } else if (fs::path(proposte_.back()).parent_path() != cartella_) {
      // Nothing is written outside the case's folder.
      ADD_FAILURE() << proposte_.back() << " is not proposed in " << cartella_;
      return false;
    }
    return true;
  }
  fs::path cartella_;
  Nomi nomi_;
  QTimer sveglia_;
  std::vector<std::string> proposte_;
  std::vector<fs::path> file_;
  std::vector<std::string> domande_;
};

// "Stampa Quote Parte" with every declared share: the statements, then the summary, whose
// confirmation is answered Yes; the window is then closed.
void stampaQuoteERiepilogo(Percorso& percorso) {
  percorso.inFinestra("StQuoteParte", [&percorso](forms::Form& f) {
    prova::clicca(f, "optTutti");
    prova::clicca(f, "cmdConfer");
    stampaRiepilogo(percorso, f);
    prova::clicca(f, "cmdAnnul");
  });
  percorso.premiComando("cmdStampa");
}

class StampaDialogo : public SenzaStampanti<PercorsoSuPraticaConQuote> {};

// The demo dossier (the parameter) with its documents, the invoice shared on the first
// activity and the payslip on the second: a statement for each.
class StampaDueAttivita : public SenzaStampanti<Percorso>, public ::testing::WithParamInterface<PraticaDemo> {
 protected:
  void SetUp() override {
    SenzaStampanti::SetUp();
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
  ASSERT_TRUE(QPrinterInfo::availablePrinterNames().isEmpty()) << "the program sees a printer";
  report::setReportOutput(nullptr);  // the program's own output, with its dialog
  conUtenteDellaStampa();
  fs::create_directories(demo() / "pdf");
  UtenteDialogoStampa utente(demo() / "pdf");
  stampaQuoteERiepilogo(*this);
  EXPECT_EQ(utente.domande(), std::vector<std::string>{});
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
  ASSERT_TRUE(QPrinterInfo::availablePrinterNames().isEmpty()) << "the program sees a printer";
  report::setReportOutput(nullptr);  // the program's own output, with its dialog
  conUtenteDellaStampa();
  const fs::path cartella = demo() / "pdf";
  fs::create_directories(cartella);
  UtenteDialogoStampa utente(cartella, UtenteDialogoStampa::Nomi::Proposti);
  stampaQuoteERiepilogo(*this);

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
