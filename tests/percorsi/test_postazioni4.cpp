// A CLIENT asked for the SERVER's own commands (download, import/export, backup,
// compaction, statements, emptying): each is refused in its own words, no window opens and
// nothing is touched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "esportazione.h"
#include "postazione_uccisa.h"
#include "quote.h"

namespace vordan::percorsi {
namespace {

// One refused command's case: `nome` names the test instance, `pulsante` is pressed on the main
// window, and `titolo` and `testo` are the single message expected.
struct RifiutoDelClient {
  const char* nome;
  const char* pulsante;  // the main window's command
  const char* titolo;  // "": the program's own title
  const char* testo;
};

class ComandoSuClient : public PercorsoConQuote, public ::testing::WithParamInterface<RifiutoDelClient> {
 protected:
  // Counts the recorded events whose text starts with '[', taken before and after the press so
  // that an unchanged count shows no window opened.
  int finestreAperte() {
    int n = 0;
    for (const std::string& e : eventi())
      if (!e.empty() && e[0] == '[') ++n;
    return n;
  }
};

TEST_P(ComandoSuClient, IsRefusedWithItsWordsAndTouchesNothing) {
  const Righe documenti = documentiEsportati(*this);
  impostaPostazione(*this, "Multiutenza", "CLIENT");
  ASSERT_TRUE(secondoAvvio()) << ::testing::PrintToString(notizie());
  // The start's own messages are cleared, so the one message required below can only be the
  // command's refusal.
  rt.clearRecord();
  const int finestre = finestreAperte();
  premiComando(GetParam().pulsante);
  ASSERT_EQ(rt.messages.size(), 1u) << ::testing::PrintToString(notizie());
  // An empty `titolo` leaves the title unchecked, as in the Svuotamento case, whose refusal
  // carries the program's own title.
  if (*GetParam().titolo) {
    EXPECT_EQ(rt.messages.front().title, GetParam().titolo);
  }
  EXPECT_EQ(rt.messages.front().text, GetParam().testo);
  EXPECT_EQ(finestreAperte(), finestre);
  EXPECT_EQ(documentiEsportati(*this), documenti);
  // The refused command must also leave no working files in the demo folder.
  EXPECT_EQ(avanziDiLavoro(demo()), std::vector<std::string>{});
}

// The refusal text shared by five of the six cases; emptying has its own words.
const char* const SoloServer = "Questa funzione è abilitata solo per la postazione 'SERVER'";

INSTANTIATE_TEST_SUITE_P(
    Comandi, ComandoSuClient,
    ::testing::Values(RifiutoDelClient{"Scarico", "cmdRilascio", "Postazione 'CLIENT'.", SoloServer},
                      RifiutoDelClient{"ImportaEsporta", "cmdImportaEsporta", "Postazione 'CLIENT'.", SoloServer},
                      RifiutoDelClient{"Backup", "cmdBackup", "Postazione 'CLIENT'.", SoloServer},
                      RifiutoDelClient{"Compattazione", "SSCommand1", "Postazione 'CLIENT'.", SoloServer},
                      RifiutoDelClient{"Stampa", "cmdStampa", "Postazione 'CLIENT'.", SoloServer},
                      RifiutoDelClient{"Svuotamento", "CmdSvuotaDB", "",
                                       "Funzionalità disponibile solo per installazioni tipo 'SERVER'."}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace vordan::percorsi
