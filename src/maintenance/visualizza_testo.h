#pragma once
// The program's own text viewer: a text file shown in a modal window, the caller waiting
// until the user closes it (where the desktop of old opened the file in its editor).
#include <filesystem>

namespace vordan::maintenance {

// Shows the file, read as the program writes its text files, and returns when the window
// is closed. A file that cannot be read raises its run-time error to the caller.
void VisualizzaFileTesto(const std::filesystem::path& percorso);

}  // namespace vordan::maintenance
