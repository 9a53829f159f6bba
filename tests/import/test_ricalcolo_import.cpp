// The set-based key resolution and recomputation of the import into an empty database, and
// the coherence queries its closing checks use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base_dati_core.h"
#include "core/stato_globale.h"
#include "import/coerenza_import.h"
#include "import/contesto_import.h"
#include "import/ricalcolo_import.h"

namespace vordan::testing {
namespace {

using database::prova::Righe;
using import::ContestoImport;

// Sets the current operator to group C, operator 777, the same operator documento() writes. The
// import log goes to the test's temporary folder.
class RicalcoloImport : public ConBaseDati {
 protected:
  void SetUp() override {
    ConBaseDati::SetUp();
    stato().gGrupOpe = "C";
    stato().gOperatore = "777";
    ctx.PercorsoFileLog = (cartella.path() / "import.log").string();
  }

  // Adds one document of operator C/777 with AnnualitaCif '9999' and type 1. progr is its number
  // in the database, progrUT the number the file gives it, and cif its CostoIndirettoFunzionamento
  // flag, "N" unless given.
  static void documento(const std::string& progr, const std::string& progrUT, double totale,
                        const char* cif = "N") {
    esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, TipoGiustif,"
           " ProgrGiustificativo_UT, ImportoTotaleEuro, CostoIndirettoFunzionamento)"
           " VALUES ('C', 777, ?1, '9999', 1, ?2, ?3, ?4)",
           {progr, progrUT, totale, cif});
  }

  ContestoImport ctx;
};

TEST_F(RicalcoloImport, NumeriEAttivitaDelleQuoteInAppoggio) {
  documento("000041", "000001", 100);
  documento("000042", "000002", 100);
  // Row 1 names file number 000002, which document 000042 carries. Row 2 names 000009, which no
  // document carries, and already holds 'prima'.
  esegui("INSERT INTO GiustifSede_PROVVI (NUM_RIGA, ProgrGiustificativo_UT, ProgrGiustificativo_VD)"
         " VALUES (1, '000002', NULL), (2, '000009', 'prima')");
  // Two activities of operator B/77, both in grouping 1, numbered 'B77-7' and 'B77-8'.
  esegui("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, ProgrAttivita, AnnoInizio, ProgrAccorp, AnnGest)"
         " VALUES (501, 'B', 77, 'B77-7', '2008', 1, '2009'), (502, 'B', 77, 'B77-8', '2008', 1, '2009')");
  esegui("INSERT INTO GiustifCorsi_PROVVI (NUM_RIGA, ProgrGiustificativo_UT, GrupOpe_Att, Operatore_Att,"
         " ProgrAttivita, AnnoInizio, ProgrAccorp, AnnGest) VALUES"
         " (1, '000001', 'B', 77, 'B77-7', '2008', 1, '2009'),"   // the activity's whole code
         " (2, '000002', 'B', 77, '8', '2008', 9, '2009'),"       // its number alone, another grouping
         " (3, '000003', 'B', 77, '9', '2008', 1, '2009'),"       // no such activity
         " (4, '000000', 'B', 77, 'B77-8', '2007', 1, '2009')");  // the CIF pool, another start year

  import::ValorizzaProgrGiust_In_Appoggio_CIFsede_PF(connessione());
  // Only row 1 changes, so an unmatched staging row keeps what it held and is not cleared.
  EXPECT_EQ(righe("SELECT NUM_RIGA, ProgrGiustificativo_VD FROM GiustifSede_PROVVI ORDER BY NUM_RIGA"),
            (Righe{{"1", "000042"}, {"2", "prima"}}));

  // "DEBUG" on the command line turns on the report of unresolved shares checked below.
  stato().gRigaComando = "DEBUG";
  import::Valorizza_IdAttivita_ProgrGiustificativo_QQPP_PF(connessione(), true);
  import::Valorizza_ProgrAttivita_qqppCIF_PF(connessione());
  // Rows 1 and 2 find 501 and 502; with the flag true, the bare '8' reaches 'B77-8' though its
  // grouping is 9. Row 3 finds neither an activity nor a document. Pool row 4 gets '000000' as its
  // document with no such file number, and its start year 2007 leaves it without an activity.
  EXPECT_EQ(righe("SELECT NUM_RIGA, ProgrGiustificativo_VD, IDAttivita FROM GiustifCorsi_PROVVI ORDER BY NUM_RIGA"),
            (Righe{{"1", "000041", "501"}, {"2", "000042", "502"}, {"3", "NULL", "NULL"}, {"4", "000000", "NULL"}}));
  // Rows 3 and 4 both stay without an activity, yet a single message is shown for the whole table.
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text,
            "Valorizza_IdAttivita_ProgrGiustificativo_QQPP_PF: Non tutte quote parte hanno l'idAttivita valorizzato");

  // Without "DEBUG" the unresolved shares pass silently.
  stato().gRigaComando = "";
  import::Valorizza_IdAttivita_ProgrGiustificativo_QQPP_PF(connessione(), true);
  // Still only the message from the first run: the second run, without "DEBUG", added none.
  EXPECT_EQ(rt.messages.size(), 1u);
}

// The file carries the numbers our export writes for ProgrAttivita, whose zeros the
// administration's activities keep: "00301" goes out as 301, "B00012-010" as B, 12 and 10.
// Each share finds its activity by them, in the form of the file's directive-year only.
TEST_F(RicalcoloImport, AttivitaDaiNumeriDelFile) {
  esegui("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, ProgrAttivita, AnnoInizio, ProgrAccorp, AnnGest)"
         " VALUES (601, 'A', 1234, '00301', '2008', 1, '2009'), (602, 'A', 1234, 'B00012-010', '2008', 1, '2009'),"
         " (603, 'A', 1234, 'A1234-7', '2008', 1, '2009')");
  // Clears IDAttivita before each run, so each mode's result comes from that run alone.
  const auto attivita = [](bool multiop) {
    esegui("UPDATE GiustifCorsi_PROVVI SET IDAttivita = NULL");
    import::Valorizza_IdAttivita_ProgrGiustificativo_QQPP_PF(connessione(), multiop);
    return righe("SELECT NUM_RIGA, IDAttivita FROM GiustifCorsi_PROVVI ORDER BY NUM_RIGA");
  };
  esegui("INSERT INTO GiustifCorsi_PROVVI (NUM_RIGA, ProgrGiustificativo_UT, GrupOpe_Att, Operatore_Att,"
         " ProgrAttivita, AnnoInizio, ProgrAccorp, AnnGest) VALUES"
         " (1, '000001', 'A', 1234, '301', '2008', 1, '2009'),"      // one operator's number
         " (2, '000001', 'A', 1234, '301', '2008', 2, '2009'),"      // another grouping
         " (3, '000001', 'b', 12, '10', '2008', 9, '2009'),"         // several operators' (any grouping)
         " (4, '000000', 'A', 1234, '0007', '2008', 1, '2009'),"     // the CIF pool's bare number
         " (5, '000001', 'B', 12, 'B012-0010', '2008', 1, '2009'),"  // the whole form, as a share may give it
         " (6, '000001', 'B', 13, '10', '2008', 1, '2009')");        // another operator
  // Single-operator mode: only row 1 resolves, its '301' matching '00301' of operator A/1234 in
  // grouping 1. The same number in grouping 2, the pool's '0007' and the whole form 'B012-0010'
  // all stay NULL.
  EXPECT_EQ(attivita(false), (Righe{{"1", "601"}, {"2", "NULL"}, {"3", "NULL"}, {"4", "NULL"}, {"5", "NULL"},
                                    {"6", "NULL"}}));
  // Multi-operator mode: row 1's plain number no longer resolves. 'b', 12, '10' (grouping 9) and
  // 'B012-0010' both reach 602, 'B00012-010', and the pool's '0007' reaches 603, 'A1234-7'.
  // Operator 13 finds nothing.
  EXPECT_EQ(attivita(true), (Righe{{"1", "NULL"}, {"2", "NULL"}, {"3", "602"}, {"4", "603"}, {"5", "602"},
                                   {"6", "NULL"}}));
}

TEST_F(RicalcoloImport, FlagCIFDaiDocumentiConQuoteSede) {
  // Three documents: 000001 flagged N with a sede share, 000002 flagged S with none, and pool
  // document 000000 flagged N with a sede share.
  documento("000001", "000001", 100, "N");
  documento("000002", "000002", 100, "S");
  documento("000000", "000000", 100, "N");
  esegui("INSERT INTO GiustifSede (GrupOpe, Operatore, ProgrGiustificativo, CodVoceSpesa, CodSottoVoceSpesa,"
         " QuotaParteEuro, AnnualitaCif) VALUES ('C', 777, '000001', 'E', 1, 10, '2008'),"
         " ('C', 777, '000000', 'E', 1, 10, '2008')");
  const auto flag = [] {
    return righe("SELECT ProgrGiustificativo, CostoIndirettoFunzionamento FROM ElencoGiustif"
                 " ORDER BY ProgrGiustificativo");
  };
  // A failure on the second update takes the first one back too and is written to the log.
  esegui("CREATE TRIGGER guasto BEFORE UPDATE ON ElencoGiustif WHEN NEW.CostoIndirettoFunzionamento = 'N'"
         " BEGIN SELECT RAISE(ABORT, 'guasto'); END");
  const Righe prima = flag();
  EXPECT_FALSE(import::AggiornaFlagCostoIndirettoFunzionamento(ctx, connessione()));
  // Flags equal to those read before the call show that the update that had already gone through
  // was undone too.
  EXPECT_EQ(flag(), prima);
  EXPECT_EQ(readBytes(ctx.PercorsoFileLog),
            "\r\nErrore durante l'aggiornamento del flag 'CostoIndirettoDiFunzionamento'.\r\n\r\n");

  esegui("DROP TRIGGER guasto");
  EXPECT_TRUE(import::AggiornaFlagCostoIndirettoFunzionamento(ctx, connessione()));
  // The flag now follows the sede shares: 000001 becomes S and 000002 loses its S. Pool document
  // 000000 stays N although it has a share.
  EXPECT_EQ(flag(), (Righe{{"000000", "N"}, {"000001", "S"}, {"000002", "N"}}));
}

TEST_F(RicalcoloImport, ImportiParzialiDeiDocumenti) {
  documento("000001", "000001", 100.25);
  documento("000002", "000002", 40);
  documento("000000", "000000", 500);
  esegui("INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, CodVoceSpesa,"
         " CodSottoVoceSpesa, QuotaParteEuro, AnnualitaCif) VALUES ('C', 777, '000001', 1, 'E', 1, 40, '9999'),"
         " ('C', 777, '000002', 1, 'E', 1, 30, '9999')");
  esegui("INSERT INTO GiustifSede (GrupOpe, Operatore, ProgrGiustificativo, CodVoceSpesa, CodSottoVoceSpesa,"
         " QuotaParteEuro, AnnualitaCif) VALUES ('D', 5, '000002', 'E', 1, 10, '2008')");
  const auto importi = [] {
    return righe("SELECT ProgrGiustificativo, ImportoParzialeEuro, ImportoParziale FROM ElencoGiustif"
                 " ORDER BY ProgrGiustificativo");
  };
  // The partial amount of 000001 is its total less its course share: 100.25 − 40 = 60.25 euro.
  EXPECT_TRUE(import::AggiornaImportiParziali(ctx, connessione()));
  // 60.25 euro is 116660.27 lire; the pool document is left alone.
  EXPECT_EQ(importi(), (Righe{{"000000", "0", "0"}, {"000001", "60.25", "116660"}, {"000002", "0", "0"}}));
  // The operation counter reads 2 once the run is over.
  EXPECT_EQ(ctx.NumOperazione, 2);

  // A document without a total stops it: every document keeps what it had.
  esegui("UPDATE ElencoGiustif SET ImportoTotaleEuro = 80 WHERE ProgrGiustificativo = '000001'");
  esegui("UPDATE ElencoGiustif SET ImportoTotaleEuro = NULL WHERE ProgrGiustificativo = '000002'");
  // Had this run gone through, 000001 would hold 80 − 40 = 40. It still holds 60.25, so the
  // changes made before the NULL total stopped the run are undone.
  EXPECT_FALSE(import::AggiornaImportiParziali(ctx, connessione()));
  EXPECT_EQ(importi(), (Righe{{"000000", "0", "0"}, {"000001", "60.25", "116660"}, {"000002", "0", "0"}}));
  // The failed run leaves the counter at 2 and shows the user a single message.
  EXPECT_EQ(ctx.NumOperazione, 2);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text, "Errore nell'aggiornamento");
}

TEST_F(RicalcoloImport, VoceCIFDellaDirettiva) {
  // The directive table is emptied first, so only the three rows below can match.
  esegui("DELETE FROM VociSpesaDirettiva");
  esegui("INSERT INTO VociSpesaDirettiva (CodVoceSpesa, CodDocumento, AnnoGestione, CostoIndirettoFunzionamento)"
         " VALUES ('A', 7, '2009', 'N'), ('E', 7, '2009', 'S'), ('F', 7, '2010', 'S')");
  import::LeggiVoceSpesaCIFImport(ctx, connessione(), "7", 2009);
  // Of document 7's rows, only E is flagged S for 2009. F is flagged S too, but for 2010.
  EXPECT_EQ(ctx.gVoceSpesaCIFImport, "E");
  import::LeggiVoceSpesaCIFImport(ctx, connessione(), "7", 2008);
  // A year with no flagged row clears the field to "" rather than keeping the "E" found before.
  EXPECT_EQ(ctx.gVoceSpesaCIFImport, "");
}

TEST_F(RicalcoloImport, CoerenzaLireEuro) {
  // 100 euro are 193627 lire.
  struct Caso {
    double lire;
    bool documentoCoerente, quotaCoerente;
  };
  // Each case writes one lire value on both the document total and the course share. The document
  // check accepts 193626 to 193629 but not 193625; the share check accepts only 193626 to 193628.
  for (const Caso& caso : {Caso{193627, true, true}, Caso{193626, true, true}, Caso{193628, true, true},
                           Caso{193625, false, false}, Caso{193629, true, false}}) {
    SCOPED_TRACE(caso.lire);
    // Both tables are emptied, so each case starts from one document and one share.
    esegui("DELETE FROM GiustifCorsi");
    esegui("DELETE FROM ElencoGiustif");
    documento("000001", "000001", 100);
    // The partial amounts are zero in both euro and lire, so the "ImportoParziale" check passes in
    // every case.
    esegui("UPDATE ElencoGiustif SET ImportoTotale = ?1, ImportoParzialeEuro = 0, ImportoParziale = 0", {caso.lire});
    esegui("INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, CodVoceSpesa,"
           " CodSottoVoceSpesa, QuotaParteEuro, QuotaParte, AnnualitaCif)"
           " VALUES ('C', 777, '000001', 1, 'E', 1, 100, ?1, '9999')",
           {caso.lire});
    EXPECT_EQ(import::ControllaCoerenzaLireEuroGiustificativi(connessione(), "ImportoTotale"), caso.documentoCoerente);
    EXPECT_TRUE(import::ControllaCoerenzaLireEuroGiustificativi(connessione(), "ImportoParziale"));
    EXPECT_EQ(import::ControllaCoerenzaLireEuroQuoteParte(connessione()), caso.quotaCoerente);
  }
  // Naming a text column such as Descrizione makes the call throw instead of answering.
  EXPECT_ANY_THROW(import::ControllaCoerenzaLireEuroGiustificativi(connessione(), "Descrizione"));
}

}  // namespace
}  // namespace vordan::testing
