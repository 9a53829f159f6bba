// The income-statement summary of "Stampa Quote Parte" on the dossier whose directive groups
// its items: sent to the printer, but shown in a preview when the program runs with DEBUG.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comandi_form.h"
#include "core/stato_globale.h"
#include "platform/report/recording_report_output.h"
#include "pratica_demo.h"
#include "quote.h"
#include "stampe.h"

namespace vordan::percorsi {
namespace {

using Destinazione = report::RecordedReport::Destination;

class RiepilogoAnteprima : public PercorsoSuPraticaConQuote {};

TEST_P(RiepilogoAnteprima, ThePrinterTakesTheSummaryButUnderDebugAPreviewShowsIt) {
  struct Caso {
    const char* rigaComando;
    Destinazione attesa;
  };
  for (const Caso caso : {Caso{"", Destinazione::Printer}, Caso{"DEBUG", Destinazione::Preview}}) {
    SCOPED_TRACE(caso.rigaComando);
    if (caso.rigaComando != stato().gRigaComando) {
      ASSERT_TRUE(avvioConRigaComando(caso.rigaComando)) << ::testing::PrintToString(notizie());
    }
    report::RecordingReportOutput uscita;
    report::setReportOutput(&uscita);
    inFinestra("StQuoteParte", [this](forms::Form& f) {
      stampaRiepilogo(*this, f);
      prova::clicca(f, "cmdAnnul");
    });
    rt.clearRecord();
    premiComando("cmdStampa");
    ASSERT_EQ(uscita.reports.size(), 1u) << ::testing::PrintToString(notizie());
    EXPECT_EQ(uscita.reports.front().destination, caso.attesa);
    EXPECT_FALSE(uscita.reports.front().report.html.empty());
    EXPECT_TRUE(mostrato("Stampa effettuata.")) << ::testing::PrintToString(notizie());
  }
}

INSTANTIATE_TEST_SUITE_P(Raggruppata, RiepilogoAnteprima, ::testing::Values(praticaDemo("2001/0405")),
                         [](const auto& info) { return info.param.nome(); });

}  // namespace
}  // namespace vordan::percorsi
