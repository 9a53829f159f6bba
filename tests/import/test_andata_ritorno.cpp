// The round trip: a dossier written by our own export, its documents and shares taken out
// of the database, then the file imported into the now empty database. What comes back must
// be what went out, row by row, but for what the import sets anew.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "import_da_export.h"
#include "core/stato_globale.h"
#include "import/contesto_import.h"
#include "import/run_import.h"
#include "platform/db/connection.h"
#include "platform/forms/scripted_runtime.h"
#include "platform/text/clock.h"
#include "platform/text/textfile.h"
#include "prova_import.h"
#include "transmission/crea_file.h"

namespace vordan::testing {
namespace {

using database::prova::Righe;
using forms::Answer;

// Documents but the CIF pool, by their own identity (the number is given anew). Compared:
// type, number, description, date, supplier and tax code, receipt date, the four euro
// amounts, payment mode and its text, the invoice a credit note refers to, the CIF flag,
// the partner. Not compared: operator and number (this installation's, this database's),
// the CIF year (the import writes "9999", checked apart), the lire columns and the
// remaining amount (computed by the import, the file carries none), the origin columns
// *_UT (written by the import, checked apart), and the stamp, eligibility and verification
// columns, which the file does not carry. A text the file leaves empty comes back empty,
// not Null: the file cannot tell the two apart; and the import trims every field it reads,
// so a description's outer blanks do not come back.
constexpr const char* Documenti =
    "SELECT NumFattura, TipoGiustif, TRIM(Descrizione), Data, Riferimento, Riferimento_CodFisc, DataQuietanza,"
    " ImponibileTotEuro, IVATotEuro, AltriOneriEuro, ImportoTotaleEuro, CodPag, IFNULL(AltroPag, ''),"
    " IFNULL(NumFatturaAcc, ''), DataFatturaAcc, IFNULL(CodFiscFatturaAcc, ''), CostoIndirettoFunzionamento,"
    " IFNULL(PartnerCodFiscale, ''), IFNULL(PartnerDenom, '')"
    " FROM ElencoGiustif WHERE ProgrGiustificativo <> '000000' ORDER BY NumFattura";

// Cost shares of the dossier's activities (the export leaves out those of other dossiers),
// by their document's identity ("000000" for the CIF pool). Compared: activity, item,
// sub-item, euro amount, CIF year, delegation. Not compared: operator and document number
// (set anew), the counter CodGiustificativo, the lire amount (computed from the euro one),
// and the columns the file does not carry (attribution, recognised amount, CIF document
// count, R1 flag, auditor, printed statement).
constexpr const char* Quote =
    "SELECT CASE WHEN q.ProgrGiustificativo = '000000' THEN '000000' ELSE e.NumFattura END AS Doc,"
    " q.IdAttivita, q.CodVoceSpesa, q.CodSottoVoceSpesa, q.QuotaParteEuro, q.AnnualitaCif, IFNULL(q.QPdelegata, '')"
    " FROM GiustifCorsi q LEFT JOIN ElencoGiustif e"
    " ON e.ProgrGiustificativo = q.ProgrGiustificativo AND e.ProgrGiustificativo <> '000000'"
    " WHERE q.IdAttivita IN (SELECT IdAttivita FROM Corsi WHERE NumPratica = '12/2008')"
    " ORDER BY Doc, q.IdAttivita, q.CodVoceSpesa, q.CodSottoVoceSpesa";

// Head-office shares by their document's identity. Compared: item, sub-item, euro amount,
// CIF year. Not compared: operator and document number (set anew), the counter.
constexpr const char* QuoteSede =
    "SELECT e.NumFattura, s.CodVoceSpesa, s.CodSottoVoceSpesa, s.QuotaParteEuro, s.AnnualitaCif"
    " FROM GiustifSede s JOIN ElencoGiustif e ON e.ProgrGiustificativo = s.ProgrGiustificativo"
    " ORDER BY e.NumFattura, s.CodVoceSpesa, s.CodSottoVoceSpesa";

// The activities numbered as the administration's download numbers them, in the form of
// a directive-year run by several operators (true) or by one: the file carries the numbers
// ("00007" goes out as 7, "B00012-010" as B, 12, 10), and each share must find its activity
// again by them.
class AndataRitorno : public ImportDaExport, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    ImportDaExport::SetUp();
    PraticaCoerente();
    formaAttivita(GetParam());
  }
};

INSTANTIATE_TEST_SUITE_P(FormeAttivita, AndataRitorno, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) {
                           return std::string(i.param ? "PiuOperatori" : "UnOperatore");
                         });

TEST_P(AndataRitorno, IlFileEsportatoTornaUgualeSuBaseDatiVuota) {
  const Righe documenti = righe(Documenti);
  const Righe quote = righe(Quote);
  const Righe quoteSede = righe(QuoteSede);
  const Righe numeri = righe("SELECT NumFattura, ProgrGiustificativo FROM ElencoGiustif"
                             " WHERE ProgrGiustificativo <> '000000' ORDER BY NumFattura");
  ASSERT_EQ(documenti.size(), 6u);
  ASSERT_EQ(quote.size(), 5u);
  ASSERT_EQ(quoteSede.size(), 3u);

  // The receiving database: the dossier and its activities, no document and no share.
  const std::string file = esportaESvuota();

  import::ContestoImport ctx;
  import::CorsaImport corsa;
  corsa.file = file;
  corsa.chiediSovrascrittura = false;
  corsa.percorsoDB = stato().gPercorsoDB;
  corsa.cartellaProgramma = stato().gCartellaProgramma;
  rt.queueAnswer(Answer::Yes);  // go on; the notices take their default
  const import::EsitoImport esito = import::ImportaSuBaseDatiVuota(ctx, connessione(), corsa);
  std::string messaggi;
  for (const auto& m : rt.messages) messaggi += m.title + ": " + m.text + "\n";
  ASSERT_EQ(esito, import::EsitoImport::Terminata) << messaggi << readBytes(ctx.PercorsoFileLog);
  EXPECT_EQ(rt.messages.back().title, "Importazione terminata.") << messaggi;

  EXPECT_EQ(righe(Documenti), documenti);
  EXPECT_EQ(righe(Quote), quote);
  EXPECT_EQ(righe(QuoteSede), quoteSede);

  // What the import sets anew: this installation's operator everywhere, the documents'
  // CIF year, this database's numbers in file order, the file's number kept as the origin.
  for (const char* t : {"ElencoGiustif", "GiustifCorsi", "GiustifSede"})
    EXPECT_EQ(righe(std::string("SELECT DISTINCT GrupOpe, Operatore FROM ") + t), (Righe{{"D", "42"}})) << t;
  EXPECT_EQ(righe("SELECT DISTINCT AnnualitaCif FROM ElencoGiustif WHERE ProgrGiustificativo <> '000000'"),
            (Righe{{"9999"}}));
  EXPECT_EQ(righe("SELECT NumFattura, ProgrGiustificativo_UT FROM ElencoGiustif"
                  " WHERE ProgrGiustificativo <> '000000' ORDER BY NumFattura"),
            numeri);
  EXPECT_EQ(righe("SELECT group_concat(ProgrGiustificativo, ' ') FROM (SELECT ProgrGiustificativo FROM ElencoGiustif"
                  " WHERE ProgrGiustificativo <> '000000' ORDER BY ProgrGiustificativo)"),
            (Righe{{"000001 000002 000003 000004 000005 000006"}}));
  for (const char* t : {"ElencoGiustif_PROVVI", "NoteAccredito_PROVVI", "GiustifSede_PROVVI", "GiustifCorsi_PROVVI"})
    EXPECT_EQ(righe(std::string("SELECT count(*) FROM ") + t), (Righe{{"0"}})) << t;
}

// A share whose activity the receiving database does not hold stops the import at the
// copy of the shares; the engine's words name no row, the log names the line of the file.
TEST_F(ImportDaExport, UnaQuotaSenzaAttivitaNominaLaRigaDelFile) {
  PraticaCoerente();
  formaAttivita(false);
  const std::string file = esportaESvuota();
  // The first record C of activity 101 (number 10, start year 2007), counted from 1.
  const std::vector<std::string> linee = text::readAllLines(file);
  std::size_t riga = 0;
  for (std::size_t i = 0; i < linee.size() && riga == 0; ++i)
    if (linee[i].rfind("#C#", 0) == 0 && linee[i].find("#,#10#,#2007#,#") != std::string::npos) riga = i + 1;
  ASSERT_NE(riga, 0u);
  esegui("UPDATE Corsi SET AnnoInizio = '1999' WHERE IdAttivita = 101");

  import::ContestoImport ctx;
  import::CorsaImport corsa;
  corsa.file = file;
  corsa.chiediSovrascrittura = false;
  corsa.percorsoDB = stato().gPercorsoDB;
  corsa.cartellaProgramma = stato().gCartellaProgramma;
  rt.queueAnswer(Answer::Yes);
  EXPECT_EQ(import::ImportaSuBaseDatiVuota(ctx, connessione(), corsa), import::EsitoImport::Fallita);
  // The log is in Windows-1252.
  const std::string atteso = "3058 - L'indice o la chiave primaria non pu\xF2 contenere un valore Null"
                             " (campo 'IdAttivita'). - riga " + std::to_string(riga) + " del file, record C\r\n";
  EXPECT_NE(readBytes(ctx.PercorsoFileLog).find(atteso), std::string::npos) << readBytes(ctx.PercorsoFileLog);
}

// A head-office share of a CIF credit note that the commit refuses (its invoice has no
// share on that item) is not dropped: the log lists it, it counts as discarded, and the
// closing offers the undo as for any discarded row of the run.
TEST_F(ImportDaExport, QuotaSedeDiNotaCifRifiutataContaTraGliScarti) {
  PraticaCoerente();
  formaAttivita(false);
  esegui("UPDATE GiustifSede SET CodSottoVoceSpesa = 6 WHERE ProgrGiustificativo = '000005'");
  const std::string file = esportaESvuota();
  const std::vector<std::string> linee = text::readAllLines(file);
  std::size_t riga = 0;
  for (std::size_t i = 0; i < linee.size() && riga == 0; ++i)
    if (linee[i].rfind("#H#", 0) == 0) riga = i + 1;
  ASSERT_NE(riga, 0u);

  import::ContestoImport ctx;
  import::CorsaImport corsa;
  corsa.file = file;
  corsa.chiediSovrascrittura = false;
  corsa.percorsoDB = stato().gPercorsoDB;
  corsa.cartellaProgramma = stato().gCartellaProgramma;
  rt.queueAnswer(Answer::Yes);  // go on; the other questions take their first button
  const import::EsitoImport esito = import::ImportaSuBaseDatiVuota(ctx, connessione(), corsa);
  std::string messaggi;
  for (const auto& m : rt.messages) messaggi += m.title + ": " + m.text + "\n";
  const std::string log = readBytes(ctx.PercorsoFileLog);
  ASSERT_EQ(esito, import::EsitoImport::Terminata) << messaggi << log;
  EXPECT_NE(log.find("Num Riga/(-posizione):" + std::to_string(riga) +
                     "/ - Quota parte CIF sede Fattura riferimento non presente.\r\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Numero record Cif SEDE negativi acquisiti: 0\r\nNumero record Cif SEDE negativi scartati: 1"),
            std::string::npos)
      << log;
  // Asked whether to undo the import, the user says yes: the database is as before it.
  EXPECT_NE(messaggi.find("Sono state scartate 1 righe.\r\nSi desidera annullare l'importazione?"), std::string::npos)
      << messaggi;
  EXPECT_EQ(righe("SELECT count(*) FROM ElencoGiustif WHERE ProgrGiustificativo <> '000000'"), (Righe{{"0"}}));
}

}  // namespace
}  // namespace vordan::testing
