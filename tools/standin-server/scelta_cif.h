#pragma once
// The CIF choice as the archive holds it while the server runs: what a good write told it
// (the operator's flag, the choice of the operator's dossiers, one dossier's choice) is
// what the reads that follow answer, in place of the fixture's codes, as the archive does.
// A server started anew answers the fixture again.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "modulo.h"

namespace standin {

class SceltaCifScritta {
 public:
  // Keeps what the write `chiave` (its parameters in `modulo`) told the archive for the
  // operator `operatore`; a read, or a code the archive does not know, keeps nothing.
  void registra(const std::string& operatore, std::string_view chiave, const Modulo& modulo);

  // The fixture's reply `testo` to the read `chiave` for `operatore`, with the codes the
  // writes so far have changed: the flag, a dossier's code, the code field of each record
  // ("#anno#,#pratica#,#codice#" after the directive). Only a dossier that has a choice in
  // the fixture (F or R) takes one: for another the archive keeps none.
  std::string applica(const std::string& operatore, std::string_view chiave,
                      const Modulo& modulo, std::string testo) const;

 private:
  struct Scelte {
    std::optional<char> flag;         // 'S', 'N'
    std::optional<char> convenzioni;  // 'F', 'R': every dossier with a choice
    std::map<std::string, char> pratiche;  // 'F', 'R' written for one dossier
  };
  std::optional<char> codicePratica(const Scelte& s, const std::string& pratica,
                                    char codiceFixture) const;

  mutable std::mutex mutex_;
  std::map<std::string, Scelte> perOperatore_;
};

}  // namespace standin
