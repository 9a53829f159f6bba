#pragma once
// The partner picker "Elenco Partner": the user chooses an activity of the working dossier,
// then one of its partners. It reads the dossier and its header from the working state and
// hands the partner back through scelta(); a confirmed cancel also leaves "ANNULLA" in
// gEsitoScelta, and every closing leaves "SELCORSOPARTNER" in gFormRitorno.
#include <vector>

#include "core/form_con_aiuto.h"
#include "documents/partner_documento.h"

class QComboBox;
class QTableWidget;

namespace vordan::db {
class Connection;
}

namespace vordan::documents {

class SelCorsoPartner : public FormConAiuto {
 public:
  explicit SelCorsoPartner(db::Connection& connessione, QWidget* genitore = nullptr);

  // The confirmed partner; empty codes when none was confirmed.
  const Partner& scelta() const { return scelta_; }

 protected:
  void onLoad() override;
  void onActivate() override;
  void onUnload(bool& cancel) override;

 private:
  void CaricaComboCorsi();
  void CaricaGrigliaPartner();
  void scegliAttivita(int posizione);
  void conferma();
  void annulla();

  db::Connection& connessione_;
  std::vector<AttivitaPartner> attivita_;
  long attivitaCorrente_ = 0;
  bool elencoCaricato_ = false;
  std::vector<Partner> partner_;
  Partner scelta_;
  bool aggiornaIntestazione_ = false;
  QComboBox* cmbCorsi_;
  QTableWidget* grdPartner_;
};

}  // namespace vordan::documents
