#pragma once
// The folder browser, for the choices of a destination folder.
#include <string>

namespace vordan {

// The folder the user picks under the given title; "" when the user cancels or the
// browser fails.
std::string SfogliaCartella(const std::string& titolo);

}  // namespace vordan
