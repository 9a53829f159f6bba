#include "platform/settings/computer_name.h"

#include <unistd.h>

#include <algorithm>
#include <mutex>

namespace vordan::settings {

namespace {

std::mutex overrideMutex;
std::optional<std::string> nameOverride;

std::string hostName() {
  char buffer[256] = {};
  if (::gethostname(buffer, sizeof buffer - 1) != 0) return {};
  return buffer;
}

// The name without anything from a NUL on and without blanks around it.
std::string bareName(std::string name) {
  name.resize(std::min(name.size(), name.find('\0')));
  const std::size_t first = name.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return name.substr(first, name.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::string ComputerName() {
  std::optional<std::string> pinned;
  {
    const std::lock_guard lock(overrideMutex);
    pinned = nameOverride;
  }
  return bareName(pinned ? *pinned : hostName());
}

void setComputerNameOverride(std::optional<std::string> name) {
  const std::lock_guard lock(overrideMutex);
  nameOverride = std::move(name);
}

}  // namespace vordan::settings
