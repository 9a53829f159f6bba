#include "server/morna.h"

#include <cctype>

#include "platform/forms/runtime.h"
#include "platform/text/runtime_error.h"
#include "platform/transfer/transfer_control.h"
#include "server/controllo_trasferimento.h"
#include "server/indirizzo_servizio.h"
#include "server/lettore_pagina.h"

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

// The reader with a transfer control of its own, which lives as long as it does.
class LettoreConControllo final : public PaginaIdentita {
 public:
  void navigate(const std::string& indirizzo) override { lettore_.navigate(indirizzo); }
  bool busy() const override { return lettore_.busy(); }
  std::optional<std::string> activeElementText() const override {
    return lettore_.activeElementText();
  }

 private:
  std::unique_ptr<transfer::TransferControl> controllo_ = NuovoControlloTrasferimento();
  LettorePagina lettore_{*controllo_};
};

FabbricaPagina& fabbricaPagina() {
  static FabbricaPagina f;
  return f;
}

}  // namespace

std::unique_ptr<PaginaIdentita> NuovaPaginaIdentita() {
  if (fabbricaPagina()) return fabbricaPagina()();
  return std::make_unique<LettoreConControllo>();
}

void impostaFabbricaPagina(FabbricaPagina fabbrica) { fabbricaPagina() = std::move(fabbrica); }

std::string Morna2(PaginaIdentita& browser) {
  try {
    browser.navigate(LeggiIndirizzo("CONNESSIONE", "MORNA"));
    do {
      forms::runTime().waitEvents();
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
