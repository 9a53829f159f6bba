// The main window's side of the operator-data update: its waiting panel, commands, Load
// steps, operator labels and exit, as the update command needs them.
#include <QLabel>

#include "core/stato_globale.h"
#include "platform/forms/controls.h"
#include "principale/main_finestra.h"
#include "server/aggiorna_operatore.h"

namespace vordan {

namespace {

using forms::toQt;

class AggiornamentoDaMain final : public server::FinestraAggiornamento {
 public:
  explicit AggiornamentoDaMain(Main& finestra) : finestra_(finestra) {}

  void MostraAttesa(const std::string& didascalia) override {
    didascaliaAttesa().setText(toQt(didascalia).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    finestra_.MostraAttesa(true);
  }
  void NascondiAttesa() override {
    finestra_.MostraAttesa(false);
    // The panel's own caption again, for the next wait that shows it.
    didascaliaAttesa().setText(QStringLiteral("Attendere..."));
  }
  void AbilitaComandi(bool abilita) override { finestra_.AbilitaComandi(abilita); }
  void RipetiCaricamento() override { finestra_.RipetiCaricamento(); }
  void MostraOperatore() override {
    const StatoGlobale& s = stato();
    finestra_.control<QLabel>("lblGrOpe")->setText(toQt(s.gGrupOpe));
    finestra_.control<QLabel>("lblCompo")->setText(toQt(s.gOperatore));
    const TestoDenominazione nome = DenominazioneOperatore(s.gDenominazione);
    QLabel* denominazione = finestra_.control<QLabel>("lblDenOper");
    denominazione->setText(toQt(nome.testo));
    denominazione->setToolTip(toQt(nome.suggerimento));
  }
  void Esci() override { finestra_.cmdEsci_Click(); }

 private:
  QLabel& didascaliaAttesa() { return *finestra_.control<QLabel>("lblAttesa"); }

  Main& finestra_;
};

}  // namespace

void Main::cmdAggInst_Click() {
  AggiornamentoDaMain finestra(*this);
  server::AggiornaDatiOperatore(finestra);
}

}  // namespace vordan
