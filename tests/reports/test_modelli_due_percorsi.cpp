// Every report template on realistic data, through both paths to the page. Our own layout
// copies rules the toolkit keeps to itself (its rounding, margins, column shares), so a
// toolkit that changes them must fail here: each report our layout reads prints every word
// where Qt's text document puts it, as `pdftotext -bbox` reads them; the templates that
// always go through the text document are printed and read back.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cif/grafico_cif.h"
#include "cif/stampa_quote_sede.h"
#include "core/controllo_report.h"
#include "core/stampa_report.h"
#include "core/stato_globale.h"
#include "parole_pdf.h"
#include "percorsi_stampa.h"
#include "platform/db/connection.h"
#include "platform/text/date.h"
#include "pratica_demo_prova.h"
#include "reports/riepilogo_conto_economico.h"
#include "reports/stampa_quote_parte.h"
#include "test_stampa_quote_prova.h"

namespace vordan::testing {
namespace {

namespace fs = std::filesystem;
using reports::EsitoStampa;

// How the reports of a template reach the page.
enum class Via { NostroImpaginatore, DocumentoDiTesto };

// Each report printed: by our layout and compared word by word with the text document, or
// by the text document and read back.
void stampaDueVolte(const std::vector<report::RecordedReport>& stampati, Via via,
                    const fs::path& cartella) {
  ASSERT_FALSE(stampati.empty());
  for (const report::RecordedReport& stampato : stampati) {
    const report::RenderedReport& r = stampato.report;
    SCOPED_TRACE(r.title);
    if (via == Via::NostroImpaginatore) {
      ASSERT_TRUE(ownLayoutTakes(r));
      expectSameWords(printPdf(r, cartella / "nostro.pdf", true),
                      printPdf(r, cartella / "qt.pdf", false));
    } else {
      EXPECT_FALSE(report::readByOwnLayout(r.html));
      EXPECT_GT(parolePdf(printPdf(r, cartella / "qt.pdf", true)).size(), 5u);
    }
  }
}

// Documents of a training course as an operator keeps them: long descriptions, suppliers,
// invoice numbers and amounts of every size, one not yet paid.
struct DocumentoDemo {
  const char* progr;
  const char* descrizione;
  const char* fornitore;
  const char* numero;
  double importo;
  const char* quietanza;  // "" not paid
};
const DocumentoDemo kDocumentiDemo[] = {
    {"000201", "Docenza modulo 3: sicurezza sui luoghi di lavoro (12 ore)",
     "Studio Lusverano di Aldo Ferrante", "12/2001", 1440.00, "2001-10-31"},
    {"000202", "Affitto aula didattica, ottobre 2001", "Immobiliare Pieve Orvalda S.r.l.",
     "FT-2001/000877", 23500.50, "2001-11-05"},
    {"000203", "Materiale di consumo (toner, carta, cancelleria)", "Cartoleria Valdrena", "A-55",
     318.27, ""},
    {"000204",
     "Tutoraggio d'aula e coordinamento didattico del percorso integrato per persone "
     "svantaggiate",
     "Cooperativa sociale Corvaldina", "2001/44", 512000.00, "2001-12-20"},
    {"000205", "Pubblicità del corso su \"Gazzetta di Valdrena\" & sito",
     "Tipografia Selvadora S.n.c.", "310", 980.40, "2001-11-30"},
};

class ModelliSuPraticheDemo : public ConBaseDati,
                              public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    ConBaseDati::SetUp();
    stato().gPercorsoDB = connessione().path().string();
    report::setReportOutput(&uscita);
    opzioni.destinazione = DestinazioneStampa::Stampante;
  }
  void TearDown() override {
    report::setReportOutput(nullptr);
    ConBaseDati::TearDown();
  }

  // The documents above, each shared among every activity of the working dossier on a
  // sub-item the directive admits (a different one for each document).
  static void quoteRealistiche() {
    const StatoGlobale& s = stato();
    const auto sottoVoci = righe(
        "SELECT s.CodVoceSpesa, s.CodSottoVoceSpesa FROM SottoVociSpesa s INNER JOIN"
        " VociSpesaDirettiva v ON v.CodVoceSpesa = s.CodVoceSpesa WHERE v.CodDocumento = " +
        std::to_string(s.gCodDiret) + " AND v.AnnoGestione = '" + s.gAnnGest +
        "' ORDER BY s.CodVoceSpesa, s.CodSottoVoceSpesa");
    ASSERT_FALSE(sottoVoci.empty());
    db::Transaction scrittura(connessione());
    std::size_t k = 0;
    for (const DocumentoDemo& d : kDocumentiDemo) {
      esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
             " TipoGiustif, Descrizione, Data, NumFattura, Riferimento, DataQuietanza,"
             " ImportoTotaleEuro) VALUES ('A', 1234, ?1, '9999', 1, ?2, '2001-10-15', ?3, ?4,"
             " ?5, ?6)",
             {d.progr, d.descrizione, d.numero, d.fornitore,
              *d.quietanza ? Variant(d.quietanza) : Variant(Null{}), d.importo});
      const auto& sv = sottoVoci[k++ % sottoVoci.size()];
      esegui("INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
             " IdAttivita, CodVoceSpesa, CodSottoVoceSpesa, QuotaParteEuro,"
             " RiconosciutoQuotaParte) SELECT 'A', 1234, ?1, '9999', IdAttivita, ?2, ?3,"
             " round(?4 / 4, 2), 0 FROM Corsi WHERE NumPratica = ?5",
             {d.progr, sv[0], sv[1], d.importo, s.gNumPratica});
    }
    scrittura.commit();
  }

  report::RecordingReportOutput uscita;
  reports::OpzioniStampa opzioni;
  TempFolder pdf;
};

// Each demo dossier: its statements plain and grouped under a macro-item, and its summary.
TEST_P(ModelliSuPraticheDemo, StatementsAndSummary) {
  prova::caricaPraticaDemo(connessione(), cartella.path(), GetParam());
  esegui("INSERT OR IGNORE INTO Operatore (GrupOpe, Operatore, Denominazione)"
         " VALUES ('A', 1234, 'Ente di formazione Valdrena')");
  quoteRealistiche();
  const auto criteri = reports::CriteriDellaPraticaDiLavoro(reports::TutteLeAttivita, true);

  ASSERT_EQ(reports::StampaBozza(connessione(), criteri, opzioni), EsitoStampa::Stampata);
  stampaDueVolte(uscita.reports, Via::NostroImpaginatore, pdf.path());

  uscita.reports.clear();
  esegui("UPDATE SottoVociSpesa SET AssocVoceSpesa = (SELECT max(CodVoceSpesa) FROM VociSpesa)"
         " WHERE CodVoceSpesa <> (SELECT max(CodVoceSpesa) FROM VociSpesa)");
  ASSERT_EQ(reports::StampaBozza(connessione(), criteri, opzioni), EsitoStampa::Stampata);
  ASSERT_FALSE(uscita.reports.empty());
  EXPECT_EQ(uscita.reports.front().report.title, "StampaQP_PienoAssoc");
  stampaDueVolte(uscita.reports, Via::NostroImpaginatore, pdf.path());

  uscita.reports.clear();
  const StatoGlobale& s = stato();
  ASSERT_TRUE(reports::StampaContoEconomicoBozza(
      connessione(), {s.gNumPratica, s.gCodDiret, s.gAnnGest, ""}, opzioni));
  stampaDueVolte(uscita.reports, Via::DocumentoDiTesto, pdf.path());
}

INSTANTIATE_TEST_SUITE_P(PraticheDemo, ModelliSuPraticheDemo,
                         ::testing::ValuesIn(prova::PraticheDemo),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string nome = info.param;
                           for (char& c : nome)
                             if (c == '-') c = '_';
                           return nome;
                         });

class ModelliSuPraticaDiProva : public ConPraticaDiProva {
 protected:
  void SetUp() override {
    ConPraticaDiProva::SetUp();
    opzioni.destinazione = DestinazioneStampa::Stampante;
  }
};

// The empty statement, one of many pages (a page break inside the table, its header row
// repeated), and the templates of the other windows: the head-office shares, the CIF choice
// chart and the printing chain's own test.
TEST_F(ModelliSuPraticaDiProva, EmptyManyPagesAndTheOtherWindows) {
  criteri.corsoScelto = "999";
  rt.queueAnswer(forms::Answer::Yes);
  ASSERT_EQ(reports::StampaBozza(connessione(), criteri, opzioni), EsitoStampa::Stampata);
  stampaDueVolte(uscita.reports, Via::NostroImpaginatore, pdf.path());

  uscita.reports.clear();
  {
    db::Transaction riempimento(connessione());
    for (int i = 0; i < 150; ++i) {
      const std::string progr = std::to_string(100000 + i);
      documento(progr, "9999", 1 + i % 3,
                i % 7 == 0 ? "Docenza: modulo di saldatura a filo continuo, ore " +
                                 std::to_string(i) + " del calendario approvato"
                           : "Ora di docenza " + std::to_string(i),
                "2008-07-01", "", "");
      quota(progr, "9999", 502, i % 5 == 0 ? "b" : "a", 1, 1.5 + i * 1013.25);
    }
    riempimento.commit();
  }
  criteri.corsoScelto = "502";
  ASSERT_EQ(reports::StampaBozza(connessione(), criteri, opzioni), EsitoStampa::Stampata);
  ASSERT_EQ(uscita.reports.size(), 1u);
  stampaDueVolte(uscita.reports, Via::NostroImpaginatore, pdf.path());
  EXPECT_GE(parolePdf(pdf.path() / "nostro.pdf").back().pagina, 3);

  uscita.reports.clear();
  stato().gStampaRiuscita = true;
  DatiStampaQuoteSede sede;
  sede.annualita = "2008";
  sede.righe = {{1, "000001", "Fattura", "F000001", "Aula", "01/02/2008", "Fornitore",
                 "01234567890", "05/03/2008", "e", 31, "CIF", 100.5},
                {2, "000004", "Fattura", "F000004", "Docente partner", "01/02/2008",
                 "Fornitore", "", "02/05/2008", "e", 31, "CIF", 200}};
  sede.totaliVoce = {{"e", 31, "CIF", 300.5, 2}};
  sede.totaleAnnualitaEuro = 300.5;
  StampaModelloQuoteSede(sede, {});
  ASSERT_TRUE(stato().gStampaRiuscita);

  const auto giorno = [](int a, int m, int g) { return Variant(*Date::fromParts(a, m, g)); };
  cif::StampaPaginaGrafico(
      cif::GraficoEtichette({{giorno(2009, 1, 1), giorno(2009, 12, 31), Variant("S"),
                              Variant("2009/0203"), Variant(60), Variant("2009")},
                             {giorno(2010, 1, 1), giorno(2011, 6, 30), Variant("N"),
                              Variant("2010/0047"), Variant(60), Variant("2010")}}),
      "Grafico");

  ControlloReport crStampa;
  stato().gParametriReport = {{"TipoStampa", "BOZZA-Vordan"}};
  StampaReportConParametri("ProvaStampa", "", crStampa, "Stampa", true);
  ASSERT_TRUE(stato().gStampaRiuscita);

  ASSERT_EQ(uscita.reports.size(), 3u);
  stampaDueVolte(uscita.reports, Via::DocumentoDiTesto, pdf.path());
}

}  // namespace
}  // namespace vordan::testing
