#include "platform/system/memory_status.h"

#include <fstream>
#include <sstream>
#include <string>

namespace vordan::system {

namespace {

// The value of a "Name:   1234 kB" line in bytes; nothing when the text is no such line.
std::optional<std::uint64_t> bytesOfLine(std::string_view line, std::string_view name) {
  if (line.size() <= name.size() || line.substr(0, name.size()) != name ||
      line[name.size()] != ':')
    return std::nullopt;
  line.remove_prefix(name.size() + 1);
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  std::uint64_t value = 0;
  std::size_t digits = 0;
  for (; digits < line.size() && line[digits] >= '0' && line[digits] <= '9'; ++digits)
    value = value * 10 + static_cast<std::uint64_t>(line[digits] - '0');
  if (digits == 0) return std::nullopt;
  line.remove_prefix(digits);
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  // The kernel writes every amount in kibibytes; a unit-less amount is a count of bytes.
  return line.substr(0, 2) == "kB" ? value * 1024 : value;
}

}  // namespace

std::optional<MemoryStatus> memoryStatusFromMeminfo(std::string_view meminfo) {
  MemoryStatus status;
  bool total = false;
  const struct {
    std::string_view name;
    std::uint64_t MemoryStatus::*field;
  } fields[] = {{"MemTotal", &MemoryStatus::totalPhysical},
                {"MemAvailable", &MemoryStatus::availablePhysical},
                {"SwapTotal", &MemoryStatus::totalPaging},
                {"SwapFree", &MemoryStatus::availablePaging}};
  while (!meminfo.empty()) {
    const std::size_t end = meminfo.find('\n');
    const std::string_view line = meminfo.substr(0, end);
    for (const auto& field : fields) {
      if (const auto bytes = bytesOfLine(line, field.name)) {
        status.*field.field = *bytes;
        if (field.name == "MemTotal") total = true;
      }
    }
    if (end == std::string_view::npos) break;
    meminfo.remove_prefix(end + 1);
  }
  if (!total) return std::nullopt;
  return status;
}

std::optional<MemoryStatus> memoryStatus() {
  std::ifstream file("/proc/meminfo");
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  return memoryStatusFromMeminfo(text.str());
}

}  // namespace vordan::system
