#pragma once
// The program's text viewer for the text files it hands to the system editor of old: a
// read-only window shown modally, the caller waiting until the user closes it.
#include <filesystem>

namespace vordan {

// Shows the file, read as the program writes its text files (Windows-1252), and returns
// when the window (frmVisualizzaTesto) is closed. A file that cannot be read raises its
// run-time error before any window opens.
void VisualizzaTestoEAttendi(const std::filesystem::path& percorso);

}  // namespace vordan
