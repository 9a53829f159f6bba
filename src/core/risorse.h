#pragma once
// Where the program finds the files it ships beside itself (report templates, ...).
#include <filesystem>
#include <string>

namespace vordan {

// The folder of one kind of resource ("reports"): the program folder's subfolder of that
// name (found without regard to case) when there is one, as in an installation; else the
// source tree's resources/<kind>, from which the tests and the demo run; else the
// program folder's subfolder, so that what is missing is named where it belongs.
std::filesystem::path cartellaRisorse(const std::string& tipo);

}  // namespace vordan
