// The dossier choice and the register: documents of every type entered through the editor
// as the user types them, a credit note on an invoice, an invoice marked as CIF; the
// register's search and delete.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comandi_form.h"
#include "core/stato_globale.h"
#include "documenti.h"
#include "documents/finestra_cerca_da_main.h"

namespace vordan::percorsi {
namespace {

// Fixture for the register tests: each test starts with the first demo dossier downloaded and
// chosen as the working one, and the record of what setup showed is cleared.
class Documenti : public Percorso {
 protected:
  // The first run, the download of the first own dossier and its choice.
  void SetUp() override {
    Percorso::SetUp();
    pratica = praticheDemo().front();
    ASSERT_NO_FATAL_FAILURE(primoAvvioConPraticaScelta(pratica));
    rt.clearRecord();
  }
  // Opens the register from the main window; `azione` is the user's part in it.
  void registro(std::function<void(documents::CercaDaMain&)> azione) {
    bool aperto = false;
    // The handler is registered before the command that opens the register, because the window
    // comes up during premiComando; `aperto` tells whether it ever did.
    inFinestra("CercaDaMain", [&](forms::Form& f) {
      aperto = true;
      auto* r = dynamic_cast<documents::CercaDaMain*>(&f);
      // A failing assertion here ends only this lambda, so `aperto` is already true and the outer
      // check still passes.
      ASSERT_NE(r, nullptr);
      azione(*r);
    });
    premiComando("cmdGiustificativi");
    ASSERT_TRUE(aperto) << ::testing::PrintToString(notizie());
  }
  // Progressive numbers of the grid's rows, in the order the grid shows them.
  static std::vector<std::string> numeri(const documents::CercaDaMain& r) {
    std::vector<std::string> n;
    for (const auto& riga : r.righe()) n.push_back(std::string(riga.progrGiustificativo()));
    return n;
  }
  PraticaDemo pratica;
};

TEST_F(Documenti, TheChoiceMakesTheDossierTheWorkingOne) {
  EXPECT_EQ(stato().gNumPratica, pratica.numPratica);
  EXPECT_EQ(std::to_string(stato().gCodDiret), pratica.codDiret);
  EXPECT_EQ(stato().gAnnGest, pratica.annGest);
  EXPECT_TRUE(stato().gPraticaCaricata);
}

TEST_F(Documenti, EveryTypeIsEnteredAsTypedAndStoredWithItsAmounts) {
  registro([&](documents::CercaDaMain& r) {
    // The demo documents get progressive numbers in entry order: the credit note is the fourth and
    // the CIF invoice the fifth.
    for (const DocumentoDigitato& d : documentiDemo()) ASSERT_NO_FATAL_FAILURE(nuovoDocumento(*this, r, d));
  });
  // Every demo document is stored under AnnualitaCif '9999'. The credit note (type 4) carries its
  // invoice's number and date, and only the last invoice is marked CIF ('S').
  EXPECT_EQ(
      righe("SELECT ProgrGiustificativo, TipoGiustif, NumFattura, Data, Riferimento, "
            "Riferimento_CodFisc, ImponibileTotEuro, IVATotEuro, ImportoTotaleEuro, "
            "DataQuietanza, CostoIndirettoFunzionamento, NumFatturaAcc, DataFatturaAcc "
            "FROM ElencoGiustif WHERE AnnualitaCif = '9999' ORDER BY 1"),
      (Righe{{"000001", "1", "FT 118", "2001-10-15", "Immobiliare Valmora", "01234560978", "1200",
              "240", "1440", "2001-10-30", "N", "NULL", "NULL"},
             {"000002", "2", "NULL", "2001-10-31", "Rossi Mario", "RSSMRA70A01V501U", "850", "0",
              "850", "2001-10-31", "N", "NULL", "NULL"},
             {"000003", "3", "NULL", "2001-11-05", "Bianchi Anna", "BNCNNA75C41V501Z", "45.5", "0",
              "45.5", "2001-11-06", "N", "NULL", "NULL"},
             {"000004", "4", "NC 7", "2001-10-20", "Immobiliare Valmora", "01234560978", "200",
              "40", "240", "2001-10-25", "N", "FT 118", "2001-10-15"},
             {"000005", "1", "FT 120", "2001-11-20", "Servizi Pulizia Alpe", "02345670985", "500",
              "100", "600", "2001-11-30", "S", "NULL", "NULL"}}))
      << ::testing::PrintToString(notizie());
}

TEST_F(Documenti, TheRegistersSearchFindsTypedTextAndDeleteRemovesTheDocument) {
  registro([&](documents::CercaDaMain& r) {
    for (const DocumentoDigitato& d : documentiDemo()) {
      // Only the type "1" documents are entered, FT 118 and FT 120, which become 000001 and
      // 000002.
      if (d.tipo == "1") {
        ASSERT_NO_FATAL_FAILURE(nuovoDocumento(*this, r, d));
      }
    }
    ASSERT_NO_FATAL_FAILURE(scegliVoce(r, "cmb_fattura", "1 -"));
    ASSERT_EQ(numeri(r), (std::vector<std::string>{"000001", "000002"}));

    rt.clearRecord();
    // The lowercase "pulizia" finds "Servizi Pulizia Alpe", the reference of 000002 only.
    digita(r, "txt_cerca", "pulizia");
    prova::clicca(r, "cmdCerca2");
    EXPECT_EQ(numeri(r), (std::vector<std::string>{"000002"})) << ::testing::PrintToString(notizie());

    digita(r, "txt_cerca", "nessuno");
    prova::clicca(r, "cmdCerca2");
    // A search with no match leaves the full type 1 list, not the previous result.
    EXPECT_TRUE(mostrato("Nessun giustificativo trovato")) << ::testing::PrintToString(notizie());
    EXPECT_EQ(numeri(r), (std::vector<std::string>{"000001", "000002"}));

    // Row 1 is 000002. The answer to the confirmation is queued before the click, since the
    // question comes up during the delete.
    ASSERT_NO_FATAL_FAILURE(prova::cliccaRiga(r, "grdGiustif", 1));
    rt.clearRecord();
    rispondi("Confermi cancellazione giustificativo ?", forms::Answer::Yes);
    prova::clicca(r, "Cmd_Cancella");
    EXPECT_EQ(numeri(r), (std::vector<std::string>{"000001"})) << ::testing::PrintToString(notizie());
  });
  // Checked after the register closes: the deleted document is gone from the table, not just from
  // the grid.
  EXPECT_EQ(righe("SELECT ProgrGiustificativo FROM ElencoGiustif WHERE AnnualitaCif = '9999'"),
            (Righe{{"000001"}}));
}

}  // namespace
}  // namespace vordan::percorsi
