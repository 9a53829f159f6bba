// The import's options dialog: its layout in each mode, the answer of each button, that
// only a button closes it; the per-row prompt through the real dialog, and the largest
// stored value the commits number documents after.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <string>
#include <vector>

#include "base_dati_core.h"
#include "import/caricamento_appoggio.h"
#include "import/contesto_import.h"
#include "import/frm_opzioni_import.h"
#include "import/opzioni_import.h"
#include "import/valore_massimo.h"
#include "platform/db/connection.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/scripted_runtime.h"

namespace vordan::testing {
namespace {

using database::prova::Righe;
using import::ContestoImport;

// Controls that belong to the overwrite question; AspettoPerModo expects each of them on screen
// exactly when its case has `sovrascrittura` set.
const std::vector<std::string> ControlliSovrascrittura = {"lblChiaveGiustif", "lblsovrascrivi1", "lblsovrascrivi2",
                                                          "lblsovrascrivi3",  "CmdSI",           "CmdSITutti",
                                                          "CmdNO",            "CmdNOtutti"};
// Controls of the error panel, expected on screen exactly when the case has `errore` set. In the
// "MAIN" case both lists are shown at once.
const std::vector<std::string> ControlliErrore = {"cmdPeSi", "cmdPeNo", "cmdPeBlocca", "lblPeTesto"};

// Joined with FraseTutti by 54 spaces in the expected lblPeTesto of the overwrite cases, and by 65
// spaces in the expected lblsovrascrivi3.
const std::string FraseUnaVolta =
    "Rispondendo 'Sì' o 'No' il sistema chiederà nuovamente conferma alla prossima sovrascrittura.";
const std::string FraseTutti =
    "Rispondendo 'Sì tutti' o 'No tutti' applicherà automaticamente la risposta a tutte le eventuali "
    "sovrascritture successive.";

// Returns the caption of a label or, if there is none by that name, of a push button. A missing
// control records a non-fatal failure and returns an empty string, so the caller's comparison
// fails as well.
std::string testo(const forms::Form& f, const std::string& nome) {
  if (auto* l = f.control<QLabel>(nome.c_str())) return forms::fromQt(l->text());
  if (auto* b = f.control<QPushButton>(nome.c_str())) return forms::fromQt(b->text());
  ADD_FAILURE() << "no control " << nome;
  return {};
}

// Uses isHidden rather than isVisible. isVisible also depends on the ancestors being shown, so it
// would give false for every control of a form that is not actually mapped on screen.
bool visibile(const forms::Form& f, const std::string& nome) {
  auto* w = f.findChild<QWidget*>(QString::fromStdString(nome));
  if (w == nullptr) {
    ADD_FAILURE() << "no control " << nome;
    return false;
  }
  return !w->isHidden();
}

// The ASSERTs return from premi only, not from the test. A missing or hidden button fails instead
// of being clicked, because a user could not press it. click() emits its signal synchronously, so
// the dialog has already answered when premi returns.
void premi(forms::Form& f, const std::string& nome) {
  auto* b = f.control<QPushButton>(nome.c_str());
  ASSERT_NE(b, nullptr) << nome;
  ASSERT_FALSE(b->isHidden()) << nome << " is not on screen";
  b->click();
}

// `ctx` is shared by every iteration of AspettoPerModo; each case overwrites the four fields it
// relies on.
class FrmOpzioniImport : public ProgrammaDiProva {
 protected:
  ContestoImport ctx;
};

TEST_F(FrmOpzioniImport, AspettoPerModo) {
  const std::string istruzioni =
      "\nPer ARRESTARE l'importazione premere 'Blocca Importazione'"
      "\nPer procedere e VISUALIZZARE gli eventuali successivi messaggi di errore premere 'Sì'"
      "\nPer PROCEDERE senza visualizzare gli eventuali successivi messaggi di errore premere 'No'";
  // The mode to open in, the expected title, the expected texts of three labels, and which of the
  // two control groups should be on screen.
  struct Caso {
    std::string modo, titolo, lblsovrascrivi1, lblChiaveGiustif, lblPeTesto;
    bool sovrascrittura, errore;
  };
  const std::vector<Caso> casi = {
      {"SovrascritturaGiust", "Opzioni di importazione - (sovrascrittura).", "Il giustificativo con chiave ",
       "A - 00012 - 000345", FraseUnaVolta + std::string(54, ' ') + FraseTutti, true, false},
      {"SovrascritturaQQPP", "Opzioni di importazione - (sovrascrittura). SovrascritturaQQPP",
       "La quota parte con chiave ", "A - 7 - 000345 - 12 - B1 - 01", FraseUnaVolta + std::string(54, ' ') + FraseTutti,
       true, false},
      {"SovrascritturaQQPPcifSEDE", "Opzioni di importazione - (sovrascrittura). SovrascritturaQQPPcifSEDE",
       "La quota parte con chiave ", "A - 7 - 000345 - 12 - B1 - 01", FraseUnaVolta + std::string(54, ' ') + FraseTutti,
       true, false},
      {"Messaggi Errore.", "Opzioni di importazione - (segnalazione errore).", "Il giustificativo con chiave ",
       "grope - oper - 000000", "La riga 3 con chiave X\n<<guasto>>\n" + istruzioni, false, true},
      // Another form's caller code: the layout as built, every control on screen.
      {"MAIN", "Opzioni di importazione ", "Il giustificativo con chiave ", "grope - oper - 000000",
       FraseUnaVolta + std::string(54, ' ') + FraseTutti, true, true},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.modo);
    ctx.gChiamanteSelCorsoQP = caso.modo;
    ctx.gProgrGiustificativo = "A - 00012 - 000345";
    ctx.gChiaveGiustifImport = "A - 7 - 000345 - 12 - B1 - 01";
    // The CRLF pairs come back as plain LF in lblPeTesto, followed by `istruzioni`.
    // "X\r\n<<guasto>>\r\n" is expected as "X\n<<guasto>>\n" plus "\nPer ARRESTARE…".
    ctx.gMessaggioImport = "La riga 3 con chiave X\r\n<<guasto>>\r\n";
    bool mostrato = false;
    // The callback runs while the dialog is modal. It must press a button before it returns, since
    // nothing else closes the dialog (see SiChiudeSoloConUnPulsante).
    rt.onModal([&](forms::Form& f) {
      mostrato = true;
      EXPECT_EQ(f.objectName().toStdString(), "frmOpzioniImport");
      EXPECT_EQ(forms::fromQt(f.windowTitle()), caso.titolo);
      EXPECT_EQ(testo(f, "lblsovrascrivi1"), caso.lblsovrascrivi1);
      EXPECT_EQ(testo(f, "lblChiaveGiustif"), caso.lblChiaveGiustif);
      EXPECT_EQ(testo(f, "lblsovrascrivi2"),
                "è già presente in archivio. Si intende sovrascriverlo con i nuovi dati?");
      EXPECT_EQ(testo(f, "lblsovrascrivi3"), FraseUnaVolta + std::string(65, ' ') + FraseTutti);
      EXPECT_EQ(testo(f, "lblPeTesto"), caso.lblPeTesto);
      for (const auto& [nome, caption] : std::vector<std::pair<std::string, std::string>>{
               {"CmdSI", "Sì"}, {"CmdSITutti", "Sì tutti"}, {"CmdNO", "No"}, {"CmdNOtutti", "No tutti"},
               {"cmdPeSi", "Sì"}, {"cmdPeNo", "No"}, {"cmdPeBlocca", "blocca importazione"}})
        EXPECT_EQ(testo(f, nome), caption) << nome;
      for (const std::string& nome : ControlliSovrascrittura) EXPECT_EQ(visibile(f, nome), caso.sovrascrittura) << nome;
      for (const std::string& nome : ControlliErrore) EXPECT_EQ(visibile(f, nome), caso.errore) << nome;
      // The pointer is the arrow while the user reads.
      EXPECT_FALSE(rt.hourglass());
      premi(f, caso.sovrascrittura ? "CmdNO" : "cmdPeSi");
    });
    // The hourglass is set before the dialog opens, so the check inside the callback proves that
    // the dialog itself turns it off.
    rt.setHourglass(true);
    import::MostraFrmOpzioniImport(ctx);
    // Guards against a dialog that was never shown: without this check, none of the expectations
    // inside the callback would run.
    EXPECT_TRUE(mostrato);
  }
}

// Each button writes its own variable and nothing else; with the hourglass or not as the
// run goes on after it.
TEST_F(FrmOpzioniImport, RispostaDiOgniPulsante) {
  // `fermaPrima` is gFermaSuErrore before the click. `risposta`, `ferma` and `messaggio` are the
  // expected context afterwards, and `clessidra` is the expected hourglass.
  struct Caso {
    std::string modo, pulsante;
    bool fermaPrima;
    std::string risposta;
    bool ferma;
    std::string messaggio;
    bool clessidra;
  };
  const std::string prima = "messaggio";
  // Read row by row, the table gives these rules. The overwrite buttons write only the answer and
  // leave gFermaSuErrore as it was. cmdPeSi sets gFermaSuErrore true and cmdPeNo sets it false.
  // cmdPeBlocca writes "BLOCCA IMPORT" into the message. Only CmdNO and cmdPeBlocca leave the
  // hourglass off.
  const std::vector<Caso> casi = {
      {"SovrascritturaGiust", "CmdSI", true, "SI", true, prima, true},
      {"SovrascritturaGiust", "CmdSITutti", false, "SI TUTTI", false, prima, true},
      {"SovrascritturaGiust", "CmdNO", true, "NO", true, prima, false},
      {"SovrascritturaGiust", "CmdNOtutti", false, "NO TUTTI", false, prima, true},
      {"SovrascritturaQQPP", "CmdSI", true, "SI", true, prima, true},
      {"SovrascritturaQQPP", "CmdSITutti", true, "SI TUTTI", true, prima, true},
      {"SovrascritturaQQPP", "CmdNO", true, "NO", true, prima, false},
      {"SovrascritturaQQPP", "CmdNOtutti", true, "NO TUTTI", true, prima, true},
      {"SovrascritturaQQPPcifSEDE", "CmdSI", false, "SI", false, prima, true},
      {"SovrascritturaQQPPcifSEDE", "CmdSITutti", false, "SI TUTTI", false, prima, true},
      {"SovrascritturaQQPPcifSEDE", "CmdNO", false, "NO", false, prima, false},
      {"SovrascritturaQQPPcifSEDE", "CmdNOtutti", false, "NO TUTTI", false, prima, true},
      {"Messaggi Errore.", "cmdPeSi", false, "SI TUTTI", true, prima, true},
      {"Messaggi Errore.", "cmdPeNo", true, "SI TUTTI", false, prima, true},
      {"Messaggi Errore.", "cmdPeBlocca", true, "SI TUTTI", true, "BLOCCA IMPORT", false},
      {"Messaggi Errore.", "cmdPeBlocca", false, "SI TUTTI", false, "BLOCCA IMPORT", false},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.modo + " " + caso.pulsante);
    ContestoImport c;
    c.gChiamanteSelCorsoQP = caso.modo;
    c.gProgrGiustificativo = "A - 1 - 000001";
    c.gChiaveGiustifImport = "chiave";
    c.gMessaggioImport = prima;
    c.gFermaSuErrore = caso.fermaPrima;
    // In the error mode the answer starts as "SI TUTTI", so the rows prove that the error buttons
    // do not touch it. Elsewhere it starts empty, so the answer each button writes is plain to
    // see.
    c.gRispostaSovrascrittura = caso.modo == "Messaggi Errore." ? "SI TUTTI" : "";
    rt.clearRecord();
    bool chiuso = false;
    rt.onModal([&](forms::Form& f) {
      premi(f, caso.pulsante);
      // Read right after the click, inside the modal callback: the form has already unloaded by
      // then.
      chiuso = !f.isLoaded();
    });
    import::MostraFrmOpzioniImport(c);
    EXPECT_TRUE(chiuso);
    EXPECT_EQ(c.gRispostaSovrascrittura, caso.risposta);
    EXPECT_EQ(c.gFermaSuErrore, caso.ferma);
    EXPECT_EQ(c.gMessaggioImport, caso.messaggio);
    // The fields the dialog only reads must come out unchanged.
    EXPECT_EQ(c.gChiamanteSelCorsoQP, caso.modo);
    EXPECT_EQ(c.gProgrGiustificativo, "A - 1 - 000001");
    EXPECT_EQ(c.gChiaveGiustifImport, "chiave");
    EXPECT_EQ(rt.hourglass(), caso.clessidra);
  }
}

// Closed through its frame (Alt+F4) or with Escape, the run would go on with no answer and
// the row be neither committed nor logged: only a button closes the dialog.
TEST_F(FrmOpzioniImport, SiChiudeSoloConUnPulsante) {
  for (const char* modo : {"SovrascritturaGiust", "Messaggi Errore."}) {
    SCOPED_TRACE(modo);
    ContestoImport c;
    c.gChiamanteSelCorsoQP = modo;
    c.gMessaggioImport = "errore";
    c.gFermaSuErrore = true;
    rt.onModal([&](forms::Form& f) {
      // The title bar offers no close button.
      EXPECT_FALSE(f.windowFlags().testFlag(Qt::WindowCloseButtonHint));
      // close() returning false means the request was refused, and the form is still loaded.
      EXPECT_FALSE(f.close());
      EXPECT_TRUE(f.isLoaded());
      // Sent with sendEvent, so the key is handled before the next check runs.
      QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QCoreApplication::sendEvent(&f, &escape);
      EXPECT_TRUE(f.isLoaded());
      EXPECT_FALSE(f.unload());
      // The refused attempts changed nothing in the context.
      EXPECT_EQ(c.gRispostaSovrascrittura, "");
      EXPECT_TRUE(c.gFermaSuErrore);
      EXPECT_EQ(c.gMessaggioImport, "errore");
      // After all the refused attempts, the button is what finally unloads the form.
      premi(f, std::string(modo) == "Messaggi Errore." ? "cmdPeBlocca" : "CmdNOtutti");
      EXPECT_FALSE(f.isLoaded());
    });
    import::MostraFrmOpzioniImport(c);
  }
  // Exactly two modal shows in total, one per mode: the refused closes neither reopened the dialog
  // nor opened another form.
  EXPECT_EQ(rt.modalForms, (std::vector<std::string>{"frmOpzioniImport", "frmOpzioniImport"}));
}

// The overwrite question of the commits: the key in the mode's own variable, shown, the
// window repainted once the dialog has gone.
TEST_F(FrmOpzioniImport, DomandaDiSovrascrittura) {
  // `chiaveDocumento` tells whether the key is expected in gProgrGiustificativo (document mode) or
  // in gChiaveGiustifImport (the QQPP modes). The other field is expected to stay empty.
  struct Caso {
    std::string modo, pulsante, risposta;
    bool chiaveDocumento;
  };
  for (const Caso& caso : std::vector<Caso>{{"SovrascritturaGiust", "CmdSITutti", "SI TUTTI", true},
                                            {"SovrascritturaQQPP", "CmdNO", "NO", false},
                                            {"SovrascritturaQQPPcifSEDE", "CmdNOtutti", "NO TUTTI", false}}) {
    SCOPED_TRACE(caso.modo);
    ContestoImport c;
    // Starts in another mode, so the check after the call proves that ChiediSovrascritturaRiga
    // sets the mode itself.
    c.gChiamanteSelCorsoQP = "Messaggi Errore.";
    std::vector<std::string> passi;
    // Wraps the real dialog so the order of steps can be recorded.
    c.MostraOpzioniImport = [&](ContestoImport& x) {
      passi.push_back("dialogo");
      import::MostraFrmOpzioniImport(x);
    };
    // Records the answer as seen at the repaint, which proves it is already written when Ridisegna
    // runs.
    c.Ridisegna = [&](const ContestoImport& x) { passi.push_back("ridisegna " + x.gRispostaSovrascrittura); };
    rt.onModal([&](forms::Form& f) {
      EXPECT_EQ(testo(f, "lblChiaveGiustif"), "A - 7 - 000345");
      premi(f, caso.pulsante);
    });
    import::ChiediSovrascritturaRiga(c, caso.modo, "A - 7 - 000345");
    EXPECT_EQ(c.gChiamanteSelCorsoQP, caso.modo);
    EXPECT_EQ(c.gProgrGiustificativo, caso.chiaveDocumento ? "A - 7 - 000345" : "");
    EXPECT_EQ(c.gChiaveGiustifImport, caso.chiaveDocumento ? "" : "A - 7 - 000345");
    // Exactly one dialog, then exactly one repaint.
    EXPECT_EQ(passi, (std::vector<std::string>{"dialogo", "ridisegna " + caso.risposta}));
  }
}

// The per-row prompt through the real dialog: its text, the mode it opens in, the answer,
// then the repaint.
TEST_F(FrmOpzioniImport, MostraErroreRigaConIlDialogo) {
  // The stored message after Sì or No, built from row "12", key "000345" and the error text. It
  // keeps CRLF, while the label shows LF.
  const std::string messaggio =
      "La riga 12 con chiave 000345\r\npresenta il seguente errore:\r\n\r\n<<Codice dell'Operatore "
      "estraneo.>>\r\n";
  struct Caso {
    std::string pulsante;
    bool ferma;
    std::string messaggioDopo;
  };
  for (const Caso& caso : std::vector<Caso>{{"cmdPeSi", true, messaggio},
                                            {"cmdPeNo", false, messaggio},
                                            {"cmdPeBlocca", true, "BLOCCA IMPORT"}}) {
    SCOPED_TRACE(caso.pulsante);
    ContestoImport c;
    // The mode is stale, so the call is expected to switch it to "Messaggi Errore.".
    c.gChiamanteSelCorsoQP = "SovrascritturaGiust";  // left by an earlier question
    c.gFermaSuErrore = true;
    c.MostraOpzioniImport = import::MostraFrmOpzioniImport;
    std::vector<std::string> passi;
    c.Ridisegna = [&](const ContestoImport&) { passi.push_back("ridisegna"); };
    rt.onModal([&](forms::Form& f) {
      // Pushed inside the modal callback, so `passi` shows that the repaint comes after the dialog
      // has closed.
      passi.push_back("dialogo");
      EXPECT_EQ(forms::fromQt(f.windowTitle()), "Opzioni di importazione - (segnalazione errore).");
      const std::string mostrato = testo(f, "lblPeTesto");
      // Only the text before the instructions is compared. It ends with a blank line because
      // `istruzioni` begins with a newline.
      EXPECT_EQ(mostrato.substr(0, mostrato.find("Per ARRESTARE")),
                "La riga 12 con chiave 000345\npresenta il seguente errore:\n\n<<Codice dell'Operatore estraneo.>>\n\n");
      premi(f, caso.pulsante);
    });
    import::MostraErroreRiga(c, "12", "000345", "Codice dell'Operatore estraneo.");
    EXPECT_EQ(c.gChiamanteSelCorsoQP, "Messaggi Errore.");
    // cmdPeSi keeps stopping on errors and cmdPeNo stops asking. cmdPeBlocca leaves the flag true
    // and replaces the message.
    EXPECT_EQ(c.gFermaSuErrore, caso.ferma);
    EXPECT_EQ(c.gMessaggioImport, caso.messaggioDopo);
    EXPECT_EQ(passi, (std::vector<std::string>{"dialogo", "ridisegna"}));
  }
}

// `documento` stores a row with only the key columns and the year filled. `massimo` reads
// ProgrGiustificativo over the whole ElencoGiustif table.
class ValoreMassimo : public ConBaseDati {
 protected:
  static void documento(const char* grupOpe, int operatore, const char* progr, const char* annualita) {
    esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif) VALUES (?1, ?2, ?3, ?4)",
           {grupOpe, operatore, progr, annualita});
  }
  static std::string massimo() {
    return import::LeggiValoreMassimo(connessione(), "ProgrGiustificativo", "ElencoGiustif");
  }
};

TEST_F(ValoreMassimo, ZeroSenzaValoriAltrimentiIlPiuGrande) {
  // An empty table gives "0", not an empty string.
  EXPECT_EQ(massimo(), "0");
  // The CIF pool documents alone: the next number is again "000001".
  documento("A", 7, "000000", "2006");
  documento("A", 7, "000000", "2007");
  EXPECT_EQ(massimo(), "000000");
  // Over every operator and year of the table.
  documento("B", 3, "000120", "2006");
  documento("A", 7, "000045", "2007");
  EXPECT_EQ(massimo(), "000120");
  // A name is only ever a name: one that is not there is an error, never a text or more SQL.
  for (const char* colonna : {"NonEsiste", "ProgrGiustificativo) FROM ElencoGiustif --"})
    EXPECT_ANY_THROW(import::LeggiValoreMassimo(connessione(), colonna, "ElencoGiustif")) << colonna;
  EXPECT_ANY_THROW(import::LeggiValoreMassimo(connessione(), "ProgrGiustificativo", "NonEsiste"));
}

// Stored numbers compare as numbers, whatever their zeros; a value that is not digits alone
// is no number and is passed over.
TEST_F(ValoreMassimo, ConfrontoNumerico) {
  struct Caso {
    const char* nome;
    std::vector<const char*> valori;
    const char* atteso;
  };
  // Traced case: "99" sorts above "100" as text, but 100 > 99 wins. In "pari a…", "12A" is skipped
  // and 12 > 7 gives "000012". In the last case "00120" is the larger text, yet 999 > 120 gives
  // "000999".
  const std::vector<Caso> casi = {
      {"zeri davanti", {"9", "000010"}, "000010"},
      {"testo piu grande ma numero piu piccolo", {"99", "100"}, "100"},
      {"non numerici ignorati", {"000007", "ABC", "12A", "-50", " 8", ""}, "000007"},
      {"nessun numero", {"ABC", ""}, "0"},
      {"pari a un testo che comincia con le sue cifre", {"12A", "000012", "7"}, "000012"},
      {"piu corti sopra il piu grande", {"000120", "5", "99", "12A", "ABC", "000119"}, "000120"},
      {"piu corto ma piu grande", {"000050", "99", "000049"}, "99"},
      // One digit short of the column's six, and above the longer number as a text.
      {"un carattere meno della colonna, testo piu grande", {"00120", "000999"}, "000999"},
  };
  // Each value of its own operator, or all of one.
  for (const bool unOperatore : {false, true})
    for (const Caso& caso : casi) {
      SCOPED_TRACE(std::string(caso.nome) + (unOperatore ? ", un operatore" : ""));
      // Empties the table so each case sees only its own values.
      esegui("DELETE FROM ElencoGiustif");
      int operatore = 1;
      for (const char* v : caso.valori) documento("A", unOperatore ? 1 : operatore++, v, "9999");
      EXPECT_EQ(massimo(), caso.atteso);
    }
}

}  // namespace
}  // namespace vordan::testing
