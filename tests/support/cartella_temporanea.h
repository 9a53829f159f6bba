#pragma once
// The world of a core test: a fresh program folder, a fresh working state and the
// scripted run time bound in place of Qt's.
#include <gtest/gtest.h>

#include "core/cartella_programma.h"
#include "core/stato_globale.h"
#include "platform/forms/scripted_runtime.h"
#include "temp_folder.h"

namespace vordan::testing {

class ProgrammaDiProva : public ::testing::Test {
 protected:
  void SetUp() override {
    resetStato();
    impostaCartellaProgramma(cartella.path());
    forms::setRunTime(&rt);
  }
  void TearDown() override { forms::setRunTime(nullptr); }

  // Runs `azione`; true when it ended the program.
  template <class Azione>
  static bool terminaProgramma(Azione azione) {
    try {
      azione();
      return false;
    } catch (const forms::EndProgram&) {
      return true;
    }
  }

  TempFolder cartella;
  forms::ScriptedRunTime rt;
};

}  // namespace vordan::testing
