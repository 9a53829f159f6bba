#include "core/filtri_input.h"

#include <algorithm>

#include <QApplication>

#include "core/caratteri_utf8.h"
#include "platform/forms/runtime.h"
#include "platform/text/convert.h"
#include "platform/text/format.h"
#include "platform/text/variant.h"

namespace vordan {

namespace {

bool cifra(int codice) { return codice >= '0' && codice <= '9'; }

int rifiuta(std::string_view messaggio, std::string_view titolo) {
  // Without a widgets application there is nothing to beep with (the offscreen platform
  // of the tests beeps silently).
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
    QApplication::beep();
  }
  forms::MsgBox(messaggio, forms::Buttons::OK, forms::Icon::Information, titolo);
  return 0;
}

int rifiutaNonNumerico() { return rifiuta("Carattere non numerico", "Campo Numerico"); }
int rifiutaCancelletto() { return rifiuta("Carattere non ammesso.", "Campo Descrittivo"); }

// The capital of a Windows-1252 letter, the code itself for anything else.
int maiuscoloAnsi(int codice) {
  if (codice >= 'a' && codice <= 'z') return codice - 32;
  switch (codice) {
    case 0x9A: return 0x8A;  // š
    case 0x9C: return 0x8C;  // œ
    case 0x9E: return 0x8E;  // ž
    case 0xFF: return 0x9F;  // ÿ
    case 0xF7: return codice;  // ÷ has no capital
    default: break;
  }
  if (codice >= 0xE0 && codice <= 0xFE) return codice - 32;  // à ... þ
  return codice;
}

// Caret shift by the value reached: one place per thousands group.
int spostamentoCursore(double valore) {
  if (valore >= 0 && valore <= 999) return 0;
  if (valore >= 1e3 && valore <= 999'999) return 1;
  if (valore >= 1e6 && valore <= 999'999'999) return 2;
  if (valore >= 1e9 && valore <= 999'999'999'999) return 3;
  return 4;
}

}  // namespace

int FiltraTastoNumerico(int codice) {
  if (codice == TastoBackspace || cifra(codice)) return codice;
  if (codice == TastoInvio) return 0;
  return rifiutaNonNumerico();
}

int FiltraTastoDecimale(int codice) {
  if (codice == '.') return ',';
  if (codice == ',') return codice;
  return FiltraTastoNumerico(codice);
}

int FiltraTastoDescrittivo(int codice) {
  if (codice == TastoInvio) return 0;
  if (codice == '#') return rifiutaCancelletto();
  return codice;
}

int FiltraTastoMaiuscolo(int codice) {
  const int filtrato = FiltraTastoDescrittivo(codice);
  return filtrato == 0 ? 0 : maiuscoloAnsi(filtrato);
}

TestoECursore FormattaImporto(std::string_view testo, int cursore, std::string_view formato) {
  TestoECursore esito{text::Format(Variant(std::string(testo)), formato), cursore};
  const Variant formattato(esito.testo);
  double valore = 0.0;
  if (text::IsNumeric(formattato)) {
    valore = text::CDbl(formattato);
  } else {
    esito.testo.clear();
  }
  // A text box holds its caret within its text.
  const int lunghezza = static_cast<int>(utf8::characterCount(esito.testo));
  esito.cursore = std::clamp(cursore + spostamentoCursore(valore), 0, lunghezza);
  return esito;
}

}  // namespace vordan
