#pragma once
// The operating system's version record, as a program asks the system for it: platform
// id, major and minor version, build number and the service-pack text.
#include <optional>
#include <string>
#include <string_view>

namespace vordan::system {

struct OsVersion {
  long platformId = 0;
  long major = 0;
  long minor = 0;
  long build = 0;
  std::string servicePack;
};

// The running system's record; nothing when the system cannot tell. On Linux: platform id
// 2, the three numbers of the kernel release, and "sysname release" as the service-pack
// text.
std::optional<OsVersion> osVersion();

// The record of a kernel named `sysname` with the release text `release`
// ("6.8.0-45-generic"): the leading digits of its first three dot-separated parts, 0 for a
// part that is missing or has none.
OsVersion osVersionFromKernel(std::string_view sysname, std::string_view release);

}  // namespace vordan::system
