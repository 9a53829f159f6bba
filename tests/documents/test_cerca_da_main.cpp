// The register window driven as the user drives it: first activation, partner filter,
// searches, new and modify with the editor's hook, delete and where the list stands after.
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include <string>
#include <vector>

#include "altra_postazione.h"
#include "base_dati_core.h"
#include "base_dati_prova.h"
#include "cartella_temporanea.h"
#include "comandi_form.h"
#include "core/cfileini.h"
#include "core/connessioni.h"
#include "core/stato_globale.h"
#include "desktop_scuro.h"
#include "documents/finestra_cerca_da_main.h"
#include "platform/db/connection.h"
#include "platform/text/clock.h"
#include "platform/transfer/transfer_control.h"
#include "registro_prova.h"
#include "server/controllo_trasferimento.h"

namespace vordan::documents {
namespace {

using forms::Answer;
using forms::Icon;

// Fixture for the register window on a test database: each test opens it the way the program does
// and records every request to open the invoice editor. The members are initialised in declaration
// order, so `base` and its connection exist before `finestra` is built on `c`.
class CercaDaMainTest : public testing::ProgrammaDiProva {
 protected:
  // Sets up operator group "A", operator "7" and dossier "P/1", clears the current document number
  // so no earlier choice steers the selection, and seeds the document types and activity 11 for
  // the dossier before installing the editor hook.
  void SetUp() override {
    ProgrammaDiProva::SetUp();
    stato().gGrupOpe = "A";
    stato().gOperatore = "7";
    stato().gNumPratica = "P/1";
    progrGiustificativoCorrente().clear();
    prova::tipiGiustificativo(c);
    prova::attivita(c, 11, "P/1");
    // The hook stores a copy of the request before the test's `editore` runs. So `richieste` shows
    // the request as the register sent it, and anything the editor writes into `r` (such as
    // `esito`) appears only in the register's own request.
    impostaApriFatture([this](RichiestaFatture& r) {
      richieste.push_back(r);
      if (editore) editore(r);
    });
  }
  // Removes the hook before the base teardown, so nothing is left that calls into a fixture
  // captured by `this` after it is gone.
  void TearDown() override {
    impostaApriFatture({});
    ProgrammaDiProva::TearDown();
  }
  // `load` followed by `runActivate` is the first activation the tests rely on. Calling
  // `runActivate` alone later stands for the register being activated again, for example when the
  // editor closes.
  void apri() {
    finestra.load();
    finestra.runActivate();
  }
  // The document numbers of the grid's rows, in grid order, so a test can compare both the
  // contents and the order of the list.
  std::vector<std::string> numeri() const {
    std::vector<std::string> n;
    for (const RigaRegistro& r : finestra.righe()) n.push_back(std::string(r.progrGiustificativo()));
    return n;
  }
  // Returns "-" when no row is current (negative index). A failed comparison then reads clearly
  // instead of indexing outside `righe()`.
  std::string corrente() const {
    const int riga = finestra.rigaCorrente();
    if (riga < 0) return "-";
    return std::string(finestra.righe()[static_cast<std::size_t>(riga)].progrGiustificativo());
  }
  // Checks only the most recent recorded message. The fatal assertion returns from this helper
  // alone, so the calling test goes on after it.
  void attendiMessaggio(const std::string& testo, const std::string& titolo, Icon icona) {
    ASSERT_FALSE(rt.messages.empty());
    EXPECT_EQ(rt.messages.back().text, testo);
    EXPECT_EQ(rt.messages.back().title, titolo);
    EXPECT_EQ(rt.messages.back().icon, icona);
  }
  // Test database whose connection `c` aliases. The window and the seeding helpers share this
  // connection.
  database::prova::BaseDatiProva base;
  db::Connection& c = base.connessione;
  CercaDaMain finestra{c};
  // Every editor request in call order. An empty vector means the editor was never opened.
  std::vector<RichiestaFatture> richieste;
  // Optional action of a test's editor, run after the request is recorded. When empty, the editor
  // does nothing and returns at once.
  std::function<void(RichiestaFatture&)> editore;
};

// The group B document of type 1 is not the operator's, so the operator's lowest type is 2, which
// the test expects at combo index 1. Only the two type-2 rows are listed, and the current row
// follows the document number set beforehand (000003) rather than the first row.
TEST_F(CercaDaMainTest, OpensOnTheOperatorsLowestTypeAndItsLastDocument) {
  prova::inserisci(c, {.progr = "000001", .tipo = 3});
  prova::inserisci(c, {.progr = "000002", .tipo = 2});
  prova::inserisci(c, {.progr = "000003", .tipo = 2});
  prova::inserisci(c, {.progr = "000004", .tipo = 1, .grupOpe = "B"});
  progrGiustificativoCorrente() = "000003";
  apri();
  EXPECT_EQ(finestra.control<QComboBox>("cmb_fattura")->currentIndex(), 1);
  EXPECT_EQ(numeri(), (std::vector<std::string>{"000002", "000003"}));
  EXPECT_EQ(corrente(), "000003");
  EXPECT_EQ(finestra.windowTitle().toStdString(), "Giustificativi di spesa");
  EXPECT_EQ(finestra.control<QComboBox>("cmbPartner")->itemText(0).toStdString(), kNessunPartner);
}

// Inserts fourteen documents, "000010" to "000023", so the grid has more rows than it can show.
// Sizes are then checked both at the window's natural size and after a resize to 1024×700.
TEST_F(CercaDaMainTest, OpensShowingTenRowsAndWholeHeadersWithinA1024By768Screen) {
  for (int i = 10; i < 24; ++i) prova::inserisci(c, {.progr = "0000" + std::to_string(i)});
  apri();
  finestra.show();
  QApplication::processEvents();
  auto* griglia = finestra.control<QTableView>("grdGiustif");
  ASSERT_NE(griglia, nullptr);
  // The window fits the screen with room for its title bar, and opens showing ten rows.
  const QSize minima = finestra.minimumSizeHint();
  EXPECT_LE(minima.width(), 1024);
  EXPECT_LE(minima.height(), 700);
  // Whole rows that fit: the viewport height divided by the first row's height, with integer
  // division. For example, a 230-pixel viewport with 22-pixel rows gives 10.
  const auto righeVisibili = [griglia] { return griglia->viewport()->height() / griglia->rowHeight(0); };
  EXPECT_GE(righeVisibili(), 10);
  finestra.resize(1024, 700);
  QApplication::processEvents();
  EXPECT_GE(righeVisibili(), 10);
  // Every shown column as wide as its caption ("Importo Totale L." whole) and its amounts.
  const QFontMetrics metrica(griglia->font());
  for (int colonna = 4; colonna < griglia->model()->columnCount(); ++colonna)
    EXPECT_GE(griglia->columnWidth(colonna), griglia->horizontalHeader()->sectionSizeHint(colonna))
        << ColonneGriglia()[static_cast<std::size_t>(colonna)].intestazione;
  // The amount column must also fit a formatted amount with thousands dots, not only its caption.
  EXPECT_GE(griglia->columnWidth(16), metrica.horizontalAdvance("2.390.321"));
}

// Only 000001 belongs to partner 'Alfa'. Selecting it filters the list, and switching views
// reloads the full list. The combo still shows 'Alfa' afterwards, so a shown partner does not
// prove that a filter is active.
TEST_F(CercaDaMainTest, PartnerFilterIsDroppedByAReloadButTheListKeepsItsEntry) {
  c.execute("INSERT INTO CorsiPartner (IdAttivita, CodFiscale, Denominazione) VALUES (11, 'PRTNRA', 'Alfa')");
  prova::inserisci(c, {.progr = "000001", .partner = "PRTNRA"});
  prova::inserisci(c, {.progr = "000002"});
  apri();
  auto* partner = finestra.control<QComboBox>("cmbPartner");
  // Index 1 is the first real partner, because index 0 holds the empty entry checked in the first
  // test.
  partner->setCurrentIndex(1);
  EXPECT_EQ(numeri(), (std::vector<std::string>{"000001"}));
  vordan::prova::clicca(finestra, "optCIF");
  vordan::prova::clicca(finestra, "optTutti");
  EXPECT_EQ(numeri(), (std::vector<std::string>{"000001", "000002"}));
  EXPECT_EQ(partner->currentIndex(), 1);
  partner->setCurrentIndex(0);  // the empty entry clears the filter
  EXPECT_EQ(numeri(), (std::vector<std::string>{"000001", "000002"}));
}

// An empty search field gives an error. "d'angelo" finds "D'Angelo", so the search ignores case
// and is not broken by the apostrophe. The matched column is kept for "find next", and a search
// with no match restores the whole list and forgets the column.
TEST_F(CercaDaMainTest, SearchesAndTheirMessages) {
  prova::inserisci(c, {.progr = "000001", .numFattura = "F-1", .descrizione = "Affitto 50%"});
  prova::inserisci(c, {.progr = "000002", .numFattura = "F-2", .riferimento = "D'Angelo"});
  apri();
  vordan::prova::clicca(finestra, "cmdCerca2");
  attendiMessaggio("Inserire un parametro di ricerca!", "ERRORE", Icon::Exclamation);

  vordan::prova::scrivi(finestra, "txt_cerca", "d'angelo");
  vordan::prova::clicca(finestra, "cmdCerca2");
  EXPECT_EQ(numeri(), (std::vector<std::string>{"000002"}));
  EXPECT_EQ(finestra.campoRicerca(), "Riferimento");

  // The next search stays in the Riferimento column, so "Affitto 50%" in 000001's description is
  // not found and the list keeps showing 000002 only.
  vordan::prova::scrivi(finestra, "txt_cerca", "50%");  // searched again in the column of the last match
  // Clears the record so `attendiMessaggio` sees this command's message and not the one from the
  // earlier search.
  rt.messages.clear();
  vordan::prova::clicca(finestra, "cmdCercaSucc");
  attendiMessaggio("Nessun'altra corrispondenza trovata.", "Trova Giustificativo successivo", Icon::None);
  EXPECT_EQ(numeri(), (std::vector<std::string>{"000002"}));

  vordan::prova::scrivi(finestra, "txt_cerca", "zzz");
  vordan::prova::clicca(finestra, "cmdCerca2");
  // The expected text ends with a space; the comparison is exact.
  attendiMessaggio("Nessun giustificativo trovato ", "Trova Giustificativo", Icon::None);
  EXPECT_EQ(numeri(), (std::vector<std::string>{"000001", "000002"}));
  EXPECT_EQ(finestra.campoRicerca(), "");
}

// The lock is set after opening, so the refusal is decided when the button is pressed, not at
// activation.
TEST_F(CercaDaMainTest, NewOnALockedDossierDoesNotOpenTheEditor) {
  apri();
  stato().gR1Stampato = true;
  vordan::prova::clicca(finestra, "cmd_Nuovo");
  // The recorded title is passed as the expected title, so only the text and the icon are really
  // checked here.
  attendiMessaggio(
      "Per la pratica P/1\r\nè già avvenuta la Richiesta del Revisore.\r\nNon è possibile inserire nuovi "
      "giustificativi e o quote parte.",
      rt.messages.back().title, Icon::None);
  EXPECT_TRUE(richieste.empty());
}

// The editor hook acts out a save: it inserts a type-2 document, makes it current, reports
// "FATTURE" with the saved type's caption, and activates the register. The register must then
// switch its type combo and list to the saved type and stand on the new document.
TEST_F(CercaDaMainTest, SavedDocumentIsShownWithItsType) {
  prova::inserisci(c, {.progr = "000001", .tipo = 1});
  apri();
  editore = [this](RichiestaFatture& r) {
    prova::inserisci(c, {.progr = "000002", .tipo = 2});
    progrGiustificativoCorrente() = "000002";
    r.esito = "FATTURE";
    // The caption is read from the combo while the editor is running, so it is exactly the text of
    // entry 1 that the register matches against.
    r.tipoGiustifSalvato = finestra.control<QComboBox>("cmb_fattura")->itemText(1).toStdString();
    finestra.runActivate();  // the run time activates the register when the editor closes
  };
  vordan::prova::clicca(finestra, "cmd_Nuovo");
  ASSERT_EQ(richieste.size(), 1u);
  EXPECT_TRUE(richieste[0].nuovo);
  EXPECT_EQ(richieste[0].chiamante, "CERCADAMAIN");
  // With the only document being type 1, the editor is opened on the type first shown, whose
  // caption starts "1 - ".
  EXPECT_EQ(richieste[0].tipoGiustif.substr(0, 4), "1 - ");
  EXPECT_EQ(finestra.control<QComboBox>("cmb_fattura")->currentIndex(), 1);
  EXPECT_EQ(numeri(), (std::vector<std::string>{"000002"}));
  EXPECT_EQ(corrente(), "000002");
}

// Under "DEBUG", closing after a normal list read says nothing. Once the types are deleted, the
// reopened register has no list to read, and closing gives exactly one developer note.
TEST_F(CercaDaMainTest, ClosingWithoutAListReadGivesTheDeveloperANote) {
  stato().gRigaComando = "DEBUG";
  apri();  // a list read: closing says nothing
  vordan::prova::clicca(finestra, "cmdEsci2");
  EXPECT_TRUE(rt.messages.empty());
  c.execute("DELETE FROM TipoGiustif");
  apri();
  vordan::prova::clicca(finestra, "cmdEsci2");
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text,
            "MODALITA' DEBUG:\r\nDa gestire, ora la griglia andrebbe caricata con i "
            "giustificativi (NON-AMMESSI) appena scaricati");
}

// The type list turns black in the views of documents not admitted: its entry reads there
// as in the other views, on a light desktop and on a dark one.
TEST_F(CercaDaMainTest, TheTypeListReadsInEveryView) {
  // Runs the same checks on a light desktop and then on a dark one. The optional dark desktop is
  // destroyed at the end of its iteration, so the light pass runs without it.
  for (const bool scuro : {false, true}) {
    std::optional<testing::DarkDesktop> desktop;
    if (scuro) desktop.emplace();
    apri();
    auto* tipi = finestra.control<QComboBox>("cmb_fattura");
    ASSERT_FALSE(tipi->currentText().isEmpty());
    for (const char* vista : {"optNONammessiTutti", "optTutti", "optNONammessiPratica", "optCIF"}) {
      finestra.control<QRadioButton>(vista)->click();
      // Each view in turn must leave the type combo's drawn text with a contrast of at least 128
      // against its background.
      EXPECT_GE(testing::drawnContrast(tipi), 128) << vista << (scuro ? " dark" : " light");
    }
  }
}

// Modify is refused in three ways before the editor opens: an empty list, rows with none current,
// and a current row without a group. A locked dossier only warns: the editor still opens on the
// selected document, with its year.
TEST_F(CercaDaMainTest, ModifyNeedsASelectionAndWarnsOfLocks) {
  apri();
  vordan::prova::clicca(finestra, "Cmd_Modifica");
  attendiMessaggio(
      "Attenzione: per il tipo documento selezionato non è presente alcun giustificativo da modificare. ",
      "Modifica Giustificativo", Icon::Critical);

  // Rows, but no current one: the grid has no row to read.
  prova::inserisci(c, {.progr = "000001", .annualita = "2011"});
  // Activating again reads the new row, but the assertion below requires that nothing becomes
  // current.
  finestra.runActivate();
  ASSERT_EQ(finestra.rigaCorrente(), -1);
  vordan::prova::clicca(finestra, "Cmd_Modifica");
  attendiMessaggio("selezionare un record nella griglia.", forms::defaultTitle(), Icon::None);
  EXPECT_TRUE(richieste.empty());

  // A current row without its group is no selection.
  prova::inserisci(c, {.progr = "000009", .grupOpe = "", .ammissibile = "N"});
  prova::quota(c, "000009", 11, "");
  finestra.control<QRadioButton>("optNONammessiTutti")->click();
  ASSERT_EQ(numeri(), std::vector<std::string>{"000009"});
  finestra.selezionaRiga(0);
  vordan::prova::clicca(finestra, "Cmd_Modifica");
  attendiMessaggio("Attenzione: selezionare un giustificativo dall'elenco.", "Modifica Giustificativo",
                   Icon::Critical);
  EXPECT_TRUE(richieste.empty());
  // Back to the normal view, where row 0 is 000001, as the request checked below shows.
  finestra.control<QRadioButton>("optTutti")->click();

  finestra.selezionaRiga(0);
  // Set after selecting, so the warning depends on the state at the moment of the click.
  stato().gRevisoreRichiesto = true;
  vordan::prova::clicca(finestra, "Cmd_Modifica");
  EXPECT_EQ(rt.messages.back().text,
            "Per la pratica è già avvenuta la richiesta del Revisore.\r\nSarà possibile unicamente "
            "inserire/modificare la data di quietanza.");
  ASSERT_EQ(richieste.size(), 1u);
  EXPECT_FALSE(richieste[0].nuovo);
  EXPECT_EQ(richieste[0].progrGiustificativo, "000001");
  EXPECT_EQ(richieste[0].annualitaCif, "2011");
  // Activating again after the editor returns without saving must leave 000001 current.
  finestra.runActivate();  // a cancelled editor: the register stands on the document again
  EXPECT_EQ(corrente(), "000001");
}

// Group B's copy of 000002 is not listed, so the list holds three rows. Deleting the middle row
// moves to the row before it, deleting the first row moves to the one after it, and deleting the
// last row hides the grid and disables the search. The count check proves that only group A's
// 000002 was deleted.
TEST_F(CercaDaMainTest, DeleteStandsOnTheNeighbourAndEmptiesTheList) {
  for (const char* n : {"000001", "000002", "000003"}) prova::inserisci(c, {.progr = n});
  prova::inserisci(c, {.progr = "000002", .grupOpe = "B"});  // the same number, another operator
  apri();
  vordan::prova::clicca(finestra, "Cmd_Cancella");
  attendiMessaggio("Attenzione: selezionare dall'elenco il giustificativo da cancellare.", "Cancella Giustificativo",
                   Icon::Critical);

  finestra.selezionaRiga(1);
  // The queued "No" answers the confirmation, so nothing is deleted and the three rows stay.
  rt.queueAnswer(Answer::No);
  vordan::prova::clicca(finestra, "Cmd_Cancella");
  attendiMessaggio("Confermi cancellazione giustificativo ?", "Giustificativi", Icon::None);
  EXPECT_EQ(numeri().size(), 3u);

  // No answer is queued here; as the resulting list shows, the confirmation goes ahead.
  vordan::prova::clicca(finestra, "Cmd_Cancella");  // Yes: the one before it
  EXPECT_EQ(numeri(), (std::vector<std::string>{"000001", "000003"}));
  EXPECT_EQ(corrente(), "000001");
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM ElencoGiustif WHERE GrupOpe = 'B'").number(), 1);

  vordan::prova::clicca(finestra, "Cmd_Cancella");  // the first: the one after it
  EXPECT_EQ(corrente(), "000003");
  vordan::prova::clicca(finestra, "Cmd_Cancella");  // the only one
  EXPECT_TRUE(numeri().empty());
  // With no rows left, the grid is hidden, the "none" label is shown and the search field is
  // disabled.
  EXPECT_TRUE(finestra.control<QTableView>("grdGiustif")->isHidden());
  EXPECT_FALSE(finestra.control<QLabel>("lblNessunGiust")->isHidden());
  EXPECT_FALSE(finestra.control<QLineEdit>("txt_cerca")->isEnabled());
  vordan::prova::clicca(finestra, "Cmd_Cancella");
  attendiMessaggio(
      "Attenzione: per il tipo documento selezionato non è presente alcun giustificativo da cancellare. ",
      "Cancella Giustificativo", Icon::Critical);
}

// The selected row is deleted directly in the database, as another workstation would do, before
// Delete is pressed. The register reports that the document is gone, reads the list again and
// stands on the remaining document.
TEST_F(CercaDaMainTest, DeleteOfADocumentGoneMeanwhileSaysSoAndRereads) {
  prova::inserisci(c, {.progr = "000001"});
  prova::inserisci(c, {.progr = "000002"});
  apri();
  finestra.selezionaRiga(1);
  c.execute("DELETE FROM ElencoGiustif WHERE ProgrGiustificativo = '000002'");  // another workstation
  vordan::prova::clicca(finestra, "Cmd_Cancella");
  attendiMessaggio("Il giustificativo selezionato non è più presente: è stato cancellato da un'altra postazione.",
                   "Cancella Giustificativo", Icon::Critical);
  EXPECT_EQ(numeri(), (std::vector<std::string>{"000001"}));
  EXPECT_EQ(corrente(), "000001");
}


// The office checks' download and the export of the non-admitted shares, from the
// register's hidden commands. The register works on the program's own connection, which
// the download reopens exclusively.

// A transfer control that answers at once: the reply in one piece, or an error code.
class ControlloEsiti final : public transfer::TransferControl {
 public:
  // Reply that `getChunk` hands back. `codice` is the response code; a non-zero value changes the
  // state passed to the handler.
  std::string risposta;
  long codice = 0;
  // URL and body of every `execute` call, in order, so a test can check what was sent.
  std::vector<std::string> indirizzi, corpi;

  // Records the call, resets the "already read" flag so each request can read the reply again, and
  // calls the state handler synchronously before returning. The handler must already be set
  // through `setStateChanged`, because calling an empty `std::function` throws.
  void execute(const std::string& url, const std::string&, const std::string& corpo, const std::string&) override {
    indirizzi.push_back(url);
    corpi.push_back(corpo);
    letta_ = false;
    handler_(codice ? 11 : 12);
  }
  bool stillExecuting() const override { return false; }
  long responseCode() const override { return codice; }
  std::string responseInfo() const override { return "Connessione interrotta"; }
  // Hands the whole reply in the first call and an empty string after that, so a reader looping
  // until it gets empty reads exactly one piece.
  std::string getChunk(std::size_t) override {
    if (letta_) return {};
    letta_ = true;
    return risposta;
  }
  void setStateChanged(std::function<void(int)> handler) override { handler_ = std::move(handler); }
  void setRequestTimeout(long) override {}

 private:
  bool letta_ = false;
  std::function<void(int)> handler_;
};

// Fixture for the hidden download and export commands on the program's own connection. It writes
// an INI file with the two service addresses, seeds two documents with shares on activity 11
// (000002 admissible), and installs a transfer factory. Each new control copies `risposta` and
// `codice` at the moment it is created, and `controllo` points to the latest control made.
class EsitiRegistroTest : public testing::ConBaseDati {
 protected:
  void SetUp() override {
    ConBaseDati::SetUp();
    StatoGlobale& s = stato();
    s.gGrupOpe = "A";
    s.gOperatore = "7";
    s.gNumPratica = "2001/0112";
    // The database path comes from the test connection, so whatever the register reopens is this
    // same file.
    s.gPercorsoDB = base.connessione.path().string();
    s.gRuoloPostazione = "SERVER";
    s.gTipoInstallazione = "Multiutenza";
    testing::writeBytes(cartella / "Vordan.INI",
               "[CONNESSIONE]\r\nGIUST_NON_AMMISSIBILI=http://srv.example.it/fp/TM5800/giust.jsp\r\n"
               "SERVIZIOPONTE=http://srv.example.it/fp/TM5800/ponte.jsp\r\n"
               "[Installazione]\r\nPROVIDER=Microsoft.Jet.OLEDB.4.0\r\n");
    fileINI().setNomeFile("Vordan.INI");
    progrGiustificativoCorrente().clear();
    prova::tipiGiustificativo(connessione());
    prova::attivita(connessione(), 11, "2001/0112");
    prova::inserisci(connessione(), {.progr = "000001", .numFattura = "F1", .riferimento = "Immobiliare",
                                     .codFisc = "01234560978"});
    prova::quota(connessione(), "000001", 11);
    prova::inserisci(connessione(), {.progr = "000002", .numFattura = "F2", .ammissibile = "S"});
    prova::quota(connessione(), "000002", 11);
    // The factory hands ownership to the caller through `unique_ptr`. `controllo` is only an
    // observer and stays `nullptr` until something asks for a control.
    impostaFabbricaControllo([this] {
      auto c = std::make_unique<ControlloEsiti>();
      controllo = c.get();
      c->risposta = risposta;
      c->codice = codice;
      return c;
    });
    finestra = std::make_unique<CercaDaMain>(connessione());
    finestra->load();
    finestra->runActivate();
  }
  // The window is destroyed first, while the factory and the connection still exist. The stopped
  // clock is then reset so later tests see real time.
  void TearDown() override {
    finestra.reset();
    impostaFabbricaControllo({});
    text::setClock({});
    ConBaseDati::TearDown();
  }
  // An export of the dossier's one non-admitted document, with the clock standing still:
  // the workbook's name is known.
  static constexpr const char* NomeEsportazione = "ExportQuoteParteNonAmmessiPratica2001-0112_12122026_101500.xlsx";
  // Makes 000001 non-admissible, so the dossier's non-admitted view has one document to export. It
  // also stops the clock, so the workbook's name is known.
  static void preparaEsportazione() {
    connessione().execute("UPDATE ElencoGiustif SET Ammissibile = 'N' WHERE ProgrGiustificativo = '000001'");
    text::setClock([] { return *Date::fromParts(2026, 12, 12, 10, 15, 0); });
  }
  std::vector<std::string> numeri() const {
    std::vector<std::string> n;
    for (const RigaRegistro& r : finestra->righe()) n.push_back(std::string(r.progrGiustificativo()));
    return n;
  }
  std::vector<std::string> titoli() const {
    std::vector<std::string> t;
    for (const auto& m : rt.messages) t.push_back(m.title);
    return t;
  }
  // Builds one reply line of 13 comma-separated fields, each wrapped in '#'. The document number
  // comes first and the result is the twelfth field. The other fields repeat 000001's number,
  // reference and tax code from `SetUp`.
  static std::string riga(const std::string& progr, const std::string& esito) {
    return "#" + progr + "#,#1#,#F1#,#x#,#15/03/2010#,#Immobiliare#,#01234560978#,##,##,##,##,#" + esito + "#,#Nota#";
  }

  // The download on a register opened anew, with this reply: a window keeps the transfer
  // control of its first download, and so its reply.
  void scaricaSuRegistroNuovo(const std::string& conRisposta, long conCodice) {
    // The reply and code are set before the window is built, so the factory copies them into the
    // new window's control. `controllo` is reset so the test can tell whether this download asked
    // for a control at all.
    risposta = conRisposta;
    codice = conCodice;
    controllo = nullptr;
    // The new window is built before assigning it to `finestra` destroys the old one.
    finestra = std::make_unique<CercaDaMain>(connessione());
    finestra->load();
    finestra->runActivate();
    vordan::prova::cliccaNascosto(*finestra, "cmdScaricaAmmissibili");
  }
  // Another workstation opens the database shared, as a CLIENT does, in a process of its
  // own, and lets it go. The process inherits this one's lock, which is the same lock: its
  // own opening meets it as any other workstation's would.
  static bool altraPostazioneSiConnette() {
    // Only `std::runtime_error` counts as a refusal; any other exception type propagates and fails
    // the test. The other workstation's object is destroyed at the end of the try block, which
    // lets the connection go.
    try {
      testing::AltraPostazione altra(connessione().path(), PasswordBaseDati, db::Mode::Shared);
      return true;
    } catch (const std::runtime_error&) {
      return false;
    }
  }

  std::string risposta;
  long codice = 0;
  ControlloEsiti* controllo = nullptr;
  std::unique_ptr<CercaDaMain> finestra;
};

// All six feature controls start hidden. Each refusal case then starts from the "all" view, so the
// command's switch to the dossier's non-admitted view is visible. In every case nothing is sent
// and the connection ends shared. The R1 case has another workstation connected yet shows only its
// own message, so that check comes before the exclusive reopening.
TEST_F(EsitiRegistroTest, TheControlsAreHiddenAndARefusalComesBeforeAnyRequest) {
  for (const char* nome : {"cmdScaricaAmmissibili", "cmdEsportaXLS", "optNONammessiPratica", "optNONammessiTutti",
                           "Label4", "PanAttesa"})
    EXPECT_TRUE(finestra->control<QWidget>(nome)->isHidden()) << nome;

  struct Caso {
    const char* nome;
    bool r1;
    const char* ruolo;
    bool altraPostazione;  // another workstation holds the database open
    std::vector<forms::Answer> risposte;
    std::vector<std::string> titoli;
  };
  const Caso casi[] = {
      {"statement R1 printed", true, "SERVER", true, {}, {"Funzonalità non disponibile."}},
      {"CLIENT workstation", false, "CLIENT", false, {}, {"Modalità accesso ai dati non compatibile."}},
      // The exclusive reopening is tried on a CLIENT too: its own message comes first.
      {"CLIENT with another workstation connected", false, "CLIENT", true, {},
       {"Vordan - Multiutenza.", "Modalità accesso ai dati non compatibile."}},
      {"SERVER with another workstation connected", false, "SERVER", true, {},
       {"Vordan - Multiutenza.", "Modalità accesso ai dati non compatibile."}},
      {"not confirmed", false, "SERVER", false, {forms::Answer::No}, {"Conferma scarico Dati"}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    rt.clearRecord();
    stato().gR1Stampato = c.r1;
    stato().gRuoloPostazione = c.ruolo;
    for (auto r : c.risposte) rt.queueAnswer(r);
    finestra->control<QRadioButton>("optTutti")->click();
    std::optional<db::Connection> altra;
    // The extra shared connection lives until the end of the iteration, so it is open during the
    // click and closed before the next case.
    if (c.altraPostazione) altra.emplace().open(connessione().path(), PasswordBaseDati, db::Mode::Shared);

    vordan::prova::cliccaNascosto(*finestra, "cmdScaricaAmmissibili");

    EXPECT_EQ(titoli(), c.titoli);
    EXPECT_TRUE(finestra->control<QRadioButton>("optNONammessiPratica")->isChecked());
    EXPECT_EQ(numeri(), std::vector<std::string>{}) << "the dossier's non-admissible view, empty so far";
    EXPECT_EQ(controllo, nullptr) << "nothing was sent";
    // Every refusal gives the connection back in its normal mode.
    ASSERT_TRUE(connessione().isOpen());
    EXPECT_EQ(connessione().mode(), db::Mode::Shared);
  }
  // `messages[0]` here belongs to the last case, "not confirmed", whose only message is the
  // confirmation.
  EXPECT_EQ(rt.messages[0].text,
            "Confermando l'operazione verrà effettuato lo scarico della Ammissibilità dei giustficativi oggetto di "
            "controlli in ufficio.\r\nProcedere?");
}

// Closing the connection makes the view switch fail. The command must stop with one Information
// message, send nothing, and still leave the connection open and shared.
TEST_F(EsitiRegistroTest, AFailureOfTheViewSwitchEndsTheCommandWithItsMessage) {
  // The database gone from under the register: the reload of the non-admissible view fails.
  connessione().close();

  vordan::prova::cliccaNascosto(*finestra, "cmdScaricaAmmissibili");

  EXPECT_EQ(titoli(), std::vector<std::string>{"Operazione non ultimata"});
  EXPECT_EQ(rt.messages[0].icon, Icon::Information);
  EXPECT_EQ(controllo, nullptr) << "nothing was sent";
  // As after every failed download, the connection is open again in its normal mode.
  ASSERT_TRUE(connessione().isOpen());
  EXPECT_EQ(connessione().mode(), db::Mode::Shared);
}

// The reply lists 000001 as admissible and 000003 as not admissible, with a note containing an
// accented letter. The description has quotes inside. The request goes to the bridge service with
// the checks service's address, dossier and flag as its body. The message reports 2 changed
// documents, the view lists the two documents in the reply, and the waiting panel is hidden again.
TEST_F(EsitiRegistroTest, ALoadTellsTheChangedCountAndListsTheDossiersNonAdmissibleDocuments) {
  prova::inserisci(connessione(), {.progr = "000003", .numFattura = "F3", .descrizione = "Noleggio proiettore \"aula 2\"",
                                   .riferimento = "Audiovisivi Pratovel", .codFisc = "09876543210"});
  prova::quota(connessione(), "000003", 11);
  risposta = "GiustificativiControllati.tx1\r\n" + riga("000001", "S") +
             "\r\n#000003#,#1#,#F3#,#Noleggio proiettore \"aula 2\"#,#15/03/2010#,#Audiovisivi Pratovel#,"
             "#09876543210#,##,##,##,##,#N#,#Importo oltre il massimale: è ammesso solo il 50%#\r\nEOF";
  vordan::prova::cliccaNascosto(*finestra, "cmdScaricaAmmissibili");

  ASSERT_NE(controllo, nullptr);
  EXPECT_EQ(controllo->indirizzi, std::vector<std::string>{"http://srv.example.it/fp/TM5800/ponte.jsp"});
  EXPECT_EQ(controllo->corpi,
            std::vector<std::string>{"http://srv.example.it/fp/TM5800/giust.jsp?v_pratica=2001/0112&v_flagTest=Produzione"});
  EXPECT_EQ(titoli(), (std::vector<std::string>{"Conferma scarico Dati", forms::defaultTitle()}));
  EXPECT_EQ(rt.messages[1].text,
            "Caricamento Effettuato: il numero giustificativi NON-Ammissibili è pari a 2\r\n(Il valore indicato "
            "rappresenta il numero di giustificativi variati)");
  EXPECT_EQ(rt.messages[1].icon, Icon::None);
  EXPECT_EQ(numeri(), (std::vector<std::string>{"000001", "000003"}));
  EXPECT_TRUE(finestra->control<QWidget>("PanAttesa")->isHidden());
  EXPECT_EQ(connessione().mode(), db::Mode::Shared) << "a completed load gives the exclusive connection back";

  // The picture of the documentation, taken on a real screen when asked for: the hidden
  // controls shown, as they are when the feature is used.
  if (const char* foto = std::getenv("VORDAN_FOTO_ESITI")) {
    for (const char* nome : {"cmdScaricaAmmissibili", "cmdEsportaXLS", "optNONammessiPratica", "optNONammessiTutti",
                             "Label4"})
      finestra->control<QWidget>(nome)->show();
    finestra->resize(1100, 520);
    finestra->show();
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    EXPECT_TRUE(finestra->grab().save(QString::fromUtf8(foto)));
  }
}

// Each failure runs on a new register, so that register's control carries the case's reply. No
// confirmation answer is queued, and each title list shows the download going on past "Conferma
// scarico Dati". In every case the list stays empty, no document is marked verified, and the
// connection ends open and shared.
TEST_F(EsitiRegistroTest, EachFailedDownloadEndsWithItsMessagesAndTheConnectionReopened) {
  struct Caso {
    const char* nome;
    std::string risposta;
    long codice;
    std::vector<std::string> titoli;
  };
  // Title of the closing failure message that several cases end with.
  const std::string ok = "Operazione non ultimata";
  const std::vector<Caso> casi = {
      {"no sample", "NESSUN PERIODO STAMPATO\r\n", 0, {"Conferma scarico Dati", "Verifiche in Ufficio non presenti"}},
      {"error text", "ERRORE: pratica sconosciuta", 0,
       {"Conferma scarico Dati", "Errore restituito dal Server", ok}},
      {"transfer error", "", 12030,
       {"Conferma scarico Dati", "Errore di trasmissione", "Errore restituito dal Server", ok}},
      {"load refused", "GiustificativiControllati.tx1\r\n" + riga("000001", "S") + "\r\n#000002#,#1\r\nEOF", 0,
       {"Conferma scarico Dati", forms::defaultTitle(), ok}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    rt.clearRecord();
    scaricaSuRegistroNuovo(c.risposta, c.codice);

    EXPECT_EQ(titoli(), c.titoli);
    EXPECT_EQ(numeri(), std::vector<std::string>{});
    EXPECT_EQ(database::prova::righe(connessione(), "SELECT COUNT(*) FROM ElencoGiustif WHERE Verificato = 'S'"),
              (database::prova::Righe{{"0"}}));
    ASSERT_TRUE(connessione().isOpen());
    EXPECT_EQ(connessione().mode(), db::Mode::Shared);
  }
  // Checks the text of the last message of the last case, "load refused".
  EXPECT_EQ(rt.messages.back().text,
            "Lo scarico dei dati dei Giustificativi Verificati in Ufficio non è andato a buon fine\r\nE' possibile "
            "tentare nuovamente lo scarico, se l'anomalia dovesse ripetersi, contattare l'assitenza tecnica "
            "riportando questo messaggio.");
}

// The download held the database exclusively after it had ended: a CLIENT was refused
// ("file già in uso") until the program closed. Whichever way the command ends, another
// workstation, a process of its own, connects at once, and the register works on.
TEST_F(EsitiRegistroTest, EveryWayOutOfTheDownloadLetsAnotherWorkstationConnect) {
  // Every way out of the download must let a separate process open the database shared at once,
  // and the register must then still read both documents in the "all" view. A control exists only
  // when the confirmation is answered "Yes".
  struct Caso {
    const char* nome;
    forms::Answer conferma;
    std::string risposta;
    long codice;
  };
  const std::vector<Caso> casi = {
      {"No at the confirmation", forms::Answer::No, "", 0},
      {"no sample", forms::Answer::Yes, "NESSUN PERIODO STAMPATO\r\n", 0},
      {"loaded", forms::Answer::Yes, "GiustificativiControllati.tx1\r\n" + riga("000001", "N") + "\r\nEOF", 0},
      {"transfer error", forms::Answer::Yes, "", 12030},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    rt.clearRecord();
    rt.queueAnswer(c.conferma);
    scaricaSuRegistroNuovo(c.risposta, c.codice);

    ASSERT_FALSE(rt.messages.empty());
    EXPECT_EQ(rt.messages[0].title, "Conferma scarico Dati");
    EXPECT_EQ(controllo != nullptr, c.conferma == forms::Answer::Yes) << "sent only once confirmed";
    EXPECT_TRUE(altraPostazioneSiConnette());
    finestra->control<QRadioButton>("optTutti")->click();
    EXPECT_EQ(numeri(), (std::vector<std::string>{"000001", "000002"})) << "the register reads on";
  }
}

// The export is refused until one of the two non-admitted views is chosen. With an empty reports
// folder, it stops after confirming because the template is missing. "No" writes nothing.
// Confirming writes the workbook and opens it through the shell. A second export in the same
// second asks before overwriting, and "No" there leaves the file unchanged and opens nothing.
TEST_F(EsitiRegistroTest, TheExportAsksWritesTheWorkbookAndOpensIt) {
  preparaEsportazione();
  const std::string nome = NomeEsportazione;
  const std::filesystem::path percorso = cartella / nome;

  vordan::prova::cliccaNascosto(*finestra, "cmdEsportaXLS");
  EXPECT_EQ(titoli(), std::vector<std::string>{forms::defaultTitle()});
  EXPECT_EQ(rt.messages[0].text, "Selezionare una delle due opzioni relative ai NON-ammissibili");

  // Without the template (an installation whose reports folder lacks it) nothing is written.
  rt.clearRecord();
  finestra->control<QRadioButton>("optNONammessiPratica")->click();
  std::filesystem::create_directory(cartella / "reports");
  vordan::prova::cliccaNascosto(*finestra, "cmdEsportaXLS");
  EXPECT_EQ(titoli(), (std::vector<std::string>{"Conferma estrazione su file XLS", forms::defaultTitle()}));
  // The folder in the message ends with '/', so the expected text is built the same way.
  const std::string modelli = (cartella / "reports").string() + "/";
  EXPECT_EQ(rt.messages[1].text,
            "Il file 'EstrazioneGiustificativi.txt' necessario per effettuare l'esportazione dei dati non è presente "
            "nella cartella " + modelli + "\r\nNon è possibile precedere alla esportazione dei dati.\r\nRecuperare il "
            "file (presente nella patch di aggiornamento) ed inserirlo nella cartella " + modelli +
            "\r\nquindi rieseguire l'operazione");
  EXPECT_FALSE(std::filesystem::exists(percorso));
  // Removes the empty folder; with it gone, the export goes on to write, as the later steps show.
  std::filesystem::remove(cartella / "reports");

  rt.clearRecord();
  rt.queueAnswer(forms::Answer::No);
  vordan::prova::cliccaNascosto(*finestra, "cmdEsportaXLS");
  EXPECT_EQ(titoli(), std::vector<std::string>{"Conferma estrazione su file XLS"});
  EXPECT_FALSE(std::filesystem::exists(percorso));

  rt.clearRecord();
  // No answer is queued, and the titles show the export confirmed and completed.
  vordan::prova::cliccaNascosto(*finestra, "cmdEsportaXLS");
  EXPECT_EQ(titoli(), (std::vector<std::string>{"Conferma estrazione su file XLS", "Elaborazione conclusa"}));
  EXPECT_EQ(rt.messages[1].text, "All'interno della cartella \r\n" + stato().gCartellaProgramma +
                                     "\r\nè stato creato il file \r\n" + nome +
                                     "\r\ncontenente le quote parte collegate ai giustificativi NON-ammissibili "
                                     "presenti nella griglia.");
  EXPECT_TRUE(std::filesystem::exists(percorso));
  EXPECT_EQ(rt.shellOpened, std::vector<std::string>{percorso.string()});

  // A second export in the same second asks before replacing the first.
  rt.clearRecord();
  const auto dimensione = std::filesystem::file_size(percorso);
  // "Yes" answers the export confirmation and "No" answers the overwrite question.
  rt.queueAnswer(forms::Answer::Yes);
  rt.queueAnswer(forms::Answer::No);
  vordan::prova::cliccaNascosto(*finestra, "cmdEsportaXLS");
  EXPECT_EQ(titoli(), (std::vector<std::string>{"Conferma estrazione su file XLS", "Conferma esportazione?"}));
  EXPECT_EQ(rt.messages[1].text, "E' stata rilevata la presenza di una precedente elaborazione.\r\nConfermando "
                                 "l'elaborazione il precedente file " +
                                     nome + " verrà sovrascritto. Procedere?");
  EXPECT_EQ(std::filesystem::file_size(percorso), dimensione);
  EXPECT_TRUE(rt.shellOpened.empty());
}

// A workbook that cannot be written is told; under DEBUG "Resume" then asks: OK writes
// again (here with the cause gone), Cancel ends the export. Outside DEBUG nothing is asked.
TEST_F(EsitiRegistroTest, UnderDebugAFailedExportCanBeWrittenAgainOrGivenUp) {
  preparaEsportazione();
  const std::filesystem::path percorso = cartella / NomeEsportazione;
  finestra->control<QRadioButton>("optNONammessiPratica")->click();
  const std::string errore = forms::defaultTitle();
  struct Caso {
    const char* nome;
    bool debug;
    forms::Answer risposta;  // to "Resume"
    std::vector<std::string> titoli;
    bool scritto;
  };
  const Caso casi[] = {
      {"no DEBUG", false, forms::Answer::Retry,
       {"Conferma estrazione su file XLS", "Conferma esportazione?", errore}, false},
      {"written again", true, forms::Answer::Retry,
       {"Conferma estrazione su file XLS", "Conferma esportazione?", errore, errore, "Elaborazione conclusa"}, true},
      {"given up", true, forms::Answer::Cancel,
       {"Conferma estrazione su file XLS", "Conferma esportazione?", errore, errore}, false},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    // A folder where the workbook should go: it cannot be replaced by the file.
    std::filesystem::remove_all(percorso);
    std::filesystem::create_directories(percorso / "occupata");
    rt.clearRecord();
    // The developer answers "Resume", removing the cause first when writing again.
    rt.onMessage = [&](const forms::RecordedMessage& m) {
      if (m.text != "Resume") return;
      rt.queueAnswer(caso.risposta);
      if (caso.risposta == forms::Answer::Retry) std::filesystem::remove_all(percorso);
    };
    rt.queueAnswer(forms::Answer::Yes);  // the export
    // The folder at the workbook's path counts as an earlier workbook, so the overwrite question
    // is asked.
    rt.queueAnswer(forms::Answer::Yes);  // over the earlier "file"
    stato().gRigaComando = caso.debug ? "DEBUG" : "";
    vordan::prova::cliccaNascosto(*finestra, "cmdEsportaXLS");
    // Cleared right after the click so DEBUG does not carry over into the next case.
    stato().gRigaComando.clear();
    rt.onMessage = nullptr;

    EXPECT_EQ(titoli(), caso.titoli);
    ASSERT_GE(rt.messages.size(), 3u);
    // A prefix check: `rfind` from position 0 returns 0 only when the text starts with the
    // expected words.
    EXPECT_EQ(rt.messages[2].text.rfind("Si è verificato il seguente errore \r\n75 - ", 0), 0u) << rt.messages[2].text;
    if (caso.debug) {
      EXPECT_EQ(rt.messages[3].text, "Resume");
      EXPECT_EQ(rt.messages[3].buttons, forms::Buttons::RetryCancel);
    }
    // `is_regular_file` is true only after a real write, not when a folder is left at the path.
    EXPECT_EQ(std::filesystem::is_regular_file(percorso), caso.scritto);
    EXPECT_EQ(rt.shellOpened.size(), caso.scritto ? 1u : 0u);
    EXPECT_FALSE(rt.hourglass());
  }
}

}  // namespace
}  // namespace vordan::documents
