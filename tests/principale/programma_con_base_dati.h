#pragma once
// A program folder ready for the start-up road: a complete settings file, a current
// database with one operator and its installation number, a readable computer name and
// the Italian short-date format. Each test changes what its case needs.
#include <string>
#include <vector>

#include "cartella_temporanea.h"
#include "platform/db/connection.h"
#include "platform/text/variant.h"

namespace vordan::testing {

class ProgrammaConBaseDati : public ProgrammaDiProva {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string percorsoBaseDati() const;
  // The settings file with its [Impostazioni] keys (empty: no saved selection), the
  // installation type and the workstation's role.
  void scriviINI(const std::string& impostazioni = "", const std::string& tipo = "StandAlone",
                 const std::string& ruolo = "SERVER");
  // A statement on the test database, outside the program's own connection.
  void esegui(const std::string& sql, const std::vector<Variant>& parametri = {});
  Variant valore(const std::string& sql, const std::vector<Variant>& parametri = {});
  // Runs the start-up road; false when it ended the program.
  bool avvia();
  // The messages shown, their texts only.
  std::vector<std::string> testiMessaggi() const;

 private:
  db::Connection& diretta();
  db::Connection diretta_;
};

}  // namespace vordan::testing
