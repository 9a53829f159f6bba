// What an error trap reads of a failure, and the one thing no trap may keep: the end of
// the program.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

#include "base_dati_installata.h"
#include "core/copie_sicurezza.h"
#include "core/errore_intercettato.h"
#include "platform/forms/runtime.h"
#include "platform/text/runtime_error.h"

namespace vordan::testing {
namespace {

ErroreIntercettato intercetta(const std::function<void()>& guasto) {
  try {
    guasto();
  } catch (...) {
    return erroreCorrente();
  }
  return {};
}

TEST(ErroreIntercettato, GivesTheNumberAndDescriptionOfEachKindOfFailure) {
  struct Caso {
    const char* nome;
    std::function<void()> guasto;
    long numero;
    const char* descrizione;
  };
  const Caso casi[] = {
      {"run-time error", [] { throw RuntimeError(3024, "File non trovato"); }, 3024, "File non trovato"},
      {"memory", [] { throw std::bad_alloc(); }, 7, nullptr},
      {"library exception", [] { throw std::out_of_range("indice"); }, 51, "indice"},
      {"anything else", [] { throw 42; }, 51, nullptr},
  };
  for (const Caso& caso : casi) {
    const ErroreIntercettato errore = intercetta(caso.guasto);
    EXPECT_EQ(errore.numero, caso.numero) << caso.nome;
    if (caso.descrizione) {
      EXPECT_EQ(errore.descrizione, caso.descrizione) << caso.nome;
    }
    EXPECT_FALSE(errore.descrizione.empty()) << caso.nome;
  }
}

// The traps of the program read every failure, or only the program's own: the end of the
// program must come out of both.
TEST(ErroreIntercettato, TheEndOfTheProgramPassesThroughEveryKindOfTrap) {
  const auto fine = [] { throw forms::EndProgram{}; };
  const std::function<void()> trappole[] = {
      [&] {
        try {
          fine();
        } catch (...) {
          (void)erroreCorrente();
        }
      },
      [&] {
        try {
          fine();
        } catch (const std::exception&) {
          (void)erroreCorrente();
        }
      },
  };
  for (const auto& trappola : trappole) EXPECT_THROW(trappola(), forms::EndProgram);
}

// A routine whose trap encloses a message: the program ended at that message still ends.
class FineNelleTrappole : public ConBaseDatiInstallata {};

TEST_F(FineNelleTrappole, ARoutineThatTrapsEveryFailureLetsTheEndOfTheProgramThrough) {
  rt.onMessage = [](const forms::RecordedMessage&) { forms::runTime().endProgram(); };
  EXPECT_THROW(CreaBackupDBVersione("PRIMA"), forms::EndProgram);
  ASSERT_EQ(rt.messages.size(), 1u);  // the copy's message, and no second one for a "failure"
  EXPECT_EQ(rt.messages[0].text.rfind("E' stata creata una copia", 0), 0u) << rt.messages[0].text;
}

}  // namespace
}  // namespace vordan::testing
