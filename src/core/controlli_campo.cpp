#include "core/controlli_campo.h"

#include <exception>

#include "platform/text/convert.h"

namespace vordan {

namespace {

constexpr std::size_t Assente = std::string_view::npos;

bool contiene(std::string_view testo, std::string_view parte) {
  return testo.find(parte) != Assente;
}

}  // namespace

bool ControllaData(std::string_view testo) {
  try {
    const auto data = text::parseDate(testo);
    return data.has_value() && data->year() >= 1900;
  } catch (const std::exception&) {
    return false;
  }
}

std::string VerificaIndirizzoEMail(std::string_view indirizzo) {
  if (contiene(indirizzo, ",")) return "L'indirizzo e-mail non può contenere virgole.";
  if (contiene(indirizzo, " ")) {
    // Blanks at the ends or inside share one message.
    return "L'indirizzo e-mail non può contenere spazi all'inizio, alla fine o internamente.";
  }
  if (contiene(indirizzo, "/")) return "L'indirizzo e-mail non può contenere il carattere '/'.";
  if (contiene(indirizzo, "..")) return "L'indirizzo e-mail non può contenere punti consecutivi.";

  const std::size_t chiocciola = indirizzo.find('@');
  if (chiocciola == Assente) return "L'indirizzo e-mail deve contenere il carattere '@'.";
  // The character right after the "@" is not searched: "x@.y.it" passes, "x@.it" does not.
  // Positions are counted without limit, so a long domain cannot overflow the search.
  const std::size_t punto = indirizzo.find('.', chiocciola + 2);
  if (punto == Assente) {
    return "L'indirizzo di e-mail deve contenere almeno 1 '.' dopo il carattere '@', e non "
           "nella forma '@.'";
  }
  if (punto + 1 == indirizzo.size()) {
    return "Dopo l'ultimo '.' deve essere specificato il provider (es. 'it', 'com', ecc.)";
  }
  if (chiocciola == 0 || indirizzo.find('.') == 0) {
    return "L'indirizzo e-mail deve iniziare con il proprio user-name (es. 'mario.rossi', "
           "'mrossi', ecc.)";
  }
  if (indirizzo.find('@', chiocciola + 1) != Assente) {
    return "L'indirizzo e-mail non può contenere più di 1 carattere '@'.";
  }
  return "";
}

}  // namespace vordan
