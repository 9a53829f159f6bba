// The operator installation dialogs: the list lines of the confirmation, the end of a
// reply, the e-mail dialog and its question, and the selection driven as a user would,
// against the stand-in services (or a local server for replies they never give).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <filesystem>
#include <iostream>
#include <sys/resource.h>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "comandi_form.h"
#include "../platform/transfer/local_server.h"
#include "../tools/standin/server_in_prova.h"
#include "cartella_temporanea.h"
#include "core/cfileini.h"
#include "core/impostazioni_utente.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/text/textfile.h"
#include "server/frm_inst_oper.h"
#include "server/frm_mail_agg_inst.h"
#include "server/controllo_trasferimento.h"
#include "server/installazione_operatore.h"
#include "server/stato_richiesta.h"
#include "testi_esterni_grandi.h"
#include "platform/transfer/transfer_control.h"

namespace vordan::testing {
namespace {

namespace fs = std::filesystem;
using forms::Answer;
using forms::Form;
using forms::Icon;
using server::EsitoIndirizzoEMail;

// --- Without a window.

TEST(RigheConferma, OperatorLineColumnsAndTheWholeName) {
  // 42 counts UTF-16 units in QString. The UTF-8 string is longer because of "à", and the
  // assertion guards the count the expected column rests on.
  const std::string nome42 = "Ente di formazione professionale Città 42c";  // 42 characters
  ASSERT_EQ(QString::fromStdString(nome42).size(), 42);
  struct Caso {
    const char* nome;
    std::string riga;
    std::string atteso;
  };
  // The line is field 1 and the code, the code padded to 6 then three fixed blanks, then field 5
  // followed by blanks to its column, then the name from field 3, never cut. Field 4 is not shown.
  // A code of 4 thus gets 2 + 3 = 5 blanks.
  const std::vector<Caso> casi = {
      {"name of 42 shown whole", "#A#,#1234#,#" + nome42 + "#,#EF#,#EF#",
       "A1234" + std::string(5, ' ') + "EF" + std::string(7, ' ') + nome42},
      // A longer name is whole too.
      {"name of 43 shown whole", "#A#,#1234#,#" + nome42 + "X#,#EF#,#XY#",
       "A1234" + std::string(5, ' ') + "XY" + std::string(7, ' ') + nome42 + "X"},
      {"code of 6 has the 3 fixed blanks only", "#B#,#123456#,#N#,#T#,#PR#",
       "B123456   PR       N"},
      {"code longer than 6 has no more blanks", "#B#,#1234567#,#N#,#T#,#PR#",
       "B1234567   PR       N"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(server::RigaListaOperatore(c.riga), c.atteso);
  }
}

// The fields at zero-based positions 2 to 6 are joined with " - ", dropping the group and the code
// in front.
TEST(RigheConferma, ComponentLineJoinsFieldsTwoToSix) {
  EXPECT_EQ(server::RigaListaComponente("#A#,#1234#,#2#,#SO#,#Sede di Nevra#,#990017#,#Piazza 3#"),
            "2 - SO - Sede di Nevra - 990017 - Piazza 3");
}

// Only blanks are trimmed from the end, so a final CR LF stays and fails. The reply must then end
// in "\r\nEOF" exactly, upper-case and with the CR, and a bare "EOF" has no line before it.
TEST(FineRisposta, EofRightAfterCrLfOnceTrailingBlanksAreGone) {
  const std::vector<std::pair<std::string, bool>> casi = {
      {"oper.txt\r\n#A#\r\nEOF", true},
      {"\r\nEOF", true},
      {"x\r\nEOF   ", true},
      {"x\r\nEOF\r\n", false},
      {"x\nEOF", false},
      {"x\r\nEO", false},
      {"EOF", false},
      {"x\r\neof", false},
      {"", false},
  };
  for (const auto& [risposta, atteso] : casi) {
    SCOPED_TRACE(risposta);
    EXPECT_EQ(server::TerminaConEOF(risposta), atteso);
  }
}

// --- The dialogs, as the user drives them.

using prova::clicca;
using prova::scrivi;

// A missing list gives an empty vector, since the loop checks the pointer first.
std::vector<std::string> righe(Form& f, const char* lista) {
  std::vector<std::string> testi;
  const QListWidget* l = f.control<QListWidget>(lista);
  for (int i = 0; l && i < l->count(); ++i) testi.push_back(forms::fromQt(l->item(i)->text()));
  return testi;
}

// The lines of the two lists wider than their list's room for text, once the dialog is
// laid out at its own size.
std::vector<std::string> righeCheNonEntrano(Form& f) {
  // The dialog is sized and its layout applied first, so the lists have the widths the user would
  // see.
  f.adjustSize();
  f.layout()->activate();
  std::vector<std::string> strette;
  for (const char* nome : {"Lista", "ListaCompo"}) {
    const QListWidget* l = f.control<QListWidget>(nome);
    // The room always leaves out a scroll bar's width, shown or not, so a line that would only fit
    // without one still counts as too wide.
    const int spazio = l->width() - 2 * l->frameWidth() -
                       l->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int i = 0; i < l->count(); ++i)
      if (QFontMetrics(l->font()).horizontalAdvance(l->item(i)->text()) > spazio)
        strette.push_back(forms::fromQt(l->item(i)->text()));
  }
  return strette;
}

// The process's peak resident memory so far.
long picoMemoriaKB() {
  // ru_maxrss is a peak, kilobytes on Linux; it never falls, so a difference measures only new
  // highs.
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  return uso.ru_maxrss;
}

// Both command buttons enabled, checked inside the dialog callbacks after a request has run.
bool comandiAbilitati(Form& f) {
  return f.control<QPushButton>("CmdConferma")->isEnabled() &&
         f.control<QPushButton>("cmdAnnulla")->isEnabled();
}

const std::string Indirizzo = "demo@valmora.it";
const std::string ErroreTrasmissione =
    "Si sono verificati degli errori in fase di trasmissione.\r\n"
    "Si consiglia di riprovare in un secondo momento.";

class DialoghiInstallazione : public ProgrammaDiProva {
 protected:
  // The event loop runs so that requests really wait for the server.
  void SetUp() override {
    ProgrammaDiProva::SetUp();
    rt.runEventLoop = true;  // the requests really wait for the server
  }

  // The fixture folder goes in front of any extra options. Emplacing replaces an earlier server,
  // and the settings are then pointed at its operator service.
  void avvia(const std::string& fixture, std::vector<std::string> altri = {}) {
    altri.insert(altri.begin(), {"--fixture", fixture});
    server.emplace(altri);
    impostaIndirizzo(server->indirizzo() + "/fp/procedure/TM5800/operatore.jsp");
  }
  // The settings file is rewritten with only this key, so each start replaces the previous
  // address.
  void impostaIndirizzo(const std::string& url) {
    writeBytes(cartella / "Vordan.INI", "[CONNESSIONE]\r\nOPERATORE=" + url + "\r\n");
    fileINI().setNomeFile("Vordan.INI");
  }

  // The user's part in each dialog, queued in the order the dialogs open.
  void selezione(const std::string& gruppo, const std::string& codice,
                 std::function<void(Form&)> poi = nullptr) {
    // The handler runs later, when the dialog opens, so the strings are captured by value.
    rt.onModal([=](Form& f) {
      scrivi(f, "txtGrOpe", gruppo);
      scrivi(f, "txtCodOpe", codice);
      clicca(f, "CmdConferma");
      // The extra step runs after the confirm click, while the selection dialog may still be open.
      // The tests use it to inspect files or to click again.
      if (poi) poi(f);
    });
  }
  void eMail(const std::string& indirizzo) {
    rt.onModal([=](Form& f) {
      scrivi(f, "txtEmail", indirizzo);
      clicca(f, "imgConferma");
    });
  }
  void eMailAnnullata() {
    rt.onModal([](Form& f) { clicca(f, "imgAnnulla"); });
  }
  void conferma(const char* comando) {
    // The lists are copied before the click, since confirming or cancelling closes the dialog.
    rt.onModal([=, this](Form& f) {
      lista = righe(f, "Lista");
      listaCompo = righe(f, "ListaCompo");
      righeStrette = righeCheNonEntrano(f);
      clicca(f, comando);
    });
  }

  bool esiste(const char* nome) const { return fs::exists(cartella / nome); }

  // A copy of the demo fixture with the operator's file replaced.
  std::string fixtureConOperatore(const std::string& operWindows1252) {
    // The fixture is copied into the test's own folder, so replacing the operator's file leaves
    // the shared one unchanged.
    const fs::path fixture = cartella / "fixture";
    fs::copy(STANDIN_FIXTURE_DEMO, fixture, fs::copy_options::recursive);
    writeBytes(fixture / "operatori" / "A_1234" / "oper.txt", operWindows1252);
    return fixture.string();
  }

  // Replies the stand-in never gives: a local server answers `rispostaLocale` to the
  // operator service, the settings pointed at it.
  void avviaLocale() {
    locale.emplace();
    // The reply is read from `rispostaLocale` at each request, so a case can change it without
    // restarting the server.
    locale->on("/operatore.jsp", [this](const auto&, auto& res) {
      res.set_content(rispostaLocale, "text/plain");
    });
    locale->start();
    impostaIndirizzo(locale->url("/operatore.jsp"));
  }

  std::optional<standin::prova::ServerInProva> server;
  std::vector<std::string> lista, listaCompo, righeStrette;
  std::string rispostaLocale;
  std::optional<LocalServer> locale;
};

// A full run: three dialogs in order, no message, one operator line and three component lines. No
// line is too wide for its list.
TEST_F(DialoghiInstallazione, TheDemoOperatorIsShownAndConfirmingKeepsItsTwoFiles) {
  avvia(STANDIN_FIXTURE_DEMO);
  selezione("A", "1234");
  eMail(Indirizzo);
  conferma("CmdConferma");

  server::MostraFrmInstOper();

  EXPECT_EQ(rt.modalForms,
            (std::vector<std::string>{"frmInstOper", "frmMailAggInst", "frmConferma"}));
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_EQ(lista, (std::vector<std::string>{"A1234     EF       Fondazione Città di Valmora - "
                                             "Centro di Formazione Professionale"}));
  // An empty result means every line fits at the dialog's own size.
  EXPECT_EQ(righeStrette, std::vector<std::string>{});
  EXPECT_EQ(listaCompo,
            (std::vector<std::string>{
                "1 - SL - Fondazione Città di Valmora - sede legale - 990205 - Via dei Mille 12",
                "2 - SO - Sede operativa di Nevra San Nicolò - 990017 - Piazza Garibaldi 3",
                "3 - PA - Cooperativa Sociale L'Àncora - 990139 - Corso Italia 45/b"}));
  // Confirming deletes only the saved reply: the two files wait for the loaders.
  EXPECT_FALSE(esiste("$tmpDenOp.tx1"));
  EXPECT_EQ(text::readAllLines(cartella / "oper.txt"),
            text::readAllLines(fs::path(STANDIN_FIXTURE_DEMO) / "operatori/A_1234/oper.txt"));
  EXPECT_TRUE(esiste("compo.txt"));
  // The e-mail typed in the second dialog is the one saved.
  EXPECT_EQ(EMailSalvata(), Indirizzo);
  // The hourglass is off again after the requests.
  EXPECT_FALSE(rt.hourglass());
}

// Cancelling the confirmation deletes oper.txt but keeps compo.txt and the saved reply, and
// returns to the still open selection dialog with its commands enabled. The second confirm sends
// again, which opens a second e-mail dialog and confirmation: five dialogs in all.
TEST_F(DialoghiInstallazione, CancellingTheConfirmationDeletesOnlyOperTxtAndAllowsAnotherTry) {
  avvia(STANDIN_FIXTURE_DEMO);
  selezione("A", "1234", [this](Form& f) {
    EXPECT_TRUE(f.isLoaded());
    EXPECT_TRUE(comandiAbilitati(f));
    EXPECT_FALSE(esiste("oper.txt"));
    EXPECT_TRUE(esiste("compo.txt"));
    EXPECT_TRUE(esiste("$tmpDenOp.tx1"));
    clicca(f, "CmdConferma");  // the second try, confirmed
    EXPECT_FALSE(f.isLoaded());
  });
  eMail(Indirizzo);
  conferma("cmdAnnulla");
  eMail(Indirizzo);
  conferma("CmdConferma");

  server::MostraFrmInstOper();

  // Selection, e-mail, confirmation, then e-mail and confirmation again.
  EXPECT_EQ(rt.modalForms.size(), 5u);
  EXPECT_TRUE(esiste("oper.txt"));
  EXPECT_TRUE(esiste("compo.txt"));
  EXPECT_FALSE(esiste("$tmpDenOp.tx1"));
}

// Group and code are checked before any request. A blank-only group counts as missing, and each
// blank typed into the code gives its own refusal before the final message.
TEST_F(DialoghiInstallazione, AMissingGroupOrCodeSendsNothing) {
  // The stand-in would answer an error for any of these, which would be a second message.
  avvia(STANDIN_FIXTURE_DEMO);
  // The code takes digits only: each blank typed there is refused as it is typed, and the
  // code stays empty.
  struct Caso {
    std::string gruppo, codice;
    std::size_t rifiuti;
  };
  // The last field is the number of "Carattere non numerico" messages expected before "Specificare
  // tutti i dati.".
  const std::vector<Caso> casi = {{" ", "1234", 0}, {"", "1234", 0}, {"A", "", 0}, {"A", "  ", 2}};
  for (const auto& [gruppo, codice, rifiuti] : casi) {
    SCOPED_TRACE("'" + gruppo + "' '" + codice + "'");
    rt.clearRecord();
    selezione(gruppo, codice, [](Form& f) { EXPECT_TRUE(comandiAbilitati(f)); });
    eMail(Indirizzo);
    server::MostraFrmInstOper();
    ASSERT_EQ(rt.messages.size(), rifiuti + 1);
    for (std::size_t i = 0; i < rifiuti; ++i) EXPECT_EQ(rt.messages[i].text, "Carattere non numerico");
    EXPECT_EQ(rt.messages[rifiuti].text, "Specificare tutti i dati.");
    EXPECT_EQ(rt.messages[rifiuti].title, "Installazione operatore");
    EXPECT_EQ(rt.messages[rifiuti].icon, Icon::Critical);
    // No reply file means no request was answered.
    EXPECT_FALSE(esiste("$tmpDenOp.tx1"));
    EXPECT_FALSE(rt.hourglass());
  }
}

TEST_F(DialoghiInstallazione, ALowerCaseErroreAnywhereRejectsTheReplyAndShowsIt) {
  // A lower-case "errore" inside the operator's name is enough to reject the whole reply.
  avvia(fixtureConOperatore("#A#,#1234#,#Centro errore zero#,#EF#,#EF#\r\n"));
  selezione("A", "1234", [](Form& f) { EXPECT_TRUE(comandiAbilitati(f)); });
  eMail(Indirizzo);

  server::MostraFrmInstOper();

  ASSERT_EQ(rt.messages.size(), 1u);
  // The message is the whole reply, from the file name line to "\r\nEOF", under an exclamation
  // icon. No confirmation dialog follows.
  EXPECT_EQ(rt.messages[0].text.rfind("oper.txt\r\n#A#,#1234#,#Centro errore zero#", 0), 0u);
  EXPECT_TRUE(rt.messages[0].text.ends_with("\r\nEOF"));
  EXPECT_EQ(rt.messages[0].title, "Installazione base dati");
  EXPECT_EQ(rt.messages[0].icon, Icon::Exclamation);
  EXPECT_FALSE(esiste("$tmpDenOp.tx1"));
  EXPECT_FALSE(esiste("oper.txt"));
  EXPECT_EQ(rt.modalForms, (std::vector<std::string>{"frmInstOper", "frmMailAggInst"}));
}

// A refusal of megabytes: the box comes at once with the text cut.
TEST_F(DialoghiInstallazione, ARefusalOfMegabytesIsShownCutAndAtOnce) {
  // The first callback makes each text the local reply and queues the user's part. The second runs
  // the installation and checks every message's title and that oper.txt was not written.
  avviaLocale();
  OgniTestoGrandeTagliato(
      rt, "errore: ",
      [this](const std::string& testo) {
        rispostaLocale = testo;
        selezione("A", "1234");
        eMail(Indirizzo);
      },
      [this] {
        server::MostraFrmInstOper();
        for (const auto& m : rt.messages) EXPECT_EQ(m.title, "Installazione base dati");
        EXPECT_FALSE(esiste("oper.txt"));
      });
}

TEST_F(DialoghiInstallazione, AnHtmlPageIsSavedAndOpened) {
  // The option makes the server answer with an HTML page. It is saved starting with "<html>",
  // opened once, and no file of the operator is written.
  avvia(STANDIN_FIXTURE_DEMO, {"--guasto", "html"});
  selezione("A", "1234", [](Form& f) { EXPECT_TRUE(comandiAbilitati(f)); });
  eMail(Indirizzo);

  server::MostraFrmInstOper();

  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].title, "ERRORE");
  EXPECT_EQ(readBytes(cartella / "ErrServer.html").rfind("<html>", 0), 0u);
  ASSERT_EQ(rt.shellOpened.size(), 1u);
  EXPECT_TRUE(rt.shellOpened[0].ends_with("ErrServer.html"));
  EXPECT_FALSE(esiste("oper.txt"));
}

// A dropped connection gives two messages: the transfer's own error, then an empty exclamation
// warning with the installation title.
TEST_F(DialoghiInstallazione, ADroppedConnectionGivesTheHandlersMessageThenAnEmptyWarning) {
  avvia(STANDIN_FIXTURE_DEMO, {"--guasto", "chiudi"});
  selezione("A", "1234", [](Form& f) { EXPECT_TRUE(comandiAbilitati(f)); });
  eMail(Indirizzo);

  server::MostraFrmInstOper();

  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[0].title, "Errore di trasmissione");
  EXPECT_EQ(rt.messages[0].text.rfind("Si è verificato un errore in trasmissione, ", 0), 0u);
  EXPECT_EQ(rt.messages[1].text, "");
  EXPECT_EQ(rt.messages[1].title, "Installazione base dati");
  EXPECT_EQ(rt.messages[1].icon, Icon::Exclamation);
  EXPECT_FALSE(esiste("oper.txt"));
  EXPECT_FALSE(esiste("$tmpDenOp.tx1"));
}

// Replies the stand-in never gives: a lost end, and ends with nothing to confirm.
TEST_F(DialoghiInstallazione, ABrokenOrEmptyBundleIsATransmissionErrorAndLeavesNoHalfPair) {
  // Each case's reply comes from the local server. `salvata` decides whether compo.txt was
  // replaced (old one gone) and whether the saved reply remains.
  avviaLocale();
  struct Caso {
    const char* nome;
    std::string risposta;
    bool salvata;  // the reply was accepted and saved before the split
  };
  const std::vector<Caso> casi = {
      {"no EOF", "oper.txt\r\n#A#,#1#,#N#,#T#,#T#\r\n\r\ncompo.txt\r\n#A#,#1#,#1#\r\n", false},
      {"only EOF", "\r\nEOF", true},
      {"no compo.txt", "oper.txt\r\n#A#,#1#,#N#,#T#,#T#\r\nEOF", true},
      {"empty", "", false},
      // A name the service never sends refuses the whole reply, and the refusal says so.
      {"compo.txt in a folder above",
       "oper.txt\r\n#A#,#1#,#N#,#T#,#T#\r\n\r\n../compo.txt\r\n#A#,#1#,#1#\r\nEOF", true},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    rt.clearRecord();
    rispostaLocale = c.risposta;
    // The saved reply of the previous case is removed, so its existence below reflects only this
    // case.
    fs::remove(cartella / "$tmpDenOp.tx1");
    // A component file of an earlier try must not pass for part of this reply.
    writeBytes(cartella / "compo.txt", "#A#,#1#,#9#\r\n");
    selezione("A", "1", [](Form& f) { EXPECT_TRUE(comandiAbilitati(f)); });
    eMail(Indirizzo);

    server::MostraFrmInstOper();

    ASSERT_EQ(rt.messages.size(), 1u);
    // Only the case with "../" is refused by name, as Errore 52. The others are transmission
    // errors.
    const bool rifiutata = c.risposta.find("../") != std::string::npos;
    if (rifiutata) {
      EXPECT_EQ(rt.messages[0].text.rfind("Errore 52\r\nLa risposta del server contiene il file "
                                          "\"../compo.txt\"", 0), 0u) << rt.messages[0].text;
      EXPECT_EQ(rt.messages[0].title, "Installazione base dati");
    } else {
      EXPECT_EQ(rt.messages[0].text, ErroreTrasmissione);
      EXPECT_EQ(rt.messages[0].title, "Errore di trasmissione");
    }
    EXPECT_EQ(rt.messages[0].icon, Icon::Critical);
    EXPECT_EQ(rt.modalForms, (std::vector<std::string>{"frmInstOper", "frmMailAggInst"}));
    EXPECT_FALSE(esiste("oper.txt"));
    // When the reply was saved the earlier compo.txt is gone; otherwise the pre-written one is
    // untouched.
    EXPECT_EQ(esiste("compo.txt"), !c.salvata);
    EXPECT_EQ(esiste("$tmpDenOp.tx1"), c.salvata);
    // Nothing is written into the folder above, even for the "../" name.
    EXPECT_FALSE(fs::exists(cartella.path().parent_path() / "compo.txt"));
  }
}

// A bundle far larger than any operator's: accepted and split like any other, the memory
// growing with the reply (held once, converted once, split line by line) and not beyond.
TEST_F(DialoghiInstallazione, ABundleOfFiftyMegabytesIsSplitWithMemoryInProportion) {
  // Lines of about 140 bytes are appended until the component file reaches at least 50 MiB.
  const fs::path fixture = cartella / "fixture";
  fs::copy(STANDIN_FIXTURE_DEMO, fixture, fs::copy_options::recursive);
  std::string componenti;
  const std::string riga = "#A#,#1234#,#1#,#SL#," + std::string(100, 'x') + ",#990205#,#Via#\r\n";
  while (componenti.size() < 50u * 1024 * 1024) componenti += riga;
  writeBytes(fixture / "operatori" / "A_1234" / "compo.txt", componenti);
  avvia(fixture.string());
  // The peak taken before the request is the baseline for the growth below.
  const long picoPrima = picoMemoriaKB();

  // Request, evaluation, EOF check and split are called directly, without dialogs. The transfer
  // control is destroyed at the end of its block, before the reply is evaluated.
  StatoRichiesta richiesta;
  {
    auto controllo = NuovoControlloTrasferimento();
    server::RichiestaOperatore(*controllo, richiesta, {"A", "1234", Indirizzo});
  }
  ASSERT_EQ(server::ValutaRispostaOperatore(richiesta), server::EsitoRispostaOperatore::Accettata);
  EXPECT_TRUE(server::TerminaConEOF(richiesta.risposta));
  EXPECT_TRUE(server::SalvaEScomponiRispostaOperatore(richiesta.risposta));
  // The component file comes out byte for byte the size of the original, line ends included.
  EXPECT_EQ(fs::file_size(cartella / "compo.txt"), componenti.size());

  // The growth is measured in KB against the reply's size, also in KB.
  const long crescitaKB = picoMemoriaKB() - picoPrima;
  const long rispostaKB = static_cast<long>(componenti.size() / 1024);
#if !defined(__SANITIZE_ADDRESS__)
  // The reply as bytes, as text and in the buffer: a few times its size, never more.
  EXPECT_LT(crescitaKB, 6 * rispostaKB) << crescitaKB << " KB for a reply of " << rispostaKB;
#endif
  // Printed for information only; the check above is what can fail.
  std::cout << "memory growth " << crescitaKB / 1024 << " MB for a reply of "
            << rispostaKB / 1024 << " MB\n";
}

// No server is started. Cancelling the e-mail dialog and answering No throws EndProgram, with the
// question as the only message.
TEST_F(DialoghiInstallazione, NoToTheEMailQuestionEndsTheProgramBeforeAnyRequest) {
  selezione("A", "1234");
  eMailAnnullata();
  rt.queueAnswer(Answer::No);
  EXPECT_THROW(server::MostraFrmInstOper(), forms::EndProgram);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text,
            "E' necessario specificare un indirizzo e-mail per procedere.\r\nSpecificarlo ora?");
  EXPECT_EQ(rt.messages[0].title, "Installa base dati");
  EXPECT_EQ(rt.messages[0].icon, Icon::Information);
  EXPECT_EQ(rt.messages[0].buttons, forms::Buttons::YesNo);
}

TEST_F(DialoghiInstallazione, AnnullaAsksAndEndsTheProgramOnlyOnYes) {
  // The first Annulla is answered No and the form stays loaded. The second is answered Yes and
  // ends the program, so the second message is that question again.
  rt.onModal([this](Form& f) {
    rt.queueAnswer(Answer::No);
    clicca(f, "cmdAnnulla");
    EXPECT_TRUE(f.isLoaded());
    rt.queueAnswer(Answer::Yes);
    clicca(f, "cmdAnnulla");
  });
  EXPECT_THROW(server::MostraFrmInstOper(), forms::EndProgram);
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[1].text,
            "Si è sicuri di voler uscire?\r\n\r\nUscendo l'installazione verrà interrotta.");
  EXPECT_EQ(rt.messages[1].title, "Esci dall'installazione");
  EXPECT_EQ(rt.messages[1].icon, Icon::Information);
}

// Each case queues one handler per e-mail dialog and one answer per message, in order. The
// validity flag is true only for Valido, and the saved address changes only when one is accepted.
TEST_F(DialoghiInstallazione, TheEMailDialogSavesOnlyAnAcceptedAddress) {
  using Utente = std::function<void(Form&)>;
  const Utente valido = [](Form& f) {
    scrivi(f, "txtEmail", "nuovo@valmora.it");
    clicca(f, "imgConferma");
  };
  const Utente annulla = [](Form& f) {
    scrivi(f, "txtEmail", "nuovo@valmora.it");
    clicca(f, "imgAnnulla");
  };
  const Utente rifiutato = [](Form& f) {
    // A refused address keeps the dialog open and saves nothing.
    scrivi(f, "txtEmail", "senza chiocciola");
    clicca(f, "imgConferma");
    EXPECT_TRUE(f.isLoaded());
  };
  struct Caso {
    const char* nome;
    std::vector<Utente> dialoghi;  // the user's part in each dialog shown
    std::vector<Answer> risposte;  // to the messages, in order
    EsitoIndirizzoEMail esito;
    std::string salvato;
  };
  const std::vector<Caso> casi = {
      {"valid at once", {valido}, {}, EsitoIndirizzoEMail::Valido, "nuovo@valmora.it"},
      {"cancel, No", {annulla}, {Answer::No}, EsitoIndirizzoEMail::Rifiutato,
       "vecchio@valmora.it"},
      {"refused, Yes, cancel", {rifiutato, annulla}, {Answer::OK, Answer::Yes},
       EsitoIndirizzoEMail::Mancante, "vecchio@valmora.it"},
      {"cancel, Yes, valid", {annulla, valido}, {Answer::Yes}, EsitoIndirizzoEMail::Valido,
       "nuovo@valmora.it"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // Each case starts from the same saved address, so a kept address is told apart from a new
    // one.
    SalvaEMail("vecchio@valmora.it");
    rt.clearRecord();
    for (const Utente& u : c.dialoghi) rt.onModal(u);
    for (Answer a : c.risposte) rt.queueAnswer(a);
    EXPECT_EQ(server::AssicuraIndirizzoEMail("Aggiorna dati"), c.esito);
    EXPECT_EQ(rt.modalForms.size(), c.dialoghi.size());
    EXPECT_EQ(stato().gEMailValida, c.esito == EsitoIndirizzoEMail::Valido);
    EXPECT_EQ(EMailSalvata(), c.salvato);
    // Whenever a question or refusal was shown, its title is the one passed to the call.
    if (c.esito != EsitoIndirizzoEMail::Valido || c.dialoghi.size() > 1) {
      EXPECT_EQ(rt.messages.back().title, "Aggiorna dati");
    }
  }
}

// A focus-in caused by window activation keeps the typed text. A tab focus-in reloads the saved
// address.
TEST_F(DialoghiInstallazione, TheEMailBoxShowsTheSavedAddressAgainWhenItRegainsTheFocus) {
  SalvaEMail("salvato@valmora.it");
  rt.onModal([](Form& f) {
    QLineEdit* box = f.control<QLineEdit>("txtEmail");
    EXPECT_EQ(box->text(), "salvato@valmora.it");
    box->setText("scritto@valmora.it");
    // Coming back from a message is no new focus: the typed text stays.
    QFocusEvent ritorno(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(box, &ritorno);
    EXPECT_EQ(box->text(), "scritto@valmora.it");
    QFocusEvent tab(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(box, &tab);
    EXPECT_EQ(box->text(), "salvato@valmora.it");
  });
  // The dialog closes without a confirmation, and the call returns false.
  EXPECT_FALSE(server::MostraFrmMailAggInst());
}

TEST_F(DialoghiInstallazione, TheEMailBoxOffersAPromptWhenNothingIsSaved) {
  rt.onModal([](Form& f) {
    // With nothing saved, the box holds the prompt as its actual text.
    EXPECT_EQ(f.control<QLineEdit>("txtEmail")->text(), "Indirizzo e-mail...");
  });
  EXPECT_FALSE(server::MostraFrmMailAggInst());
}

}  // namespace
}  // namespace vordan::testing
