// Parsing speed of record lines as the loaders meet them: activity and document records
// of about twenty fields, parsed one after the other into the same slots.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/record.h"
#include "core/stato_globale.h"

namespace {

// Three sample lines, one each of the C, E and F record kinds, each with twenty `#`-quoted fields,
// so index 19 is always the last field; accented letters are included.
std::vector<std::string> righeTipiche() {
  return {
      "#C#,#00123#,#7#,#2004#,#1001/2004#,#AB12345#,#Operatore socio-sanitario: corso di "
      "qualifica#,#01/09/2004#,#30/06/2005#,#1200#,#15#,#DREA#,#Via della Ricostruzione "
      "12#,#99193#,#185432.50#,#S#,#N#,#0#,#FSE#,#Misura C.3 - Formazione superiore#",
      "#E#,#00123#,#7#,#2004#,#1001/2004#,#FT#,#2004/0815#,#12/10/2004#,#Cartoleria Rossi "
      "s.r.l.#,#01234567890#,#Materiale didattico per le esercitazioni in aula#,#1250.00#,"
      "#275.00#,#1525.00#,#BB#,#15/11/2004#,#B2#,#1#,#N#,#Città di Corvella#",
      "#F#,#00123#,#7#,#2004#,#1001/2004#,#000045#,#AB12345#,#B#,#2#,#B2.1#,#762.50#,#0.00#,"
      "#N#,#N#,#S#,#20/12/2004#,#Quota parte docenza#,#1#,#0#,#Perché sì#",
  };
}

// Parses into a caller-owned CampiRecord that is reused on every iteration, so only the parse is
// timed and not the allocation of the field array.
void BM_ScomponiRecordInArray(benchmark::State& state) {
  const std::vector<std::string> righe = righeTipiche();
  vordan::CampiRecord campi;
  std::size_t i = 0;
  for (auto _ : state) {
    vordan::ScomponiRecord(righe[i], campi);
    // Reading the last field keeps the whole parse from being optimized away.
    benchmark::DoNotOptimize(campi[19].data());
    // Cycles through the three lines, so each record kind is parsed in turn.
    i = (i + 1) % righe.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScomponiRecordInArray);

// Parses the same lines with the one-argument overload, whose fields land in the global state's
// gCampiRecord, for comparison with the caller-owned array.
void BM_ScomponiRecordShared(benchmark::State& state) {
  const std::vector<std::string> righe = righeTipiche();
  std::size_t i = 0;
  for (auto _ : state) {
    vordan::ScomponiRecord(righe[i]);
    benchmark::DoNotOptimize(vordan::stato().gCampiRecord[19].data());
    i = (i + 1) % righe.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScomponiRecordShared);

}  // namespace
