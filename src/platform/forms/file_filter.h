#pragma once
// The program writes file-dialog filters as "Description|*.ext|All|*.*"; Qt's dialogs take
// "Description (*.ext);;All (*.*)".
#include <string>
#include <string_view>

namespace vordan::forms {

// Several patterns of one entry ("*.txt;*.log") become Qt's space-separated list. A
// trailing description without patterns is dropped; an empty filter gives "".
std::string qtFileFilter(std::string_view programFilter);

}  // namespace vordan::forms
