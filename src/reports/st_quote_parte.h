#pragma once
// The print window of the draft cost-share statements (StQuoteParte): the working dossier,
// the activity and the kind of shares to print, a read-only preview of the shares that the
// print will take, the draft print and the income-statement summary. It works on the
// exclusive handle that the main window's print command opens for it (gDatabaseDAO).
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

// Shows StQuoteParte modally on gDatabaseDAO, which the caller has opened. Returns when the
// user closes it, also after a failure (shown to the user), so the caller always goes on to
// close the handle and reconnect.
void MostraStQuoteParte();

class StQuoteParte : public FormConAiuto {
 public:
  explicit StQuoteParte(db::Connection& base, QWidget* genitore = nullptr);
  ~StQuoteParte() override;

  // What the controls and the working state choose now.
  CriteriStampaQuote criteri() const;
  // Where the prints go (the printer by default; tests and the demo choose a PDF folder).
  OpzioniStampa opzioni;

 protected:
  void onLoad() override;
  void onActivate() override;

 private:
  void cmbCorsi_Click();
  void opzione_Click(bool tutte);
  void aggiornaAnteprima();
  void cmdConfer_Click();
  void CmdContoEconomico_Click();
  void mostraAttesa(bool visibile);

  db::Connection& base_;
  std::string corsoScelto_;  // CorsoScelto
  bool primaAttivazione_ = false;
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
