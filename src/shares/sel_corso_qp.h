#pragma once
// The activity picker "Elenco Attività Formative" (SelCorsoQP): the document form picks in
// it the activity its current document is charged onto. It lists the dossier's admitted
// activities (the document partner's only, for the caller "RendiconR" with a partner),
// searches them, shows a handicap intervention's parent course, and on confirmation
// refuses an activity already charged on every sub-item or writes the activity and the
// document's remaining amount into its caller.
#include <optional>
#include <string>
#include <vector>

#include "core/form_con_aiuto.h"
#include "shares/sel_corso_qp_dati.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace vordan::shares {

// The activity confirmed in the picker, as the caller's controls take it.
struct AttivitaSceltaQP {
  std::string lblIdAttivita, lblProgrAttivita, lblAnnoInizio, lblAccorp, lblQualiCap, lblCompo,
      lblDenCompo;
  // Both empty optionals when the currency is neither lire nor euro: the boxes are untouched.
  std::optional<RimanenzaTesti> rimanenza;
};

// What the picker reads of the form that opened it and writes into it.
class ChiamanteSelCorsoQP {
 public:
  virtual ~ChiamanteSelCorsoQP() = default;
  virtual std::string lblProgrGiustificativo() const = 0;
  virtual std::string lblDescr() const = 0;
  virtual std::string lblData() const = 0;
  virtual void riceviAttivita(const AttivitaSceltaQP& attivita) = 0;
};

class SelCorsoQP : public FormConAiuto {
  Q_OBJECT

 public:
  explicit SelCorsoQP(ChiamanteSelCorsoQP& chiamante, QWidget* genitore = nullptr);

  // The activities the grid shows, by IdAttivita, in order.
  std::vector<std::string> attivitaMostrate() const;
  // The IdAttivita of the current row; "" when none is.
  std::string attivitaCorrente() const;
  // Makes the shown row of that activity current; false when it is not shown.
  bool rendiCorrente(const std::string& idAttivita);

 protected:
  void onLoad() override;
  void onActivate() override;
  void onUnload(bool& cancel) override;

 private:
  void costruisciControlli();
  void caricaElenco();
  void mostraRighe(std::vector<int> righe);
  const RigaCorsoQP* rigaCorrente() const;

  void cerca();
  void cercaSuccessivo();
  void testoRicercaCambiato();
  void corsoPadre();
  void conferma();
  void annulla();

  ChiamanteSelCorsoQP& chiamante_;
  std::vector<RigaCorsoQP> elenco_;
  std::vector<int> mostrate_;  // the rows of elenco_ that pass the search
  std::string colonnaRicerca_;

  QTableWidget* GrdCorsi_ = nullptr;
  QLineEdit* txt_cerca_ = nullptr;
  QPushButton* cmdCerca2_ = nullptr;
  QPushButton* cmdCercaSucc_ = nullptr;
};

}  // namespace vordan::shares
