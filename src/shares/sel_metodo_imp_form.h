#pragma once
// The method choice window itself; widget code only.
#include "core/form_con_aiuto.h"

class QLabel;
class QPushButton;
class QRadioButton;

namespace vordan::shares {

class SelMetodoImp : public FormConAiuto {
 public:
  SelMetodoImp();
  void cmdConfer_Click();
  void cmdAnnul_Click();

 protected:
  void onLoad() override;
  void onActivate() override;

 private:
  QRadioButton* optGsuAF_;
  QRadioButton* optAFsuG_;
  QPushButton* cmdConfer_;
  QLabel* Panel_Attesa_;
};

}  // namespace vordan::shares
