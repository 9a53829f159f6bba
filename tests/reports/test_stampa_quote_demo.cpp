// The draft statements on the demo dossiers, their reference tables loaded as the download
// loads them: every dossier prints, with and without shares, and the chart of sub-items
// comes out of every print (printed, not printed, failed) exactly as it went in, whether
// its sub-items carry macro-items (the grouped route) or none (empty text or Null).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/stato_globale.h"
#include "pratica_demo_prova.h"
#include "reports/riepilogo_conto_economico.h"
#include "reports/stampa_quote_parte.h"
#include "base_dati_core.h"
#include "platform/report/recording_report_output.h"
#include "platform/report/report_output.h"
#include "temp_folder.h"

namespace vordan::testing {
namespace {

namespace fs = std::filesystem;
using forms::Answer;
using reports::EsitoStampa;
using ::testing::HasSubstr;

class StampaQuoteDemo : public ConBaseDati {
 protected:
  void SetUp() override {
    ConBaseDati::SetUp();
    stato().gPercorsoDB = connessione().path().string();
    report::setReportOutput(&uscita);
    opzioni.destinazione = DestinazioneStampa::Pdf;
    opzioni.cartellaPdf = pdf.path();
  }
  void TearDown() override {
    report::setReportOutput(nullptr);
    ConBaseDati::TearDown();
  }

  // The working dossier as the print window hands it over: every activity, every share.
  static reports::CriteriStampaQuote criteriDiLavoro() {
    return reports::CriteriDellaPraticaDiLavoro(reports::TutteLeAttivita, true);
  }

  void caricaDemo(const std::string& pratica) {
    esegui("DELETE FROM Corsi");
    esegui("DELETE FROM GiustifCorsi");
    esegui("DELETE FROM ElencoGiustif");
    prova::caricaPraticaDemo(connessione(), cartella.path(), pratica);
    esegui("INSERT OR IGNORE INTO Operatore (GrupOpe, Operatore, Denominazione)"
           " VALUES ('A', 1234, 'Ente Demo')");
  }

  // One paid invoice with a share on each activity of the working dossier, on the first
  // sub-item of the first item the directive admits.
  static void quoteSuOgniAttivita() {
    esegui(
        "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
        " TipoGiustif, Descrizione, Data, NumFattura, Riferimento, DataQuietanza,"
        " ImportoTotaleEuro) VALUES ('A', 1234, '000101', '9999', 1, 'Docenza demo',"
        " '2001-11-20', 'F-101', 'Studio Rossi', '2001-11-30', 1000)");
    esegui(
        "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
        " IdAttivita, CodVoceSpesa, CodSottoVoceSpesa, QuotaParteEuro, RiconosciutoQuotaParte)"
        " SELECT 'A', 1234, '000101', '9999', c.IdAttivita, s.CodVoceSpesa,"
        " s.CodSottoVoceSpesa, 123.45, 0 FROM Corsi c, (SELECT s.CodVoceSpesa,"
        " s.CodSottoVoceSpesa FROM SottoVociSpesa s INNER JOIN VociSpesaDirettiva v"
        " ON v.CodVoceSpesa = s.CodVoceSpesa WHERE v.CodDocumento = ?1 AND v.AnnoGestione = ?2"
        " ORDER BY s.CodVoceSpesa, s.CodSottoVoceSpesa LIMIT 1) s WHERE c.NumPratica = ?3",
        {stato().gCodDiret, stato().gAnnGest, stato().gNumPratica});
  }

  // The chart byte by byte: every column's type and value, in the table's own row order.
  static std::string grafico() {
    std::string t;
    for (const auto& r :
         righe("SELECT rowid, quote(CodVoceSpesa), quote(CodSottoVoceSpesa),"
               " quote(Descrizione), quote(Note), quote(AssocVoceSpesa), quote(Delega),"
               " typeof(CodSottoVoceSpesa) FROM SottoVociSpesa ORDER BY rowid"))
      for (const auto& c : r) t += c + "|";
    return t;
  }

  std::vector<std::string> filePdf() const {
    std::vector<std::string> nomi;
    for (const auto& f : fs::directory_iterator(pdf.path()))
      nomi.push_back(f.path().filename().string());
    return nomi;
  }

  report::RecordingReportOutput uscita;
  TempFolder pdf;
  reports::OpzioniStampa opzioni;
};

// Every demo dossier prints: with nothing imported the empty statement (on Yes), with a
// share on each activity one statement per activity, and the income-statement summary;
// the chart is left as it was.
TEST_F(StampaQuoteDemo, EveryDemoDossierPrintsAndLeavesTheChartAsItWas) {
  for (const char* pratica : prova::PraticheDemo) {
    SCOPED_TRACE(pratica);
    caricaDemo(pratica);
    const std::string prima = grafico();
    ASSERT_FALSE(prima.empty());
    for (const auto& f : fs::directory_iterator(pdf.path())) fs::remove(f.path());
    rt.messages.clear();

    rt.queueAnswer(Answer::Yes);
    EXPECT_EQ(reports::StampaBozza(connessione(), criteriDiLavoro(), opzioni),
              EsitoStampa::Stampata);
    EXPECT_EQ(filePdf(), std::vector<std::string>{"StampaQP_Vuoto.pdf"});
    EXPECT_EQ(grafico(), prima);

    quoteSuOgniAttivita();
    const auto attivita = righe("SELECT count(*) FROM Corsi WHERE NumPratica = '" +
                                stato().gNumPratica + "'")[0][0];
    EXPECT_EQ(reports::StampaBozza(connessione(), criteriDiLavoro(), opzioni),
              EsitoStampa::Stampata);
    EXPECT_EQ(filePdf().size(), 1u + std::stoul(attivita));
    EXPECT_EQ(grafico(), prima);

    // The same statements on the printer (a preview asked for too: the statements are
    // always printed).
    uscita.reports.clear();
    reports::OpzioniStampa anteprima;
    anteprima.destinazione = DestinazioneStampa::Anteprima;
    EXPECT_EQ(reports::StampaBozza(connessione(), criteriDiLavoro(), anteprima),
              EsitoStampa::Stampata);
    EXPECT_EQ(uscita.reports.size(), std::stoul(attivita));
    for (const auto& r : uscita.reports)
      EXPECT_EQ(r.destination, report::RecordedReport::Destination::Printer);

    const StatoGlobale& st = stato();
    EXPECT_TRUE(reports::StampaContoEconomicoBozza(
        connessione(), {st.gNumPratica, st.gCodDiret, st.gAnnGest, ""}, opzioni));
    EXPECT_TRUE(fs::exists(pdf.path() / "StampaSez5C_RiepilogoC.pdf"));
    EXPECT_EQ(grafico(), prima);
    for (const auto& m : rt.messages)
      EXPECT_THAT(m.text, ::testing::Not(HasSubstr("Errore"))) << m.text;
  }
}

// The demo's chart as a download would bring it with macro-items, or with none: the print
// takes the grouped route only where a sub-item names an item of the chart, two sub-items
// grouped onto one macro-item and number do not clash, and whatever way the print ends
// (printed, not printed at the question, a statement that cannot be written, a database
// failure), the chart is the same, byte for byte, as before it.
TEST_F(StampaQuoteDemo, ChartComesBackExactlyFromEveryWayOutOfAPrint) {
  caricaDemo("2001-0203");
  quoteSuOgniAttivita();
  struct Grafico {
    const char* nome;
    std::string sql;  // run on the chart as the demo ships it
    bool raggruppato;
  };
  const Grafico grafici[] = {
      {"come scaricato", "", false},
      {"associazioni vuote", "UPDATE SottoVociSpesa SET AssocVoceSpesa = ''", false},
      {"associazioni Null", "UPDATE SottoVociSpesa SET AssocVoceSpesa = NULL", false},
      {"macrovoci", "", true},
  };
  for (const Grafico& g : grafici) {
    SCOPED_TRACE(g.nome);
    if (!g.sql.empty()) esegui(g.sql);
    if (g.raggruppato) {
      // Reloaded from the administration's file, position 4 the macro-item: a/1 and b/1
      // both under d (one line of the grouped chart), b/2 under c.
      std::ofstream(cartella.path() / "aggiorna.tab");
      std::ofstream(cartella.path() / "SottoVociSpesa.txt", std::ios::binary)
          << "#a#,#1#,#Progettazione dell'intervento#,##,#d#\r\n"
             "#b#,#1#,#Docenza#,##,#d#\r\n"
             "#b#,#2#,#Tutoraggio#,##,#c#\r\n";
      ASSERT_TRUE(dossiers::InstallaAggiornaTabelleScarico(
          connessione(), cartella.path(), dossiers::ModuloScarico::Intestatario));
    }
    const std::string prima = grafico();
    const std::string modello = g.raggruppato ? "StampaQP_PienoAssoc" : "StampaQP_Pieno";
    for (const auto& f : fs::directory_iterator(pdf.path())) fs::remove(f.path());

    EXPECT_EQ(reports::StampaBozza(connessione(), criteriDiLavoro(), opzioni),
              EsitoStampa::Stampata);
    ASSERT_FALSE(filePdf().empty());
    for (const std::string& nome : filePdf()) EXPECT_EQ(nome.rfind(modello + "_", 0), 0u) << nome;
    EXPECT_EQ(grafico(), prima);

    // Not printed: nothing selected and No at the question.
    auto nessuna = criteriDiLavoro();
    nessuna.tutte = false;
    esegui("UPDATE ElencoGiustif SET DataQuietanza = NULL");
    rt.queueAnswer(Answer::No);
    EXPECT_EQ(reports::StampaBozza(connessione(), nessuna, opzioni), EsitoStampa::NonStampata);
    EXPECT_EQ(grafico(), prima);
    esegui("UPDATE ElencoGiustif SET DataQuietanza = '2001-11-30'");

    // A statement that cannot be written.
    reports::OpzioniStampa altrove = opzioni;
    altrove.cartellaPdf = pdf.path() / "manca";
    EXPECT_EQ(reports::StampaBozza(connessione(), criteriDiLavoro(), altrove),
              EsitoStampa::NonRiuscita);
    EXPECT_EQ(grafico(), prima);

    // The database fails in the middle of the print.
    esegui("CREATE TEMP TRIGGER guasto BEFORE INSERT ON SommaVociCorsi"
           " BEGIN SELECT RAISE(ABORT, 'guasto'); END");
    EXPECT_ANY_THROW(reports::StampaBozza(connessione(), criteriDiLavoro(), opzioni));
    esegui("DROP TRIGGER guasto");
    EXPECT_EQ(grafico(), prima);
  }
}

}  // namespace
}  // namespace vordan::testing
