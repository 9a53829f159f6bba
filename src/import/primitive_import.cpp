/*
 * Provides the import's checks on the transmission file and its values. NumeroCampiRecord counts
 * the records, and the lines holding them, of the file named in the context, checking each
 * record's field count by its '#' delimiters. The remaining functions are stateless tests of
 * single values such as numbers, tax codes, dates, pay-slip months and e-mail addresses.
 * ContaGiustificativiUT queries ElencoGiustif.
 */
#include "import/primitive_import.h"

#include <algorithm>
#include <cmath>

#include "core/caratteri_utf8.h"
#include "core/controlli_campo.h"
#include "core/stato_globale.h"
#include "platform/forms/runtime.h"
#include "core/record.h"
#include "import/contesto_import.h"
#include "import/testo_import.h"
#include "platform/db/connection.h"
#include "platform/text/clock.h"
#include "platform/text/convert.h"
#include "platform/text/textfile.h"

namespace vordan::import {

namespace {

bool lettera(char c) { return c >= 'A' && c <= 'Z'; }
bool cifra(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string NumeroCampiRecord(ContestoImport& ctx) {
  text::TextReader file(ctx.PercorsoFileImport);
  ctx.NumRigheFile = 0;
  ctx.NumRecordFile = 0;
  // The UT_Vordan layout has two fewer fields in B/E, C and D/F records; G records have 10 fields
  // in both layouts.
  const bool ridotto = ctx.TipoTracciato == "UT_Vordan";
  ctx.NumCampiGiust = ridotto ? 19 : 21;
  ctx.NumCampiQQPP = ridotto ? 16 : 18;
  ctx.NumCampiNoteAcc = ridotto ? 22 : 24;
  ctx.NumCampiCIFSede = 10;

  while (!file.eof()) {
    const std::string letta = file.readLine();
    // Blank lines are counted too, so the number in the message is the line's 1-based position in
    // the file.
    ++ctx.NumRigheFile;
    const std::string_view riga = TrimBlanks(letta);
    if (riga.empty()) continue;
    const std::string_view tipo = riga.substr(0, 3);
    int attesi = 0;
    if (tipo == "#B#" || tipo == "#E#") {
      attesi = ctx.NumCampiGiust;
    } else if (tipo == "#C#") {
      attesi = ctx.NumCampiQQPP;
    } else if (tipo == "#D#" || tipo == "#F#") {
      attesi = ctx.NumCampiNoteAcc;
    } else if (tipo == "#G#") {
      attesi = ctx.NumCampiCIFSede;
    } else {
      // Lines of any other type are neither counted as records nor checked.
      continue;
    }
    ++ctx.NumRecordFile;
    const auto cancelletti = std::count(riga.begin(), riga.end(), '#');
    // A record of N fields, its type tag counting as one, has exactly 2N '#': a B record of 21
    // fields needs 42. A '#' inside a value therefore also fails the check.
    if (cancelletti != 2 * attesi) {
      // Stops at the first bad record and returns it as "Riga num<n> <text>"; the empty string
      // means every record matched.
      return "Riga num" + std::to_string(ctx.NumRigheFile) + " " + std::string(riga);
    }
  }
  return "";
}

bool ControllaTipiRecord(const std::string& percorso) {
  text::TextReader file(percorso);
  while (!file.eof()) {
    const std::string riga = file.readLine();
    if (riga.empty()) continue;
    const std::string_view tipo = std::string_view(riga).substr(0, 3);
    // Any non-empty line that does not begin with one of these five tags makes the whole file
    // fail; empty lines are skipped.
    if (tipo != "#Z#" && tipo != "#A#" && tipo != "#B#" && tipo != "#E#" && tipo != "#G#") {
      return false;
    }
  }
  return true;
}

std::string SostituisciSeparatori(std::string_view testo) { return SostituisciBarre(testo); }

// Null always fails. A type name other than the five numeric ones accepts any non-null value.
// Integer types also refuse ',' or '.' and fractions, "integer" refuses anything above 32767 and
// "byte" anything above 255, so "300" fails as byte.
bool ControllaTipoDato(const Variant& valore, std::string_view tipo) {
  if (valore.isNull()) return false;
  const bool intero = tipo == "long" || tipo == "integer" || tipo == "byte";
  if (!intero && tipo != "single" && tipo != "double") return true;
  if (!text::IsNumeric(valore)) return false;
  const double numero = text::CDbl(valore);
  if (numero < 0) return false;
  if (intero) {
    const std::string testo = text::CStr(valore);
    if (testo.find_first_of(",.") != std::string::npos) return false;
    if (numero != std::floor(numero)) return false;
    if (tipo == "integer" && numero > 32767) return false;
    if (tipo == "byte" && numero > 255) return false;
  }
  return true;
}

std::optional<std::int64_t> NumeroIntero(std::string_view testo, std::string_view tipo) {
  const Variant valore{std::string(testo)};
  if (!ControllaTipoDato(valore, tipo)) return std::nullopt;
  const double numero = text::CDbl(valore);
  // The negated comparison also rejects NaN; values above 2147483647 give nothing.
  if (!(numero <= 2147483647.0)) return std::nullopt;
  return static_cast<std::int64_t>(numero);
}

// The empty string passes, since all_of holds over no characters.
bool SoloCifre(std::string_view testo) {
  return std::all_of(testo.begin(), testo.end(), cifra);
}

bool ControllaCodiceFiscale(std::string_view testo) {
  const std::size_t caratteri = utf8::characterCount(testo);
  if (caratteri == 16) {
    // Bytes are characters here: a byte outside ASCII is neither a letter nor a digit.
    if (testo.size() != 16) return false;
    for (std::size_t i = 0; i < 16; ++i) {
      const std::size_t posizione = i + 1;
      // Positions 1 to 6, 9, 12 and 16 (1-based) must be upper-case letters; the others may be
      // upper-case letters or digits.
      const bool soloLettera = posizione <= 6 || posizione == 9 || posizione == 12 || posizione == 16;
      const char c = testo[i];
      if (soloLettera ? !lettera(c) : !(lettera(c) || cifra(c))) return false;
    }
    return true;
  }
  // An 11-character value passes when it holds no upper-case letter A to Z; other characters are
  // not checked.
  if (caratteri == 11) return std::none_of(testo.begin(), testo.end(), lettera);
  return false;
}

bool ControllaFormatoData(std::string_view testo) {
  if (!text::IsDate(Variant(std::string(testo)))) return false;
  // Beyond IsDate, the text must have the exact shape dd/mm/yyyy, with the month no more than 12.
  if (testo.size() != 10 || testo[2] != '/' || testo[5] != '/') return false;
  const auto mese = text::parseNumber(testo.substr(3, 2));
  return mese && *mese <= 12;
}

bool ControllaAnnualitaCIF(int anno) {
  // 0 passes; otherwise the year must lie from 2004 to the current year plus two.
  if (anno == 0) return true;
  return anno >= 2004 && anno <= text::Now().year() + 2;
}

bool ContaGiustificativiUT(db::Connection& connessione, const std::string& numero) {
  try {
    const Variant conta = connessione.scalar(
        "SELECT COUNT(*) AS NumRec FROM ElencoGiustif WHERE ProgrGiustificativo_UT = ?1",
        {numero});
    // True only when exactly one row matches. Any error other than EndProgram gives false, while
    // EndProgram is rethrown so the program can still end.
    return text::CDbl(conta) == 1;
  } catch (const forms::EndProgram&) {
    throw;
  } catch (...) {
    return false;
  }
}

bool ControllaIndirizzoImport(std::string_view indirizzo) {
  // Clears the global flag before every check; an empty address always fails.
  stato().gEMailValida = false;
  return !indirizzo.empty() && VerificaIndirizzoEMail(indirizzo).empty();
}

// Expects "MM/YYYY" with the month no more than 12 and the year within ten of the current one.
bool formatoMeseCedolino(std::string_view testo) {
  if (testo.size() != 7 || testo[2] != '/') return false;
  const std::string_view mese = testo.substr(0, 2);
  const std::string_view anno = testo.substr(3, 4);
  if (!SoloCifre(mese) || !SoloCifre(anno)) return false;
  const int corrente = text::Now().year();
  const int numeroAnno = std::stoi(std::string(anno));
  return std::stoi(std::string(mese)) <= 12 && numeroAnno >= corrente - 10 && numeroAnno <= corrente + 10;
}

// Swaps the first two parts, so "ab/cd/efgh" gives "cd/ab/efgh"; a part starting past the end of a
// short input comes out empty.
std::string InvertiGiornoMese(std::string_view testo) {
  const auto pezzo = [testo](std::size_t da, std::size_t lunghezza) {
    return da < testo.size() ? testo.substr(da, lunghezza) : std::string_view();
  };
  std::string invertita(pezzo(3, 2));
  invertita += '/';
  invertita += pezzo(0, 2);
  invertita += '/';
  invertita += pezzo(6, 4);
  return invertita;
}

std::string RiempiConZeri(double numero) {
  // Trimming drops any blank Str puts before the number; the result is left-padded with zeros to
  // seven characters, so 42 gives "0000042".
  std::string testo(TrimBlanks(text::Str(numero)));
  if (testo.size() < 7) testo.insert(0, 7 - testo.size(), '0');
  return testo;
}

bool ContaCorsiPratica(const ContestoImport&) { return false; }

}  // namespace vordan::import
