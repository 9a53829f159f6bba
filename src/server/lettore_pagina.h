#pragma once
// A page reader with no JavaScript, for the identity token where no real browser runs:
// it fetches the address through a transfer control and takes the text of the element
// marked autofocus (an input's value), else the text of the body, tags removed. The page
// is read as the transfer control reads every reply (Windows-1252).
#include <optional>
#include <string>
#include <string_view>

#include "server/morna.h"

namespace vordan {

namespace transfer {
class TransferControl;
}

// The text the reader takes of a page: the autofocus element's, else the body's.
std::string TestoElementoAttivo(std::string_view html);

class LettorePagina final : public PaginaIdentita {
 public:
  explicit LettorePagina(transfer::TransferControl& controllo);
  ~LettorePagina() override;

  void navigate(const std::string& indirizzo) override;
  bool busy() const override;
  // Nothing until a page has been loaded, or after a transfer that failed.
  std::optional<std::string> activeElementText() const override;

 private:
  transfer::TransferControl& controllo_;
  std::optional<std::string> pagina_;
};

}  // namespace vordan
