/*
 * Stages the credit-note records of an ordinary import into NoteAccredito_PROVVI.
 * Carica_Dati_In_Appoggio_NNAA sets up a Caricatore and hands it to CaricaInAppoggio, which calls
 * ScriviRecord for each line of the requested letter. For each such line, the reduced layout is
 * first moved into the full layout's positions, then a NotaAccredito checks positions 1 to 23 in
 * order. Each position writes its column or records its failure, which ends the record. A download
 * progressive, owned by the loader and shared by reference, ties all the records of one run
 * together.
 */
#include "import/carica_note.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>

#include "core/caratteri_utf8.h"
#include "core/conversioni.h"
#include "core/record.h"
#include "core/stato_globale.h"
#include "import/carica_documenti.h"
#include "import/caricamento_appoggio.h"
#include "import/contesto_import.h"
#include "import/primitive_import.h"
#include "import/testo_import.h"
#include "platform/text/convert.h"

namespace vordan::import {

namespace note {

void CompletaTracciatoRidotto(ContestoImport& ctx) {
  auto& c = ctx.CampiRecordImport;
  // A full-layout file, or a record that is neither D nor F, is left exactly as read.
  if (ctx.TipoTracciato != "UT_Vordan" || (c[0] != "D" && c[0] != "F")) return;
  // The copy runs from the top down because each field moves two places up. Going upward, c[16]
  // would overwrite c[18] before c[18] had been copied to c[20]. With k from 21 down to 16, the
  // fields end up in c[23] to c[18].
  for (int k = 21; k >= 16; --k) c[static_cast<std::size_t>(k + 2)] = c[static_cast<std::size_t>(k)];
  c[16] = "5";
  c[17] = "UT_Vordan";
}

// Examples: "12,50" gives 12, ".5" gives 0.5, "5." gives 5, "1e" gives 1, and "-" gives 0.
std::optional<double> LeggiImporto(std::string_view testo) {
  // Sign, digits, "." and digits, an exponent: the longest prefix that reads as a number.
  std::size_t i = 0;
  // This consumes a run of digits from i and reports whether it found at least one.
  auto cifre = [&testo, &i] {
    const std::size_t inizio = i;
    while (i < testo.size() && testo[i] >= '0' && testo[i] <= '9') ++i;
    return i > inizio;
  };
  if (i < testo.size() && (testo[i] == '+' || testo[i] == '-')) ++i;
  bool numero = cifre();
  if (i < testo.size() && testo[i] == '.') {
    ++i;
    // Digits on either side of the point are enough, so a point alone does not make a number.
    numero = cifre() || numero;
  }
  // A text with no digits before any exponent reads as zero, not as a failure.
  if (!numero) return 0.0;
  std::size_t fine = i;
  // The exponent counts only when digits follow it: fine stays before the "e" otherwise, so it is
  // left out of the prefix.
  if (i < testo.size() && (testo[i] == 'e' || testo[i] == 'E')) {
    ++i;
    if (i < testo.size() && (testo[i] == '+' || testo[i] == '-')) ++i;
    if (cifre()) fine = i;
  }
  const std::string prefisso(testo.substr(0, fine));
  errno = 0;
  const double valore = text::strtodC(prefisso.c_str(), nullptr);
  // ERANGE with a magnitude above 1 is an overflow. A tiny value that underflows is kept as read.
  if (errno == ERANGE && std::fabs(valore) > 1.0) return std::nullopt;
  if (!std::isfinite(valore)) return std::nullopt;
  return valore;
}

double InLire(double euro) { return text::RoundHalfAway(euro * LirePerEuro, 0); }

}  // namespace note

namespace {

// The operator of this installation as the whole-number column takes it.
Variant operatoreInstallazione() {
  // The operator is read from the shared global state, not from the file.
  const std::string& operatore = stato().gOperatore;
  // An empty operator is written as Null rather than as an empty text.
  if (operatore.empty()) return Variant(Null{});
  return Variant(operatore);
}

// A text of digits as a signed 32-bit number; nothing when it does not fit.
std::optional<std::int32_t> intero32(std::string_view testo) {
  // An optional leading sign is accepted, and at least one digit must follow it.
  bool negativo = false;
  if (!testo.empty() && (testo[0] == '-' || testo[0] == '+')) {
    negativo = testo[0] == '-';
    testo.remove_prefix(1);
  }
  if (testo.empty() || !SoloCifre(testo)) return std::nullopt;
  std::int64_t valore = 0;
  for (char c : testo) {
    valore = valore * 10 + (c - '0');
    // The check runs at every digit so that a long string of digits cannot overflow the 64-bit
    // accumulator. The bound is max+1 so that "-2147483648" can still pass.
    if (valore > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return std::nullopt;
  }
  if (negativo) valore = -valore;
  // An unsigned "2147483648" gets through the loop but is rejected here.
  if (valore < std::numeric_limits<std::int32_t>::min() ||
      valore > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(valore);
}

// The checks of one credit-note record, position by position. Each position returns false
// after its failure has been recorded; the record then ends.
class NotaAccredito {
 public:
  // The progressive is a reference into the loader's run and outlives this object, which lasts for
  // one record only.
  NotaAccredito(ContestoImport& ctx, RigaAppoggio& riga, std::int64_t& progressivoRiferimento)
      : riga_(riga), c_(ctx.CampiRecordImport), progressivo_(progressivoRiferimento) {}

  void carica() {
    // The euro/lire choice of the amounts is made by the currency flag, checked later.
    euro_ = TrimBlanks(c_[15]) == "E";
    const std::function<bool()> posizioni[] = {
        [this] { return gruppo(); },        [this] { return operatore(); },
        [this] { return progressivo(); },   [this] { return tipo(); },
        [this] { return numeroFattura(); }, [this] { return descrizione(); },
        [this] { return data(); },          [this] { return riferimento(); },
        [this] { return codiceRiferimento(); }, [this] { return dataQuietanza(); },
        [this] { return imponibile(); },    [this] { return iva(); },
        [this] { return altriOneri(); },    [this] { return totale(); },
        [this] { return valuta(); },        [this] { return codicePagamento(); },
        [this] { return altroPagamento(); }, [this] { return numeroFatturaAcc(); },
        [this] { return dataFatturaAcc(); }, [this] { return codiceFatturaAcc(); },
        [this] { return partnerCodice(); }, [this] { return partnerNome(); },
        [this] { return progressivoScarico(); },
    };
    // The first position that returns false stops the record, and the positions after it are not
    // written.
    for (const auto& posizione : posizioni) {
      if (!posizione()) return;
    }
  }

 private:
  std::string_view testo(int posizione) const { return c_[static_cast<std::size_t>(posizione)]; }
  std::string_view pulito(int posizione) const { return TrimBlanks(testo(posizione)); }
  std::string valore(int posizione) const { return std::string(pulito(posizione)); }

  // The record's document progressive (c_[3]) is the key shown in the prompt. The false return
  // lets each check write "return fallisce(...)".
  bool fallisce(int posizione, std::string_view messaggio) {
    riga_.fallisce(posizione, messaggio, c_[3]);
    return false;
  }

  // A value of the file into its column; one the column cannot hold refuses the record at
  // its position.
  bool scrivi(std::string_view colonna, const Variant& valore, int posizione, std::string_view messaggio) {
    // A value the column cannot hold is refused at its own position, rather than ending the load.
    if (!riga_.adatto(colonna, valore)) return fallisce(posizione, messaggio);
    riga_.scrivi(colonna, valore);
    return true;
  }

  bool gruppo() {
    std::string g = valore(1);
    for (char& ch : g) {
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    }
    // Only A, B, C, D and F are accepted, after conversion to upper case.
    if (g != "A" && g != "B" && g != "C" && g != "D" && g != "F") {
      return fallisce(1, "Gruppo operatore non corretto");
    }
    if (!scrivi("GrupOpe_UT", g, 1, "Gruppo operatore non corretto")) return false;
    riga_.scrivi("GrupOpe_VD", stato().gGrupOpe);
    return true;
  }

  bool operatore() {
    const std::string v = valore(2);
    const auto codice = NumeroIntero(v, "long");
    // The operator must read as a long and be at most five characters long.
    if (!codice || utf8::characterCount(v) > 5) return fallisce(2, "Operatore non corretto.");
    if (!scrivi("Operatore_UT", *codice, 2, "Operatore non corretto.")) return false;
    riga_.scrivi("Operatore_VD", operatoreInstallazione());
    return true;
  }

  bool progressivo() {
    const std::string v = valore(3);
    // The progressive must be exactly six digits, for example "000123". It is written as the text.
    if (utf8::characterCount(v) != 6 || !SoloCifre(v)) {
      return fallisce(3, "Progressivo giustificativo non corretto.");
    }
    return scrivi("ProgrGiustificativo_UT", v, 3, "Progressivo giustificativo non corretto.");
  }

  bool tipo() {
    const std::string v = valore(4);
    // An empty or longer field gets the "assente" message. A single character other than "4" gets
    // the other one.
    if (utf8::characterCount(v) != 1) return fallisce(4, "Tipo giustificativo non corretto o assente.");
    if (!SoloCifre(v) || v != "4") return fallisce(4, "Tipo giustificativo non corretto.");
    riga_.scrivi("TipoGiustif", 4);
    return true;
  }

  bool numeroFattura() {
    const std::string v = valore(5);
    // The invoice number must have from 1 to 20 characters.
    if (utf8::characterCount(v) > 20 || v.empty()) return fallisce(5, "Numero fattura incorretta");
    return scrivi("NumFattura", v, 5, "Numero fattura incorretta");
  }

  bool descrizione() {
    const std::string v = valore(6);
    if (utf8::characterCount(v) > 200) return fallisce(6, "Descrizione troppo lunga.");
    return scrivi("Descrizione", v, 6, "Descrizione troppo lunga.");
  }

  bool data() {
    const std::string v = valore(7);
    if (v.empty()) return fallisce(7, "Nota di Accredito Data Obbligatoria");
    if (!ControllaFormatoData(v)) return fallisce(7, "Formato data errato.");
    // Dereferencing parseDate relies on ControllaFormatoData having accepted the text.
    return scrivi("Data", *text::parseDate(v), 7, "Formato data errato.");
  }

  bool riferimento() {
    // Its limits are judged on the field as it stands, blanks included.
    if (utf8::characterCount(testo(8)) > 200) return fallisce(8, "Piu' di 200 caratteri.");
    // A field of blanks only is not empty here, so it passes this check and is written trimmed, as
    // an empty text.
    if (testo(8).empty()) return fallisce(8, "Dato obbligatorio per le Note di accredito");
    return scrivi("Riferimento", valore(8), 8, "Piu' di 200 caratteri.");
  }

  bool codiceRiferimento() {
    const std::string v = valore(9);
    if (v.empty()) return fallisce(9, "Riferimento cod. fisc. assente.");
    const std::size_t n = utf8::characterCount(v);
    // Eleven characters must all be digits. Sixteen must pass ControllaCodiceFiscale. Any other
    // length is refused.
    if (n == 11 && !SoloCifre(v)) return fallisce(9, "Riferimento cod. fisc. errato.");
    if (n != 11 && !(n == 16 && ControllaCodiceFiscale(v))) {
      return fallisce(9, "Cod. fiscale/p. iva del Riferimento non corretto.");
    }
    return scrivi("Riferimento_CodFisc", v, 9, "Cod. fiscale/p. iva del Riferimento non corretto.");
  }

  bool dataQuietanza() {
    const std::string v = valore(10);
    // The receipt date is optional: an empty field stores Null.
    if (v.empty()) {
      riga_.scrivi("DataQuietanza", Variant(Null{}));
      return true;
    }
    if (!ControllaFormatoData(v)) return fallisce(10, "Formato data errato.");
    return scrivi("DataQuietanza", *text::parseDate(v), 10, "Formato data errato.");
  }

  // An amount pair: the numeric test on the trimmed text, then no comma in the field; the
  // column of the record's own currency first, the other derived at the fixed rate.
  bool importo(int posizione, std::string_view messaggio, const char* lire, const char* euro,
               std::string v) {
    // The numeric test comes before the comma test. A field that fails both therefore reports the
    // amount's own message.
    if (!ControllaTipoDato(v, "double")) return fallisce(posizione, messaggio);
    // The comma is searched for in the untrimmed field, while the number is read from the trimmed
    // text.
    if (testo(posizione).find(',') != std::string_view::npos) {
      return fallisce(posizione, "Usare il punto come separatore decimale");
    }
    const auto letto = note::LeggiImporto(v);
    const double importo = letto ? *letto : 0.0;
    // For example, with the euro flag, "10.5" goes into the euro column as 10.5 and into the lire
    // column as note::InLire(10.5). With the lire flag, the lire amount is kept and the euro
    // amount comes from EuroDaLire.
    const double derivato = euro_ ? note::InLire(importo)
                                  : EuroDaLire(importo);
    // An amount beyond a number, or whose lire would be, is refused like any bad amount.
    if (!letto || !std::isfinite(derivato)) return fallisce(posizione, messaggio);
    // A number past what the column holds is refused as the field's own error.
    if (euro_) return scrivi(euro, importo, posizione, messaggio) && scrivi(lire, derivato, posizione, messaggio);
    return scrivi(lire, importo, posizione, messaggio) && scrivi(euro, derivato, posizione, messaggio);
  }

  bool imponibile() {
    return importo(11, "Importo Imp.Tot assente o non corretto.", "ImponibileTot",
                   "ImponibileTotEuro", valore(11));
  }

  bool iva() {
    std::string v = valore(12);
    // An empty VAT field is read as zero instead of being refused.
    if (v.empty()) v = "0";
    return importo(12, "L'importo IVA Tot. Euro non è nel formato corretto.", "IVATot",
                   "IVATotEuro", v);
  }

  bool altriOneri() {
    const std::string v = valore(13);
    // Only an empty field or exactly "0" stores Null in both columns. "0.00" is read as an amount.
    if (v.empty() || v == "0") {
      riga_.scrivi("AltriOneri", Variant(Null{}));
      riga_.scrivi("AltriOneriEuro", Variant(Null{}));
      return true;
    }
    return importo(13, "ImportoAltriOneri formato scorretto.", "AltriOneri", "AltriOneriEuro", v);
  }

  bool totale() {
    return importo(14, "Importo totale documento assente o non corretto.", "ImportoTotale",
                   "ImportoTotaleEuro", valore(14));
  }

  // Nothing is written here: the currency was already applied at the start of carica().
  bool valuta() {
    const std::string v = valore(15);
    if (v != "E" && v != "L") {
      return fallisce(15, "Valuta utilizzzata nell'indicazione degli importi non valida.");
    }
    return true;
  }

  bool codicePagamento() {
    const std::string v = valore(16);
    if (v.empty()) {
      riga_.scrivi("CodPag", Variant(Null{}));
      return true;
    }
    if (utf8::characterCount(v) == 1) {
      if (!SoloCifre(v)) return fallisce(16, "Modalità pagamento non corretta.");
      // A single digit is stored as its number, from 0 to 9.
      return scrivi("CodPag", v[0] - '0', 16, "Modalità pagamento non corretta.");
    }
    // Two or more characters are kept when the column can hold them, and refused anyway.
    constexpr const char* kModalita = "Modalità di pagamento non corretta.";
    // A refusal by scrivi gives the same message, so a longer code fails either way. When the
    // column can hold it, the value is written first.
    return scrivi("CodPag", v, 16, kModalita) && fallisce(16, kModalita);
  }

  bool altroPagamento() {
    const std::string v = valore(17);
    if (utf8::characterCount(v) > 10) return fallisce(17, "Modalità di pagamento alternativa scorretta");
    return scrivi("AltroPag", v, 17, "Modalità di pagamento alternativa scorretta");
  }

  bool numeroFatturaAcc() {
    const std::string v = valore(18);
    // The length is tested before emptiness, so an overlong field gets the "non corretto" message.
    if (utf8::characterCount(v) > 20) {
      return fallisce(18, "Nota Accredito: Numero fattura di riferimento non corretto");
    }
    if (v.empty()) return fallisce(18, "Nota Accredito: Numero fattura di riferimento assente");
    return scrivi("NumFatturaAcc", v, 18, "Nota Accredito: Numero fattura di riferimento non corretto");
  }

  bool dataFatturaAcc() {
    const std::string v = valore(19);
    // The prompt names the referenced invoice's counterparty, which identifies it.
    const std::string& chiave = c_[20];
    if (v.empty()) {
      riga_.fallisce(19, "Nota Accredito: data fattura riferimento assente.", chiave);
      return false;
    }
    if (!ControllaFormatoData(v)) {
      riga_.fallisce(19, "Nota Accredito: Formato data fattura riferimento errato.", chiave);
      return false;
    }
    // This RigaAppoggio overload takes a position, a message and a key, and returns the result of
    // its own write.
    return riga_.scrivi("DataFatturaAcc", *text::parseDate(v), 19,
                        "Nota Accredito: Formato data fattura riferimento errato.", chiave);
  }

  bool codiceFatturaAcc() {
    const std::string v = valore(20);
    if (v.empty()) {
      return fallisce(20, "Nota Accredito - Riferimento cod. fisc. fattura di riferimento assente.");
    }
    const std::size_t n = utf8::characterCount(v);
    if (n == 11) {
      if (!SoloCifre(v)) return fallisce(20, "Riferimento cod. fisc. errato.");
    } else if (n == 16) {
      if (!ControllaCodiceFiscale(v)) {
        return fallisce(20, "Nota Accredito: -Cod. fiscale/p. iva del Riferimento non corretto.");
      }
    } else {
      return fallisce(
          20, "Nota Accredito: -Cod. fiscale/p. iva della Fattura di riferimento non corretto.");
    }
    return scrivi("CodFiscFatturaAcc", v, 20,
                  "Nota Accredito: -Cod. fiscale/p. iva della Fattura di riferimento non corretto.");
  }

  // The partner's code and name are stored as they stand; blanks around them that would
  // not fit the column refuse the field like a wrong length.
  bool partnerCodice() {
    const std::size_t n = utf8::characterCount(pulito(21));
    // The length is judged trimmed: 0, 11 or 16 characters pass.
    if (n != 0 && n != 11 && n != 16) return fallisce(21, "Codice fiscale del Partner errato.");
    return scrivi("PartnerCodFiscale", std::string(testo(21)), 21, "Codice fiscale del Partner errato.");
  }

  bool partnerNome() {
    if (utf8::characterCount(pulito(22)) > 80) return fallisce(22, "Denominazione Partner errata.");
    return scrivi("PartnerDenom", std::string(testo(22)), 22, "Denominazione Partner errata.");
  }

  // Every record of a run carries the progressive of the first that got this far.
  bool progressivoScarico() {
    const std::string v = valore(23);
    // SoloCifre rejects a sign first. intero32 then rejects anything outside 32 bits, so
    // "2147483648" is refused.
    const auto numero = SoloCifre(v) ? intero32(v) : std::nullopt;
    if (v.empty() || !numero) return fallisce(23, "Progressivo di scarico non corretto.");
    // Only a record that reaches this position sets the reference, and it is compared as a number.
    // For example, if the first record gives "7", a later "007" passes and a later "8" is refused.
    if (progressivo_ == -1) {
      progressivo_ = *numero;
    } else if (*numero != progressivo_) {
      return fallisce(23, "Progressivo di scarico non corretto.");
    }
    return true;
  }

  RigaAppoggio& riga_;
  const CampiRecord& c_;
  // This is -1 until the run's first complete record sets it.
  std::int64_t& progressivo_;
  bool euro_ = false;
};

}  // namespace

bool Carica_Dati_In_Appoggio_NNAA(ContestoImport& ctx, db::Connection& connessione,
                                  std::string_view tipo) {
  // The reference progressive lives for one run: the D run and the F run each have their own.
  std::int64_t progressivo = -1;
  Caricatore caricatore;
  caricatore.nome = "Carica_Dati_In_Appoggio_NNAA";
  caricatore.tabella = "NoteAccredito_PROVVI";
  caricatore.etichetta = "Carica_Dati_In_Appoggio_NNAA";
  // Every letter other than "F" counts into NumNoteAccPresenti.
  caricatore.contatore =
      tipo == "F" ? &ContestoImport::NumNoteAccCIFPresenti : &ContestoImport::NumNoteAccPresenti;
  // The lambda captures the progressive by reference. This holds because CaricaInAppoggio returns
  // before this function's local goes out of scope.
  caricatore.ScriviRecord = [&progressivo](ContestoImport& c, RigaAppoggio& riga) {
    // The layout must be completed before the checks, because NotaAccredito reads the full
    // layout's positions.
    note::CompletaTracciatoRidotto(c);
    NotaAccredito(c, riga, progressivo).carica();
  };
  return CaricaInAppoggio(ctx, connessione, caricatore, tipo);
}

}  // namespace vordan::import
