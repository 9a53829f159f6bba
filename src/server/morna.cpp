#include "server/morna.h"

#include <cctype>

#include "platform/forms/runtime.h"
#include "platform/text/runtime_error.h"
#include "server/indirizzo_servizio.h"

namespace vordan {

namespace {

constexpr long ObjectVariableNotSet = 91;

std::string trimmed(std::string_view testo) {
  while (!testo.empty() && testo.front() == ' ') testo.remove_prefix(1);
  while (!testo.empty() && testo.back() == ' ') testo.remove_suffix(1);
  return std::string(testo);
}

std::string tokenDellaPagina(const std::optional<std::string>& testo) {
  if (!testo) raise(ObjectVariableNotSet);
  std::string maiuscolo = *testo;
  for (char& c : maiuscolo) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (maiuscolo.find("RISPOSTA: OK") == std::string::npos) return "";
  const auto primo = testo->find(';');
  if (primo == std::string::npos) raise(errors::SubscriptOutOfRange);
  const auto secondo = testo->find(';', primo + 1);
  return trimmed(std::string_view(*testo).substr(primo + 1, secondo == std::string::npos
                                                                ? std::string::npos
                                                                : secondo - primo - 1));
}

}  // namespace

std::string Morna2(PaginaIdentita& browser) {
  try {
    browser.navigate(LeggiIndirizzo("CONNESSIONE", "MORNA"));
    do {
      forms::DoEvents();
    } while (browser.busy());
    return tokenDellaPagina(browser.activeElementText());
  } catch (const RuntimeError& e) {
    forms::MsgBox("Errore in Modulo.General::Morna2 :" + std::to_string(e.number()) + " - " +
                      e.description(),
                  forms::Buttons::OK, forms::Icon::Critical, "ERRORE");
    return "";
  }
}

}  // namespace vordan
