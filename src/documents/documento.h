#pragma once
// One expense document as the editor saves it: every ElencoGiustif column the editor
// writes, with the row's key. Amounts in lire carry no suffix, in euro the suffix Euro.
// Dates are Date values or Null (an empty payment date); NumFattura is written Null for
// the types that have no invoice number.
#include <string>

#include "platform/text/variant.h"

namespace vordan::documents {

inline constexpr int TipoFattura = 1;
inline constexpr int TipoCedolino = 2;
inline constexpr int TipoAltro = 3;
inline constexpr int TipoNotaAccredito = 4;

struct Documento {
  // The key.
  std::string GrupOpe;
  long Operatore = 0;
  std::string ProgrGiustificativo;  // "" until a new document is numbered
  std::string AnnualitaCif = "9999";

  int TipoGiustif = 0;
  std::string Descrizione;
  std::string NumFattura;
  Variant Data = Null{};
  std::string Riferimento;
  std::string Riferimento_CodFisc;
  Variant DataQuietanza = Null{};
  double ImponibileTot = 0, ImponibileTotEuro = 0;
  double IVATot = 0, IVATotEuro = 0;
  double AltriOneri = 0, AltriOneriEuro = 0;
  double ImportoTotale = 0, ImportoTotaleEuro = 0;
  double ImportoParziale = 0, ImportoParzialeEuro = 0;  // the remaining amounts
  std::string CodPag;  // the payment code as the editor's list gives it ("4")
  std::string AltroPag;
  // Credit notes only: the invoice they reduce, by its number, date and tax code.
  std::string NumFatturaAcc;
  Variant DataFatturaAcc = Null{};
  std::string CodFiscFatturaAcc;
  std::string CostoIndirettoFunzionamento = "N";  // "S": a member of the CIF set
  std::string PartnerCodFiscale;
  std::string PartnerDenom;

  bool operator==(const Documento&) const = default;
};

}  // namespace vordan::documents
