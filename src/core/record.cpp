/*
 * Splits record lines into fields and holds the small text helpers used to read and name the
 * record files. ScomponiRecord walks the line from one "#" to the next with fineCampo, filling the
 * slots of a CampiRecord in turn. The one-argument form fills the shared gCampiRecord, so each
 * call overwrites the fields of the line read before.
 */
#include "core/record.h"

#include <cstring>

#include "core/caratteri_utf8.h"
#include "core/stato_globale.h"
#include "platform/text/clock.h"
#include "platform/text/format.h"
#include "platform/text/runtime_error.h"

namespace vordan {

namespace {

constexpr char Cancelletto = '#';

// The index of the next "#" at or after `from`; the end of the line when there is none.
std::size_t fineCampo(std::string_view riga, std::size_t from) {
  // The caller keeps from below the line's size. A zero length would give null and so the end of
  // the line.
  const void* trovato = std::memchr(riga.data() + from, Cancelletto, riga.size() - from);
  return trovato == nullptr
             ? riga.size()
             : static_cast<std::size_t>(static_cast<const char*>(trovato) - riga.data());
}

std::string_view trimBlanks(std::string_view testo) {
  const std::size_t inizio = testo.find_first_not_of(' ');
  if (inizio == std::string_view::npos) return {};
  // Only spaces are trimmed; tabs stay.
  return testo.substr(inizio, testo.find_last_not_of(' ') - inizio + 1);
}

}  // namespace

void ScomponiRecord(std::string_view riga, CampiRecord& campi) {
  for (std::string& campo : campi) campo.clear();

  const std::size_t n = riga.size();
  // For "#a#,#b#", p starts at 1. Field 0 is "a", ending at the "#" at 2. Stepping past the "#",
  // "," and "#" brings p to 5, and field 1 is "b", ending at 6.
  std::size_t p = utf8::afterCharacter(riga, 0);
  std::size_t k = 0;
  while (p < n) {
    const std::size_t fine = fineCampo(riga, p);
    // An empty field ("##") leaves its slot empty, but k still advances, so later fields keep
    // their numbers.
    if (fine > p) {
      if (k >= campi.size()) raise(errors::SubscriptOutOfRange);
      campi[k].assign(riga.data() + p, fine - p);
    }
    // The field up to the end of the line has already been stored before this raise.
    if (fine == n) raise(errors::Overflow);
    // Past the closing "#", then the "," and the opening "#" of the next field (which are
    // not looked at: a line written with other separators reads the same).
    p = utf8::afterCharacter(riga, utf8::afterCharacter(riga, fine + 1));
    ++k;
  }
}

void ScomponiRecord(std::string_view riga) { ScomponiRecord(riga, stato().gCampiRecord); }

std::string EstraiCampoSeparato(std::string_view testo, char separatore, long posizione) {
  std::size_t inizio = 0;
  for (long numero = 1;; ++numero) {
    const std::size_t fine = testo.find(separatore, inizio);
    if (fine == std::string_view::npos) return std::string(testo.substr(inizio));
    // "a;b;c" with position 2 stops at the ";" at 3 and gives "b". Position 0 never matches and
    // runs on to "c". "a;b;" with position 5 stops at the final ";" and gives "b".
    if (numero == posizione || fine + 1 == testo.size()) {
      return std::string(testo.substr(inizio, fine - inizio));
    }
    inizio = fine + 1;
  }
}

std::string EstraiElemento(std::string_view testo, std::string_view separatore, int indice) {
  if (testo.empty()) return "";
  if (indice < 0) raise(errors::SubscriptOutOfRange);
  std::size_t inizio = 0;
  for (int numero = 0;; ++numero) {
    // With an empty separator the whole text is element 0, and any other index raises error 9.
    const std::size_t fine =
        separatore.empty() ? std::string_view::npos : testo.find(separatore, inizio);
    if (numero == indice) {
      const std::size_t lunghezza =
          fine == std::string_view::npos ? std::string_view::npos : fine - inizio;
      // "x , y" split at "," with index 1 gives " y", trimmed to "y".
      return std::string(trimBlanks(testo.substr(inizio, lunghezza)));
    }
    if (fine == std::string_view::npos) raise(errors::SubscriptOutOfRange);
    inizio = fine + separatore.size();
  }
}

std::string RiempiStringa(std::string_view testo, int lunghezza, std::string_view riempitivo) {
  if (riempitivo.empty()) raise(errors::InvalidProcedureCall);
  const std::size_t caratteri = utf8::characterCount(testo);
  const std::size_t passoRiempitivo = utf8::characterCount(riempitivo);
  std::string risultato;
  // Text "7", length 3, filler "0" gives "007". Text "x", length 4, filler "ab" appends at counts
  // 1 and 3 and stops at 5, giving "ababx". A length at or below the text's count adds nothing.
  for (std::size_t attuale = caratteri; static_cast<long>(attuale) < lunghezza;
       attuale += passoRiempitivo) {
    risultato.append(riempitivo);
  }
  risultato.append(testo);
  return risultato;
}

std::string TogliZeriIniziali(std::string_view testo) {
  const std::size_t primo = testo.find_first_not_of('0');
  return primo == std::string_view::npos ? std::string() : std::string(testo.substr(primo));
}

std::string SostituisciBarre(std::string_view testo) {
  std::string risultato(testo);
  for (char& c : risultato) {
    if (c == '\\' || c == '/') c = '-';
  }
  return risultato;
}

std::string ConvertiDataMese(std::string_view data) {
  static constexpr std::string_view Mesi[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                              "jul", "aug", "sep", "oct", "nov", "dec"};
  static constexpr std::string_view Numeri[] = {"01", "02", "03", "04", "05", "06",
                                                "07", "08", "09", "10", "11", "12"};
  // Positions are counted in characters from 0: the day is at 0, the month at 3 and the year from
  // 6.
  const std::string_view mese = utf8::mid(data, 3, 2);
  std::string_view nome;
  for (std::size_t i = 0; i < std::size(Numeri); ++i) {
    if (mese == Numeri[i]) nome = Mesi[i];
  }
  std::string risultato(utf8::mid(data, 0, 2));
  risultato += '-';
  risultato += nome;
  risultato += '-';
  // Up to ten characters from position 6 are kept, so text after the year stays in the result.
  risultato += utf8::mid(data, 6, 10);
  return risultato;
}

std::string CreaMarcaTemporale() {
  // One reading of the clock, so that a stamp taken at midnight cannot pair one day's
  // date with the next day's time. The time is written without separators, as the
  // workstation's "hh.mm.ss" reads once its dots are removed.
  const Date adesso = text::Now();
  return text::Format(adesso, "ddmmyyyy") + "_" + text::Format(adesso, "hhnnss");
}

}  // namespace vordan
