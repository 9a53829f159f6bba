#pragma once
// The input filters bound to a QLineEdit (a widget header: include it from forms only).
#include <string_view>

class QLineEdit;

namespace vordan {

using FiltroTasto = int (*)(int codice);

// Every character typed into the box passes through `filtro` first: a refused character
// is swallowed, a changed one ("." into "," for example) is inserted in its place.
// Editing keys (Backspace, Enter, Tab, Escape) and shortcuts with Ctrl reach the box
// as they are. A text pasted into the box (keys, the box's menu) or dropped into it loses
// the characters the filter refuses, told of once, and takes the capitals the filter
// would give its letters. The box owns the filter.
void applicaFiltroTasto(QLineEdit& box, FiltroTasto filtro);

// Re-formats the amount in the box and moves its caret (see FormattaImporto on a text);
// the text is set only when it changes, so a handler of textChanged does not recurse.
void FormattaImporto(QLineEdit& box, std::string_view formato);

}  // namespace vordan
