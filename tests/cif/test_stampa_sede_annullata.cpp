// Prints of the CIF windows cancelled at the print dialog: the head-office shares and the
// chart end quietly, and the head-office print gives its connection back as ever.
#include <gtest/gtest.h>

#include <QPushButton>

#include "base_dati_core.h"
#include "cif/frm_grafico.h"
#include "cif/stampa_quote_sede.h"
#include "core/cfileini.h"
#include "core/connessioni.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/report/recording_report_output.h"

namespace vordan::testing {
namespace {

class StampaSedeAnnullata : public ConBaseDati {
 protected:
  void SetUp() override {
    ConBaseDati::SetUp();
    auto& s = stato();
    s.gPercorsoDB = connessione().path().string();
    s.gPostazione = "SRV";
    s.gRuoloPostazione = "SERVER";
    writeBytes(cartella / "Vordan.INI",
               "[Installazione]\r\nTipo=Multiutenza\r\nPROVIDER=Microsoft.Jet.OLEDB.4.0\r\n");
    fileINI().setNomeFile("Vordan.INI");
    // Installs the recorder as the global report output; with cancelledPrints at 1, the tests
    // below expect one print to come back cancelled and counted in cancelled.
    report::setReportOutput(&uscita);
    uscita.cancelledPrints = 1;
  }
  void TearDown() override {
    // Clears the global output before the base teardown, since uscita is a member and is destroyed
    // with the fixture; the global pointer would otherwise outlive it.
    report::setReportOutput(nullptr);
    ConBaseDati::TearDown();
  }

  report::RecordingReportOutput uscita;
};

TEST_F(StampaSedeAnnullata, HeadOfficeSharesEndWithoutTheFailureMessage) {
  // A document and its head-office share of 100.5 euro for the year 2010, so the print of that
  // year has a row to print.
  esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
         " TipoGiustif, Descrizione, Data, NumFattura, Riferimento, DataQuietanza)"
         " VALUES ('A', 123, '000001', '9999', 1, 'Affitto sede', '2010-03-05', 'F1',"
         " 'Fornitore', '2010-03-05')");
  esegui("INSERT INTO GiustifSede (GrupOpe, Operatore, ProgrGiustificativo, CodVoceSpesa,"
         " CodSottoVoceSpesa, AnnualitaCif, QuotaParteEuro) VALUES ('A', 123, '000001', 'e', 31,"
         " '2010', 100.5)");
  int ricariche = 0;
  RichiestaStampaQuoteSede richiesta;
  richiesta.annualita = "2010";
  richiesta.postazione = "SRV";
  richiesta.ruoloPostazione = "SERVER";
  // Counts the reloads of the summary; the cancelled print still reloads it exactly once.
  richiesta.ricaricaRiepilogo = [&] { ++ricariche; };
  // Yes to the confirmation, which is the single YesNo box recorded below; no failure box follows
  // the cancel.
  rt.queueAnswer(forms::Answer::Yes);
  EXPECT_EQ(StampaQuoteSede(richiesta), EsitoStampaQuoteSede::Annullata);
  EXPECT_EQ(uscita.cancelled, 1);
  // Only the confirmation was asked.
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].buttons, forms::Buttons::YesNo);
  EXPECT_EQ(ricariche, 1);
  // After the cancelled print the connection is open again and back in shared mode.
  EXPECT_TRUE(connessione().isOpen());
  EXPECT_EQ(connessione().mode(), db::Mode::Shared);
}

TEST_F(StampaSedeAnnullata, ChartEndsQuietly) {
  cif::Grafico finestra;
  finestra.load();
  // The click on Command1 meets the cancel; the later click on Command3 leaves exactly one
  // recorded report and no message box at all.
  finestra.control<QPushButton>("Command1")->click();
  EXPECT_EQ(uscita.cancelled, 1);
  finestra.control<QPushButton>("Command3")->click();
  EXPECT_EQ(uscita.reports.size(), 1u);
  EXPECT_TRUE(rt.messages.empty());
}

}  // namespace
}  // namespace vordan::testing
