#pragma once
// The invoice picker of the document editor: every invoice of the database (any operator,
// any year), searched by number or supplier; on confirmation the chosen invoice's key goes
// back to the editor, which refers a credit note to it. Only the editor and the tests
// include it: it brings in QWidget.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/form_con_aiuto.h"
#include "documents/finestra_elenco.h"

namespace vordan::db {
class Connection;
}

namespace vordan::documents {

struct Fattura {
  std::string progrGiustificativo;
  std::string numFattura;
  std::string data;  // dd/mm/yyyy
  std::string riferimento;
  std::string descrizione;
  std::string codFiscale;     // Riferimento_CodFisc
  std::string dataQuietanza;  // dd/mm/yyyy or ""
  double importoTotaleEuro = 0;
  double importoRimanenteEuro = 0;  // ImportoParzialeEuro: what is left to share out
};

// The invoices (type 1) ordered by number.
std::vector<Fattura> CaricaFatture(db::Connection& connessione);

// One search: the invoice number when one is typed, else the supplier name; nothing when
// both boxes are empty (after trimming).
struct CriterioFattura {
  bool perNumero = true;
  std::string testo;
};
std::optional<CriterioFattura> CriterioRicercaFattura(const std::string& numero,
                                                      const std::string& nome);
bool SoddisfaCriterio(const Fattura& fattura, const CriterioFattura& criterio);

// The first position at or after `da` among `righe` (positions in `elenco`) whose invoice
// meets the criterion.
std::optional<std::size_t> TrovaFattura(const std::vector<Fattura>& elenco,
                                        const std::vector<std::size_t>& righe, std::size_t da,
                                        const CriterioFattura& criterio);

// What the picker reads of its caller and hands back.
class ChiamanteElencoFatture {
 public:
  virtual ~ChiamanteElencoFatture() = default;
  virtual std::string numeroFatturaRif() const = 0;  // txtNumFatturaRif
  // The key of the confirmed invoice; not called after Annulla, No or an empty list.
  virtual void fatturaScelta(const std::string& progrGiustificativo) = 0;
};

// The window "Elenco Fatture", shown modally by the editor.
class ElencoFatture : public FormConAiuto {
 public:
  ElencoFatture(db::Connection& connessione, ChiamanteElencoFatture& chiamante,
                QWidget* genitore = nullptr);

  // Reads the invoices again and shows them all.
  void ResettaGriglia();

 protected:
  void onLoad() override;
  void onActivate() override;

 private:
  void mostraRighe(std::vector<std::size_t> posizioni);
  std::optional<CriterioFattura> criterio() const;
  void trova();
  void trovaSuccessiva();
  void conferma();

  db::Connection& connessione_;
  ChiamanteElencoFatture& chiamante_;
  std::vector<Fattura> elenco_;
  ControlliElenco controlli_;
};

}  // namespace vordan::documents
