#pragma once
// Where the program finds the files it ships (report templates, the help file, ...).
#include <filesystem>
#include <string>

namespace vordan {

// The folder of one kind of resource ("reports"), looked for in this order:
//   - the program folder's subfolder of that name (found without regard to case): an
//     installation laid out in one folder, as the demo folder is;
//   - the subfolder of that name beside the executable: the build tree, where the build
//     copies the resources next to each program;
//   - <folder of the executable>/../share/vordan/<kind>: the layout `cmake --install` makes.
// When none exists, the program folder's subfolder, so that what is missing is named
// where it belongs. No path of the machine that built the program is ever looked at.
std::filesystem::path cartellaRisorse(const std::string& tipo);

// The same lookup for a given program folder and executable folder.
std::filesystem::path cercaCartellaRisorse(const std::string& tipo,
                                           const std::filesystem::path& cartellaProgramma,
                                           const std::filesystem::path& cartellaEseguibile);

}  // namespace vordan
