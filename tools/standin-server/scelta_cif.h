#pragma once
// The CIF choice as the archive holds it: what a good write told it (the operator's flag,
// the choice of the operator's dossiers, one dossier's choice) is what the reads that
// follow answer, in place of the fixture's codes, as the archive does. By default it lives
// as long as the server; kept in a state file, it outlives the server, and two servers on
// one file (the demo's two workstations, each with its own) hold one archive: the file is
// read again at every CIF request, and what it holds is what is answered; a write takes
// the file's lock (BloccoFile), reads it again and replaces it, so that neither loses the
// other's writes. Comments and empty lines written by hand stay in the file.
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "modulo.h"

namespace standin {

// The one letter of `valore` when it is one of `ammessi` ("SN", "FR").
std::optional<char> letteraTra(std::string_view valore, std::string_view ammessi);

class SceltaCifScritta {
 public:
  // From now on the choices are kept in `file`: those it holds are taken now, and every
  // write that changes them replaces it whole, in one step. A missing file, or one that
  // cannot be read or holds a line that is no choice, leaves none taken (the fixture
  // answers); the returned line says so, for the server's standard error ("" when the
  // file was read). When the file later changes that way, standard error is told.
  // A file that is there but cannot be taken is never replaced: it may hold choices a
  // hand edit has only spoilt, so writes are refused until it is put right or removed.
  std::string conservaIn(const std::filesystem::path& file);

  // Keeps what the write `chiave` (its parameters in `modulo`) told the archive for the
  // operator `operatore` (its folder's name); a read, or a code the archive does not know,
  // keeps nothing. When a write is not kept (the state file cannot be taken or written)
  // the archive holds what it held before and the reason is returned, standard error
  // told too; "" otherwise.
  std::string registra(const std::string& operatore, std::string_view chiave,
                       const Modulo& modulo);

  // The fixture's reply `testo` to the read `chiave` for `operatore`, with the codes the
  // writes so far have changed: the flag, a dossier's code, the code field of each record
  // ("#anno#,#pratica#,#codice#" after the directive). Only a dossier that has a choice in
  // the fixture (F or R) takes one: for another the archive keeps none.
  std::string applica(const std::string& operatore, std::string_view chiave,
                      const Modulo& modulo, std::string testo);

  // A dossier's download `pacchetto` (CR LF lines) with the flag the writes so far have
  // given each operator in the records "#group#,#code#,#flag#" of its OperForfaitCIF.txt:
  // the program takes that flag for its own choice and warns of an inconsistency when it
  // differs from the one it registered, so it must be what LEGGIFLAGSCELTACIF answers.
  std::string nelPacchetto(std::string pacchetto);

 private:
  struct Scelte {
    std::optional<char> flag;         // 'S', 'N'
    std::optional<char> convenzioni;  // 'F', 'R': every dossier with a choice
    std::map<std::string, char> pratiche;  // 'F', 'R' written for one dossier
  };
  std::optional<char> codicePratica(const Scelte& s, const std::string& pratica,
                                    char codiceFixture) const;
  bool registraScelta(const std::string& operatore, std::string_view chiave, const Modulo& modulo);
  // The state file's choices taken when it changed since it was last taken or written;
  // "" or what it did not give.
  std::string prendiDalFile();
  // The same at a request, what it did not give told on standard error.
  void aggiornaDalFile();
  // The choices written to the state file; why not, "" when they were.
  std::string salva();
  // The state file's text with the choices now held, the lines written by hand kept.
  std::string testoDelloStato() const;

  std::mutex mutex_;
  std::map<std::string, Scelte> perOperatore_;
  std::filesystem::path file_;  // empty: kept in memory only
  std::string ultimaLettura_;   // the file's text as last taken or written, or its fault
  std::string guasto_;  // why the file that is there could not be taken; "" when it was
};

}  // namespace standin
