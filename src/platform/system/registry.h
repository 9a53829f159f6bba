#pragma once
// Reading a value of the system registry (a root, a key path and a value name), for the
// few things the system tells only there. A system without a registry finds nothing.
#include <optional>
#include <string>
#include <string_view>

namespace vordan::system {

enum class RegistryRoot { LocalMachine, CurrentUser };

// The value's text; nothing when the key or the value is missing, or when the system has
// no registry (Linux).
std::optional<std::string> registryValue(RegistryRoot root, std::string_view key,
                                         std::string_view name);

}  // namespace vordan::system
