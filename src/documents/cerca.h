#pragma once
// The window "Elenco Giustificativi" (Cerca): the cost-share forms pick in it the expense
// document a share refers to. It lists the operator's documents of one type, searches
// them, opens the document editor for a new or the current document, deletes one, and on
// confirmation checks the choice against the caller and hands it back. Only the caller's
// windows include this header.
#include <functional>
#include <string>
#include <vector>

#include "core/form_con_aiuto.h"
#include "documents/ricerca_documenti.h"
#include "platform/db/recordset.h"

class QComboBox;
class QTableWidget;

namespace vordan::documents {

class Cerca : public FormConAiuto {
  Q_OBJECT

 public:
  // The caller's kind is gChiamanteCerca; the constructor matching it gives the window
  // the caller's controls.
  explicit Cerca(ChiamanteRendicon& chiamante, QWidget* genitore = nullptr);
  explicit Cerca(ChiamanteRendiconCIF& chiamante, QWidget* genitore = nullptr);
  explicit Cerca(ChiamanteRendiconR& chiamante, QWidget* genitore = nullptr);

  // Shows the document editor modally, once the hand-off variables are written; tests
  // put a double in its place.
  static std::function<void()>& mostraFatture();

  // The documents the grid shows, by number, in order.
  std::vector<std::string> documentiMostrati() const;
  // The number of the current row; "" when none is.
  std::string documentoCorrente() const;
  // Makes the shown row with that number current; false when it is not shown.
  bool rendiCorrente(const std::string& progrGiustificativo);

 protected:
  void onLoad() override;
  void onActivate() override;
  void onUnload(bool& cancel) override;

 private:
  explicit Cerca(QWidget* genitore);
  void costruisciControlli();

  void caricaElencoTipo();
  void caricaGriglia(const Interrogazione& query);
  void applicaRicerca(const std::string& colonna, const std::string& testo);
  void mostraGriglia();
  void mostraStatoElenco();
  void selezionaVoce(const std::string& voce);
  std::string voceTipo() const;
  bool rigaCorrente(RigaDocumento& riga);

  void cerca();
  void cercaSuccessivo();
  void testoRicercaCambiato();
  void nuovo();
  void modifica();
  void cancella();
  void conferma();
  void annulla();
  void aiuto();
  void apriEditor();
  void segnalaErrore(const std::exception& errore);
  void segnalaDocumentoScomparso(const std::string& titolo);

  std::string chiamante_;
  ChiamanteRendicon* rendicon_ = nullptr;
  ChiamanteRendiconCIF* rendiconCIF_ = nullptr;
  ChiamanteRendiconR* rendiconR_ = nullptr;

  db::Recordset elenco_;
  Interrogazione query_;
  std::vector<long> mostrate_;  // the bookmarks of the rows that pass the search
  std::string colonnaRicerca_;
  bool caricamentoInCorso_ = false;

  QComboBox* cmbFattura_ = nullptr;
  QTableWidget* grdGiustif_ = nullptr;
};

}  // namespace vordan::documents
