// Time on the user's roads: dates typed at the edges of the calendar, stored as typed or
// refused with the editor's own message.
#include <gtest/gtest.h>

#include <string>

#include "comandi_form.h"
#include "documenti.h"

namespace vordan::percorsi {
namespace {

class Tempi : public Percorso {
 protected:
  void SetUp() override {
    Percorso::SetUp();
    pratica = praticheDemo().front();
    ASSERT_NO_FATAL_FAILURE(primoAvvioConPraticaScelta(pratica));
    rt.clearRecord();
  }
  PraticaDemo pratica;
};

// A date typed into the document's date box: stored as typed, or refused with the editor's
// message and nothing stored.
TEST_F(Tempi, EdgeDatesAreStoredAsTypedOrRefused) {
  struct Caso {
    const char* digitata;
    const char* memorizzata;  // nullptr: refused
  };
  const Caso casi[] = {
      {"29022024", "2024-02-29"}, {"01011900", "1900-01-01"}, {"31129999", "9999-12-31"},
      {"01012027", "2027-01-01"}, {"29022023", nullptr},      {"31042024", nullptr},
      {"00000000", nullptr},      {"31121899", nullptr},      {"30022024", nullptr},
  };
  bool aperto = false;
  inFinestra("CercaDaMain", [&](forms::Form& registro) {
    aperto = true;
    int n = 0;
    for (const Caso& c : casi) {
      SCOPED_TRACE(c.digitata);
      rt.clearRecord();
      DocumentoDigitato d{.tipo = "1", .numero = "FT " + std::to_string(++n), .data = c.digitata,
                          .descrizione = "Noleggio proiettore", .fornitore = "Ottica Fenari",
                          .codFisc = "01234560978", .imponibile = "100", .iva = "22"};
      if (c.memorizzata) {
        ASSERT_NO_FATAL_FAILURE(nuovoDocumento(*this, registro, d));
        EXPECT_EQ(valore("SELECT Data FROM ElencoGiustif WHERE NumFattura = '" + d.numero + "'"), c.memorizzata);
        continue;
      }
      // Filled in as a document that is stored, but for its date.
      inFinestra("Fatture", [&](forms::Form& f) {
        ASSERT_NO_FATAL_FAILURE(compilaDocumento(*this, f, d));
        prova::clicca(f, "cmd_salva");
        EXPECT_TRUE(f.isLoaded());
      });
      prova::clicca(registro, "cmd_Nuovo");
      EXPECT_TRUE(mostrato("E' stata indicata una data del giustificativo non corretta"))
          << ::testing::PrintToString(notizie());
      EXPECT_EQ(valore("SELECT count(*) FROM ElencoGiustif WHERE NumFattura = '" + d.numero + "'"), "0");
    }
  });
  premiComando("cmdGiustificativi");
  ASSERT_TRUE(aperto) << ::testing::PrintToString(notizie());
}

}  // namespace
}  // namespace vordan::percorsi
