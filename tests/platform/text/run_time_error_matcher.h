/*
 * Defines EXPECT_RUNTIME_ERROR: it runs the statement in a try block and records a failure if the
 * statement returns. If it catches a vordan::RuntimeError, it checks the error's number and checks
 * that its description matches the one errorDescription gives for that number. Any other exception
 * is not caught and leaves the test. The do/while(false) wrapper lets the macro stand as one
 * statement before a semicolon.
 */
#pragma once
// Asserts that a statement raises the run time's error `number`.
#include <gtest/gtest.h>

#include "platform/text/runtime_error.h"

// `expected` is evaluated up to three times, so it should be a plain constant rather than an
// expression with side effects.
#define EXPECT_RUNTIME_ERROR(statement, expected)                                   \
  do {                                                                              \
    try {                                                                           \
      statement;                                                                    \
      ADD_FAILURE() << #statement " raised nothing, expected error " << (expected); \
    } catch (const ::vordan::RuntimeError& e) {                                     \
      EXPECT_EQ(e.number(), (expected)) << #statement ": " << e.description();      \
      EXPECT_EQ(e.description(), ::vordan::errorDescription(expected));             \
    }                                                                               \
  } while (false)
