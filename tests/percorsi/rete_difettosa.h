#pragma once
// The road tests' administration gone faulty: every address of the demo's settings points
// at a ServerDifettoso, with time limits of a few seconds so that a dripping reply ends
// well inside a test's time; and the faults the cases try, each named for its test.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "percorso.h"
#include "server_difettoso.h"

namespace vordan::percorsi {

class ReteDifettosa : public Percorso {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Some message was shown, none holds `successo` nor an empty server error.
  void nessunSuccessoNeMessaggioVuoto(const std::string& successo);
  // Some message was shown, none holds `successo` (a broken transfer may quote the
  // server's empty words, as the program always did on some roads).
  void nessunSuccesso(const std::string& successo);

  std::optional<ServerDifettoso> difettoso;
};

struct CasoScarico {
  const char* nome;
  Difetto difetto;
};

inline void PrintTo(const CasoScarico& c, std::ostream* os) { *os << c.nome; }
// Each case's test named after its fault.
inline std::string nomeDelCaso(const ::testing::TestParamInfo<CasoScarico>& info) { return info.param.nome; }

// The faults the replies are tried with (a drip differs by the reply's size and the test).
// Some 125 bytes with their head, 50 ms apart: beyond the 4 seconds allowed.
extern const CasoScarico kGocciolaRispostaBreve;
extern const CasoScarico kChiudeAMeta;
extern const CasoScarico kLunghezzaOltreIlCorpo;
extern const CasoScarico kLunghezzaPiuCortaDelCorpo;
extern const CasoScarico kStato500SenzaCorpo;
extern const CasoScarico kStato500ConPagina;
extern const CasoScarico kStato404ConTesto;
extern const CasoScarico kPayloadVuoto;
extern const CasoScarico kPayloadTroncato;           // the first half
extern const CasoScarico kPayloadTroncatoAFineRiga;  // the whole lines of the first half
extern const CasoScarico kPayloadSenzaUnRecord;      // the first record line lost
extern const CasoScarico kPayloadPrecedente;

}  // namespace vordan::percorsi
