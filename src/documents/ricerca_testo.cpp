/*
 * Finds the fragment in the text after case-folding both with foldCase.
 */
#include "documents/ricerca_testo.h"

#include "platform/db/text_match.h"

namespace vordan::documents {

bool ContieneTesto(std::string_view testo, std::string_view frammento) {
  return db::detail::foldCase(testo).find(db::detail::foldCase(frammento)) != std::string::npos;
}

}  // namespace vordan::documents
