#pragma once
// The parent-course window itself, for the callers' tests; callers use MostraCorsoPadre().
#include <optional>

#include "platform/forms/form.h"
#include "shares/corso_padre.h"

namespace vordan::shares {

class CorsoPadre : public forms::Form {
 public:
  explicit CorsoPadre(QWidget* genitore = nullptr);

 protected:
  void onLoad() override;
  void onActivate() override;
  void onUnload(bool& cancel) override;

 private:
  std::optional<DatiCorsoPadre> corso_;  // read once per opening, kept until unload
};

}  // namespace vordan::shares
