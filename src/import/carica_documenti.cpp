/*
 * Loads the document records B or E of an import into the work table ElencoGiustif_PROVVI.
 * Carica_Dati_In_Appoggio_Giustificativi hands CaricaInAppoggio a loader whose callback, for each
 * record, first spreads a reduced UT_Vordan line onto the full positions and then runs
 * RecordDocumento over it. RecordDocumento checks positions 1 to 20 in order, writes each accepted
 * value into its column, and marks the row failed at the first refusal. Amounts are read by
 * ValConPunto and stored in both lire and euro. One progressivo di scarico, held for the whole
 * call, must match on every record that reaches it.
 */
#include "import/carica_documenti.h"

#include <stdlib.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "core/caratteri_utf8.h"
#include "core/conversioni.h"
#include "core/stato_globale.h"
#include "import/caricamento_appoggio.h"
#include "import/contesto_import.h"
#include "import/primitive_import.h"
#include "import/testo_import.h"
#include "platform/text/convert.h"
#include "platform/text/runtime_error.h"

namespace vordan::import {

namespace {

constexpr const char* kNomeDocumenti = "Carica_Dati_In_Appoggio_Giustificativi";
constexpr const char* kSeparatoreDecimale = "Usare il punto come separatore decimale";
constexpr const char* kProgressivoScarico = "Progressivo di scarico non corretto.";
constexpr const char* kCodiceFiscaleRiferimento =
    "Cod. fiscale/p. iva del Riferimento non corretto.";

// Only ASCII a to z are raised and every other byte, UTF-8 ones included, is kept, so " b "
// trimmed becomes "B" and is accepted as a group.
std::string maiuscolo(std::string_view testo) {
  std::string risultato(testo);
  for (char& c : risultato)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return risultato;
}

// The date a dd/mm/yyyy text names (the check has passed); Null for an empty text.
Variant dataDaTesto(std::string_view testo) {
  if (testo.empty()) return Variant(Null{});
  return Variant(text::CDate(Variant(std::string(testo))));
}

// The checks and the columns of one record B or E, position by position (full layout).
// Each step answers whether its field passed; the first that refuses ends the record.
class RecordDocumento {
 public:
  RecordDocumento(ContestoImport& ctx, RigaAppoggio& riga, std::optional<std::int64_t>& riferimento)
      : c_(ctx.CampiRecordImport), riga_(riga), riferimento_(riferimento) {}

  // The && chain stops at the first check that answers false; columns written by earlier checks
  // stay in the row. The result is discarded because rifiuta has already marked the row. importo
  // reads position 15 before valuta validates it.
  void esegui() {
    (void)(gruppo() && operatore() && progressivo() && tipoGiustificativo() && numero() &&
           descrizione() && data(7, "Data") && riferimento() && codiceFiscaleRiferimento() &&
           data(10, "DataQuietanza") &&
           importo(11, "ImponibileTot", "ImponibileTotEuro",
                   "Importo Imp.Tot assente o non corretto.") &&
           importo(12, "IVATot", "IVATotEuro",
                   "L'importo IVA Tot. Euro non è nel formato corretto.") &&
           importo(13, "AltriOneri", "AltriOneriEuro", "ImportoAltriOneri formato scorretto.") &&
           importo(14, "ImportoTotale", "ImportoTotaleEuro",
                   "Importo totale documento assente o non corretto.") &&
           valuta() && codicePagamento() && altroPagamento() && partnerCodiceFiscale() &&
           partnerDenominazione() && progressivoScarico());
  }

 private:
  // Checks read the field trimmed of blanks, while c_ keeps the text as the line has it;
  // riferimento and the partner fields use c_ directly for part of their work.
  std::string_view campo(int posizione) const { return TrimBlanks(c_[posizione]); }

  // Always false, so `return rifiuta(...)` both records the failure and ends the chain.
  bool rifiuta(int posizione, std::string_view messaggio) {
    // The key the prompt shows: field 3 as the line has it.
    riga_.fallisce(posizione, messaggio, ConvertiInTesto(Variant(c_[3]), "str"));
    return false;
  }

  bool fattura() const { return campo(4) == "1"; }

  // A value of the file into its column; one the column cannot hold refuses the record at
  // its position.
  bool scrivi(std::string_view colonna, const Variant& valore, int posizione, std::string_view messaggio) {
    if (!riga_.adatto(colonna, valore)) return rifiuta(posizione, messaggio);
    riga_.scrivi(colonna, valore);
    return true;
  }

  bool gruppo() {
    // Only groups A, B, C, D and F pass; "E" or an empty field is refused.
    const std::string gruppo = maiuscolo(campo(1));
    if (gruppo != "A" && gruppo != "B" && gruppo != "C" && gruppo != "D" && gruppo != "F")
      return rifiuta(1, "Gruppo operatore non corretto");
    if (!scrivi("GrupOpe_UT", gruppo, 1, "Gruppo operatore non corretto")) return false;
    // The _VD column takes the working state's group next to the file's _UT value; operatore does
    // the same for the operator code.
    riga_.scrivi("GrupOpe_VD", stato().gGrupOpe);
    return true;
  }

  bool operatore() {
    const std::string_view valore = campo(2);
    // Refused when the text is no integer or when it is longer than five characters, even if it is
    // a number: "123456" fails.
    const auto codice = NumeroIntero(valore, "long");
    if (!codice || utf8::characterCount(valore) > 5) return rifiuta(2, "Operatore non corretto.");
    if (!scrivi("Operatore_UT", *codice, 2, "Operatore non corretto.")) return false;
    riga_.scrivi("Operatore_VD", stato().gOperatore);
    return true;
  }

  bool progressivo() {
    const std::string_view valore = campo(3);
    // Exactly six digits, kept as text so leading zeros survive: "000123" passes, "12345" is
    // refused.
    if (utf8::characterCount(valore) != 6 || !SoloCifre(valore))
      return rifiuta(3, "Progressivo giustificativo non corretto.");
    return scrivi("ProgrGiustificativo_UT", std::string(valore), 3, "Progressivo giustificativo non corretto.");
  }

  bool tipoGiustificativo() {
    const std::string_view valore = campo(4);
    // An empty or multi-character field gets the "o assente" message; a single character outside 1
    // to 3 gets the shorter one.
    if (utf8::characterCount(valore) != 1) return rifiuta(4, "Tipo giustificativo non corretto o assente.");
    if (!SoloCifre(valore) || valore[0] < '1' || valore[0] > '3')
      return rifiuta(4, "Tipo giustificativo non corretto.");
    return scrivi("TipoGiustif", std::string(valore), 4, "Tipo giustificativo non corretto.");
  }

  bool numero() {
    if (utf8::characterCount(campo(5)) > 20) return rifiuta(5, "Numero fattura incorretta");
    return scrivi("NumFattura", std::string(campo(5)), 5, "Numero fattura incorretta");
  }

  bool descrizione() {
    if (utf8::characterCount(campo(6)) > 200) return rifiuta(6, "Descrizione troppo lunga.");
    return scrivi("Descrizione", std::string(campo(6)), 6, "Descrizione troppo lunga.");
  }

  // An empty date is allowed and stored as Null. Any other text must pass the format check before
  // it is turned into a date.
  bool data(int posizione, std::string_view colonna) {
    const std::string_view valore = campo(posizione);
    if (!valore.empty() && !ControllaFormatoData(valore))
      return rifiuta(posizione, "Formato data errato.");
    return scrivi(colonna, dataDaTesto(valore), posizione, "Formato data errato.");
  }

  bool riferimento() {
    const std::string& valore = c_[8];
    // The 200-character limit and the mandatory test for invoices (type "1") use the field as the
    // line has it; the column receives it trimmed.
    if (utf8::characterCount(valore) > 200) return rifiuta(8, "Piu' di 200 caratteri.");
    if (valore.empty() && fattura()) return rifiuta(8, "Dato obbligatorio per la fattura.");
    return scrivi("Riferimento", std::string(campo(8)), 8, "Piu' di 200 caratteri.");
  }

  bool codiceFiscaleRiferimento() {
    const std::string_view valore = campo(9);
    // An empty field is allowed except on an invoice, and then nothing is written. Eleven
    // characters must all be digits, sixteen must pass the fiscal-code check, and any other length
    // is refused.
    switch (utf8::characterCount(valore)) {
      case 0:
        if (fattura()) return rifiuta(9, "Riferimento cod. fisc. assente.");
        return true;  // nothing stored
      case 11:
        if (!SoloCifre(valore)) return rifiuta(9, "Riferimento cod. fisc. errato.");
        break;
      case 16:
        if (!ControllaCodiceFiscale(valore)) return rifiuta(9, kCodiceFiscaleRiferimento);
        break;
      default:
        return rifiuta(9, kCodiceFiscaleRiferimento);
    }
    return scrivi("Riferimento_CodFisc", std::string(valore), 9, kCodiceFiscaleRiferimento);
  }

  // Positions 11 to 14. VAT and other charges read an empty field as "0"; other charges of
  // exactly "0" are no amount at all (Null in both columns).
  bool importo(int posizione, std::string_view lire, std::string_view euro,
               std::string_view messaggio) {
    // The "0" is written back into c_, so every later read of this position sees it. An empty VAT
    // field becomes a zero amount, and empty other charges end as Null below.
    if ((posizione == 12 || posizione == 13) && campo(posizione).empty()) c_[posizione] = "0";
    const std::string_view valore = campo(posizione);
    if (posizione == 13 && valore == "0") {
      riga_.scrivi(lire, Variant(Null{}));
      riga_.scrivi(euro, Variant(Null{}));
      return true;
    }
    if (!ControllaTipoDato(Variant(std::string(valore)), "double"))
      return rifiuta(posizione, messaggio);
    // A text that passes the number check but holds a comma still gets the separator message,
    // because ValConPunto reads only the point.
    if (valore.find(',') != std::string_view::npos) return rifiuta(posizione, kSeparatoreDecimale);
    // The currency field decides, judged trimmed as position 15 judges it; it is checked
    // only afterwards, so a bad flag leaves the amounts in lire on a refused row.
    const double v = ValConPunto(valore);
    const bool inEuro = campo(15) == "E";
    // An amount whose lire would be beyond a number is refused like any bad amount.
    if (!std::isfinite(v) || (inEuro && !std::isfinite(v * LirePerEuro))) return rifiuta(posizione, messaggio);
    // One amount is written as given, the other derived: an euro value is rounded to whole lire, a
    // lire value to euro cents, with halves going away from zero.
    if (inEuro)
      return scrivi(euro, v, posizione, messaggio) && scrivi(lire, LireDaEuro(v), posizione, messaggio);
    return scrivi(lire, v, posizione, messaggio) && scrivi(euro, EuroDaLire(v), posizione, messaggio);
  }

  bool valuta() {
    const std::string_view valore = campo(15);
    if (valore != "L" && valore != "E")
      return rifiuta(15, "Valuta utilizzzata nell'indicazione degli importi non valida.");
    return true;
  }

  bool codicePagamento() {
    const std::string_view valore = campo(16);
    const std::size_t lunghezza = utf8::characterCount(valore);
    if (lunghezza == 0) {
      riga_.scrivi("CodPag", Variant(Null{}));
      return true;
    }
    if (lunghezza == 1) {
      if (!SoloCifre(valore)) return rifiuta(16, "Modalità pagamento non corretta.");
      return scrivi("CodPag", std::string(valore), 16, "Modalità pagamento non corretta.");
    }
    // Stored before its refusal when the column can hold it.
    constexpr const char* kModalita = "Modalità di pagamento non corretta.";
    return scrivi("CodPag", std::string(valore), 16, kModalita) && rifiuta(16, kModalita);
  }

  bool altroPagamento() {
    constexpr const char* kAltroPagamento = "Modalità di pagamento alternativa scorretta";
    // The alternative payment holds at most 10 characters, empty included.
    if (utf8::characterCount(campo(17)) > 10) return rifiuta(17, kAltroPagamento);
    return scrivi("AltroPag", std::string(campo(17)), 17, kAltroPagamento);
  }

  bool partnerCodiceFiscale() {
    const std::size_t lunghezza = utf8::characterCount(campo(18));
    // Only the length is checked (0, 11 or 16), not the content as for the reference; the column
    // takes the untrimmed field.
    if (lunghezza != 0 && lunghezza != 11 && lunghezza != 16)
      return rifiuta(18, "Codice fiscale del Partner errato.");
    return scrivi("PartnerCodFiscale", c_[18], 18, "Codice fiscale del Partner errato.");
  }

  bool partnerDenominazione() {
    if (utf8::characterCount(campo(19)) > 80) return rifiuta(19, "Denominazione Partner errata.");
    return scrivi("PartnerDenom", c_[19], 19, "Denominazione Partner errata.");
  }

  // The exporting installation's number: the same, as a number, on every record of the
  // call; the first record that reaches it sets it.
  bool progressivoScarico() {
    const std::string_view valore = campo(20);
    // The per-digit test keeps the value at most 2147483647, so the int64 accumulator never
    // overflows; "00042" reads 42 and matches a record carrying "42".
    if (valore.empty() || !SoloCifre(valore)) return rifiuta(20, kProgressivoScarico);
    std::int64_t numero = 0;
    for (char cifra : valore) {
      numero = numero * 10 + (cifra - '0');
      // Beyond a long integer it cannot be the installation's number.
      if (numero > std::numeric_limits<std::int32_t>::max()) return rifiuta(20, kProgressivoScarico);
    }
    // Records refused earlier never get here, so the reference comes from the first record that
    // passes every other check.
    if (!riferimento_) {
      riferimento_ = numero;
    } else if (*riferimento_ != numero) {
      return rifiuta(20, kProgressivoScarico);
    }
    return true;
  }

  CampiRecord& c_;
  RigaAppoggio& riga_;
  std::optional<std::int64_t>& riferimento_;
};

}  // namespace

// Reads the leading number of a text with "." as the decimal point. Blanks are skipped anywhere,
// one sign is accepted, and reading stops at the first other character or a second point. Trace: "
// 1 234.5x" gives "1234.5", which is 1234.5. "", "abc", "+" and "." give 0.
double ValConPunto(std::string_view testo) {
  std::string numero;
  bool punto = false;
  bool cifre = false;
  std::size_t i = 0;
  const auto salta = [&testo](std::size_t& k) {
    while (k < testo.size() &&
           (testo[k] == ' ' || testo[k] == '\t' || testo[k] == '\n' || testo[k] == '\r'))
      ++k;
  };
  salta(i);
  if (i < testo.size() && (testo[i] == '-' || testo[i] == '+')) {
    if (testo[i] == '-') numero += '-';
    ++i;
  }
  for (; i < testo.size(); ++i) {
    const char c = testo[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
    if (c >= '0' && c <= '9') {
      numero += c;
      cifre = true;
    } else if (c == '.' && !punto) {
      numero += c;
      punto = true;
    } else {
      break;
    }
  }
  if (!cifre) return 0;
  // An exponent counts only when digits follow it.
  if (i < testo.size() && (testo[i] == 'e' || testo[i] == 'E' || testo[i] == 'd' || testo[i] == 'D')) {
    std::size_t k = i + 1;
    salta(k);
    std::string esponente = "e";
    if (k < testo.size() && (testo[k] == '-' || testo[k] == '+')) {
      esponente += testo[k];
      ++k;
    }
    bool cifreEsponente = false;
    for (; k < testo.size(); ++k) {
      const char c = testo[k];
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
      if (c < '0' || c > '9') break;
      esponente += c;
      cifreEsponente = true;
    }
    if (cifreEsponente) numero += esponente;
  }
  // Read in the C locale: "." is the decimal point whatever the process's locale.
  errno = 0;
  const double valore = text::strtodC(numero.c_str(), nullptr);
  // Too large a number is an overflow; too small a one reads as (nearly) 0.
  if (errno == ERANGE && std::fabs(valore) > 1) raise(errors::Overflow);
  return valore;
}

// Raises Overflow on a non-finite product; otherwise it rounds to whole lire, halves away from
// zero.
double LireDaEuro(double euro) {
  const double lire = euro * LirePerEuro;
  if (!std::isfinite(lire)) raise(errors::Overflow);
  return text::RoundHalfAway(lire, 0);
}

double EuroDaLire(double lire) { return text::RoundHalfAway(lire / LirePerEuro, 2); }

// Fields 16 to 18 of the reduced layout (partner code, partner name, progressivo di scarico) move
// to 18 to 20, copied from the top down so each source is read before it is overwritten. Payment
// code 5 and alternative payment "UT_Vordan" fill the freed positions.
void CompletaTracciatoRidottoDocumento(ContestoImport& ctx) {
  CampiRecord& c = ctx.CampiRecordImport;
  c[20] = c[18];
  c[19] = c[17];
  c[18] = c[16];
  c[16] = "5";
  c[17] = "UT_Vordan";
}

bool Carica_Dati_In_Appoggio_Giustificativi(ContestoImport& ctx, db::Connection& connessione,
                                            std::string_view tipo) {
  // The reference "progressivo di scarico" lives for this call only.
  std::optional<std::int64_t> riferimento;
  Caricatore caricatore;
  caricatore.nome = kNomeDocumenti;
  caricatore.tabella = "ElencoGiustif_PROVVI";
  caricatore.etichetta = kNomeDocumenti;
  // Type B counts into NumGiustPresenti and E into NumGiustCIFPresenti; any other type leaves the
  // counter as the loader's default.
  if (tipo == "B") caricatore.contatore = &ContestoImport::NumGiustPresenti;
  if (tipo == "E") caricatore.contatore = &ContestoImport::NumGiustCIFPresenti;
  caricatore.RiprendeInDebug = true;
  // The callback holds riferimento by reference, so every record of this call is compared against
  // the same value, and the next call starts empty.
  caricatore.ScriviRecord = [&riferimento](ContestoImport& c, RigaAppoggio& riga) {
    if (c.TipoTracciato == "UT_Vordan") CompletaTracciatoRidottoDocumento(c);
    RecordDocumento(c, riga, riferimento).esegui();
  };
  return CaricaInAppoggio(ctx, connessione, caricatore, tipo);
}

}  // namespace vordan::import
