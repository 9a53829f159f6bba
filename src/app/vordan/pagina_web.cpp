#include "pagina_web.h"

#include <memory>

#include "platform/browser/web_page.h"
#include "server/morna.h"

namespace vordan {

namespace {

class PaginaWeb final : public PaginaIdentita {
 public:
  void navigate(const std::string& indirizzo) override { pagina_.navigate(indirizzo); }
  bool busy() const override { return pagina_.busy(); }
  std::optional<std::string> activeElementText() const override {
    return pagina_.activeElementText();
  }

 private:
  browser::WebPage pagina_;
};

}  // namespace

void collegaPaginaWeb() {
  impostaFabbricaPagina([] { return std::make_unique<PaginaWeb>(); });
}

}  // namespace vordan
