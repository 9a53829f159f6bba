#pragma once
// The road tests' administration gone faulty: every address of the demo's settings points
// at a ServerDifettoso, with time limits of a few seconds so that a dripping reply ends
// well inside a test's time; and the faults the cases try, each named for its test.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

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

// What the program tells of a transfer that never completed: the time limit passed, or
// the connection broken off (a reply shorter than its announced length); "" for a fault
// of a reply that came whole.
std::string erroreDiTrasporto(const CasoScarico& caso);
// The messages of a road's failed request, each checked by its start: for a transfer that
// never completed, the transfer's and then `dopoTrasporto`; else the one message of a reply
// that came whole: `paginaServer` for the cases named in `conPagina` (a reply the program
// takes for a page of the server's), `daRisposta` for the others.
void messaggiDelGuasto(const std::vector<std::string>& notizie, const CasoScarico& caso,
                       const std::string& dopoTrasporto, const std::string& daRisposta,
                       const std::string& paginaServer, std::initializer_list<std::string_view> conPagina);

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
