// Splitting a download bundle into its files: the program's split (Windows-1252 lines read
// and written, names checked, each file replaced in one step) against a raw baseline that
// copies the same lines into the same files with the standard streams and nothing else.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "core/stato_globale.h"
#include "server/pacchetto_scarico.h"

namespace {

namespace fs = std::filesystem;

// An operator bundle of about 10 MB: oper.txt with one line, compo.txt with the rest.
struct Cartella {
  fs::path percorso;
  fs::path pacchetto;
  std::size_t byte = 0;

  Cartella() {
    percorso = fs::temp_directory_path() / ("bench-pacchetto-" + std::to_string(getpid()));
    fs::create_directories(percorso);
    pacchetto = percorso / "$tmpDenOp.tx1";
    std::ofstream out(pacchetto, std::ios::binary);
    out << "oper.txt\r\n#A#,#1234#,#Fondazione Citt\xE0 di Valmora#,#EF#,#EF#\r\n\r\ncompo.txt\r\n";
    const std::string riga =
        "#A#,#1234#,#1#,#SL#,#Sede operativa di Nevra San Nicol\xF2#,#990205#,#Via dei Mille 12#\r\n";
    for (std::size_t n = 0; n < 10u * 1024 * 1024; n += riga.size()) out << riga;
    out << "EOF\r\n";
    out.close();
    byte = fs::file_size(pacchetto);
    vordan::stato().gCartellaProgramma = percorso.string() + "/";
  }
  ~Cartella() { fs::remove_all(percorso); }
};

void BM_ScomponiPacchettoScarico(benchmark::State& state) {
  Cartella c;
  for (auto _ : state) vordan::ScomponiPacchettoScarico(c.pacchetto);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * c.byte));
}
BENCHMARK(BM_ScomponiPacchettoScarico)->Unit(benchmark::kMillisecond);

// The baseline: the same lines into the same files, no conversion, no checks, written in
// place.
void BM_CopiaRigheGrezza(benchmark::State& state) {
  Cartella c;
  for (auto _ : state) {
    std::ifstream in(c.pacchetto, std::ios::binary);
    std::ofstream out;
    std::string riga;
    while (std::getline(in, riga)) {
      if (!riga.empty() && riga.back() == '\r') riga.pop_back();
      if (riga.empty() || riga == "EOF") {
        out.close();
      } else if (riga[0] != '#') {
        out.open(c.percorso / riga, std::ios::binary | std::ios::trunc);
      } else if (out.is_open()) {
        out << riga << "\r\n";
      }
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * c.byte));
}
BENCHMARK(BM_CopiaRigheGrezza)->Unit(benchmark::kMillisecond);

}  // namespace
