// What a user sees of the two cost-share forms: every command has a caption and an icon,
// the developer command stays hidden outside DEBUG, every box of the share frame is named by
// a label tied to it, the summary grids name their columns, and the forms open at a size
// that fits a 1024x768 screen with every command readable.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <functional>
#include <string>
#include <vector>

#include "casella_calcolata.h"
#include "comandi_form.h"
#include "dati_rendicon.h"
#include "desktop_scuro.h"
#include "shares/rendicon_form.h"
#include "shares/rendicon_r_form.h"

namespace vordan::testing {
namespace {

using shares::Rendicon;
using shares::RendiconR;

// The boxes of `frame` the user sees that no label of the frame names.
std::vector<std::string> caselleSenzaEtichetta(QWidget& frame) {
  std::vector<std::string> senza;
  const auto etichette = frame.findChildren<QLabel*>();
  for (QLineEdit* box : frame.findChildren<QLineEdit*>()) {
    if (!box->isVisibleTo(&frame)) continue;
    bool nominata = false;
    for (const QLabel* l : etichette)
      if (l->buddy() == box && !l->text().trimmed().isEmpty()) nominata = true;
    if (!nominata) senza.push_back(box->objectName().toStdString());
  }
  return senza;
}

// The commands among `nomi` without a caption, or without an icon.
std::vector<std::string> comandiMuti(QWidget& form, const std::vector<const char*>& nomi) {
  std::vector<std::string> muti;
  for (const char* nome : nomi) {
    auto* p = form.findChild<QPushButton*>(nome);
    if (p == nullptr || p->text().trimmed().isEmpty() || p->icon().isNull())
      muti.push_back(nome);
  }
  return muti;
}

// The commands among `nomi` whose caption does not fit their width at the form's size.
std::vector<std::string> comandiStretti(QWidget& form, const std::vector<const char*>& nomi) {
  // The scripted run time never shows the form: lay it out from the top down as a show would.
  form.layout()->activate();
  for (QWidget* w : form.findChildren<QWidget*>())
    if (w->layout() != nullptr) w->layout()->activate();
  std::vector<std::string> stretti;
  for (const char* nome : nomi) {
    auto* p = form.findChild<QPushButton*>(nome);
    if (p != nullptr && p->isVisibleTo(&form) && p->width() < p->minimumSizeHint().width())
      stretti.push_back(nome);
  }
  return stretti;
}

std::vector<std::string> intestazioniVisibili(const QTableWidget* g) {
  std::vector<std::string> r;
  for (int c = 0; c < g->columnCount(); ++c) {
    if (g->isColumnHidden(c)) continue;
    const QTableWidgetItem* i = g->horizontalHeaderItem(c);
    r.push_back(i == nullptr ? std::string() : i->text().toStdString());
  }
  return r;
}

const std::vector<const char*> kComandiRendicon = {
    "Cmd_Inserzione", "Cmd_Modifica", "Cmd_Cancella", "cmd_salva",  "cmd_Annulla",
    "Cmd_Visualiz",   "cmdMaxImportoIndiretto", "cmdGruppiSpesa", "cmdSelezion",
    "cmdAiuto",       "cmdEsci", "CmdForzatureDebug"};
const std::vector<const char*> kComandiRendiconR = {
    "Cmd_Inserzione", "Cmd_Modifica", "Cmd_Cancella", "cmd_salva", "cmd_Annulla",
    "Cmd_Visualiz",   "cmdSelezion",  "cmdAiuto",     "cmdEsci"};

class AspettoRendicon : public ConRendicon {
 protected:
  void SetUp() override {
    ConRendicon::SetUp();
    esegui("UPDATE Corsi SET NumDetermina = 'D-12', DataDetermina = '01/02/2006'");
    documento("000001", 1, 400);
    quota("000001", 101, "a", 1, 600, 1161762);
    quota("000001", 101, "b", 5, 1, 1936);
  }
  // The form shown and active, its summary open, and its computed amounts tried by a click
  // and typed keys.
  template <class F>
  void provaImportiCalcolati() {
    apri<F>([](F& f) {
      f.show();
      f.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
      prova::clicca(f, "Cmd_Visualiz");
      for (const char* nome :
           {"txt_QuotaRimanente", "txt_QuotaRimanenteEuro", "txt_Tot", "txt_TotEuro"})
        prova::verificaCasellaCalcolata(f, nome);
      f.hide();
    });
  }
  template <class F>
  void apri(std::function<void(F&)> utente) {
    F finestra;
    rt.onModal([&](forms::Form& f) { utente(static_cast<F&>(f)); });
    rt.showModal(finestra);
  }
};

TEST_F(AspettoRendicon, ActivityFormCommandsHaveCaptionsAndIconsAndFitAt1024) {
  stato().gRigaComando = "";
  apri<Rendicon>([&](Rendicon& r) {
    EXPECT_EQ(comandiMuti(r, kComandiRendicon), std::vector<std::string>{});
    EXPECT_EQ(r.cmdMaxImportoIndiretto->text().toStdString(), "Calcola 20% Costi Diretti");
    EXPECT_EQ(r.cmdGruppiSpesa->text().toStdString(), "Raggruppamento voci spesa");
    EXPECT_EQ(r.cmdSelezion->text().toStdString(), "Impostazione Criteri");
    EXPECT_EQ(r.cmdEsci->text().toStdString(), "Esci");
    EXPECT_FALSE(r.CmdForzatureDebug->isVisibleTo(&r));
    EXPECT_LE(r.width(), 1024);
    EXPECT_LE(r.height(), 768);
    EXPECT_EQ(comandiStretti(r, kComandiRendicon), std::vector<std::string>{});
  });
}

TEST_F(AspettoRendicon, ActivityFormShowsTheDeveloperCommandOnlyUnderDebug) {
  stato().gRigaComando = "DEBUG";
  apri<Rendicon>([&](Rendicon& r) {
    EXPECT_TRUE(r.CmdForzatureDebug->isVisibleTo(&r));
    EXPECT_EQ(r.CmdForzatureDebug->text().toStdString(), "forzature MDB");
  });
}

TEST_F(AspettoRendicon, ActivityFormNamesEveryShareBoxAndSummaryColumn) {
  apri<Rendicon>([&](Rendicon& r) {
    ASSERT_EQ(r.lblNumRecord->text().toStdString(), "Num.Rec 1 di 1");
    EXPECT_TRUE(r.txtNumFattura->isVisibleTo(r.Frame1));  // an invoice: its number too
    EXPECT_EQ(caselleSenzaEtichetta(*r.Frame1), std::vector<std::string>{});
    EXPECT_EQ(r.lblStato->buddy(), r.maskDataQuietanza);
    prova::clicca(r, "Cmd_Visualiz");
    // The summary opens over the share frame: the form at its own size still holds it.
    EXPECT_LE(r.layout()->minimumSize().height(), r.height());
    ASSERT_EQ(r.GridRiepilogo->rowCount(), 2);
    const auto colonne = intestazioniVisibili(r.GridRiepilogo);
    ASSERT_GE(colonne.size(), 8u);
    // The codes speak for themselves; every other column has its caption.
    for (std::size_t c = 2; c < colonne.size(); ++c) EXPECT_FALSE(colonne[c].empty()) << c;
    EXPECT_EQ(r.GridRiepilogo->item(0, 8)->text().toStdString(), "600,00");
    EXPECT_EQ(intestazioniVisibili(r.dbGridSubTotali),
              (std::vector<std::string>{"", "", "Sotto-Voce di Spesa", "Totale L.", "Totale E."}));
    // The amounts carry their separators: lire whole, euro with two decimals.
    ASSERT_GE(r.dbGridSubTotali->rowCount(), 1);
    EXPECT_EQ(r.dbGridSubTotali->item(0, 3)->text().toStdString(), "1.161.762");
    EXPECT_EQ(r.dbGridSubTotali->item(0, 4)->text().toStdString(), "600,00");
    EXPECT_EQ(r.txt_Tot->text().toStdString(), "1.163.698");
    EXPECT_EQ(r.txt_TotEuro->text().toStdString(), "601,00");
  });
}

TEST_F(AspettoRendicon, DocumentFormCommandsHaveCaptionsAndIconsAndFitAt1024) {
  apri<RendiconR>([&](RendiconR& f) {
    EXPECT_EQ(comandiMuti(f, kComandiRendiconR), std::vector<std::string>{});
    EXPECT_EQ(f.cmdSelezion->text().toStdString(), "Impostazione Criteri");
    EXPECT_EQ(f.cmdEsci->text().toStdString(), "Esci");
    EXPECT_LE(f.width(), 1024);
    EXPECT_LE(f.height(), 768);
    EXPECT_EQ(comandiStretti(f, kComandiRendiconR), std::vector<std::string>{});
  });
}

TEST_F(AspettoRendicon, DocumentFormNamesEveryShareBoxAndHoldsTheSummary) {
  apri<RendiconR>([&](RendiconR& f) {
    ASSERT_FALSE(f.txtCodGiustificativo->text().isEmpty());
    EXPECT_EQ(caselleSenzaEtichetta(*f.Fra_QuotaParte), std::vector<std::string>{});
    // The document's total and the share carry their separators.
    EXPECT_EQ(f.lblImporto->text().toStdString(), "1.936.270");
    EXPECT_EQ(f.lblImportoEuro->text().toStdString(), "1.000,00");
    prova::clicca(f, "Cmd_Visualiz");
    EXPECT_LE(f.layout()->minimumSize().height(), f.height());
    EXPECT_EQ(f.txt_Tot->text().toStdString(), "1.163.698");
    EXPECT_EQ(f.txt_TotEuro->text().toStdString(), "601,00");
  });
}

// The remaining amount and the totals are computed: a click takes the focus, typing there
// changes no box, the Tab key passes them by.
TEST_F(AspettoRendicon, ComputedAmountsOfBothFormsTakeNoTyping) {
  provaImportiCalcolati<Rendicon>();
  provaImportiCalcolati<RendiconR>();
}

// The lire amounts are greyed out (the dossier keeps euro): on a dark desktop the grey
// boxes still show their amounts in dark text, not the desktop's light one.
TEST_F(AspettoRendicon, GreyAmountBoxesStayReadableOnADarkDesktop) {
  const DarkDesktop desktop;
  const auto leggibili = [](forms::Form& f) {
    prova::clicca(f, "Cmd_Visualiz");
    for (const char* nome : {"txt_QuotaRimanente", "txt_Tot", "txt_TotEuro"}) {
      auto* box = f.control<QLineEdit>(nome);
      ASSERT_FALSE(box->text().isEmpty()) << nome;
      EXPECT_GE(drawnContrast(box), 128) << nome;
    }
  };
  apri<Rendicon>([&](Rendicon& r) { leggibili(r); });
  apri<RendiconR>([&](RendiconR& f) { leggibili(f); });
}

}  // namespace
}  // namespace vordan::testing
