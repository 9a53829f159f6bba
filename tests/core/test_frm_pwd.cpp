// The identification dialog driven as the dossier lists show it: the known or typed
// operator, the saved password (read, never written), the address handed back in gEMail
// and every way out without Conferma handing back "".
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <string>
#include <vector>

#include "comandi_form.h"
#include "core/frm_pwd.h"
#include "core/stato_globale.h"
#include "impostazioni_utente_prova.h"

namespace vordan::testing {
namespace {

using forms::Form;

QLineEdit* box(Form& form, const char* nome) { return form.control<QLineEdit>(nome); }
std::string testo(Form& form, const char* nome) { return box(form, nome)->text().toStdString(); }
// The value is put in place with setText, so no keystroke reaches the box; the dialog sees only
// the new text.
void scrivi(Form& form, const char* nome, const char* valore) {
  box(form, nome)->setText(QString::fromUtf8(valore));
}
using prova::clicca;

// The key event goes straight to the named box and carries matching text: the escape character for
// Escape, a carriage return for any other key, so Key_Return arrives as "\r".
void premi(Form& form, const char* nome, Qt::Key tasto) {
  const QString carattere = tasto == Qt::Key_Escape ? QStringLiteral("\x1b") : QStringLiteral("\r");
  QKeyEvent evento(QEvent::KeyPress, tasto, Qt::NoModifier, carattere);
  QCoreApplication::sendEvent(box(form, nome), &evento);
}

// The focus leaves the box; the check runs once the focus change is over.
void lasciaBox(Form& form, const char* nome, Qt::FocusReason motivo) {
  // sendEvent delivers the FocusOut to the box alone and at once; focus does not really move, so
  // the dialog learns only the reason given here.
  QFocusEvent evento(QEvent::FocusOut, motivo);
  QCoreApplication::sendEvent(box(form, nome), &evento);
}
// Runs whatever the dialog queued, so a check deferred past the focus change has happened before
// the test looks at the state.
void eseguiInAttesa() { QCoreApplication::processEvents(); }

// The fixture brings the global state, the recording runtime rt and the saved user settings these
// tests read and write.
class Identificazione : public ConImpostazioniUtente {
 protected:
  // With group, code and name already in the global state the dialog shows the known-operator
  // layout; tests that skip this get the boxes for typing an operator.
  void operatoreNoto() {
    stato().gGrupOpe = "A";
    stato().gOperatore = "5";
    stato().gDenominazione = "Ente Formazione";
  }
  // The user step is registered before showModal so the runtime runs it while the dialog is modal;
  // an empty function registers nothing and the dialog closes with no user action.
  void mostra(std::function<void(Form&)> utente) {
    FrmPwd dialogo;
    if (utente) rt.onModal(std::move(utente));
    forms::runTime().showModal(dialogo);
  }
};

TEST_F(Identificazione, KnownOperatorIsShownWithTheSavedPasswordAndKept) {
  operatoreNoto();
  // A password saved under another operator key (B5) shows that only A5, built from group and
  // code, is read.
  salvaImpostazione("Vordan", "E-Mail", "mario@ditta.it");
  salvaImpostazione("PWD", "B5", "altra");
  struct Caso {
    const char* salvata;  // nullptr: no password saved for A5
    const char* digitata;
  };
  // Three cases: nothing saved and a password typed; one saved and left alone; one saved and
  // replaced. A case without a saved value writes nothing, so each run starts from what the
  // earlier ones left.
  const Caso casi[] = {{nullptr, "nuova"}, {"segreta", nullptr}, {"segreta", "cambiata"}};
  for (const Caso& c : casi) {
    if (c.salvata) salvaImpostazione("PWD", "A5", c.salvata);
    mostra([&](Form& f) {
      EXPECT_EQ(testo(f, "txtOperatore"), "A - 5 - Ente Formazione");
      EXPECT_FALSE(box(f, "txtOperatore")->isHidden());
      EXPECT_FALSE(box(f, "txtGRupo")->isEnabled());
      EXPECT_FALSE(box(f, "TxtOper")->isEnabled());
      EXPECT_EQ(f.control<QLabel>("Label2")->text(), "Operatore:");
      EXPECT_TRUE(f.control<QLabel>("Label5")->isHidden());
      EXPECT_EQ(box(f, "TxtPwd")->echoMode(), QLineEdit::Password);
      EXPECT_EQ(testo(f, "TxtPwd"), c.salvata ? c.salvata : "");
      EXPECT_EQ(testo(f, "txtEmail"), "mario@ditta.it");
      if (c.digitata) scrivi(f, "TxtPwd", c.digitata);
      // The group box is disabled yet setText still changes it; gGrupOpe staying "A" shows
      // Conferma does not take it from there.
      scrivi(f, "txtGRupo", "Z");
      clicca(f, "CmdConferma");
      EXPECT_FALSE(f.isLoaded());
    });
    EXPECT_EQ(stato().gEMail, "mario@ditta.it");
    EXPECT_EQ(stato().gGrupOpe, "A");
    EXPECT_EQ(stato().gOperatore, "5");
    // The password section is only ever read.
    EXPECT_EQ(impostazione("PWD", "A5"), c.salvata ? c.salvata : Assente);
    EXPECT_EQ(impostazione("PWD", "B5"), "altra");
  }
  EXPECT_TRUE(rt.messages.empty());
}

// With no operator in the state both boxes are enabled and empty, and the password and address
// start blank.
TEST_F(Identificazione, UnknownOperatorIsTypedAndTrimmed) {
  mostra([](Form& f) {
    EXPECT_TRUE(box(f, "txtOperatore")->isHidden());
    EXPECT_TRUE(box(f, "txtGRupo")->isEnabled());
    EXPECT_TRUE(box(f, "TxtOper")->isEnabled());
    EXPECT_EQ(f.control<QLabel>("Label2")->text(), "Gruppo:");
    EXPECT_FALSE(f.control<QLabel>("Label5")->isHidden());
    EXPECT_EQ(testo(f, "TxtPwd"), "");
    EXPECT_EQ(testo(f, "txtEmail"), "");
    // Group and code lose their spaces ("  B " gives "B", " 12  " gives "12"), while the address
    // keeps its own both in gEMail and in the saved setting.
    scrivi(f, "txtGRupo", "  B ");
    scrivi(f, "TxtOper", " 12  ");
    scrivi(f, "txtEmail", " luca@ente.it ");
    clicca(f, "CmdConferma");
  });
  EXPECT_EQ(stato().gGrupOpe, "B");
  EXPECT_EQ(stato().gOperatore, "12");
  EXPECT_EQ(stato().gEMail, " luca@ente.it ");  // handed back as typed
  EXPECT_EQ(impostazione("Vordan", "E-Mail"), " luca@ente.it ");
}

// Each way out starts from a saved address and a stale gEMail; every case but Conferma and Enter
// in the password box expects gEMail "" and the saved address unchanged.
TEST_F(Identificazione, OnlyConfermaHandsBackAnAddress) {
  operatoreNoto();
  const std::string salvato = "vecchio@ditta.it";
  // Every way out but Esc is quiet; Esc says why the download stops.
  struct Caso {
    std::string nome;
    std::function<void(Form&)> utente;  // empty: the window closed at once
    std::string gEMail, salvatoDopo;
    bool messaggioEsc = false;
  };
  // Types a new address, then presses Escape in the named box; the dialog must close, and the case
  // expects one critical message.
  const auto conEsc = [](const char* nome) {
    return [nome](Form& f) {
      scrivi(f, "txtEmail", "nuovo@ditta.it");
      premi(f, nome, Qt::Key_Escape);
      EXPECT_FALSE(f.isLoaded()) << nome;
    };
  };
  // Enter outside the password box leaves the dialog open; the expected results match a window
  // closed without confirming.
  const auto invioNonFaNulla = [](const char* nome) {
    return [nome](Form& f) {
      scrivi(f, "txtEmail", "nuovo@ditta.it");
      premi(f, nome, Qt::Key_Return);
      EXPECT_TRUE(f.isLoaded()) << nome;
    };
  };
  const std::vector<Caso> casi = {
      {"Conferma", [](Form& f) { clicca(f, "CmdConferma"); }, salvato, salvato},
      {"Enter in the password box",
       [](Form& f) {
         scrivi(f, "txtEmail", "nuovo@ditta.it");
         premi(f, "TxtPwd", Qt::Key_Return);
         EXPECT_FALSE(f.isLoaded());
       },
       "nuovo@ditta.it", "nuovo@ditta.it"},
      // Conferma does not check the address again: it goes back as it is.
      {"Conferma with a broken address",
       [](Form& f) {
         scrivi(f, "txtEmail", "senza chiocciola");
         clicca(f, "CmdConferma");
       },
       "senza chiocciola", "senza chiocciola"},
      {"Conferma with an empty address",
       [](Form& f) {
         scrivi(f, "txtEmail", "");
         clicca(f, "CmdConferma");
       },
       "", ""},
      {"Annulla",
       [](Form& f) {
         scrivi(f, "txtEmail", "nuovo@ditta.it");
         clicca(f, "cmdEsci");
         EXPECT_FALSE(f.isLoaded());
       },
       "", salvato},
      {"window closed", nullptr, "", salvato},
      {"Escape in the group box", conEsc("txtGRupo"), "", salvato, true},
      {"Escape in the code box", conEsc("TxtOper"), "", salvato, true},
      {"Escape in the password box", conEsc("TxtPwd"), "", salvato, true},
      {"Escape in the e-mail box", conEsc("txtEmail"), "", salvato, true},
      {"Enter in the group box", invioNonFaNulla("txtGRupo"), "", salvato},
      {"Enter in the code box", invioNonFaNulla("TxtOper"), "", salvato},
      {"Enter in the e-mail box", invioNonFaNulla("txtEmail"), "", salvato},
  };
  // gEMail is set to a non-empty value first, so an empty result proves the dialog wrote it;
  // recorded messages are cleared so each case counts only its own.
  for (const Caso& c : casi) {
    salvaImpostazione("Vordan", "E-Mail", salvato);
    stato().gEMail = "risultato precedente";
    rt.clearRecord();
    mostra(c.utente);
    EXPECT_EQ(stato().gEMail, c.gEMail) << c.nome;
    EXPECT_EQ(impostazione("Vordan", "E-Mail"), c.salvatoDopo) << c.nome;
    if (c.messaggioEsc) {
      ASSERT_EQ(rt.messages.size(), 1u) << c.nome;
      EXPECT_EQ(rt.messages[0].text, "E' impossibile continuare.");
      EXPECT_EQ(rt.messages[0].title, "FRMPWD");
      EXPECT_EQ(rt.messages[0].icon, forms::Icon::Critical);
      EXPECT_EQ(rt.messages[0].buttons, forms::Buttons::OK);
    } else {
      EXPECT_TRUE(rt.messages.empty()) << c.nome;
    }
    // operatoreNoto ran once before the loop, so no way out may change the group.
    EXPECT_EQ(stato().gGrupOpe, "A") << c.nome;
  }
}

TEST_F(Identificazione, LeavingTheAddressBoxChecksIt) {
  operatoreNoto();
  struct Caso {
    const char* indirizzo;
    Qt::FocusReason motivo;
    bool controllato;
    const char* messaggio;  // nullptr: none
  };
  // Cases: a valid address, one ending at its last dot, an empty one left by mouse, and two focus
  // losses that must not count as leaving.
  const Caso casi[] = {
      {"mario.rossi@dominio.it", Qt::TabFocusReason, true, nullptr},
      {"mario@dominio.", Qt::TabFocusReason, true,
       "Dopo l'ultimo '.' deve essere specificato il provider (es. 'it', 'com', ecc.)"},
      {"", Qt::MouseFocusReason, true, "E' indispensabile indicare un indirizzo e-mail."},
      // The dialog losing the activation (to a message box, say) is not the user leaving
      // the box.
      {"", Qt::ActiveWindowFocusReason, false, nullptr},
      {"", Qt::PopupFocusReason, false, nullptr},
  };
  for (const Caso& c : casi) {
    rt.clearRecord();
    const bool valida = c.messaggio == nullptr;
    // When a check should run, the flag starts as the opposite of its expected value, so the final
    // comparison passes only if the check wrote it; otherwise it starts true and must stay true.
    stato().gEMailValida = c.controllato ? !valida : true;  // a check must change it
    mostra([&](Form& f) {
      scrivi(f, "txtEmail", c.indirizzo);
      lasciaBox(f, "txtEmail", c.motivo);
      // Pending events run while the dialog is still modal; whether or not a message was shown, it
      // stays open.
      eseguiInAttesa();
      EXPECT_TRUE(f.isLoaded());
    });
    EXPECT_EQ(stato().gEMailValida, valida) << c.indirizzo << " " << c.motivo;
    if (c.messaggio) {
      ASSERT_EQ(rt.messages.size(), 1u) << c.indirizzo;
      EXPECT_EQ(rt.messages[0].text, c.messaggio);
      EXPECT_EQ(rt.messages[0].title, "Indirizzo e-mail");
    } else {
      EXPECT_TRUE(rt.messages.empty()) << c.indirizzo << " " << c.motivo;
    }
  }
}

// The focus-out queues the check, then Annulla closes the dialog before events are processed, so
// the queued check finds it closed and must show nothing.
TEST_F(Identificazione, ADialogClosedBeforeTheCheckRunsChecksNothing) {
  operatoreNoto();
  // Declared here rather than inside mostra, so the dialog object still exists when the queued
  // events run after showModal returns.
  FrmPwd dialogo;
  rt.onModal([](Form& f) {
    scrivi(f, "txtEmail", "");
    lasciaBox(f, "txtEmail", Qt::MouseFocusReason);
    clicca(f, "cmdEsci");
  });
  forms::runTime().showModal(dialogo);
  eseguiInAttesa();
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_EQ(stato().gEMail, "");
}

}  // namespace
}  // namespace vordan::testing
