/*
 * Checks that ComputerName returns the host name when nothing is pinned, and that a pinned
 * override comes back trimmed of blanks and cut at its first NUL. Each test ends with the override
 * cleared.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/settings/computer_name.h"

namespace vordan::settings {
namespace {

using namespace std::string_literals;

TEST(ComputerName, IsTheHostName) {
  char host[256] = {};
  // One byte is held back, so the zeroed buffer stays terminated even if the name is truncated.
  ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
  setComputerNameOverride(std::nullopt);
  EXPECT_EQ(ComputerName(), host);
}

TEST(ComputerName, ComesBackBare) {
  const struct {
    std::string pinned;
    std::string expected;
  } cases[] = {
      {"UFFICIO-01", "UFFICIO-01"},
      {"  PC1  ", "PC1"},
      {"PC1 \0junk"s, "PC1"},
      {"", ""},
      {"\0PC1"s, ""},
  };
  for (const auto& c : cases) {
    setComputerNameOverride(c.pinned);
    EXPECT_EQ(ComputerName(), c.expected) << c.pinned;
  }
  setComputerNameOverride(std::nullopt);
}

}  // namespace
}  // namespace vordan::settings
