/*
 * Wraps the run time's folder browser so that any exception becomes an empty path.
 */
#include "core/sfoglia_cartella.h"

#include <exception>

#include "platform/forms/runtime.h"

namespace vordan {

std::string SfogliaCartella(const std::string& titolo) {
  try {
    return forms::runTime().browseFolder(titolo);
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace vordan
