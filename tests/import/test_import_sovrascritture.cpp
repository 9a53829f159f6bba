// The operator's own dossier, exported and imported back into its database: every document,
// credit note and head-office share of the file is already stored, so their commits meet
// their rows and ask whether to overwrite them. Each answer of the question is run on the
// same database; the stored rows show what was overwritten and what kept, and the log is
// compared byte for byte with the one the user is meant to read. A block in the middle of
// the run puts the database back as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "import_da_export.h"
#include "core/stato_globale.h"
#include "import/contesto_import.h"
#include "import/opzioni_import.h"
#include "import/run_import.h"
#include "platform/db/connection.h"
#include "platform/forms/scripted_runtime.h"
#include "platform/text/clock.h"
#include "prova_import.h"
#include "transmission/crea_file.h"

namespace vordan::testing {
namespace {

using database::prova::Righe;
using forms::Answer;
using import::ContestoImport;
using import::EsitoImport;
using import::PulsanteOpzioni;

// What the overwrite changes and what it keeps, by the rows' own identity.
constexpr const char* SqlDocumenti =
    "SELECT ProgrGiustificativo, NumFattura, AltroPag FROM ElencoGiustif ORDER BY ProgrGiustificativo";
constexpr const char* SqlQuote =
    "SELECT ProgrGiustificativo, IdAttivita, CodVoceSpesa, QuotaParteEuro FROM GiustifCorsi"
    " WHERE ProgrGiustificativo <> '000000' ORDER BY ProgrGiustificativo, IdAttivita, CodVoceSpesa";
constexpr const char* SqlQuoteSede =
    "SELECT ProgrGiustificativo, CodVoceSpesa, CodSottoVoceSpesa, QuotaParteEuro FROM GiustifSede"
    " ORDER BY ProgrGiustificativo, CodVoceSpesa, CodSottoVoceSpesa";

// The activities numbered as the administration's download numbers them, of a
// directive-year run by several operators (true) or by one: every share of the file must
// find its activity by the numbers the file carries.
class ImportSovrascritture : public ImportDaExport, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    ImportDaExport::SetUp();
    PraticaCoerente();
    // What the dossier download brings for the cost-share checks: the form of the
    // activities' numbers, the directive's CIF rule, the activities' routes.
    formaAttivita(GetParam());
    esegui("INSERT INTO Direttiva (CodDiret, AnnGest, FlagForfaitCIF) VALUES (5, '2008', 'N')");
    esegui("UPDATE Corsi SET CodPercorso = 1");
    // The invoice's share in another dossier would overdraw it beside the two of this one.
    esegui("UPDATE GiustifCorsi SET QuotaParteEuro = 0 WHERE IdAttivita = 200");
    // The items of the chart the share checks look the file's codes up in.
    esegui("INSERT OR IGNORE INTO VociSpesa (CodVoceSpesa, Descrizione)"
           " VALUES ('b', 'V'), ('c', 'V'), ('e', 'V'), ('q', 'V')");
    // The loader refuses negative other charges: the payslip's are made positive, so that
    // every document of the file comes back to its stored row.
    esegui("UPDATE ElencoGiustif SET AltriOneriEuro = 12.3, ImportoTotaleEuro = 1246.8"
           " WHERE ProgrGiustificativo = '000002'");
    const std::string nome = transmission::CreaFileExport(
        connessione(), chiave(), {"mail@esempio.it", "N", multiop}, uscita.path(), transmission::Layout::Trasmissione);
    ASSERT_FALSE(nome.empty());
    file = (uscita.path() / nome).string();
    // The dossier's own operator takes the file back.
    stato().gGrupOpe = "A";
    stato().gOperatore = "1234";
    // Worked on since the export: what an overwrite puts back from the file.
    esegui("UPDATE ElencoGiustif SET AltroPag = 'cambiato' WHERE ProgrGiustificativo <> '000000'");
    esegui("UPDATE GiustifSede SET QuotaParteEuro = QuotaParteEuro - 1"
           " WHERE ProgrGiustificativo IN ('000004', '000005')");
    esegui("UPDATE GiustifCorsi SET QuotaParteEuro = QuotaParteEuro - 1 WHERE IdAttivita IN (100, 101)"
           " AND ProgrGiustificativo <> '000000'");
    rt.clearRecord();
  }

  import::CorsaImport corsa(bool fermaSuErrore) const {
    import::CorsaImport c;
    c.file = file;
    c.fermaSuErrore = fermaSuErrore;
    c.chiediSovrascrittura = true;
    c.percorsoDB = stato().gPercorsoDB;
    c.cartellaProgramma = stato().gCartellaProgramma;
    return c;
  }

  std::string file;
};

INSTANTIATE_TEST_SUITE_P(FormeAttivita, ImportSovrascritture, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) {
                           return std::string(i.param ? "PiuOperatori" : "UnOperatore");
                         });

// One question as the prompt received it: its mode and the key it shows.
std::string domanda(const ContestoImport& x) {
  return x.gChiamanteSelCorsoQP + ": " +
         (x.gChiamanteSelCorsoQP == import::ModoSovrascritturaGiust ? x.gProgrGiustificativo : x.gChiaveGiustifImport);
}

const std::vector<std::string> DomandeDocumenti = {
    // B (documents), D (credit note), E (CIF documents), F (CIF credit note), in file order.
    "SovrascritturaGiust: A - 1234 - 000001", "SovrascritturaGiust: A - 1234 - 000002",
    "SovrascritturaGiust: A - 1234 - 000003", "SovrascritturaGiust: A - 1234 - 000004",
    "SovrascritturaGiust: A - 1234 - 000006", "SovrascritturaGiust: A - 1234 - 000005",
};
const std::vector<std::string> DomandeQuoteSede = {
    "SovrascritturaQQPPcifSEDE: A - 1234 - 000004 - e - 5",  // G
    "SovrascritturaQQPPcifSEDE: A - 1234 - 000005 - e - 5",  // H
};

const std::vector<std::string> DomandeQuote = {
    "SovrascritturaQQPP: A - 1234 - 000001 - 100 - b - 5", "SovrascritturaQQPP: A - 1234 - 000001 - 101 - b - 5",
    "SovrascritturaQQPP: A - 1234 - 000002 - 100 - c - 2", "SovrascritturaQQPP: A - 1234 - 000003 - 100 - b - 5",
};

// The dossier as the file carries it, and as it was worked on since.
const Righe DocumentiDelFile = {{"000000", "NULL", "NULL"}, {"000001", "10/A", "Bonifico"}, {"000002", "C2", ""},
                                {"000003", "NC1", ""},      {"000004", "AF9", "RID"},       {"000005", "NC9", ""},
                                {"000006", "X1", ""}};
const Righe DocumentiCambiati = {{"000000", "NULL", "NULL"}, {"000001", "10/A", "cambiato"},
                                 {"000002", "C2", "cambiato"}, {"000003", "NC1", "cambiato"},
                                 {"000004", "AF9", "cambiato"}, {"000005", "NC9", "cambiato"},
                                 {"000006", "X1", "cambiato"}};
// The share on the item "q", which is no CIF item, is rejected whatever the answer.
const Righe QuoteSedeDelFile = {{"000004", "e", "5", "100.25"}, {"000005", "e", "5", "50"}, {"000006", "q", "5", "80"}};
const Righe QuoteSedeCambiate = {{"000004", "e", "5", "99.25"}, {"000005", "e", "5", "49"}, {"000006", "q", "5", "80"}};
// The share in the other dossier is not the file's: it stays as it is.
const Righe QuoteDelFile = {{"000001", "100", "b", "500.5"}, {"000001", "101", "b", "699.5"},
                            {"000001", "200", "b", "0"},     {"000002", "100", "c", "1222.2"},
                            {"000003", "100", "b", "120"}};
const Righe QuoteCambiate = {{"000001", "100", "b", "499.5"}, {"000001", "101", "b", "698.5"},
                             {"000001", "200", "b", "0"},     {"000002", "100", "c", "1221.2"},
                             {"000003", "100", "b", "119"}};

// Each answer on the same database: "SI" and "NO" are asked again at every stored row,
// "SI TUTTI" and "NO TUTTI" once for the whole run (documents, credit notes and shares).
TEST_P(ImportSovrascritture, OgniRispostaSovrascriveOConservaEScriveIlSuoLog) {
  struct Caso {
    const char* nome;
    PulsanteOpzioni pulsante;
    std::vector<std::string> domande;
    bool sovrascrive;
    const char* log;
    int scartate;
  };
  std::vector<std::string> tutte = DomandeDocumenti;
  tutte.insert(tutte.end(), DomandeQuoteSede.begin(), DomandeQuoteSede.end());
  tutte.insert(tutte.end(), DomandeQuote.begin(), DomandeQuote.end());
  const std::vector<Caso> casi = {
      {"SI", PulsanteOpzioni::CmdSI, tutte, true, "import_sovrascritto.log", 1},
      // A refused document is not the file's any more: its shares go too, unasked.
      {"NO", PulsanteOpzioni::CmdNO, DomandeDocumenti, false, "import_non_sovrascritto.log", 13},
      {"SI TUTTI", PulsanteOpzioni::CmdSITutti, {DomandeDocumenti[0]}, true, "import_sovrascritto.log", 1},
      {"NO TUTTI", PulsanteOpzioni::CmdNOtutti, {DomandeDocumenti[0]}, false, "import_non_sovrascritto.log", 13},
  };
  const std::string prima = bytesBaseDati();
  ASSERT_EQ(righe(SqlDocumenti), DocumentiCambiati);
  ASSERT_EQ(righe(SqlQuoteSede), QuoteSedeCambiate);
  ASSERT_EQ(righe(SqlQuote), QuoteCambiate);
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    rimettiBaseDati(prima);
    rt.clearRecord();
    ContestoImport c;
    std::vector<std::string> domande;
    c.MostraOpzioniImport = [&](ContestoImport& x) {
      domande.push_back(domanda(x));
      import::RispondiOpzioni(x, caso.pulsante);
    };
    // The flat-rate CIF notice, the summary (the log is not shown), and "no, keep the import".
    for (Answer a : {Answer::OK, Answer::Cancel, Answer::No}) rt.queueAnswer(a);

    EXPECT_EQ(import::ImportaDatiEsterni(c, connessione(), corsa(false)), EsitoImport::Terminata);

    EXPECT_EQ(domande, caso.domande);
    EXPECT_EQ(righe(SqlDocumenti), caso.sovrascrive ? DocumentiDelFile : DocumentiCambiati);
    EXPECT_EQ(righe(SqlQuoteSede), caso.sovrascrive ? QuoteSedeDelFile : QuoteSedeCambiate);
    EXPECT_EQ(righe(SqlQuote), caso.sovrascrive ? QuoteDelFile : QuoteCambiate);
    ASSERT_FALSE(rt.messages.empty());
    EXPECT_EQ(rt.messages.back().text, "Sono state scartate " + std::to_string(caso.scartate) +
                                           " righe.\r\nSi desidera annullare l'importazione?");
    EXPECT_EQ(readBytes(c.PercorsoFileLog), golden(caso.log, file));
    // Every run writes its log as the first one of that name.
    std::filesystem::remove(c.PercorsoFileLog);
  }
}

// Blocked at the first rejected row, after every document was overwritten: the database
// comes back byte for byte and the log says that nothing was imported.
TEST_P(ImportSovrascritture, BloccoDopoLeSovrascrittureRimetteLaBaseDati) {
  const std::string prima = bytesBaseDati();
  ContestoImport c;
  std::vector<std::string> domande;
  c.MostraOpzioniImport = [&](ContestoImport& x) {
    domande.push_back(x.gChiamanteSelCorsoQP);
    import::RispondiOpzioni(x, x.gChiamanteSelCorsoQP == import::ModoMessaggiErrore ? PulsanteOpzioni::cmdPeBlocca
                                                                                    : PulsanteOpzioni::CmdSI);
  };

  EXPECT_EQ(import::ImportaDatiEsterni(c, connessione(), corsa(true)), EsitoImport::Fallita);

  std::vector<std::string> attese(DomandeDocumenti.size(), import::ModoSovrascritturaGiust);
  attese.push_back(import::ModoMessaggiErrore);  // the head-office share on a non-CIF item
  EXPECT_EQ(domande, attese);
  EXPECT_TRUE(bytesBaseDati() == prima);
  EXPECT_EQ(righe(SqlDocumenti), DocumentiCambiati);
  ASSERT_GE(rt.messages.size(), 2u);
  const auto& blocco = rt.messages[rt.messages.size() - 2];
  EXPECT_EQ(blocco.title, "Importazione annullata.");
  EXPECT_EQ(blocco.text, "L'importazione è stata bloccata\r\n"
                         "Verrà ripristinata la situazione antecedente il tentativo di importazione.");
  EXPECT_EQ(rt.messages.back().title, "Importazione");
  EXPECT_EQ(rt.messages.back().text, "L'importazione è stata annullata correttamente.");
  EXPECT_EQ(readBytes(c.PercorsoFileLog), golden("import_sovrascrittura_bloccata.log", file));
}

}  // namespace
}  // namespace vordan::testing
