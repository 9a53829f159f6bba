#pragma once
// A refusal of the export that carries its own message: the run shows it as it stands
// (title and icon included) instead of an error number and description.
#include <stdexcept>
#include <string>

#include "platform/forms/runtime.h"

namespace vordan::transmission {

class ErroreExport : public std::runtime_error {
 public:
  ErroreExport(std::string messaggio, std::string titolo, forms::Icon icona)
      : std::runtime_error(messaggio), titolo_(std::move(titolo)), icona_(icona) {}
  std::string messaggio() const { return what(); }
  const std::string& titolo() const { return titolo_; }
  forms::Icon icona() const { return icona_; }

 private:
  std::string titolo_;
  forms::Icon icona_;
};

}  // namespace vordan::transmission
