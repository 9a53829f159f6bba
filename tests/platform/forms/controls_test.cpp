// The control factory: controls named and captioned as asked, text crossing between the
// program's UTF-8 and Qt intact; list grids with amounts shown as the program writes them,
// columns fitted to header and content, and cut texts whole in their tooltips.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QToolTip>
#include <QWheelEvent>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QHBoxLayout>
#include <QStyleFactory>
#include <QWidget>
#include <functional>
#include <string>
#include <string_view>

#include "platform/forms/controls.h"
#include "platform/forms/value_width.h"
#include "testo_intero.h"
#include "valori_interi.h"

namespace vordan::forms {
namespace {

TEST(Controls, TextCrossesBetweenUtf8AndQtIntact) {
  for (const std::string text : {"", "Modalità", "Sì, perché € 10", "Straße\tß"}) {
    EXPECT_EQ(fromQt(toQt(text)), text);
    EXPECT_EQ(toQt(text).size(), QString::fromUtf8(text.c_str()).size()) << text;
  }
  // A view into a longer text ends where the view ends.
  const std::string_view sentence = "Sì, grazie";
  EXPECT_EQ(toQt(sentence.substr(0, 3)), QString::fromUtf8("Sì"));
}

TEST(Controls, EachControlIsAChildFoundByItsNameWithItsCaption) {
  QWidget form;
  newLabel(&form, "lblModalita", "Modalità di funzionamento");
  newButton(&form, "cmdOK", "Sì");
  newCheckBox(&form, "ckCambia", "Cambia colore");
  newOption(&form, "OptValuta(1)", "Euro");
  newGroupBox(&form, "Frame1", "Visualizzazione");
  newTextBox(&form, "txtEmail");
  QComboBox* list = newComboBox(&form, "cmbAnnoGest");

  auto caption = [&](auto* control) { return control ? fromQt(control->text()) : "<none>"; };
  EXPECT_EQ(caption(form.findChild<QLabel*>("lblModalita")), "Modalità di funzionamento");
  EXPECT_EQ(caption(form.findChild<QPushButton*>("cmdOK")), "Sì");
  EXPECT_EQ(caption(form.findChild<QCheckBox*>("ckCambia")), "Cambia colore");
  EXPECT_EQ(caption(form.findChild<QRadioButton*>("OptValuta(1)")), "Euro");
  EXPECT_EQ(caption(form.findChild<QLineEdit*>("txtEmail")), "");
  ASSERT_NE(form.findChild<QGroupBox*>("Frame1"), nullptr);
  EXPECT_EQ(fromQt(form.findChild<QGroupBox*>("Frame1")->title()), "Visualizzazione");
  EXPECT_EQ(form.findChild<QComboBox*>("cmbAnnoGest"), list);
  EXPECT_EQ(list->sizeAdjustPolicy(), QComboBox::AdjustToContents);
}

// A highlight's colour is kept where it reads on the window, and lightened on a dark one.
TEST(Controls, AHighlightStandsApartFromItsBackground) {
  const QColor chiaro(239, 239, 239), scuro(49, 54, 59);
  for (const QColor colore : {QColor(0, 0, 160), QColor(0xC0, 0, 0)}) {
    EXPECT_EQ(highlightOn(colore, chiaro), colore) << colore.name().toStdString();
    const QColor disegnato = highlightOn(colore, scuro);
    EXPECT_GE(qGray(disegnato.rgb()) - qGray(scuro.rgb()), 80) << colore.name().toStdString();
    EXPECT_EQ(disegnato.hue(), colore.hue()) << colore.name().toStdString();
  }
}

// A user scrolling a window with the pointer over a drop-down list would change the list's
// choice unseen: the wheel scrolls what holds the list unless the user is in the list.
// With a large desktop font the captions of a window's tabs need more room than the window
// was opened with: the window grows to hold them all, none left behind scroll arrows.
TEST(Controls, EveryTabCaptionShowsWholeWithALargeFont) {
  const QFont desktop = QApplication::font();
  QFont large = desktop;
  large.setPointSize(14);
  QApplication::setFont(large);
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  QTabWidget* tabs = forms::newTabs(&window, "schede");
  layout->addWidget(tabs);
  for (const char* caption : {"Quote Parte a Livello di Pratica",
                              "Quote Parte a Livello di Sede/Organismo", "Giustificativi di spesa"})
    tabs->addTab(new QWidget, QString::fromUtf8(caption));
  window.resize(720, 560);
  window.show();
  QApplication::processEvents();
  QTabBar* bar = tabs->tabBar();
  for (int i = 0; i < bar->count(); ++i)
    EXPECT_LE(bar->tabRect(i).right(), bar->width() - 1) << bar->tabText(i).toStdString();
  QApplication::setFont(desktop);
}

// A style whose drop-down arrow takes more of a list than it grants the list's size, as Qt's
// own style does at some dpi.
class FrecciaPiuLarga : public QProxyStyle {
 public:
  FrecciaPiuLarga() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                       const QWidget* widget) const override {
    QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
    if (control == CC_ComboBox && part == SC_ComboBoxEditField) rect.setRight(rect.right() - 12);
    return rect;
  }
};

// `prova` run with the desktop's font at 9, 14 and 20 points in turn, the desktop's own
// font given back after.
static void aOgniGrandezzaDelCarattere(const std::function<void()>& prova) {
  const QFont desktop = QApplication::font();
  for (const int punti : {9, 14, 20}) {
    SCOPED_TRACE(punti);
    QFont carattere = desktop;
    carattere.setPointSize(punti);
    QApplication::setFont(carattere);
    prova();
  }
  QApplication::setFont(desktop);
}

// Squeezed as far as its layout lets it, a window still shows whole the widest value of each
// box (its mask, its short length limit, the sample it was fitted to) and each list's widest
// entry, at any font size and whatever room the style takes for the arrow.
TEST(Controls, BoxesAndListsShowTheirWidestValueWholeAtAnyFontSize) {
  FrecciaPiuLarga freccia;
  aOgniGrandezzaDelCarattere([&] {
    QWidget finestra;
    finestra.setObjectName(QStringLiteral("finestra"));
    auto* riga = new QHBoxLayout(&finestra);
    QComboBox* anno = newComboBox(&finestra, "cmbAnnualitaCIF");
    anno->addItems({"2003", "2004"});
    QComboBox* pagamento = newComboBox(&finestra, "CmbCodPag");
    pagamento->addItems({"1 - Bonifico bancario", "2 - Assegno"});
    pagamento->setStyle(&freccia);
    QLineEdit* data = newTextBox(&finestra, "MaskData");
    data->setInputMask(QStringLiteral("99/99/9999;_"));
    QLineEdit* altro = newTextBox(&finestra, "TxtAltroPag");
    altro->setMaxLength(10);
    QLineEdit* dal = newTextBox(&finestra, "MaskEdBoxDal");
    fitWidthTo(dal, QStringLiteral("00/00"));
    dal->setText(QStringLiteral("01/09"));
    QLineEdit* descrizione = newTextBox(&finestra, "Txt_descr");
    descrizione->setMaxLength(200);
    for (QWidget* w : std::initializer_list<QWidget*>{anno, pagamento, data, altro, dal, descrizione})
      riga->addWidget(w);
    finestra.resize(finestra.minimumSizeHint());
    finestra.show();
    QApplication::processEvents();
    for (const std::string& tagliato : vordan::testing::valoriTagliati(finestra)) ADD_FAILURE() << tagliato;
    // A free text asks for no more room than any box: it scrolls.
    const QLineEdit semplice;
    EXPECT_EQ(descrizione->minimumSizeHint(), semplice.minimumSizeHint());
    EXPECT_EQ(descrizione->sizeHint(), semplice.sizeHint());
  });
}

// Squeezed as far as its layout lets it, a short box shows whole the widest value the user
// may type into it, as the box paints it: letters where it takes letters (a tax code, an
// invoice number), figures where it takes figures only, at any font size.
TEST(Controls, AShortBoxShowsWholeTheWidestValueTypedIntoIt) {
  struct Caso {
    const char* nome;
    int lunghezza;
    bool soloCifre;
  };
  const Caso casi[] = {{"txtCodFisc", 16, false}, {"txtNumFattura", 20, false}, {"txtGrOpe", 1, false},
                       {"txtCodOpe", 5, true}, {"txtImportoEuro", 20, true}};
  aOgniGrandezzaDelCarattere([&] {
    QWidget finestra;
    auto* riga = new QHBoxLayout(&finestra);
    for (const Caso& c : casi) {
      QLineEdit* box = newTextBox(&finestra, c.nome);
      box->setMaxLength(c.lunghezza);
      if (c.soloCifre) takesDigitsOnly(box);
      riga->addWidget(box);
    }
    finestra.resize(finestra.minimumSizeHint());
    finestra.show();
    QApplication::processEvents();
    for (const Caso& c : casi) {
      auto* box = finestra.findChild<QLineEdit*>(c.nome);
      const QChar largo = vordan::testing::piuLargoIn(
          *box, c.soloCifre ? QStringLiteral("0123456789") : QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
      QTest::keyClicks(box, QString(c.lunghezza, largo));
      ASSERT_EQ(box->text().size(), c.lunghezza) << c.nome;
      EXPECT_EQ(vordan::testing::testoNascosto(*box), "") << c.nome;
    }
  });
}

TEST(Controls, TheWheelOverADropDownListChangesItsChoiceOnlyWhenTheUserIsInIt) {
  QWidget form;
  QComboBox* list = newComboBox(&form, "CmbCodPag");
  QLineEdit* altra = newTextBox(&form, "txtNote");
  list->addItems({"1 - Bonifico", "2 - Assegno", "3 - Carta"});
  list->setCurrentIndex(1);
  form.show();
  QApplication::setActiveWindow(&form);
  auto rotella = [&](int verso) {
    const QPointF centro = QRectF(list->rect()).center();
    QWheelEvent evento(centro, list->mapToGlobal(centro), QPoint(), QPoint(0, verso), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list, &evento);
    return evento.isAccepted();
  };
  altra->setFocus();
  ASSERT_FALSE(list->hasFocus());
  for (const int verso : {-120, 120}) {
    EXPECT_FALSE(rotella(verso)) << "left for what holds the list to scroll";
    EXPECT_EQ(list->currentIndex(), 1) << verso;
  }
  list->setFocus();
  ASSERT_TRUE(list->hasFocus());
  rotella(-120);
  EXPECT_EQ(list->currentIndex(), 2);
}

TEST(Controls, AmountsShowTheirCurrencysSeparators) {
  struct Case {
    QVariant value;
    ColumnKind kind;
    const char* shown;
  };
  const Case cases[] = {
      {QVariant(1181125.0), ColumnKind::Lire, "1.181.125"},
      {QVariant(QStringLiteral("1181125")), ColumnKind::Lire, "1.181.125"},
      {QVariant(QStringLiteral("1.181.125")), ColumnKind::Lire, "1.181.125"},  // already written
      {QVariant(0), ColumnKind::Lire, "0"},
      {QVariant(-2500.4), ColumnKind::Lire, "-2.500"},
      {QVariant(610), ColumnKind::Euro, "610,00"},
      {QVariant(QStringLiteral("610,00")), ColumnKind::Euro, "610,00"},
      {QVariant(QStringLiteral("1234,5")), ColumnKind::Euro, "1.234,50"},
      {QVariant(1234567.891), ColumnKind::Euro, "1.234.567,89"},
      {QVariant(QStringLiteral("")), ColumnKind::Euro, ""},
      {QVariant(), ColumnKind::Euro, ""},
      {QVariant(QStringLiteral("n.d.")), ColumnKind::Euro, "n.d."},  // no number: as it stands
      {QVariant(QStringLiteral("1181125")), ColumnKind::Text, "1181125"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fromQt(amountText(c.value, c.kind)), c.shown) << fromQt(c.value.toString());
}

// The grid of a small list: "Importo Totale L." and "Importo Totale E." as amount columns
// beside a description.
class ListGrid : public ::testing::Test {
 protected:
  void SetUp() override {
    grid = newGrid(&form, "grdProva");
    grid->setColumnCount(3);
    grid->setHorizontalHeaderLabels({"Descrizione", "Importo Totale L.", "Importo Totale E."});
    setColumnKind(grid, 1, ColumnKind::Lire);
    setColumnKind(grid, 2, ColumnKind::Euro);
    grid->setRowCount(2);
    put(0, {"Aula", "1181125", "610"});
    put(1, {QString(60, QChar('x')) + "fine", "0", "0,5"});
    form.resize(900, 400);
    grid->setGeometry(0, 0, 900, 400);
    form.show();
    QApplication::processEvents();  // the grid fits its columns once it is idle
  }
  void put(int row, const QStringList& texts) {
    for (int column = 0; column < texts.size(); ++column)
      grid->setItem(row, column, new QTableWidgetItem(texts[column]));
  }
  // The left and right ends of the drawn text in a cell (dark pixels), -1 when none.
  std::pair<int, int> inkSpan(int row, int column) {
    grid->setCurrentIndex({});  // dark text on a light cell
    grid->clearSelection();
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    const QImage picture = grid->viewport()->grab(cell).toImage();
    int left = -1, right = -1;
    for (int x = 0; x < picture.width(); ++x)
      for (int y = 0; y < picture.height(); ++y)
        if (qGray(picture.pixel(x, y)) < 100) {
          if (left < 0) left = x;
          right = x;
        }
    return {left, right};
  }
  QWidget form;
  QTableWidget* grid = nullptr;
};

TEST_F(ListGrid, AmountColumnsAreRightAlignedAndFitHeaderAndContent) {
  const QFontMetrics metrics(grid->font());
  for (int column : {1, 2}) {
    EXPECT_GE(grid->columnWidth(column), grid->horizontalHeader()->sectionSizeHint(column)) << column;
    const auto [left, right] = inkSpan(0, column);
    ASSERT_GE(left, 0) << column;
    EXPECT_GT(left, grid->columnWidth(column) / 3) << "text drawn from the left in column " << column;
    EXPECT_GT(right, grid->columnWidth(column) * 3 / 4) << column;
  }
  // Wide enough for the amount as shown, not only as held.
  EXPECT_GE(grid->columnWidth(1), metrics.horizontalAdvance("1.181.125"));
  const auto [left, right] = inkSpan(0, 0);
  EXPECT_LT(left, grid->columnWidth(0) / 4) << "text stays on the left";
  (void)right;
}

// Each column as wide as Qt's own fitting makes it, to a pixel or two: the widest cell is
// the widest as drawn (not the longest, nor the widest as held), and the header counts.
TEST_F(ListGrid, ColumnsFitTheirWidestCellAsQtWould) {
  const QStringList rows[] = {
      {QString(16, QChar('i')), "99999", ""},
      {QString(8, QChar('M')), "1000000", ""},
      {"Wa", "1181125", ""},
  };
  // Held as numbers: "100.000.000.000,00" is the widest shown, not the longest held.
  const double euro[] = {99999999999.99, 1e11, 0.5};
  grid->setRowCount(3);
  for (int row = 0; row < 3; ++row) {
    put(row, rows[row]);
    grid->item(row, 2)->setData(Qt::DisplayRole, euro[row]);
  }
  grid->insertColumn(3);
  grid->setHorizontalHeaderItem(3, new QTableWidgetItem("Una intestazione lunga"));  // no cells
  fitColumns(grid);
  for (int column = 0; column < grid->columnCount(); ++column) {
    const int fitted = grid->columnWidth(column);
    grid->resizeColumnToContents(column);
    EXPECT_NEAR(fitted, std::min(grid->columnWidth(column), maxColumnWidth), 2) << column;
  }
}

TEST_F(ListGrid, ACutTextIsElidedAndWholeInItsTooltip) {
  grid->setItem(1, 0, new QTableWidgetItem(QString(200, QChar('x')) + "fine"));
  fitColumns(grid);
  EXPECT_EQ(grid->columnWidth(0), maxColumnWidth);
  // A tooltip once shown fades out slowly: the cells shown whole are asked first.
  const auto tooltipAt = [this](int row, int column) {
    const QPoint at = grid->visualRect(grid->model()->index(row, column)).center();
    QHelpEvent event(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  EXPECT_EQ(tooltipAt(0, 0), QString()) << "a text shown whole has no tooltip";
  EXPECT_EQ(tooltipAt(0, 1), QString());
  EXPECT_EQ(tooltipAt(1, 0), QString(200, QChar('x')) + "fine");
}

TEST_F(ListGrid, KeepsRoomForTheRowsAskedFor) {
  setMinimumVisibleRows(grid, 10);
  grid->setRowCount(30);
  grid->resize(grid->width(), grid->minimumHeight());
  QApplication::processEvents();
  EXPECT_GE(grid->viewport()->height(), 10 * grid->rowHeight(0));
}

}  // namespace
}  // namespace vordan::forms
