#include "platform/system/os_version.h"

#include <sys/utsname.h>

namespace vordan::system {

namespace {

// The number the part begins with; the rest of the part ("0-45-generic") is ignored. A
// number too long for a long keeps its leading digits only.
long leadingNumber(std::string_view part) {
  long value = 0;
  for (char c : part) {
    if (c < '0' || c > '9') break;
    if (value > 100'000'000) break;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

OsVersion osVersionFromKernel(std::string_view sysname, std::string_view release) {
  OsVersion version;
  version.platformId = 2;
  long* numbers[] = {&version.major, &version.minor, &version.build};
  std::string_view rest = release;
  for (long* number : numbers) {
    const std::size_t dot = rest.find('.');
    *number = leadingNumber(rest.substr(0, dot));
    if (dot == std::string_view::npos) break;
    rest.remove_prefix(dot + 1);
  }
  version.servicePack = std::string(sysname) + " " + std::string(release);
  return version;
}

std::optional<OsVersion> osVersion() {
  struct utsname names {};
  if (uname(&names) != 0) return std::nullopt;
  return osVersionFromKernel(names.sysname, names.release);
}

}  // namespace vordan::system
