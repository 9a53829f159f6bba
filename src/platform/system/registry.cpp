#include "platform/system/registry.h"

namespace vordan::system {

std::optional<std::string> registryValue(RegistryRoot, std::string_view, std::string_view) {
  return std::nullopt;
}

}  // namespace vordan::system
