#pragma once
// The identity token: the identity service's page, loaded in the window's browser, answers
// "RISPOSTA: OK;<token>;..." in its focused element.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vordan {

// What the token needs of a browser: the program binds its embedded page, tests a page of
// their own.
class PaginaIdentita {
 public:
  virtual ~PaginaIdentita() = default;
  virtual void navigate(const std::string& indirizzo) = 0;
  virtual bool busy() const = 0;
  // The text of the loaded document's active element; nothing when there is no document
  // or no active element.
  virtual std::optional<std::string> activeElementText() const = 0;
};

// The page a window makes for the token: the program binds its embedded browser; until
// then (tests, runs without a browser) a LettorePagina over a transfer control of
// NuovoControlloTrasferimento.
using FabbricaPagina = std::function<std::unique_ptr<PaginaIdentita>()>;

std::unique_ptr<PaginaIdentita> NuovaPaginaIdentita();

// Binds the maker of the pages; an empty one restores the page reader.
void impostaFabbricaPagina(FabbricaPagina fabbrica);

// Loads the page of key MORNA (section CONNESSIONE), waits while the browser is busy, and
// answers the text between the first and the second ";" of the active element's text,
// trimmed, when that text holds "RISPOSTA: OK" in any case; "" otherwise. A page that
// cannot be read, or an OK with no ";", is reported ("ERRORE") and answers "".
std::string Morna2(PaginaIdentita& browser);

}  // namespace vordan
