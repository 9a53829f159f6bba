#pragma once
// The workstation's computer name (the host name); "" when it cannot be read. The name comes
// back bare: without blanks around it and without anything from a NUL on.
#include <optional>
#include <string>

namespace vordan::settings {

std::string ComputerName();
// Tests pin the name; std::nullopt goes back to the host name. An empty text simulates
// a name that cannot be read.
void setComputerNameOverride(std::optional<std::string> name);

}  // namespace vordan::settings
