#pragma once
// What the document picker reads and writes on the cost-share form that opened it. Each
// caller implements the part for its own kind; the picker knows no caller's window.
#include <optional>
#include <string>

namespace vordan {

// The controls the picker fills on confirmation, named as the caller names them. A value
// left empty (std::nullopt) leaves its control untouched.
struct ControlliDocumentoScelto {
  std::string txtProgrGiustificativo;
  std::string txt_TipoGiustif;
  std::string txtCodTipoGiustif;
  std::optional<std::string> txtNumFattura;  // invoices only
  std::string txt_Giustif;
  std::string MaskData;
  std::string txtRiferimento_CodFisc;
  std::string txt_Fornitore;
  std::string txt_QuotaRimanente;
  std::string txt_QuotaRimanenteEuro;
  std::string maskDataQuietanza;
  std::optional<std::string> txt_PartnerCF;  // cost shares by activity only
  std::optional<std::string> txt_PartnerDenom;
};

// The head-office share form (caller "RENDICON_CIF"): receives the chosen document.
class ChiamanteRendiconCIF {
 public:
  virtual ~ChiamanteRendiconCIF() = default;
  // Writes the values into the controls, in the order of the struct's fields.
  virtual void riceviDocumento(const ControlliDocumentoScelto& valori) = 0;
};

// The cost-share form by activity (caller "RENDICON"): the same, with the partner, and the
// shown text of its activity combo cmbCorsi.
class ChiamanteRendicon : public ChiamanteRendiconCIF {
 public:
  virtual std::string cmbCorsi() const = 0;
};

// The cost-share form by document (caller "RENDICONR"): the document it shows, read at the
// picker's first activation; it takes the choice from the shared variables itself.
class ChiamanteRendiconR {
 public:
  virtual ~ChiamanteRendiconR() = default;
  virtual std::string lblProgrGiustificativo() const = 0;
  virtual std::string lblCodTipo() const = 0;
  virtual std::string lblTipo() const = 0;
};

}  // namespace vordan
