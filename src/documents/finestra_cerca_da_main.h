#pragma once
// The register window itself, for the code that shows it and for tests.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/form_con_aiuto.h"
#include "documents/cerca_da_main.h"
#include "documents/elimina_documento.h"
#include "documents/registro_documenti.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;

namespace vordan::db {
class Connection;
}
namespace vordan::transfer {
class TransferControl;
}

namespace vordan::documents {

class ModelloRegistro;
class TrasferimentoRegistro;

class CercaDaMain : public FormConAiuto {
 public:
  explicit CercaDaMain(db::Connection& connessione, QWidget* genitore = nullptr);
  ~CercaDaMain() override;

  // The grid load of the selected type and view; drops the partner filter and the search.
  void CaricaGrigliaGiustificativi();
  void CaricaComboPartner();

  // The grid's rows and its current row (-1: none).
  const std::vector<RigaRegistro>& righe() const { return righe_; }
  int rigaCorrente() const;
  void selezionaRiga(int riga);
  const std::string& campoRicerca() const { return campoRicerca_; }

  // The download of the office checks' outcome for the working dossier: sends the
  // request, tells the server's errors, loads the outcome; answers the outcome text
  // (reports/esiti_controlli.h).
  std::string AcquisisciGiustificativiNonAmissibili();

 protected:
  void onLoad() override;
  void onActivate() override;
  void onUnload(bool& cancel) override;

 private:
  void costruisci();
  CriteriRegistro criteriVista() const;
  void mostraRighe(const CriteriRegistro& criteri);
  void mostraRighe(const CriteriRegistro& criteri, std::vector<RigaRegistro> righe);  // rows already read
  void aggiornaVisibilita();
  void selezionaTipo(int indice);
  void posizionaSu(const std::string& progr);
  void posizionaSuChiave(const ChiaveDocumento& chiave);
  std::optional<ChiaveDocumento> selezione() const;

  void cliccaVista(bool tipoVincolato);
  void cliccaPartner();
  void trova();
  void trovaSuccessivo();
  void nuovo();
  void modifica();
  void cancella();
  void scaricaAmmissibili();
  bool accessoEsclusivo();
  void scaricaInEsclusiva();
  void restituisciConnessione();
  template <typename Passo>
  void suConnessioneDelProgramma(Passo passo);
  void esportaXLS();

  // The shared connection is replaced when it is reopened exclusively: the register then
  // works on the new one.
  db::Connection* c_;
  std::vector<RigaRegistro> righe_;
  bool listaLetta_ = false;  // the list was read at least once in this showing
  CriteriRegistro criteri_;  // of the rows shown, with their filter or search
  std::string campoRicerca_;
  bool primaAttivazione_ = false;
  // The outcomes' download runs, waiting on the message loop: one at a time, and the
  // window does not close under it.
  bool scaricoInCorso_ = false;
  RichiestaFatture canale_;
  std::unique_ptr<ModelloRegistro> modello_;

  QComboBox* cmb_fattura_ = nullptr;
  QComboBox* cmbPartner_ = nullptr;
  QRadioButton* optTutti_ = nullptr;
  QRadioButton* optCIF_ = nullptr;
  QRadioButton* optNonCIF_ = nullptr;
  QRadioButton* optNONammessiPratica_ = nullptr;
  QRadioButton* optNONammessiTutti_ = nullptr;
  QTableView* grdGiustif_ = nullptr;
  QLabel* lblNessunGiust_ = nullptr;
  QLabel* Label34_ = nullptr;
  QLineEdit* txt_cerca_ = nullptr;
  QPushButton* cmdCercaSucc_ = nullptr;
  QLabel* LblInf2_ = nullptr;
  QProgressBar* PrgBar_ = nullptr;
  QFrame* PanAttesa_ = nullptr;
  // The register's transfer state handler and its control, made at the first download; the
  // control goes first, so no state change reaches a handler already gone.
  std::unique_ptr<TrasferimentoRegistro> trasferimento_;
  std::unique_ptr<transfer::TransferControl> Inet_;
};

}  // namespace vordan::documents
