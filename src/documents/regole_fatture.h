#pragma once
// The rules of the document editor that are not widget code: how the document type and the
// payment mode set the state of the fields, which help topic the editor has, and which
// payment entry a stored code selects. The editor applies what these answer.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vordan::documents {

// The type code of a type-list entry ("1 - Fattura" gives "1"): its first two characters,
// trimmed.
std::string CodiceTipoVoce(std::string_view voce);

// The code of a payment-list entry: the text before its first "-", trimmed.
std::string CodicePagamentoVoce(std::string_view voce);

// The fields a type selects in a new document. Nothing for a code that is no type: the
// fields then stay as they are.
struct StatoTipoNuovo {
  bool numeroFattura = false;        // lblNumFattura, txtNumFattura enabled
  bool notaAccredito = false;        // frameNoteAcc, Label21, Label22, cmdCercaFattura enabled
  bool costoIndiretto = false;       // ChkCostoIndirFunz enabled
  bool svuotaNumero = false;         // txtNumFattura emptied
  // Credit note without a number: the reference fields and both reference captions are
  // emptied.
  bool svuotaRiferimentoSeSenzaNumero = false;
};
std::optional<StatoTipoNuovo> RegoleTipoNuovo(std::string_view codiceTipo);

// A stored document: only the CIF box follows the type (a credit note takes it from its
// invoice).
bool CostoIndirettoAbilitatoEsistente(std::string_view codiceTipo);

// Whether the invoice number can be typed: invoices and credit notes.
bool NumeroFatturaAbilitato(std::string_view codiceTipo);

// Payment mode: code "5" asks for the details (the box enabled and focused); every other
// code empties and disables them. Nothing for an empty entry.
struct StatoPagamento {
  bool altroPag = false;  // TxtAltroPag enabled and focused; otherwise emptied and disabled
};
std::optional<StatoPagamento> RegolaPagamento(std::string_view voce);

// The position of the first payment entry whose code is `codPag`; nothing when none matches
// (the selection then stays where it is).
std::optional<std::size_t> VocePagamento(const std::vector<std::string>& voci,
                                         std::string_view codPag);

// The help topic of the editor: 30600 from the picker of the cost-share form by activity,
// 30700 from the one of the form by document, 30000 from the register; 0 (no topic) for
// every other opener, such as the head-office share form.
long ArgomentoAiutoFatture(std::string_view chiamanteFatture, std::string_view chiamanteCerca);

}  // namespace vordan::documents
