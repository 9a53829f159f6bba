// Taking an activity's progressive apart into operator group, operator code and number.
#include <gtest/gtest.h>

#include "platform/text/runtime_error.h"
#include "transmission/errore_export.h"
#include "transmission/record_quote.h"

namespace vordan::testing {
namespace {

using namespace transmission;

TEST(ProgrAttivita, FormaDiUnoODiPiuOperatori) {
  struct Caso {
    const char* progr;
    bool multiop;
    const char* grupOpe;
    std::int32_t operatore;
    std::int16_t numero;
  };
  const Caso casi[] = {
      {"007", false, "A", 1234, 7},        // the document's own operator
      {"B00012-010", true, "B", 12, 10},   // the activity's operator
      {"A1234-5", true, "A", 1234, 5},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.progr);
    EXPECT_EQ(EstraiGrupOpeAtt("A", c.progr, c.multiop), c.grupOpe);
    EXPECT_EQ(EstraiOperatoreAtt(1234, c.progr, c.multiop), c.operatore);
    EXPECT_EQ(EstraiProgrAttivita(c.progr, c.multiop), c.numero);
  }
}

TEST(ProgrAttivita, FormaSbagliataOParteNonConvertibile) {
  // A number with several operators, anything else with one: the ANOMALIA refusal.
  for (const auto& [progr, multiop] : {std::pair{"15", true}, std::pair{"A1234-5", false}}) {
    try {
      EstraiProgrAttivita(progr, multiop);
      ADD_FAILURE() << progr;
    } catch (const ErroreExport& e) {
      EXPECT_EQ(e.messaggio(), MsgProgrAttivitaNonValido);
      EXPECT_EQ(e.titolo(), "TM5800");
    }
  }
  const auto numeroErrore = [](auto azione) {
    try {
      azione();
    } catch (const RuntimeError& e) {
      return e.number();
    }
    return 0L;
  };
  EXPECT_EQ(numeroErrore([] { EstraiOperatoreAtt(1, "A1234", true); }), 5);    // no "-"
  EXPECT_EQ(numeroErrore([] { EstraiOperatoreAtt(1, "A-5", true); }), 13);     // no operator
  EXPECT_EQ(numeroErrore([] { EstraiProgrAttivita("A1234", true); }), 13);
  EXPECT_EQ(numeroErrore([] { EstraiProgrAttivita("A1-40000", true); }), 6);   // 16-bit
  EXPECT_EQ(numeroErrore([] { EstraiProgrAttivita("40000", false); }), 6);
}

}  // namespace
}  // namespace vordan::testing
