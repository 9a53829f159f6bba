#pragma once
// The message of a refusal of the document windows: its text and title (always the error icon).
#include <string>

namespace vordan::documents {

struct Rifiuto {
  std::string testo;
  std::string titolo;
};

}  // namespace vordan::documents
