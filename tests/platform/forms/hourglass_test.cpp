// The scoped hourglass: on for the length of a scope, back off on every way out, and
// nested guards that leave the pointer on while an outer one still holds it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "platform/forms/hourglass.h"
#include "platform/forms/scripted_runtime.h"

namespace vordan::forms {
namespace {

using ::testing::ElementsAre;

class ScopedHourglassTest : public ::testing::Test {
 protected:
  void SetUp() override { setRunTime(&rt); }
  void TearDown() override { setRunTime(nullptr); }
  ScriptedRunTime rt;
};

TEST_F(ScopedHourglassTest, EveryWayOutOfTheScopeGivesThePointerBack) {
  struct Exit {
    const char* name;
    std::function<void()> leave;
  };
  const Exit exits[] = {
      {"return", [] {}},
      {"error", [] { throw std::runtime_error("disco pieno"); }},
      {"end of the program", [] { throw EndProgram{}; }},
  };
  for (const Exit& exit : exits) {
    SCOPED_TRACE(exit.name);
    rt.clearRecord();
    bool onInside = false;
    try {
      const ScopedHourglass hourglass;
      onInside = rt.hourglass();
      exit.leave();
    } catch (const std::runtime_error&) {
    } catch (const EndProgram&) {
    }
    EXPECT_TRUE(onInside);
    EXPECT_THAT(rt.hourglassChanges, ElementsAre(true, false));
  }
}

TEST_F(ScopedHourglassTest, AnInnerGuardLeavesThePointerToTheOuterOne) {
  {
    const ScopedHourglass outer;
    {
      const ScopedHourglass inner;
    }
    EXPECT_TRUE(rt.hourglass());
  }
  EXPECT_FALSE(rt.hourglass());
  EXPECT_THAT(rt.hourglassChanges, ElementsAre(true, true, false));
}

TEST_F(ScopedHourglassTest, OffLetsGoEarlyAndOnTakesItAgain) {
  {
    ScopedHourglass hourglass;
    hourglass.off();  // before a message the user must read
    EXPECT_FALSE(rt.hourglass());
    EXPECT_FALSE(hourglass.holds());
    hourglass.off();  // twice is once
    hourglass.on();
    EXPECT_TRUE(rt.hourglass());
  }
  EXPECT_THAT(rt.hourglassChanges, ElementsAre(true, false, true, false));

  // A guard that let go early does not take the pointer from one that still holds it.
  rt.clearRecord();
  {
    const ScopedHourglass outer;
    ScopedHourglass inner;
    inner.off();
    EXPECT_TRUE(rt.hourglass());
  }
  EXPECT_THAT(rt.hourglassChanges, ElementsAre(true, true, false));
}

}  // namespace
}  // namespace vordan::forms
