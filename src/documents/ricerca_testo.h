#pragma once
// The pickers' searches: a fragment the user typed found anywhere in a column, without
// regard to case. The fragment is taken literally, so "*", "%" and quotes are ordinary
// characters rather than wildcards or the end of a literal.
#include <string_view>

namespace vordan::documents {

// True for an empty fragment.
bool ContieneTesto(std::string_view testo, std::string_view frammento);

}  // namespace vordan::documents
