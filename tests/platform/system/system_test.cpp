// What the program reads of the machine: the version record from a kernel's name and
// release, the memory status from a meminfo text, and the live readings on this machine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/memory_status.h"
#include "platform/system/os_version.h"
#include "platform/system/registry.h"

namespace vordan::system {
namespace {

TEST(OsVersionTest, NumbersComeFromTheKernelRelease) {
  struct Case {
    const char* release;
    long major, minor, build;
  };
  const std::vector<Case> cases = {
      {"6.8.0-45-generic", 6, 8, 0},
      {"5.15.153.1-microsoft-standard-WSL2", 5, 15, 153},
      {"4.19", 4, 19, 0},
      {"6", 6, 0, 0},
      {"6.1.0rc7+", 6, 1, 0},
      {"", 0, 0, 0},
      {"x.y.z", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.release);
    const OsVersion v = osVersionFromKernel("Linux", c.release);
    EXPECT_EQ(v.platformId, 2);
    EXPECT_EQ(v.major, c.major);
    EXPECT_EQ(v.minor, c.minor);
    EXPECT_EQ(v.build, c.build);
    EXPECT_EQ(v.servicePack, std::string("Linux ") + c.release);
  }
}

TEST(MemoryStatusTest, ReadsTheFourAmountsInBytesBeyondFourGigabytes) {
  const auto status = memoryStatusFromMeminfo(
      "MemTotal:       32786152 kB\n"
      "MemFree:         1000000 kB\n"
      "MemAvailable:   20971520 kB\n"
      "Buffers:          123456 kB\n"
      "SwapCached:          100 kB\n"
      "SwapTotal:       2097148 kB\n"
      "SwapFree:        2097148 kB\n");
  ASSERT_TRUE(status);
  EXPECT_EQ(status->totalPhysical, 32786152ull * 1024);
  EXPECT_EQ(status->availablePhysical, 20971520ull * 1024);
  EXPECT_EQ(status->totalPaging, 2097148ull * 1024);
  EXPECT_EQ(status->availablePaging, 2097148ull * 1024);

  // No swap lines: no paging space. No MemTotal: no status at all.
  const auto senzaSwap = memoryStatusFromMeminfo("MemTotal: 1024 kB\nMemAvailable: 512 kB");
  ASSERT_TRUE(senzaSwap);
  EXPECT_EQ(senzaSwap->availablePhysical, 512u * 1024);
  EXPECT_EQ(senzaSwap->totalPaging, 0u);
  EXPECT_FALSE(memoryStatusFromMeminfo("SwapTotal: 1 kB\nMemTotalX: 5 kB\n"));
}

TEST(LiveReadingsTest, ThisMachineAnswersPlausibly) {
  const auto version = osVersion();
  ASSERT_TRUE(version);
  EXPECT_GT(version->major, 0);
  EXPECT_EQ(version->servicePack.rfind("Linux ", 0), 0u);

  const auto memory = memoryStatus();
  ASSERT_TRUE(memory);
  EXPECT_GT(memory->totalPhysical, 0u);
  EXPECT_LE(memory->availablePhysical, memory->totalPhysical);
  EXPECT_LE(memory->availablePaging, memory->totalPaging);

  EXPECT_FALSE(registryValue(RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft\\Internet Explorer",
                             "Version"));
}

}  // namespace
}  // namespace vordan::system
