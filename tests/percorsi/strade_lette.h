#pragma once
// What the harness reads for shortcuts: every source of the roads (tests/percorsi) with the
// test helpers they include (tests/support and the like), and the program's commands, by
// the names its headers declare, so that a road calling one is caught however it spells
// the call. Header-only.
#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "scorciatoie.h"

namespace vordan::percorsi {

// The program's headers whose routines no road may call: the main window's commands and
// their guards, and the database's compaction, which the start-up runs with no command.
inline constexpr const char* IntestazioniDeiComandi[] = {"src/principale/main_comandi.h",
                                                         "src/maintenance/compattazione_ka.h"};

namespace dettaglio {

inline std::string testoDi(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream testo;
  testo << in.rdbuf();
  return testo.str();
}

// Whether `file` lies in `cartella`.
inline bool dentro(const std::filesystem::path& file, const std::filesystem::path& cartella) {
  const std::filesystem::path relativo = file.lexically_relative(cartella);
  return !relativo.empty() && *relativo.begin() != "..";
}

// The files of the tests that `file` includes: beside it, or among the shared helpers.
inline std::vector<std::filesystem::path> inclusiDi(const std::filesystem::path& file,
                                                    const std::filesystem::path& radice) {
  static const std::regex include(R"r(^\s*#\s*include\s*"([^"]+)")r");
  std::vector<std::filesystem::path> inclusi;
  std::istringstream righe(testoDi(file));
  for (std::string riga; std::getline(righe, riga);) {
    std::smatch m;
    if (!std::regex_search(riga, m, include)) continue;
    for (const std::filesystem::path& cartella : {file.parent_path(), radice / "tests/support"}) {
      const std::filesystem::path incluso = (cartella / m[1].str()).lexically_normal();
      if (dentro(incluso, radice / "tests") && std::filesystem::is_regular_file(incluso)) {
        inclusi.push_back(incluso);
        break;
      }
    }
  }
  return inclusi;
}

}  // namespace dettaglio

// Every source (.cpp, .h) of tests/percorsi under `radice`, and every file of the tests they
// include, one from another, each header with the .cpp beside it: in name order, each once.
inline std::vector<std::filesystem::path> sorgentiDelleStrade(const std::filesystem::path& radice) {
  std::set<std::filesystem::path> letti;
  std::deque<std::filesystem::path> daLeggere;
  for (const auto& voce : std::filesystem::directory_iterator(radice / "tests/percorsi"))
    if (voce.path().extension() == ".cpp" || voce.path().extension() == ".h")
      daLeggere.push_back(voce.path().lexically_normal());
  while (!daLeggere.empty()) {
    const std::filesystem::path file = daLeggere.front();
    daLeggere.pop_front();
    if (!letti.insert(file).second) continue;
    for (const std::filesystem::path& incluso : dettaglio::inclusiDi(file, radice)) {
      daLeggere.push_back(incluso);
      const std::filesystem::path accanto = std::filesystem::path(incluso).replace_extension(".cpp");
      if (incluso.extension() == ".h" && std::filesystem::is_regular_file(accanto)) daLeggere.push_back(accanto);
    }
  }
  return {letti.begin(), letti.end()};
}

// The routines the headers of IntestazioniDeiComandi declare, by name: those at the top of
// a namespace (a class's members are indented, and no command).
inline std::vector<std::string> comandiDelProgramma(const std::filesystem::path& radice) {
  static const std::regex dichiarata(
      R"(^(?!namespace\b|struct\b|class\b|enum\b|using\b|template\b)[A-Za-z_][^(;{=]*?\b(\w+)\s*\()");
  std::vector<std::string> comandi;
  for (const char* intestazione : IntestazioniDeiComandi) {
    std::istringstream righe(dettaglio::soloCodice(dettaglio::testoDi(radice / intestazione)));
    for (std::string riga; std::getline(righe, riga);) {
      std::smatch m;
      if (std::regex_search(riga, m, dichiarata) && std::find(comandi.begin(), comandi.end(), m[1]) == comandi.end())
        comandi.push_back(m[1]);
    }
  }
  return comandi;
}

// The shortcuts of every road source under `radice`, file by file in name order.
inline std::vector<Scorciatoia> scorciatoieDelleStrade(const std::filesystem::path& radice,
                                                       const std::vector<Eccezione>& eccezioni) {
  const std::vector<std::string> comandi = comandiDelProgramma(radice);
  std::vector<Scorciatoia> tutte;
  for (const std::filesystem::path& sorgente : sorgentiDelleStrade(radice)) {
    const std::vector<Scorciatoia> sue =
        scorciatoie(sorgente.string(), dettaglio::testoDi(sorgente), eccezioni, comandi);
    tutte.insert(tutte.end(), sue.begin(), sue.end());
  }
  return tutte;
}

}  // namespace vordan::percorsi
