// Running another program and waiting: the command line split the way the program writes
// it, each argument handed over as it is (no shell), a program that cannot start reported.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cartella_temporanea.h"
#include "core/esegui_e_attendi.h"
#include "platform/forms/qt_runtime.h"
#include "platform/text/runtime_error.h"

namespace vordan::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(DividiRigaComando, BlanksSeparateAndDoubleQuotesKeepAPartWhole) {
  struct Caso {
    std::string riga;
    std::vector<std::string> parole;
  };
  const std::vector<Caso> casi = {
      {"", {}},
      {"   ", {}},
      {"mousepad elenco.txt", {"mousepad", "elenco.txt"}},
      {"  mousepad \t elenco.txt  ", {"mousepad", "elenco.txt"}},
      {"mousepad \"/home/utente/Elenco pratiche.txt\"",
       {"mousepad", "/home/utente/Elenco pratiche.txt"}},
      // Only the quotes are special: what a shell would read stays plain text.
      {"cp \"a b;c\" $HOME 'x y' `date`", {"cp", "a b;c", "$HOME", "'x", "y'", "`date`"}},
      {"prog \"\" fine", {"prog", "", "fine"}},
      {"prog pre\"fisso e\"coda", {"prog", "prefisso ecoda"}},
      {"prog \"non chiusa e resto", {"prog", "non chiusa e resto"}},
  };
  for (const Caso& caso : casi)
    EXPECT_EQ(DividiRigaComando(caso.riga), caso.parole) << caso.riga;
}

class EseguiEAttendiTest : public ProgrammaDiProva {};

TEST_F(EseguiEAttendiTest, HandsTheProgramAndItsArgumentsToTheRunTime) {
  EXPECT_FALSE(EseguiEAttendi("mousepad \"Elenco pratiche.txt\"", 1));
  EXPECT_FALSE(EseguiProgrammaEAttendi("mousepad", {"a;b.txt"}));
  EXPECT_THAT(rt.commands, ElementsAre(ElementsAre("mousepad", "Elenco pratiche.txt"),
                                       ElementsAre("mousepad", "a;b.txt")));

  // The program's own exit status is its business: it ran, so nothing is raised.
  rt.commandStatus = 127;
  EXPECT_FALSE(EseguiEAttendi("mousepad elenco.txt"));
}

TEST_F(EseguiEAttendiTest, AProgramThatCannotStartRaisesError53) {
  const auto errore = [](const std::function<void()>& esegui) {
    try {
      esegui();
    } catch (const RuntimeError& e) {
      return e.number();
    }
    return 0L;
  };
  rt.commandStatus = -1;
  EXPECT_EQ(errore([] { EseguiEAttendi("manca elenco.txt"); }), 53);
  rt.commandStatus = 0;
  EXPECT_EQ(errore([] { EseguiEAttendi("  "); }), 53);
  EXPECT_EQ(errore([] { EseguiProgrammaEAttendi("", {"x"}); }), 53);
  EXPECT_EQ(rt.commands.size(), 1u);  // the empty ones never reached the run time
}

// With the real run time: the name, blanks, ";" and "$" included, reaches the program
// intact, and nothing else runs.
TEST_F(EseguiEAttendiTest, APathWithBlanksAndShellCharactersReachesTheProgramIntact) {
  forms::QtRunTime qt;
  forms::setRunTime(&qt);
  const std::filesystem::path file = cartella / "Elenco pratiche;touch $HOME.txt";

  EXPECT_FALSE(EseguiEAttendi("touch \"" + file.string() + "\""));
  EXPECT_TRUE(std::filesystem::is_regular_file(file));
  const std::filesystem::path copia = cartella / "copia $(date).txt";
  EXPECT_FALSE(EseguiProgrammaEAttendi("cp", {"--", file.string(), copia.string()}));
  EXPECT_TRUE(std::filesystem::is_regular_file(copia));

  std::vector<std::string> nomi;
  for (const auto& voce : std::filesystem::directory_iterator(cartella.path()))
    nomi.push_back(voce.path().filename().string());
  std::sort(nomi.begin(), nomi.end());
  EXPECT_THAT(nomi, ElementsAre("Elenco pratiche;touch $HOME.txt", "copia $(date).txt"));
  forms::setRunTime(&rt);
}

}  // namespace
}  // namespace vordan::testing
