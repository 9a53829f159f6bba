#pragma once
// The supplier picker of the document editor: the suppliers of the documents already
// recorded (every operator, the CIF pool documents left out), searched by tax code and
// name; on confirmation the chosen supplier goes into the editor's two fields.
// Only the editor and the tests include it: it brings in QWidget.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "documents/finestra_elenco.h"
#include "platform/forms/form.h"

namespace vordan::db {
class Connection;
}

namespace vordan::documents {

struct Riferimento {
  std::string codFiscale;  // Riferimento_CodFisc
  std::string nome;        // Riferimento
};

// The distinct suppliers, ordered by tax code and name so the list reads the same each time.
std::vector<Riferimento> CaricaRiferimenti(db::Connection& connessione);

// The positions in `elenco` of the suppliers that contain both fragments (trimmed; an
// empty one matches everything). Both empty is no search: the caller asks for criteria.
std::vector<std::size_t> FiltraRiferimenti(const std::vector<Riferimento>& elenco,
                                           const std::string& codFiscale,
                                           const std::string& nome);

// What the picker reads of its caller and writes back.
class DestinatarioRiferimento {
 public:
  virtual ~DestinatarioRiferimento() = default;
  virtual std::string fornitore() const = 0;              // txt_Fornitore
  virtual std::string codFiscaleRiferimento() const = 0;  // txtRiferimento_CodFisc
  virtual void impostaRiferimento(const std::string& codFiscale, const std::string& nome) = 0;
};

// The window "Elenco Riferimenti", shown modally by the editor.
class ElencoRiferimenti : public forms::Form {
 public:
  ElencoRiferimenti(db::Connection& connessione, DestinatarioRiferimento& destinatario,
                    QWidget* genitore = nullptr);

 protected:
  void onLoad() override;
  void onActivate() override;

 private:
  void mostraRighe(std::vector<std::size_t> posizioni);
  void trova();
  void conferma();

  db::Connection& connessione_;
  DestinatarioRiferimento& destinatario_;
  std::vector<Riferimento> elenco_;
  ControlliElenco controlli_;
};

}  // namespace vordan::documents
