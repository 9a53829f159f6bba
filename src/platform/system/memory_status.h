#pragma once
// How much memory the machine has and how much is free, in bytes: physical memory and the
// paging space (swap) behind it.
#include <cstdint>
#include <optional>
#include <string_view>

namespace vordan::system {

struct MemoryStatus {
  std::uint64_t totalPhysical = 0;
  std::uint64_t availablePhysical = 0;
  std::uint64_t totalPaging = 0;
  std::uint64_t availablePaging = 0;
};

// The running system's status; nothing when it cannot be read. On Linux, from
// /proc/meminfo: MemTotal, MemAvailable, SwapTotal and SwapFree.
std::optional<MemoryStatus> memoryStatus();

// The status a /proc/meminfo text describes ("Name:   value kB" lines); a line it does not
// hold gives 0. Nothing when it holds no MemTotal line.
std::optional<MemoryStatus> memoryStatusFromMeminfo(std::string_view meminfo);

}  // namespace vordan::system
