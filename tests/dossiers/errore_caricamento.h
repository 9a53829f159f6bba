#pragma once
// The error box a loader shows when its file cannot be loaded whole.
#include <gtest/gtest.h>

#include <string>

#include "platform/forms/scripted_runtime.h"

namespace vordan::dossiers::prova {

// The only message shown is the error box of error `numero`: titled "Errore", critical, its
// text opening with "Errore <numero>" on a line of its own.
inline ::testing::AssertionResult unSoloErrore(const forms::ScriptedRunTime& rt, long numero) {
  if (rt.messages.size() != 1)
    return ::testing::AssertionFailure() << rt.messages.size() << " messages instead of one";
  const forms::RecordedMessage& messaggio = rt.messages[0];
  if (messaggio.title != "Errore")
    return ::testing::AssertionFailure() << "titled \"" << messaggio.title << "\"";
  if (messaggio.icon != forms::Icon::Critical)
    return ::testing::AssertionFailure() << "not a critical message";
  if (messaggio.text.rfind("Errore " + std::to_string(numero) + "\r\n", 0) != 0)
    return ::testing::AssertionFailure() << messaggio.text;
  return ::testing::AssertionSuccess();
}

}  // namespace vordan::dossiers::prova
