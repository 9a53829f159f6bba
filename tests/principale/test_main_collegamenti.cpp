// The main window's links, clock and calendar label, and the reply handler of its
// transfer control.
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/modifica_schema.h"
#include "principale/main_collegamenti.h"
#include "principale/main_finestra.h"
#include "principale/main_risposta.h"
#include "mondo_main.h"

namespace vordan::testing {
namespace {

using forms::Answer;
using forms::Icon;

// Fixture with one main window, built with the fixture; `clic` presses a caption as a mouse user
// would.
class CollegamentiMain : public MondoMain {
 protected:
  // Only a left-button release is sent, with no press before it, so every caption these tests
  // click must act on the release alone.
  void clic(const char* nome) {
    QLabel* etichetta = finestra.control<QLabel>(nome);
    // The centre in the label's own coordinates, for example (40, 10) for an 80 by 20 label; the
    // global position is mapped from that same point so both positions in the event agree.
    const QPointF centro(etichetta->width() / 2.0, etichetta->height() / 2.0);
    QMouseEvent rilascio(QEvent::MouseButtonRelease, centro, etichetta->mapToGlobal(centro),
                         Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(etichetta, &rilascio);
  }
  Main finestra;
};

// Each link is clicked twice: refused with No, then accepted with Yes. The record is cleared only
// before the pair, so the second message is the question that was answered Yes.
TEST_F(CollegamentiMain, ALinkAsksFirstAndOpensItsPage) {
  struct Caso {
    const char* etichetta;
    std::string domanda;
    std::string indirizzo;
  };
  const std::vector<Caso> casi = {
      {"lblBrenvo", "Collegamento alla pagina principale del Brenvo Valdrena.\r\nProcedere?",
       "https://www.brenvo.it/"},
      {"lblMinistero",
       "Collegamento alla pagina principale del Ministero del lavoro.\r\nProcedere?",
       "https://www.lavoro.gov.it/"},
      {"lblRegione",
       "Collegamento alla pagina principale della Regione Valdrena (formazione "
       "professionale).\r\nProcedere?",
       "https://www.regione.valdrena.it/formaz/"},
      {"lblFSE", "Collegamento alla pagina principale del Fondo sociale europeo.\r\nProcedere?",
       "https://european-social-fund-plus.ec.europa.eu/"},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.etichetta);
    rt.clearRecord();
    // The queued answer is taken by the confirmation question; No must leave the opener untouched.
    rt.queueAnswer(Answer::No);
    clic(caso.etichetta);
    EXPECT_TRUE(rt.shellOpened.empty());
    rt.queueAnswer(Answer::Yes);
    clic(caso.etichetta);
    // Two questions, one per click, both from this round because the record was cleared at its
    // start.
    ASSERT_EQ(rt.messages.size(), 2u);
    EXPECT_EQ(rt.messages[1].text, caso.domanda);
    EXPECT_EQ(rt.messages[1].title, "Collegamento a " + caso.indirizzo);
    EXPECT_EQ(rt.messages[1].icon, Icon::Information);
    EXPECT_EQ(rt.messages[1].buttons, forms::Buttons::YesNo);
    EXPECT_EQ(rt.shellOpened, std::vector<std::string>{caso.indirizzo});
    // Whether the page opened or not, the pointer is given back.
    EXPECT_FALSE(rt.hourglass());
  }
}

// No answer is queued, yet the opener is reached and fails: the question and then the error make
// the two messages. The error text, number included, is pinned exactly.
TEST_F(CollegamentiMain, AFailingOpenerIsReportedAndTheWindowGoesOn) {
  rt.shellOpenSucceeds = false;
  clic("lblFSE");
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[1].title, "Errore di collegamento");
  EXPECT_EQ(rt.messages[1].icon, Icon::Critical);
  EXPECT_EQ(rt.messages[1].text,
            "Errore 75\r\nImpossibile aprire https://european-social-fund-plus.ec.europa.eu/ "
            "con il programma predefinito del sistema.");
  EXPECT_FALSE(rt.hourglass());

  // After the failure the opener is allowed to succeed again, and the next link must open
  // normally, which shows the failure left no state behind.
  rt.clearRecord();
  rt.shellOpenSucceeds = true;
  clic("lblBrenvo");
  EXPECT_EQ(rt.shellOpened, std::vector<std::string>{"https://www.brenvo.it/"});
}

// The calendar starts hidden behind the "show" arrow; two full rounds show that the caption
// toggles both ways more than once, with its arrow and tooltip following each time.
TEST_F(CollegamentiMain, TheCalendarLabelShowsAndHidesTheCalendar) {
  auto* calendario = finestra.control<QCalendarWidget>("calendario");
  auto* etichetta = finestra.control<QLabel>("lblCalendario");
  EXPECT_TRUE(calendario->isHidden());
  EXPECT_EQ(etichetta->text().toStdString(), FrecciaMostraCalendario);
  EXPECT_EQ(etichetta->toolTip().toStdString(), "Mostra calendario");
  for (int volta = 0; volta < 2; ++volta) {
    clic("lblCalendario");
    EXPECT_FALSE(calendario->isHidden());
    EXPECT_EQ(etichetta->text().toStdString(), FrecciaNascondiCalendario);
    EXPECT_EQ(etichetta->toolTip().toStdString(), "Nascondi calendario");
    clic("lblCalendario");
    EXPECT_TRUE(calendario->isHidden());
    EXPECT_EQ(etichetta->text().toStdString(), FrecciaMostraCalendario);
    EXPECT_EQ(etichetta->toolTip().toStdString(), "Mostra calendario");
  }
}

// The clock uses the short date format and drops the seconds: 09:07:42 shows as 09:07. With the
// format source switched to month/day/two-digit year, 5 March 2024 becomes 03/05/24.
TEST_F(CollegamentiMain, TheClockShowsTheShortDateAndHoursAndMinutes) {
  const Date adesso = *Date::fromParts(2024, 3, 5, 9, 7, 42);
  EXPECT_EQ(TestoOrologio(adesso), "05/03/2024 09:07");
  impostaFonteFormatoData([] { return std::string("%m/%d/%y"); });
  EXPECT_EQ(TestoOrologio(adesso), "03/05/24 09:07");
}

// --- The reply of a request.

struct TrasferimentoProva {
  // Fake transfer: `risposta` is the whole reply, `letto` how many bytes have been handed out,
  // `pezzi` how many times a chunk was asked for.
  std::string risposta;
  std::size_t letto = 0;
  int pezzi = 0;
  // The returned control's GetChunk captures `this`, so the TrasferimentoProva must outlive every
  // use of the control.
  ControlloInetMain controllo(long codice = 0, std::string info = {}) {
    ControlloInetMain c;
    c.ResponseCode = codice;
    c.ResponseInfo = std::move(info);
    c.GetChunk = [this](std::size_t massimo) {
      ++pezzi;
      // Clamping the start to the size keeps substr in range; once everything is handed out it
      // returns an empty chunk, which is what ends the reading.
      const std::string pezzo = risposta.substr(std::min(letto, risposta.size()), massimo);
      letto += pezzo.size();
      return pezzo;
    };
    return c;
  }
};

// The counts show pieces of at most 1024 bytes: 2500 bytes are read as 1024, 1024, 452 and then
// the empty piece, four reads; 10 and 1024 bytes each take one piece plus the empty one.
TEST_F(CollegamentiMain, ACompletedReplyIsReadInPiecesToItsEnd) {
  struct Caso {
    std::size_t lunghezza;
    int pezzi;  // reads, the empty one that ends the reply included
  };
  for (const Caso& caso : {Caso{10, 2}, Caso{1024, 2}, Caso{2048, 3}, Caso{2500, 4}}) {
    SCOPED_TRACE(caso.lunghezza);
    TrasferimentoProva inet;
    for (std::size_t i = 0; i < caso.lunghezza; ++i) inet.risposta += static_cast<char>('a' + i % 26);
    RispostaMain risposta;
    // A stale error code is preset so the test shows that a completed reply resets it to 0.
    risposta.CodiceErroreTrasferimento = 12007;
    Inet_StateChanged(risposta, 12, inet.controllo());
    EXPECT_EQ(risposta.RispostaServizio, inet.risposta);
    EXPECT_EQ(inet.pezzi, caso.pezzi);
    EXPECT_TRUE(risposta.TrasferimentoRiuscito);
    EXPECT_TRUE(risposta.RispostaCompleta);
    EXPECT_EQ(risposta.CodiceErroreTrasferimento, 0);
  }
  EXPECT_TRUE(rt.messages.empty());
}

// State 11 reports the control's code and info as "code : info"; code 12007 and 12045 add advice
// after a blank line, 12029 does not. Nothing is read on an error.
TEST_F(CollegamentiMain, ATransferErrorIsReportedWithItsAdvice) {
  struct Caso {
    long codice;
    std::string testo;
  };
  const std::vector<Caso> casi = {
      {12029, "Si è verificato un errore in trasmissione, 12029 : Connessione non riuscita"},
      {12007,
       "Si è verificato un errore in trasmissione, 12007 : Connessione non riuscita\r\n\r\n"
       "Provare a cambiare le impostazioni di connessione tramite il tasto in basso a destra "
       "della finestra.\r\nSe dovesse continuare a non funzionare, provare ad annullare "
       "l'operazione di avvio, riavviare l'applicativo richiamandolo dal menù PROGRAMMI di "
       "Windows, indicare gruppo e codice operatore e confermare."},
      {12045,
       "Si è verificato un errore in trasmissione, 12045 : Connessione non riuscita\r\n\r\n"
       "E' necessario installare il certificato di autorizzazione per l'accesso al server "
       "sicuro servizi.brenvo.it.\r\nPer procedere alla reinstallazione, cercare nel sistema "
       "il file CA_ROOT.DER ed eseguire un doppio click su di esso.\r\nSe il file è assente dal "
       "sistema, contattare il servizio assistenza"},
  };
  for (const Caso& caso : casi) {
    rt.clearRecord();
    TrasferimentoProva inet;
    RispostaMain risposta;
    // Preset to true to show that the error clears it.
    risposta.TrasferimentoRiuscito = true;
    Inet_StateChanged(risposta, 11, inet.controllo(caso.codice, "Connessione non riuscita"));
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].text, caso.testo);
    EXPECT_EQ(rt.messages[0].title, "Errore di trasmissione");
    EXPECT_EQ(rt.messages[0].icon, Icon::Critical);
    EXPECT_EQ(risposta.CodiceErroreTrasferimento, caso.codice);
    EXPECT_FALSE(risposta.TrasferimentoRiuscito);
    EXPECT_EQ(inet.pezzi, 0);
  }

  // Any other state changes nothing.
  rt.clearRecord();
  TrasferimentoProva inet;
  RispostaMain risposta;
  // No chunk is read and the outcome flag keeps its initial false.
  Inet_StateChanged(risposta, 8, inet.controllo());
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_EQ(inet.pezzi, 0);
  EXPECT_FALSE(risposta.TrasferimentoRiuscito);
}

}  // namespace
}  // namespace vordan::testing
