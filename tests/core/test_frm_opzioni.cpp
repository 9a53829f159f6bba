// The options dialog and the highlight options that the main window reads: defaults of a
// fresh user, saving (address checked first, then keys and variables together) and
// leaving with or without changes.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <string>
#include <vector>

#include "comandi_form.h"
#include "core/frm_opzioni.h"
#include "core/opzioni_evidenziazione.h"
#include "core/stato_globale.h"
#include "impostazioni_utente_prova.h"

namespace vordan::testing {
namespace {

using forms::Answer;
using forms::Form;

// A fresh user's address box shows this hint. Saving it as it stands is refused, because it
// contains spaces.
constexpr const char* Suggerimento = "Indirizzo e-mail...";
constexpr const char* DomandaSalvataggio = "Salvare le modifiche effettuate?";
// ChiaviOpzioni and Caselle share the order of Tre's fields, so index i pairs a saved key with its
// check box.
const char* const ChiaviOpzioni[] = {"OptSottolinea", "OptAumenta", "OptCambia"};
const char* const Caselle[] = {"ckSottolinea", "ckAumenta", "ckCambia"};

// The three highlight options in that order. The defaulted == lets EXPECT_EQ compare them.
struct Tre {
  bool sottolinea, aumenta, cambia;
  bool operator==(const Tre&) const = default;
};

Tre caselle(Form& f) {
  return {f.control<QCheckBox>("ckSottolinea")->isChecked(),
          f.control<QCheckBox>("ckAumenta")->isChecked(),
          f.control<QCheckBox>("ckCambia")->isChecked()};
}
// Only boxes whose state differs are clicked, and by click rather than setChecked, so the dialog
// sees each change as a user's.
void spunta(Form& f, const Tre& valori) {
  const bool v[] = {valori.sottolinea, valori.aumenta, valori.cambia};
  for (int i = 0; i < 3; ++i) {
    auto* casella = f.control<QCheckBox>(Caselle[i]);
    if (casella->isChecked() != v[i]) casella->click();
  }
}
void scriviEMail(Form& f, const char* testo) {
  f.control<QLineEdit>("txtEmail")->setText(QString::fromUtf8(testo));
}
std::string eMail(Form& f) { return f.control<QLineEdit>("txtEmail")->text().toStdString(); }
using prova::clicca;

// Lets gtest print a Tre as three digits, such as "001", in failure messages.
std::ostream& operator<<(std::ostream& os, const Tre& t) {
  return os << t.sottolinea << t.aumenta << t.cambia;
}

class Opzioni : public ConImpostazioniUtente {
 protected:
  // The script is registered with rt before showModal, so it acts on the dialog while it is shown.
  // Whatever follows mostra sees what the dialog left in the settings and the globals.
  void mostra(std::function<void(Form&)> utente) {
    frmOpzioni dialogo;
    rt.onModal(std::move(utente));
    forms::runTime().showModal(dialogo);
  }
  static Tre variabili() {
    return {stato().gOptSottolinea, stato().gOptAumenta, stato().gOptCambia};
  }
  static void impostaVariabili(const Tre& t) {
    stato().gOptSottolinea = t.sottolinea;
    stato().gOptAumenta = t.aumenta;
    stato().gOptCambia = t.cambia;
  }
  // The three option keys and the address as saved, Assente when missing.
  static std::vector<std::string> salvate() {
    // Read in the order of ChiaviOpzioni, then the address under "E-Mail".
    std::vector<std::string> valori;
    for (const char* chiave : ChiaviOpzioni) valori.push_back(impostazione("Vordan", chiave));
    valori.push_back(impostazione("Vordan", "E-Mail"));
    return valori;
  }
  // Four Assente entries: none of the three keys and no address was written.
  const std::vector<std::string> nienteSalvato{4, std::string(Assente)};
};

// The dialog and the main window's LeggiOpzioniEvidenziazione read the keys alike.
TEST_F(Opzioni, SavedOptionsAndTheirDefaultsAsDialogAndMainWindowReadThem) {
  // A key is written only where the value is not null. Any integer other than 0 turns an option
  // on, even "-1" or " 2 ". A text that does not parse as a number falls back to the defaults:
  // off, off, on.
  struct Caso {
    const char* nome;
    std::vector<const char*> valori;  // OptSottolinea, OptAumenta, OptCambia; nullptr: none
    Tre attese;
  };
  const Caso casi[] = {
      {"fresh user", {nullptr, nullptr, nullptr}, {false, false, true}},
      {"all on", {"1", "1", "1"}, {true, true, true}},
      {"all off", {"0", "0", "0"}, {false, false, false}},
      {"any number but 0 is on", {"-1", " 2 ", "0"}, {true, true, false}},
      {"edited by hand: the defaults", {"sì", "", "1x"}, {false, false, true}},
  };
  for (const Caso& c : casi) {
    for (int i = 0; i < 3; ++i) {
      if (c.valori[static_cast<std::size_t>(i)])
        salvaImpostazione("Vordan", ChiaviOpzioni[i], c.valori[static_cast<std::size_t>(i)]);
    }
    // The globals are set to the opposite of the expected values, so the test proves each one is
    // rewritten.
    impostaVariabili({!c.attese.sottolinea, !c.attese.aumenta, !c.attese.cambia});
    LeggiOpzioniEvidenziazione();
    EXPECT_EQ(variabili(), c.attese) << c.nome;

    // A message after merely showing the dialog would mean that loading counted as a change.
    rt.clearRecord();
    mostra([&](Form& f) { EXPECT_EQ(caselle(f), c.attese) << c.nome; });
    EXPECT_TRUE(rt.messages.empty()) << c.nome;  // loading is no change: no question
  }
}

// The combinations are saved in turn. Each save closes the dialog, writes "1" or "0" for every key
// plus the address, updates the globals and marks the address valid.
TEST_F(Opzioni, SavingWritesTheKeysAndTheVariables) {
  const Tre combinazioni[] = {{false, false, false}, {true, true, true}, {true, false, false}};
  // The first round shows the hint. Each later round shows the address saved by the round before.
  const char* nellaCasella = Suggerimento;
  for (const Tre& scelte : combinazioni) {
    impostaVariabili({!scelte.sottolinea, !scelte.aumenta, !scelte.cambia});
    mostra([&](Form& f) {
      EXPECT_EQ(eMail(f), nellaCasella);
      spunta(f, scelte);
      scriviEMail(f, "mario.rossi@ente.it");
      clicca(f, "cmdSalva");
      EXPECT_FALSE(f.isLoaded());
    });
    EXPECT_EQ(variabili(), scelte);
    EXPECT_EQ(salvate(), (std::vector<std::string>{scelte.sottolinea ? "1" : "0",
                                                   scelte.aumenta ? "1" : "0",
                                                   scelte.cambia ? "1" : "0",
                                                   "mario.rossi@ente.it"}));
    EXPECT_EQ(OpzioniEvidenziazioneSalvate().cambia, scelte.cambia);
    EXPECT_TRUE(stato().gEMailValida);
    nellaCasella = "mario.rossi@ente.it";
  }
  EXPECT_TRUE(rt.messages.empty());
}

// Each refused address raises its check message and leaves the dialog open. No key, no address and
// no global is written, and the address stays marked invalid.
TEST_F(Opzioni, ARefusedAddressSavesNothingAndKeepsTheDialogOpen) {
  const Tre prima{false, true, false};
  impostaVariabili(prima);
  struct Caso {
    const char* indirizzo;  // nullptr: the box keeps the hint of a fresh user
    const char* messaggio;
  };
  const Caso casi[] = {
      {nullptr,
       "L'indirizzo e-mail non può contenere spazi all'inizio, alla fine o internamente."},
      {"", "E' indispensabile indicare un indirizzo e-mail."},
      {"mario@@ente.it", "L'indirizzo e-mail non può contenere più di 1 carattere '@'."},
  };
  for (const Caso& c : casi) {
    rt.clearRecord();
    rt.queueAnswer(Answer::OK);  // the check's message
    rt.queueAnswer(Answer::No);  // asked when the script leaves the dialog open
    mostra([&](Form& f) {
      EXPECT_EQ(eMail(f), Suggerimento);
      if (c.indirizzo) scriviEMail(f, c.indirizzo);
      spunta(f, {true, true, true});
      clicca(f, "cmdSalva");
      EXPECT_TRUE(f.isLoaded());
    });
    ASSERT_EQ(rt.messages.size(), 2u) << c.messaggio;
    EXPECT_EQ(rt.messages[0].text, c.messaggio);
    EXPECT_EQ(rt.messages[0].title, "Indirizzo e-mail");
    EXPECT_EQ(rt.messages[1].text, DomandaSalvataggio);
    EXPECT_FALSE(stato().gEMailValida);
    EXPECT_EQ(salvate(), nienteSalvato) << c.messaggio;
    EXPECT_EQ(variabili(), prima);
  }
}

// Any click on a box counts as a change, even one undone later, so leaving asks. Yes with the hint
// still in place runs the address check, keeps the dialog open and asks again at the next leave.
TEST_F(Opzioni, LeavingAsksOnlyAfterAChange) {
  const Tre prima{false, false, true};
  struct Caso {
    const char* nome;
    std::function<void(Form&)> modifica;
    std::vector<Answer> risposte;
    std::vector<std::string> messaggi;
    bool salvato;
  };
  const auto spuntaSottolinea = [](Form& f) { spunta(f, {true, false, true}); };
  const std::vector<Caso> casi = {
      {"untouched", [](Form&) {}, {}, {}, false},
      {"box ticked, No", spuntaSottolinea, {Answer::No}, {DomandaSalvataggio}, false},
      {"box ticked and cleared again, No",
       [](Form& f) {
         spunta(f, {true, false, true});
         spunta(f, {false, false, true});
       },
       {Answer::No},
       {DomandaSalvataggio},
       false},
      // Yes with a refused address: the check speaks and the dialog stays; leaving
      // again asks again.
      {"hint kept, Yes then No",
       spuntaSottolinea,
       {Answer::Yes, Answer::OK, Answer::No},
       {DomandaSalvataggio,
        "L'indirizzo e-mail non può contenere spazi all'inizio, alla fine o internamente.",
        DomandaSalvataggio},
       false},
      // Last: it saves.
      {"valid address typed, Yes",
       [](Form& f) {
         spunta(f, {true, false, true});
         scriviEMail(f, "luca@ente.it");
       },
       {Answer::Yes},
       {DomandaSalvataggio},
       true},
  };
  for (const Caso& c : casi) {
    impostaVariabili(prima);
    rt.clearRecord();
    // Answers are consumed in the order of the messages: the question, then the check's OK, then
    // the second question.
    for (Answer a : c.risposte) rt.queueAnswer(a);
    mostra([&](Form& f) {
      c.modifica(f);
      clicca(f, "cmdAnnulla");
      // Only the case whose Yes met a refused address queues more than one answer, and only that
      // case leaves the dialog still loaded.
      EXPECT_EQ(f.isLoaded(), c.risposte.size() > 1) << c.nome;
    });
    std::vector<std::string> testi;
    for (const auto& m : rt.messages) testi.push_back(m.text);
    EXPECT_EQ(testi, c.messaggi) << c.nome;
    for (const auto& m : rt.messages) {
      if (m.text != DomandaSalvataggio) continue;
      EXPECT_EQ(m.title, "Salvataggio");
      EXPECT_EQ(m.buttons, forms::Buttons::YesNo);
      EXPECT_EQ(m.icon, forms::Icon::Information);
    }
    // Only the last case saves: underline on, enlarge off, change on, with the typed address.
    if (c.salvato) {
      EXPECT_EQ(salvate(), (std::vector<std::string>{"1", "0", "1", "luca@ente.it"})) << c.nome;
      EXPECT_EQ(variabili(), (Tre{true, false, true})) << c.nome;
    } else {
      EXPECT_EQ(salvate(), nienteSalvato) << c.nome;
      EXPECT_EQ(variabili(), prima) << c.nome;
    }
  }
}

}  // namespace
}  // namespace vordan::testing
