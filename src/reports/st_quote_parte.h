#pragma once
// The print window of the draft cost-share statements (StQuoteParte): the working dossier,
// the activity and the kind of shares to print, a read-only preview of the shares that the
// print will take, the draft print and the income-statement summary. It works on the
// exclusive handle that the main window's print command opens for it (gDatabaseDAO).
#include <functional>
#include <string>

#include "core/form_con_aiuto.h"
#include "reports/stampa_quote_parte.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;
class QWidget;

namespace vordan::db {
class Connection;
}

namespace vordan::reports {

class ModelloAnteprima;

// The main window's print command: closes the daily connection, opens gDatabaseDAO
// exclusively and shows StQuoteParte modally on it. As the window closes, before the window
// beneath it is activated again (and reads through the daily connection), gDatabaseDAO is
// closed and the daily connection reopened; the same happens on every other way out (a
// window that could not open, a failure shown to the user). Returns when the user closes it.
void MostraStQuoteParte();

class StQuoteParte : public FormConAiuto {
 public:
  explicit StQuoteParte(db::Connection& base, QWidget* genitore = nullptr);
  ~StQuoteParte() override;

  // What the controls and the working state choose now.
  CriteriStampaQuote criteri() const;
  // Where the prints go (the printer by default, the one the printer setup chose once it
  // has been used; tests and the demo choose a PDF folder).
  OpzioniStampa opzioni;
  // Runs once as the window unloads, before the window beneath it is activated.
  std::function<void()> allaChiusura;

 protected:
  void onLoad() override;
  void onActivate() override;
  void onUnload(bool& cancel) override;

 private:
  void cmbCorsi_Click();
  void opzione_Click(bool tutte);
  void aggiornaAnteprima();
  void cmdConfer_Click();
  void CmdContoEconomico_Click();
  void cmdImpostaStampante_Click();
  void mostraAttesa(bool visibile);

  db::Connection& base_;
  std::string corsoScelto_;  // CorsoScelto
  bool primaAttivazione_ = false;
  // A statement or the summary being prepared: it waits on the message loop, where a
  // second click would start another over the same work tables and a closing would take
  // the database away from under it.
  bool stampaInCorso_ = false;
  QLabel* lblDirettiva_;
  QLabel* lblNumPratica_;
  QLabel* lblNumDetermina_;
  QLabel* lblDataDetermina_;
  QLabel* lblAnnoFormativo_;
  QComboBox* cmbCorsi_;
  QRadioButton* optTutti_;
  QRadioButton* optQuietanzati_;
  QTableView* griglia_;
  ModelloAnteprima* modello_;
  QLabel* lblNessunGiust_;
  QPushButton* cmdConfer_;
  QPushButton* cmdContoEconomico_;
  QWidget* fraAttesa_;
};

}  // namespace vordan::reports
