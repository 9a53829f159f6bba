// The workstation id: the computer name when it can be read, else a name the user types.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cartella_temporanea.h"
#include "core/nome_postazione.h"
#include "platform/settings/computer_name.h"

namespace vordan::testing {
namespace {

// Message texts are compared exactly, spacing and apostrophes included.
constexpr const char* MessaggioErrore = "5  Impossibile leggere il nome del computer";
constexpr const char* MessaggioRicerca =
    "Si è verificato un errore mentre si cercava di risalire al nome di questa postazione.";
constexpr const char* MessaggioFine =
    "E'necessario rieseguire il programma e specificare un nome corretto";
// The prompt of the input box shown when the computer name cannot be read.
constexpr const char* Richiesta =
    "E' necessario specificare manualmente il nome della macchina.\r\n"
    "Se non si conosce il nome del PC in alternativa è possibile digitare il proprio Cognome "
    "es: PC_Rossi \r\n"
    "La lunghezza massima è di 20 caratteri";

// TearDown clears the computer-name override so that later tests do not see the last name set
// here.
class NomePostazione : public ProgrammaDiProva {
 protected:
  void TearDown() override {
    settings::setComputerNameOverride(std::nullopt);
    ProgrammaDiProva::TearDown();
  }
};

TEST_F(NomePostazione, ComputerNameOrTypedName) {
  struct Caso {
    const char* nome;
    std::string computer;
    std::string digitato;
    std::optional<std::string> atteso;  // nullopt: the program ends
    std::vector<std::string> messaggi;
  };
  // A 64-character host name must come back cut to 50.
  const std::string lungo(64, 'h');  // a Linux host name may exceed the 50-character column
  // Typed names are cut at 20 characters, not bytes. "Contabilità_Ufficio_" is 11 + 9 = 20
  // characters, with à counted once. An empty answer adds a third message and ends the program.
  const Caso casi[] = {
      {"readable name", "PC-UFFICIO", "", "PC-UFFICIO", {}},
      {"long host name cut to the column", lungo, "", std::string(50, 'h'), {}},
      {"typed 27 characters keep 20", "", "PC_Segreteria_Contabile_012", "PC_Segreteria_Contab",
       {MessaggioErrore, MessaggioRicerca}},
      {"characters, not bytes", "", "Contabilità_Ufficio_Tre", "Contabilità_Ufficio_",
       {MessaggioErrore, MessaggioRicerca}},
      {"empty answer ends", "", "", std::nullopt,
       {MessaggioErrore, MessaggioRicerca, MessaggioFine}},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    rt.clearRecord();
    settings::setComputerNameOverride(c.computer);
    // An answer is queued only when the name is empty, because only then is the user asked.
    if (c.computer.empty()) rt.queueInput(c.digitato);

    // A case with no expected name expects LeggiNomePostazione to throw EndProgram.
    if (c.atteso) {
      EXPECT_EQ(LeggiNomePostazione(), *c.atteso);
    } else {
      EXPECT_THROW(LeggiNomePostazione(), forms::EndProgram);
    }

    // Every message uses the default title and no icon. Their texts must match the case's list in
    // order.
    std::vector<std::string> messaggi;
    for (const auto& m : rt.messages) {
      EXPECT_EQ(m.title, forms::defaultTitle());
      EXPECT_EQ(m.icon, forms::Icon::None);
      messaggi.push_back(m.text);
    }
    EXPECT_EQ(messaggi, c.messaggi);
    // The input box is titled "ComputerName", shows Richiesta and offers an empty default.
    if (c.computer.empty()) {
      ASSERT_EQ(rt.inputs.size(), 1u);
      EXPECT_EQ(rt.inputs[0].title, "ComputerName");
      EXPECT_EQ(rt.inputs[0].prompt, Richiesta);
      EXPECT_EQ(rt.inputs[0].defaultValue, "");
    } else {
      EXPECT_TRUE(rt.inputs.empty());
    }
  }
}

}  // namespace
}  // namespace vordan::testing
