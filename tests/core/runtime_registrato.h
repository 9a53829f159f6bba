#pragma once
// A scripted run time bound for the length of one test, recording every message.
#include <gtest/gtest.h>

#include "platform/forms/scripted_runtime.h"

namespace vordan {

class ConRunTimeRegistrato : public ::testing::Test {
 protected:
  void SetUp() override { forms::setRunTime(&runTime); }
  void TearDown() override { forms::setRunTime(nullptr); }

  forms::ScriptedRunTime runTime;
};

}  // namespace vordan
