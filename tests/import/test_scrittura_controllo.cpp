// What a check's walk writes into the staged rows: the values a check sets (written at once
// or with the row's outcome, each as its column stores it), the failure's text, and what
// the check and the prompt see of the row meanwhile.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base_dati_core.h"
#include "prova_import.h"
#include "core/connessioni.h"
#include "core/conversioni.h"
#include "import/contesto_import.h"
#include "import/controllo_appoggio.h"
#include "platform/db/connection.h"

namespace vordan::testing {
namespace {

using database::prova::Righe;
using import::RigaInControllo;
using import::Scarto;

class ScritturaControllo : public ProvaImport {
 protected:
  void SetUp() override {
    ProvaImport::SetUp();
    for (int riga = 1; riga <= 3; ++riga)
      mettiInAppoggio("GiustifCorsi_PROVVI", {{"GrupOpe_UT", "C"}, {"Operatore_UT", 777}},
                      {{"ProgrGiustificativo_UT", "00000" + std::to_string(riga)}}, riga);
  }

  bool cammina(const import::ControlloRiga& controllo, const import::OpzioniControllo& opzioni = {}) {
    return import::ControllaRigheAppoggio(ctx, connessione(), "GiustifCorsi_PROVVI", controllo, opzioni);
  }

  static Righe scritto() {
    return righe(
        "SELECT NUM_RIGA, IDAttivita, typeof(IDAttivita), ProgrGiustificativo_VD, ERRORE FROM GiustifCorsi_PROVVI"
        " ORDER BY NUM_RIGA");
  }
};

// Row 1 passes with values set and never saved by the check; row 2 saves one value at once
// (a later query sees it) and fails after setting another; row 3 has its value emptied.
TEST_F(ScritturaControllo, IValoriDelControlloRestanoSullaRigaComeLaColonnaLiConserva) {
  std::vector<std::string> visti;
  const auto controllo = [&](RigaInControllo& riga) -> std::optional<Scarto> {
    const double numero = riga.field("num_riga").number();
    if (numero == 1) {
      riga.setField("IDAttivita", "41");  // a whole-number text into a Long column
      riga.setField("ProgrGiustificativo_VD", "000099");
      visti.push_back(ComeTesto(riga.field("idattivita")));
      return std::nullopt;
    }
    if (numero == 2) {
      riga.setField("IDAttivita", 42);
      riga.update();
      visti.push_back(
          ComeTesto(connessione().scalar("SELECT count(*) FROM GiustifCorsi_PROVVI WHERE IDAttivita = 42")));
      riga.setField("ProgrGiustificativo_VD", "000098");
      return Scarto{"IDAttivita", "Da rifiutare."};
    }
    riga.setField("ProgrGiustificativo_VD", "000097");
    riga.update();
    riga.setField("ProgrGiustificativo_VD", Variant());
    return std::nullopt;
  };
  import::OpzioniControllo opzioni;
  opzioni.nome = "Prova";
  std::vector<std::string> prompt;
  rispondi(prompt);
  // The prompt's key reads the row with what the check set on it.
  opzioni.chiave = [](const RigaInControllo& riga) {
    return ComeTesto(riga.field("IDAttivita")) + "/" + ComeTesto(riga.field("ProgrGiustificativo_VD"));
  };
  EXPECT_TRUE(cammina(controllo, opzioni));
  EXPECT_EQ(visti, (std::vector<std::string>{"41", "1"}));
  EXPECT_EQ(scritto(), (Righe{{"1", "41", "integer", "000099", "NULL"},
                              {"2", "42", "integer", "000098", "IDAttivita - Da rifiutare."},
                              {"3", "NULL", "null", "NULL", "NULL"}}));
  ASSERT_EQ(prompt.size(), 1u);
  EXPECT_NE(prompt[0].find("42/000098"), std::string::npos) << prompt[0];
}

// A check that fails unexpectedly: the values saved before stay, the ones only set go, and
// the walk reports the failure.
TEST_F(ScritturaControllo, UnGuastoLasciaSoloCioCheEraSalvato) {
  const auto controllo = [&](RigaInControllo& riga) -> std::optional<Scarto> {
    if (riga.field("NUM_RIGA").number() == 2) {
      riga.setField("IDAttivita", 7);
      riga.update();
      riga.setField("ProgrGiustificativo_VD", "000001");
      (void)riga.field("ColonnaCheNonEsiste");
    }
    return std::nullopt;
  };
  import::OpzioniControllo opzioni;
  opzioni.nome = "Prova";
  EXPECT_FALSE(cammina(controllo, opzioni));
  EXPECT_TRUE(ctx.ErroreImprevisto);
  EXPECT_EQ(scritto(), (Righe{{"1", "NULL", "null", "NULL", "NULL"},
                              {"2", "7", "integer", "NULL", "NULL"},
                              {"3", "NULL", "null", "NULL", "NULL"}}));
}

// Many rows: the values of the rows that pass are written a block at a time, yet every row
// ends with exactly its own, a refused row between them is written at once, a check that
// saves its row sees every earlier row written, and a failure keeps what the rows before it
// passed with.
TEST_F(ScritturaControllo, ValoriDiMolteRigheScrittiComeRigaPerRiga) {
  constexpr int kRighe = 150;
  for (const bool guasto : {false, true}) {
    SCOPED_TRACE(guasto ? "guasto alla riga 145" : "fino in fondo");
    connessione().execute("DELETE FROM GiustifCorsi_PROVVI");
    for (int riga = 1; riga <= kRighe; ++riga)
      mettiInAppoggio("GiustifCorsi_PROVVI", {{"GrupOpe_UT", "C"}, {"Operatore_UT", 777}},
                      {{"ProgrGiustificativo_UT", std::to_string(riga)}}, riga);
    std::vector<std::string> visti;
    const auto controllo = [&](RigaInControllo& riga) -> std::optional<Scarto> {
      const int numero = static_cast<int>(riga.field("NUM_RIGA").number());
      if (guasto && numero == 145) (void)riga.field("ColonnaCheNonEsiste");
      riga.setField("IDAttivita", std::to_string(numero));  // a whole-number text into a Long column
      riga.setField("ProgrGiustificativo_VD", "V" + std::to_string(numero));
      if (numero == 100 || numero == 140) {
        riga.update();
        visti.push_back(ComeTesto(
            connessione().scalar("SELECT count(*) FROM GiustifCorsi_PROVVI WHERE IDAttivita IS NOT NULL")));
      }
      if (numero % 100 == 7) return Scarto{"IDAttivita", "Rifiutata."};
      return std::nullopt;
    };
    import::OpzioniControllo opzioni;
    opzioni.nome = "Prova";
    EXPECT_EQ(cammina(controllo, opzioni), !guasto);
    EXPECT_EQ(visti, (std::vector<std::string>{"100", "140"}));
    Righe attese;
    for (int riga = 1; riga <= kRighe; ++riga) {
      const std::string n = std::to_string(riga);
      if (guasto && riga >= 145)
        attese.push_back({n, "NULL", "null", "NULL", "NULL"});
      else
        attese.push_back({n, n, "integer", "V" + n, riga % 100 == 7 ? "IDAttivita - Rifiutata." : "NULL"});
    }
    EXPECT_EQ(scritto(), attese);
  }
}

}  // namespace
}  // namespace vordan::testing
