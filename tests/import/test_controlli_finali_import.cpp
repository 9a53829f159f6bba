// The guards of the import into an empty database: the precheck, and the closing checks
// that stop at the first anomaly with one message and one framed block in the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>

#include "base_dati_core.h"
#include "core/stato_globale.h"
#include "import/contesto_import.h"
#include "import/controlli_finali_import.h"
#include "platform/text/textfile.h"

namespace vordan::testing {
namespace {

using import::ContestoImport;

class ControlliFinaliImport : public ConBaseDati {
 protected:
  void SetUp() override {
    ConBaseDati::SetUp();
    ctx.PercorsoFileLog = (cartella.path() / "import.log").string();
    ctx.CodDiretFile = "12";
    ctx.AnnGestFile = 2009;
  }

  // A consistent result of an import: one paid invoice with a partner of its activity, a
  // delegated share on a delegable item, a head-office share, the CIF pool with a share on
  // the CIF item 'F' for the CIF year 2008, an operator without flat-rate CIF.
  static void importazioneCoerente() {
    esegui("INSERT INTO Operatore (GrupOpe, Operatore, ForfaitCIF) VALUES ('C', 777, 'N')");
    esegui("INSERT INTO VociSpesaDirettiva (CodVoceSpesa, CodDocumento, AnnoGestione, CostoIndirettoFunzionamento)"
           " VALUES ('E', 12, '2009', 'N'), ('F', 12, '2009', 'S'), ('G', 13, '2009', 'N')");
    esegui("INSERT INTO SottoVociSpesa (CodVoceSpesa, CodSottoVoceSpesa, Descrizione)"
           " VALUES ('E', 1, 'Docenza'), ('F', 1, 'Costi indiretti'), ('G', 1, 'Altro')");
    esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, TipoGiustif, NumFattura,"
           " Data, Riferimento_CodFisc, PartnerCodFiscale, DataQuietanza, ImportoParzialeEuro) VALUES"
           " ('C', 777, '000001', '9999', 1, 'F1', '2009-01-10', 'RSSMRA', 'PARTNER1', '2009-02-01', 10),"
           " ('C', 777, '000000', '2008', 1, NULL, NULL, NULL, NULL, NULL, 0),"
           " ('C', 777, '000000', '0000', 1, NULL, NULL, NULL, NULL, NULL, 0)");
    esegui("INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, CodVoceSpesa,"
           " CodSottoVoceSpesa, AnnualitaCif, QPdelegata) VALUES ('C', 777, '000001', 501, 'E', 1, '9999', 'S'),"
           " ('C', 777, '000000', 501, 'F', 1, '2008', 'N')");
    esegui("INSERT INTO GiustifSede (GrupOpe, Operatore, ProgrGiustificativo, CodVoceSpesa, CodSottoVoceSpesa,"
           " AnnualitaCif) VALUES ('C', 777, '000001', 'F', 1, '2008')");
    esegui("INSERT INTO CorsiPartner (IdAttivita, CodFiscale, Denominazione) VALUES (501, 'PARTNER1', 'Partner')");
    esegui("INSERT INTO CorsiVociDelega (IdAttivita, CodVoceSpesa, CodSottoVoceSpesa) VALUES (501, 'E', 1)");
  }

  // Runs the statements of `istruzioni`, separated by ";".
  static void eseguiTutte(const std::string& istruzioni) {
    std::size_t inizio = 0;
    while (inizio < istruzioni.size()) {
      const std::size_t fine = std::min(istruzioni.find(';', inizio), istruzioni.size());
      esegui(std::string_view(istruzioni).substr(inizio, fine - inizio));
      inizio = fine + 1;
    }
  }

  bool logScritto() const { return std::filesystem::exists(ctx.PercorsoFileLog); }

  ContestoImport ctx;
};

TEST_F(ControlliFinaliImport, BaseDatiVuotaSoloConIDocumentiDelPoolCIF) {
  EXPECT_TRUE(import::VerificaBaseDatiVuota(connessione()));
  esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, TipoGiustif)"
         " VALUES ('C', 777, '000000', '2008', 1), ('D', 5, '000000', '0000', 1)");
  EXPECT_TRUE(import::VerificaBaseDatiVuota(connessione()));
  // One document of any operator or CIF year is enough.
  esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, TipoGiustif)"
         " VALUES ('D', 5, '000123', '2005', 1)");
  EXPECT_FALSE(import::VerificaBaseDatiVuota(connessione()));
  EXPECT_TRUE(rt.messages.empty());
}

TEST_F(ControlliFinaliImport, ImportazioneCoerentePassaSenzaMessaggiNeLog) {
  importazioneCoerente();
  // Incoherent lire do not fail the import.
  esegui("UPDATE ElencoGiustif SET ImportoTotaleEuro = 100, ImportoTotale = 5");
  EXPECT_TRUE(import::ControllaCoerenzaDatiImportati(ctx, connessione()));
  EXPECT_EQ(ctx.gVoceSpesaCIFImport, "F");
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_FALSE(logScritto());
}

struct Caso {
  const char* nome;
  const char* anomalia;  // statements separated by ";"
  const char* messaggio;
  const char* testoLog;  // nullptr: the message's text
  std::size_t asterischi;
};
void PrintTo(const Caso& caso, std::ostream* uscita) { *uscita << caso.nome; }

const Caso Anomalie[] = {
    {"DisponibilitaPoolCIF", "UPDATE ElencoGiustif SET ImportoParzialeEuro = -0.01 WHERE AnnualitaCif = '2008'",
     "Non vi è coerenza tra le quote parte e la disponibilità dei giustificativi.", nullptr, 77},
    // Overdrawn and unpaid with a head-office share: only the first is told.
    {"SoloLaPrimaAnomalia",
     "UPDATE ElencoGiustif SET ImportoParzialeEuro = -1, DataQuietanza = NULL WHERE ProgrGiustificativo = '000001'",
     "Non vi è coerenza tra le quote parte e la disponibilità dei giustificativi.", nullptr, 77},
    {"VoceCIFAnnualitaOrdinaria",
     "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, CodVoceSpesa,"
     " CodSottoVoceSpesa, AnnualitaCif) VALUES ('C', 777, '000001', 501, 'f', 1, '9999')",
     "Non vi è coerenza nei dati dei Costi Indiretti di Funzionamento.", nullptr, 65},
    {"SottovoceSenzaDescrizione", "UPDATE SottoVociSpesa SET Descrizione = NULL WHERE CodVoceSpesa = 'E'",
     "Esistono quote parte su voci di spesa non previste.", nullptr, 65},
    {"QuotaSedeNonQuietanzata", "UPDATE ElencoGiustif SET DataQuietanza = NULL WHERE ProgrGiustificativo = '000001'",
     "Esistono quote parte a livello di SedeOrganismo legate a giustificativi non quietanzati.", nullptr, 65},
    {"QuotaSedeSottovoceAssente",
     "INSERT INTO GiustifSede (GrupOpe, Operatore, ProgrGiustificativo, CodVoceSpesa, CodSottoVoceSpesa,"
     " AnnualitaCif) VALUES ('C', 777, '000001', 'F', 7, '2008')",
     "Esistono quote parte su voci di spesa non previste.",
     "Esistono quote parte a livello di Sede Organismo su voci di spesa non previste.", 65},
    // A committed share on an item of another directive: the staging table is empty by now.
    {"VoceFuoriPianoDeiConti",
     "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, CodVoceSpesa,"
     " CodSottoVoceSpesa, AnnualitaCif) VALUES ('C', 777, '000001', 501, 'G', 1, '9999')",
     "Esistono quote parte su voci di spesa non previste dal Piano dei Conti.",
     "Esistono quote parte a su voci di spesa non previste dal Piano dei Conti.", 73},
    {"CIFForfettarioSceltaN",
     "UPDATE GiustifCorsi SET AnnualitaCif = '0000' WHERE ProgrGiustificativo = '000000'",
     "Quote parte CIF non coerenti con la scelta di modalità di gestione dei Costi Indiretti di Funzionamento.",
     nullptr, 73},
    {"CIFForfettarioSceltaNulla",
     "UPDATE Operatore SET ForfaitCIF = NULL;"
     " UPDATE GiustifCorsi SET AnnualitaCif = '0000' WHERE ProgrGiustificativo = '000000'",
     "Quote parte CIF non coerenti con la scelta di modalità di gestione dei Costi Indiretti di Funzionamento.",
     nullptr, 73},
    {"CIFSedeSceltaForfait", "UPDATE Operatore SET ForfaitCIF = 'S'",
     "Quote parte CIF non coerenti con la scelta di modalità di gestione dei Costi Indiretti di Funzionamento.",
     nullptr, 73},
    {"PartnerNonDellAttivita", "UPDATE ElencoGiustif SET PartnerCodFiscale = 'ALTRO' WHERE ProgrGiustificativo = '000001'",
     "Esistono giustificativi collegati a Partner non presenti nella base dati.", nullptr, 73},
    {"DelegaVoceNonDelegabile", "UPDATE CorsiVociDelega SET CodSottoVoceSpesa = 2",
     "Esistono quote parte in delega su voci di spesa non delegabili per le attività.", nullptr, 73},
    {"NotaConAltroPartner",
     "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, TipoGiustif,"
     " NumFatturaAcc, DataFatturaAcc, CodFiscFatturaAcc, PartnerCodFiscale)"
     " VALUES ('C', 777, '000002', '9999', 4, 'F1', '2009-01-10', 'RSSMRA', 'ALTRO')",
     "Esistono Note di accredito collegate a Partner diverso da quello della fattura.", nullptr, 73},
};

class AnomaliaImport : public ControlliFinaliImport, public ::testing::WithParamInterface<Caso> {};

// Each anomaly fails the run at its own check: one message, and its text framed in the log.
TEST_P(AnomaliaImport, FermaIlControlloConIlSuoTesto) {
  const Caso& caso = GetParam();
  importazioneCoerente();
  eseguiTutte(caso.anomalia);
  EXPECT_FALSE(import::ControllaCoerenzaDatiImportati(ctx, connessione()));
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text, caso.messaggio);
  EXPECT_EQ(rt.messages[0].icon, forms::Icon::None);
  EXPECT_EQ(rt.messages[0].buttons, forms::Buttons::OK);
  const std::string cornice(caso.asterischi, '*');
  EXPECT_EQ(text::fromWindows1252(readBytes(ctx.PercorsoFileLog)),
            cornice + "\r\n" + (caso.testoLog ? caso.testoLog : caso.messaggio) + "\r\n" + cornice + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(ControlliFinali, AnomaliaImport, ::testing::ValuesIn(Anomalie),
                         [](const ::testing::TestParamInfo<Caso>& info) { return std::string(info.param.nome); });

const char* const NonAnomalie[] = {
    // Flat-rate choice with flat-rate pool shares only.
    "UPDATE Operatore SET ForfaitCIF = 'S';"
    " UPDATE GiustifCorsi SET AnnualitaCif = '0000' WHERE ProgrGiustificativo = '000000'",
    // No partner on the document; a partner's code in another case.
    "UPDATE ElencoGiustif SET PartnerCodFiscale = '' WHERE ProgrGiustificativo = '000001'",
    "UPDATE ElencoGiustif SET PartnerCodFiscale = 'partner1' WHERE ProgrGiustificativo = '000001'",
    // A share not delegated is not looked at.
    "UPDATE GiustifCorsi SET QPdelegata = 'N'; DELETE FROM CorsiVociDelega",
    // A credit note whose invoice has another reference's tax code is not paired with it.
    "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, TipoGiustif,"
    " NumFatturaAcc, DataFatturaAcc, CodFiscFatturaAcc, PartnerCodFiscale)"
    " VALUES ('C', 777, '000002', '9999', 4, 'F1', '2009-01-10', 'VRDLGI', 'ALTRO')",
    // A directive and year without a CIF item.
    "UPDATE VociSpesaDirettiva SET CostoIndirettoFunzionamento = 'N'",
};

class NonAnomaliaImport : public ControlliFinaliImport, public ::testing::WithParamInterface<const char*> {};

// What each check lets through.
TEST_P(NonAnomaliaImport, Passa) {
  importazioneCoerente();
  eseguiTutte(GetParam());
  EXPECT_TRUE(import::ControllaCoerenzaDatiImportati(ctx, connessione()));
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_FALSE(logScritto());
}

INSTANTIATE_TEST_SUITE_P(ControlliFinali, NonAnomaliaImport, ::testing::ValuesIn(NonAnomalie));

// A query that cannot run is an error for the run to report, never a check that passed.
TEST_F(ControlliFinaliImport, ErroreDellaBaseDatiNonPassaComeControlloRiuscito) {
  importazioneCoerente();
  esegui("DROP TABLE CorsiVociDelega");
  EXPECT_ANY_THROW(import::ControllaCoerenzaDatiImportati(ctx, connessione()));
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_FALSE(logScritto());

  esegui("DROP TABLE GiustifCorsi");
  esegui("DROP TABLE ElencoGiustif");
  EXPECT_ANY_THROW(import::VerificaBaseDatiVuota(connessione()));
}

}  // namespace
}  // namespace vordan::testing
