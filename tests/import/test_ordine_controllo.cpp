// The order a check's walk visits the staged rows in: file order (NUM_RIGA), however the
// rows lie in the staging table. The walk reads them as they lie when that is file order
// already and sorts them otherwise; either way a check, its prompts and its markings meet
// the rows in the same order.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "prova_import.h"
#include "core/connessioni.h"
#include "core/conversioni.h"
#include "import/contesto_import.h"
#include "import/controllo_appoggio.h"
#include "platform/db/connection.h"

namespace vordan::testing {
namespace {

using import::RigaInControllo;
using import::Scarto;

struct Caso {
  const char* nome;
  std::vector<std::optional<int>> staged;  // NUM_RIGA of the rows, in the order staged
  std::string visite;                      // NUM_RIGA as the walk meets them
};

class OrdineControllo : public ProvaImport {
 protected:
  void metti(const std::vector<std::optional<int>>& numeri) {
    int documento = 0;
    for (const auto& numero : numeri) {
      const std::string chiave = "00010" + std::to_string(++documento);
      mettiInAppoggio("GiustifCorsi_PROVVI", {{"GrupOpe_UT", "C"}, {"Operatore_UT", 777}},
                      {{"ProgrGiustificativo_UT", chiave}}, numero.value_or(0));
      if (!numero)
        connessione().execute("UPDATE GiustifCorsi_PROVVI SET NUM_RIGA = NULL WHERE ProgrGiustificativo_UT = ?1",
                              {chiave});
    }
  }

  // Walks the rows refusing each one, the user asked at every refusal: the rows as the
  // check met them, and as the prompts named them.
  std::pair<std::string, std::string> cammina(const std::vector<std::string>& colonne) {
    std::string visite;
    bool prima = true;
    const auto controllo = [&](RigaInControllo& riga) -> std::optional<Scarto> {
      visite += (prima ? "" : ",") + ComeTesto(riga.field("NUM_RIGA"));
      prima = false;
      return Scarto{"", "Rifiutata."};
    };
    import::OpzioniControllo opzioni;
    opzioni.nome = "Prova";
    opzioni.colonne = colonne;
    if (!colonne.empty()) opzioni.chiave = [](const RigaInControllo&) { return std::string("-"); };
    std::vector<std::string> prompt;
    rispondi(prompt);
    EXPECT_TRUE(import::ControllaRigheAppoggio(ctx, connessione(), "GiustifCorsi_PROVVI", controllo, opzioni));
    std::string richieste;
    for (const std::string& p : prompt) {
      if (&p != &prompt.front()) richieste += ",";
      // "... alla riga N ..." names the row the prompt is about.
      const auto inizio = p.find("riga ");
      const std::string resto = inizio == std::string::npos ? p : p.substr(inizio + 5);
      richieste += resto.substr(0, resto.find_first_of(" \r\n"));
    }
    return {visite, richieste};
  }
};

TEST_F(OrdineControllo, LeRigheSonoVisitateInOrdineDiFileComunqueGiacciano) {
  const std::vector<Caso> casi = {
      {"in order", {1, 2, 3, 4}, "1,2,3,4"},
      {"numbers skipped", {2, 5, 9}, "2,5,9"},
      {"reversed", {4, 3, 2, 1}, "1,2,3,4"},
      {"one out of place", {1, 2, 5, 3, 4}, "1,2,3,4,5"},
      {"a number repeated", {1, 3, 2, 3}, "1,2,3,3"},
      {"a number missing", {2, std::nullopt, 1}, ",1,2"},
  };
  for (const Caso& caso : casi)
    for (const std::vector<std::string>& colonne : {std::vector<std::string>{}, std::vector<std::string>{"ProgrGiustificativo_UT"}}) {
      SCOPED_TRACE(std::string(caso.nome) + (colonne.empty() ? ", every column" : ", listed columns"));
      connessione().execute("DELETE FROM GiustifCorsi_PROVVI");
      metti(caso.staged);
      const auto [visite, richieste] = cammina(colonne);
      EXPECT_EQ(visite, caso.visite);
      EXPECT_EQ(richieste, caso.visite);
      // Every row refused, and so left out of any later walk.
      EXPECT_EQ(connessione().scalar("SELECT count(*) FROM GiustifCorsi_PROVVI WHERE ERRORE IS NULL").number(), 0);
    }
}

}  // namespace
}  // namespace vordan::testing
