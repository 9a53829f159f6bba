// The commit, log and coherence routines of the import window that no import run calls:
// the cost-share commit that appends one share at a time, the single-row rejected-row
// writers, the sum of a document's still importable staged shares and the removal of
// documents imported twice.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "prova_import.h"
#include "import/coerenza_import.h"
#include "import/commit_quote_pf.h"
#include "import/quote_importabili.h"
#include "import/scarti_import.h"
#include "platform/forms/runtime.h"

namespace vordan::testing {
namespace {

namespace fs = std::filesystem;
using database::prova::Righe;
using import::ContestoImport;

class CommitNonChiamati : public ProvaImport {
 protected:
  void SetUp() override {
    ProvaImport::SetUp();
    operatore("C", "777");
    ctx.PercorsoFileLog = (cartella.path() / "import.log").string();
  }

  // A document of operator C 777 for the CIF year 9999, imported under the file key
  // (grupUT, operUT, progrUT) unless progrUT is empty.
  static void documento(const std::string& progr, const std::string& cif = "N", const std::string& progrUT = "",
                        const std::string& grupUT = "C", int operUT = 777) {
    const bool importato = !progrUT.empty();
    esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, TipoGiustif,"
           " ImponibileTotEuro, IVATotEuro, AltriOneriEuro, ImportoTotaleEuro, ImportoParzialeEuro,"
           " CostoIndirettoFunzionamento, GrupOpe_UT, Operatore_UT, ProgrGiustificativo_UT)"
           " VALUES ('C', 777, ?1, '9999', 1, 100, 0, 0, 100, 55, ?2, ?3, ?4, ?5)",
           {progr, cif, importato ? Variant(grupUT) : Variant(Null{}),
            importato ? Variant(operUT) : Variant(Null{}), importato ? Variant(progrUT) : Variant(Null{})});
  }
  static void quota(const std::string& progr, int attivita, double euro) {
    esegui("INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, CodVoceSpesa,"
           " CodSottoVoceSpesa, QuotaParteEuro, QuotaParte, AnnualitaCif) VALUES ('C', 777, ?1, ?2, 'E', 1, ?3, 0,"
           " '9999')",
           {progr, attivita, euro});
  }
  static void inAppoggio(int riga, const std::string& progr, const Variant& attivita, const Variant& euro,
                         const Variant& errore = Null{}) {
    esegui("INSERT INTO GiustifCorsi_PROVVI (NUM_RIGA, GrupOpe_VD, Operatore_VD, ProgrGiustificativo_VD,"
           " IDAttivita, CodVoceSpesa, CodSottoVoceSpesa, QuotaParteEuro, QuotaParte, AnnualitaCif, QPdelegata,"
           " ERRORE) VALUES (?1, 'C', 777, ?2, ?3, 'E', 2, ?4, 1, '9999', 'S', ?5)",
           {riga, progr, attivita, euro, errore});
  }
  std::string log() const {
    return fs::exists(ctx.PercorsoFileLog) ? readBytes(ctx.PercorsoFileLog) : std::string();
  }
};

// ---------------------------------------------------------------------------------------
// The commit one share at a time.

TEST_F(CommitNonChiamati, CommitPFAggiungeOgniQuotaSenzaErroreEContaQuelleSalvate) {
  documento("000001");
  quota("000001", 10, 5);  // the same key as line 4's share: added beside it, not over it
  inAppoggio(1, "000001", 10, 150.0);  // 150 x 1936.27 = 290440.5 lire: the even lira below
  inAppoggio(2, "000001", Null{}, Null{}, "Riga vuota.");
  inAppoggio(3, "000009", 11, 7.0);  // no such document: refused by the database
  inAppoggio(4, "000001", 10, 0.25, "IDAttivita - errata");
  inAppoggio(5, "000001", 12, 1.5);
  ctx.NumOperazione = 10;
  std::vector<std::string> passi;
  ctx.Ridisegna = [&passi](const ContestoImport& c) { passi.push_back(c.PassoCorrente); };

  import::Carica_Dati_su_Definitivo_QQPP_PF(ctx, connessione());

  EXPECT_EQ(righe("SELECT ProgrGiustificativo, IdAttivita, CodSottoVoceSpesa, QuotaParteEuro, QuotaParte,"
                  " QPdelegata FROM GiustifCorsi ORDER BY CodGiustificativo"),
            (Righe{{"000001", "10", "1", "5", "0", "NULL"},
                   {"000001", "10", "2", "150", "290440", "NULL"},
                   {"000001", "12", "2", "1.5", "2904", "NULL"}}));
  // One share the database refused: said in a message, not counted as imported.
  EXPECT_EQ(ctx.NumQQPPAcquisiti, 2);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_NE(rt.messages[0].text.find(" - "), std::string::npos) << rt.messages[0].text;
  EXPECT_EQ(ctx.NumOperazione, 13);
  EXPECT_EQ(passi, std::vector<std::string>(3, "Carica_Dati_su_Definitivo_QQPP_PF"));
  EXPECT_EQ(righe("SELECT NUM_RIGA, IMPORTABILE FROM GiustifCorsi_PROVVI ORDER BY NUM_RIGA"),
            (Righe{{"1", "-1"}, {"2", "0"}, {"3", "-1"}, {"4", "0"}, {"5", "-1"}}));
  // No remaining amount is touched.
  EXPECT_EQ(righe("SELECT ImportoParzialeEuro FROM ElencoGiustif"), (Righe{{"55"}}));
}

TEST_F(CommitNonChiamati, AggiornaDatiQQPPPFConImportoNulloLoDiceENonAggiunge) {
  documento("000001");
  import::QuotaAppoggioPF q{"C", 777, "000001", 10, "E", 2, Null{}, "9999"};
  EXPECT_FALSE(import::AggiornaDatiQQPP_PF(connessione(), q));
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text.rfind("94 - ", 0), 0u) << rt.messages[0].text;
  EXPECT_EQ(righe("SELECT COUNT(*) FROM GiustifCorsi"), (Righe{{"0"}}));

  q.QuotaParteEuro = 0.5;
  EXPECT_TRUE(import::AggiornaDatiQQPP_PF(connessione(), q));
  EXPECT_EQ(righe("SELECT QuotaParte FROM GiustifCorsi"), (Righe{{"968"}}));  // 968.135 lire
}

// ---------------------------------------------------------------------------------------
// The still importable staged shares of a document.

TEST_F(CommitNonChiamati, SommaQuoteParteImportabiliSoloValideConAttivitaEDiAltreRighe) {
  inAppoggio(1, "000001", 5, 10.0);
  inAppoggio(2, "000001", 6, 20.25);
  inAppoggio(3, "000001", 7, 40.0, "QuotaParteEuro - errata");
  inAppoggio(4, "000001", 0, 80.0);      // no activity resolved
  inAppoggio(5, "000001", Null{}, 160.0);
  inAppoggio(6, "000002", 8, 320.0);
  struct Caso {
    const char* progr;
    std::int64_t riga;
    double attesa;
  };
  const Caso casi[] = {
      {"000001", 1, 20.25}, {"000001", 2, 10}, {"000001", 99, 30.25}, {"000002", 6, 0},
      {"000003", 1, 0},     {"000001' OR '1'='1", 0, 0},
  };
  for (const Caso& c : casi) {
    EXPECT_DOUBLE_EQ(import::SommaQuoteParteImportabili(connessione(), c.progr, c.riga), c.attesa)
        << c.progr << " " << c.riga;
  }
}

// ---------------------------------------------------------------------------------------
// Documents imported twice.

TEST_F(CommitNonChiamati, RimuoveIlDocumentoOrdinarioCheLoStessoFileHaPortatoComeCIF) {
  documento("000001", "N", "000010");      // the ordinary copy: removed with its share
  documento("000002", "S", "000010");      // the CIF document of the same file key
  documento("000003", "N", "000010", "D", 888);  // another operator's file, the same number
  documento("000004", "N", "000011");
  documento("000000", "N", "000012");
  documento("000005", "S", "000012");      // the CIF pool document is never removed...
  documento("000006");                     // ...and documents typed in by hand carry no key
  documento("000007");
  quota("000001", 10, 5);
  quota("000004", 10, 6);

  EXPECT_TRUE(import::RimuoviGiustificativiChiaveDuplicata(ctx, connessione()));

  EXPECT_EQ(righe("SELECT ProgrGiustificativo FROM ElencoGiustif ORDER BY ProgrGiustificativo"),
            (Righe{{"000000"}, {"000002"}, {"000003"}, {"000004"}, {"000005"}, {"000006"}, {"000007"}}));
  EXPECT_EQ(righe("SELECT ProgrGiustificativo FROM GiustifCorsi"), (Righe{{"000004"}}));
  // The pool document and the CIF one still share a file key.
  EXPECT_EQ(log(), golden("chiave_duplicata_restante.log", ""));
}

TEST_F(CommitNonChiamati, SenzaDoppiRestantiNonScriveNulla) {
  documento("000001", "N", "000010");
  documento("000002", "S", "000010");
  documento("000006");
  documento("000007");
  EXPECT_TRUE(import::RimuoviGiustificativiChiaveDuplicata(ctx, connessione()));
  EXPECT_EQ(righe("SELECT ProgrGiustificativo FROM ElencoGiustif ORDER BY ProgrGiustificativo"),
            (Righe{{"000002"}, {"000006"}, {"000007"}}));
  EXPECT_EQ(log(), "");
}

TEST_F(CommitNonChiamati, UnErroreNonRimuoveNullaELoScriveNelLog) {
  documento("000001", "N", "000010");
  documento("000002", "S", "000010");
  quota("000001", 10, 5);
  // The share goes first (the cascade), then the refusal undoes it.
  esegui("CREATE TEMP TRIGGER rifiuta BEFORE DELETE ON ElencoGiustif BEGIN SELECT RAISE(ABORT, 'no'); END");
  EXPECT_FALSE(import::RimuoviGiustificativiChiaveDuplicata(ctx, connessione()));
  esegui("DROP TRIGGER rifiuta");
  EXPECT_EQ(righe("SELECT COUNT(*) FROM ElencoGiustif"), (Righe{{"2"}}));
  EXPECT_EQ(righe("SELECT COUNT(*) FROM GiustifCorsi"), (Righe{{"1"}}));
  EXPECT_EQ(log(), golden("chiave_duplicata_errore.log", ""));
}

// ---------------------------------------------------------------------------------------
// The single-row rejected-row writers.

TEST_F(CommitNonChiamati, ScrittoriPerRigaSeguonoIlFileELoRiportanoSottoLaRiga) {
  fileImport("Vordan_1_5_2008_12-2008_3.A777");
  scriviFile("#Z#,#1#\r\n  #C#,#uno#  \r\n\r\n#C#,#tre#\r\n#C#,#quattro#\r\n#C#,#cinque#\r\n");
  esegui("INSERT INTO GiustifCorsi_PROVVI (NUM_RIGA, ERRORE) VALUES (5, 'CodVoceSpesa - Voce errata'),"
         " (2, 'IDAttivita - Attività non presente'), (3, 'Riga vuota.'), (4, NULL), (9, 'oltre il file')");
  ctx.NumQQPPScartati = 42;
  ctx.NumOperazione = 1;
  std::vector<std::string> passi;
  ctx.Ridisegna = [&passi](const ContestoImport& c) { passi.push_back(c.PassoCorrente); };

  import::Scrivi_File_Log_QQPP_PerRiga(ctx, connessione());

  EXPECT_EQ(ctx.NumQQPPScartati, 2);
  EXPECT_EQ(ctx.NumOperazione, 7);  // one for every line of the file
  EXPECT_EQ(passi, std::vector<std::string>(6, "Scrivi_File_Log_QQPP_PerRiga"));
  EXPECT_EQ(log(), golden("scarti_per_riga.log", ""));
}

TEST_F(CommitNonChiamati, OgniScrittorePerRigaLaSuaTabellaEIlSuoContatore) {
  fileImport("Vordan_1_5_2008_12-2008_3.A777");
  scriviFile("#Z#,#1#\r\n#X#,#due#\r\n");
  for (const char* tabella : {"ElencoGiustif_PROVVI", "NoteAccredito_PROVVI", "GiustifSede_PROVVI"})
    esegui(std::string("INSERT INTO ") + tabella + " (NUM_RIGA, ERRORE) VALUES (2, 'errata')");
  using Scrittore = void (*)(ContestoImport&, db::Connection&);
  struct Caso {
    Scrittore scrittore;
    std::int64_t ContestoImport::*contatore;
  };
  const Caso casi[] = {
      {[](ContestoImport& c, db::Connection& d) { import::Scrivi_File_Log_Giustificativi_PerRiga(c, d, "N"); },
       &ContestoImport::NumGiustScartati},
      {[](ContestoImport& c, db::Connection& d) { import::Scrivi_File_Log_Giustificativi_PerRiga(c, d, "S"); },
       &ContestoImport::NumGiustCIFScartati},
      {import::Scrivi_File_Log_NoteAccredito_PerRiga, &ContestoImport::NumNoteAccScartati},
      {import::Scrivi_File_Log_NoteAccredito_CIF_PerRiga, &ContestoImport::NumNoteAccCIFScartati},
      {import::Scrivi_File_Log_cifSEDE_PerRiga, &ContestoImport::NumCIFSedeScartati},
      {import::Scrivi_File_Log_cifSEDEnegativi_PerRiga, &ContestoImport::NumCIFSedeNegScartati},
  };
  for (const Caso& c : casi) {
    ContestoImport vuoto;
    vuoto.PercorsoFileImport = ctx.PercorsoFileImport;
    vuoto.PercorsoFileLog = ctx.PercorsoFileLog;
    c.scrittore(vuoto, connessione());
    for (const Caso& altro : casi) EXPECT_EQ(vuoto.*altro.contatore, &altro == &c ? 1 : 0);
  }
  // Another kind of document: the lines, and no counter.
  ContestoImport altro;
  altro.PercorsoFileImport = ctx.PercorsoFileImport;
  altro.PercorsoFileLog = ctx.PercorsoFileLog;
  import::Scrivi_File_Log_Giustificativi_PerRiga(altro, connessione(), "X");
  EXPECT_EQ(altro.NumGiustScartati + altro.NumGiustCIFScartati, 0);
  std::string atteso;
  for (int i = 0; i < 7; ++i) atteso += "Num Riga/(-posizione):2/ - errata\r\n#X#,#due#\r\n";
  EXPECT_EQ(log(), atteso);
}

}  // namespace
}  // namespace vordan::testing
