// The commits of staged head-office shares (records G and H) and cost shares (record C).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base_dati_core.h"
#include "core/stato_globale.h"
#include "import/commit_quote.h"
#include "import/commit_quote_sede.h"
#include "import/contesto_import.h"
#include "import/opzioni_import.h"
#include "platform/text/runtime_error.h"

namespace vordan::testing {
namespace {

using database::prova::Righe;
using import::ContestoImport;

class CommitQuote : public ConBaseDati {
 protected:
  void SetUp() override {
    ConBaseDati::SetUp();
    stato().gGrupOpe = "C";
    stato().gOperatore = "777";
    ctx.ChiediSovrascrittura = false;
  }

  // A document of this installation; its total is taxable + VAT.
  static void documento(const std::string& progr, double imponibile, double iva = 0, int tipo = 1,
                        const std::string& numFattura = "", const std::string& numFatturaAcc = "",
                        const std::string& grupOpe = "C", int operatore = 777) {
    esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, TipoGiustif,"
           " ImponibileTotEuro, IVATotEuro, AltriOneriEuro, ImportoTotaleEuro, NumFattura, Data,"
           " Riferimento_CodFisc, NumFatturaAcc, DataFatturaAcc, CodFiscFatturaAcc)"
           " VALUES (?1, ?2, ?3, '9999', ?4, ?5, ?6, 0, ?7, ?8, '2008-03-05', 'CF1', ?9, ?10, ?11)",
           {grupOpe, operatore, progr, tipo, imponibile, iva, imponibile + iva, numFattura,
            numFatturaAcc.empty() ? Variant(Null{}) : Variant(numFatturaAcc),
            numFatturaAcc.empty() ? Variant(Null{}) : Variant("2008-03-05"),
            numFatturaAcc.empty() ? Variant(Null{}) : Variant("CF1")});
  }
  static void quotaSede(const std::string& progr, const std::string& voce, int sottovoce, double euro,
                        const std::string& anno) {
    esegui("INSERT INTO GiustifSede (GrupOpe, Operatore, ProgrGiustificativo, CodVoceSpesa, CodSottoVoceSpesa,"
           " QuotaParteEuro, AnnualitaCif) VALUES ('C', 777, ?1, ?2, ?3, ?4, ?5)",
           {progr, voce, sottovoce, euro, anno});
  }
  static void sedeInAppoggio(int riga, const std::string& progr, const std::string& voce, int sottovoce,
                             double euro, const std::string& anno, const char* errore = nullptr) {
    esegui("INSERT INTO GiustifSede_PROVVI (NUM_RIGA, GrupOpe_VD, Operatore_VD, ProgrGiustificativo_VD,"
           " ProgrGiustificativo_UT, CodVoceSpesa, CodSottoVoceSpesa, QuotaParteEuro, AnnualitaCif, ERRORE)"
           " VALUES (?1, 'C', 777, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
           {riga, progr, "U" + progr.substr(1), voce, sottovoce, euro, anno,
            errore ? Variant(errore) : Variant(Null{})});
  }
  static Righe sede() {
    return righe("SELECT ProgrGiustificativo, CodVoceSpesa, CodSottoVoceSpesa, QuotaParteEuro, AnnualitaCif"
                 " FROM GiustifSede ORDER BY ProgrGiustificativo, CodVoceSpesa, CodSottoVoceSpesa, AnnualitaCif");
  }
  static Righe sedeInAppoggio() {
    return righe("SELECT NUM_RIGA, IMPORTABILE, ERRORE FROM GiustifSede_PROVVI ORDER BY NUM_RIGA");
  }

  ContestoImport ctx;
};

TEST_F(CommitQuote, QuoteSedeGSullaDisponibilitaDelGiustificativo) {
  for (const char* progr : {"000001", "000002", "000003", "000004", "000005"}) documento(progr, 80, 20);
  quotaSede("000004", "E", 1, 60, "2008");
  quotaSede("000004", "E", 1, 10, "2009");
  quotaSede("000005", "E", 1, 0, "2008");
  sedeInAppoggio(1, "000001", "E", 1, 100, "2008");     // exactly the availability
  sedeInAppoggio(2, "000002", "E", 1, 100.01, "2008");  // one cent more
  sedeInAppoggio(3, "000003", "E", 1, 0, "2008");
  sedeInAppoggio(4, "000004", "E", 1, 90, "2008");      // the 60 given back: 30 + 60 - 90 = 0
  sedeInAppoggio(5, "000005", "E", 1, 50, "2008");      // over the share of 0, not beside it
  sedeInAppoggio(6, "000001", "E", 1, 5, "2008", "Riga vuota.");
  ctx.NumOperazione = 10;
  std::vector<ContestoImport> ridisegni;
  ctx.Ridisegna = [&](const ContestoImport& c) { ridisegni.push_back(c); };

  import::Carica_Dati_su_Definitivo_CIFsede(ctx, connessione());

  EXPECT_EQ(sede(), (Righe{{"000001", "E", "1", "100", "2008"},
                           {"000004", "E", "1", "90", "2008"},
                           {"000004", "E", "1", "10", "2009"},
                           {"000005", "E", "1", "50", "2008"}}));
  EXPECT_EQ(sedeInAppoggio(), (Righe{{"1", "-1", "NULL"},
                                     {"2", "0", "Importo > disponibilità"},
                                     {"3", "0", "Importo pari a zero"},
                                     {"4", "-1", "NULL"},
                                     {"5", "-1", "NULL"},
                                     {"6", "0", "Riga vuota."}}));
  EXPECT_EQ(ctx.NumCIFSedeAcquisiti, 3);
  EXPECT_EQ(ctx.NumOperazione, 15);
  ASSERT_EQ(ridisegni.size(), 5u);
  EXPECT_EQ(ridisegni.back().PassoCorrente, "Carica_Dati_su_Definitivo_Giustificativi");
  // A head-office share leaves its document's remaining amount alone.
  EXPECT_EQ(righe("SELECT DISTINCT ImportoParzialeEuro FROM ElencoGiustif"), (Righe{{"0"}}));
}

TEST_F(CommitQuote, QuoteSedeHSullaFatturaDiRiferimento) {
  documento("000010", 800, 200, 1, "F1");            // the invoice, 100 of it to head office on E 1
  documento("000011", 200, 0, 4, "N1", "F1");        // its credit notes
  documento("000012", 100, 0, 4, "N2", "F1");
  documento("000013", 5, 0, 4, "N3", "F1");
  quotaSede("000010", "E", 1, 100, "2008");
  quotaSede("000012", "E", 2, 30, "2008");           // an earlier note's share, on another item
  sedeInAppoggio(1, "000011", "E", 1, 70.01, "2007");  // 100 - 30 = 70 left on the invoice
  sedeInAppoggio(2, "000011", "E", 1, 70, "2007");
  sedeInAppoggio(3, "000011", "E", 1, 50, "2009");     // over row 2 (any year), its 70 given back
  sedeInAppoggio(4, "000011", "E", 3, 10, "2008");     // the invoice has nothing on E 3
  sedeInAppoggio(5, "000013", "E", 1, 6, "2008");      // more than the note itself
  sedeInAppoggio(6, "000012", "E", 1, 0, "2008");      // a share of 0 passes
  ctx.ChiediSovrascrittura = true;
  ctx.gFermaSuErrore = true;
  std::vector<std::string> domande, errori;
  ctx.MostraOpzioniImport = [&](ContestoImport& c) {
    if (c.gChiamanteSelCorsoQP == import::ModoMessaggiErrore) {
      errori.push_back(c.gMessaggioImport);
    } else {
      domande.push_back(c.gChiamanteSelCorsoQP + ": " + c.gChiaveGiustifImport);
      c.gRispostaSovrascrittura = import::RispostaSi;
    }
  };

  import::Carica_Dati_su_Definitivo_CIFsedeNegativi(ctx, connessione());

  EXPECT_EQ(sede(), (Righe{{"000010", "E", "1", "100", "2008"},
                           {"000011", "E", "1", "50", "2009"},
                           {"000012", "E", "1", "0", "2008"},
                           {"000012", "E", "2", "30", "2008"}}));
  EXPECT_EQ(sedeInAppoggio(), (Righe{{"1", "0", "Importo QP > imp disponibile QP fattura riferimento."},
                                     {"2", "-1", "NULL"},
                                     {"3", "-1", "NULL"},
                                     {"4", "0", "Quota parte CIF sede Fattura riferimento non presente."},
                                     {"5", "0", "Importo QP maggiore disponibilità"},
                                     {"6", "-1", "NULL"}}));
  EXPECT_EQ(ctx.NumCIFSedeNegAcquisiti, 3);
  EXPECT_EQ(ctx.NumCIFSedeAcquisiti, 0);
  EXPECT_EQ(domande, (std::vector<std::string>{"SovrascritturaQQPPcifSEDE: C - 777 - 000011 - E - 1"}));
  ASSERT_EQ(errori.size(), 3u);
  EXPECT_EQ(errori[0],
            "La riga 1 con chiave U00011\r\npresenta il seguente errore:\r\n\r\n"
            "<<Importo QP maggiore disponibilità>>\r\n");
  EXPECT_NE(errori[1].find("<<Importo QP maggiore disponibilità>>"), std::string::npos);
}

TEST_F(CommitQuote, BloccaImportLasciaInAppoggioLeRigheSuccessive) {
  documento("000001", 100);
  sedeInAppoggio(1, "000001", "E", 1, 40, "2008");
  sedeInAppoggio(2, "000001", "E", 2, 0, "2008");
  sedeInAppoggio(3, "000001", "E", 3, 10, "2008");
  ctx.gFermaSuErrore = true;
  ctx.MostraOpzioniImport = [](ContestoImport& c) { c.gMessaggioImport = import::BloccaImport; };
  import::Carica_Dati_su_Definitivo_CIFsede(ctx, connessione());
  EXPECT_EQ(sede(), (Righe{{"000001", "E", "1", "40", "2008"}}));
  EXPECT_EQ(sedeInAppoggio(), (Righe{{"1", "-1", "NULL"}, {"2", "0", "Importo pari a zero"}, {"3", "-1", "NULL"}}));
  EXPECT_EQ(ctx.NumCIFSedeAcquisiti, 1);
  EXPECT_EQ(ctx.NumOperazione, 1);
}

TEST_F(CommitQuote, QuoteSedeDelDbVuotoSenzaControlli) {
  documento("000001", 10);
  sedeInAppoggio(1, "000001", "E", 1, 40, "2008");  // over the availability
  sedeInAppoggio(2, "000001", "E", 2, 0, "2008");
  sedeInAppoggio(3, "000001", "E", 3, 0, "2008", "Riga vuota.");
  EXPECT_TRUE(import::Carica_Dati_su_Definitivo_CIFsede_PF(ctx, connessione()));
  EXPECT_EQ(sede(), (Righe{{"000001", "E", "1", "40", "2008"}, {"000001", "E", "2", "0", "2008"}}));
  EXPECT_EQ(ctx.NumCIFSedeAcquisiti, 2);
  EXPECT_EQ(ctx.PassoCorrente, "Carica_Dati_su_Definitivo_CIFsede_PF");
}

// A failure on any row leaves GiustifSede, the staged rows and the counters as they were.
TEST_F(CommitQuote, UnErroreLasciaTuttoComEra) {
  documento("000001", 100);
  quotaSede("000001", "E", 9, 5, "2008");
  sedeInAppoggio(1, "000001", "E", 1, 10, "2008");
  sedeInAppoggio(2, "000001", "E", 2, 0, "2008");  // refused on the way
  sedeInAppoggio(3, "000001", "E", 3, 10, "2008");
  esegui("CREATE TRIGGER guasto BEFORE INSERT ON GiustifSede WHEN NEW.CodSottoVoceSpesa = 3"
         " BEGIN SELECT RAISE(ABORT, 'guasto'); END");
  const Righe primaSede = sede(), primaAppoggio = sedeInAppoggio();
  ctx.NumCIFSedeAcquisiti = 7;
  EXPECT_ANY_THROW(import::Carica_Dati_su_Definitivo_CIFsede(ctx, connessione()));
  EXPECT_EQ(sede(), primaSede);
  EXPECT_EQ(sedeInAppoggio(), primaAppoggio);
  EXPECT_EQ(ctx.NumCIFSedeAcquisiti, 7);
  EXPECT_EQ(connessione().transactionDepth(), 0);

  // The append of the empty-database import reports it and answers false; the log names
  // the line of the file and the record kind of the row it stopped on.
  ctx.PercorsoFileLog = (cartella.path() / "import.log").string();
  EXPECT_FALSE(import::Carica_Dati_su_Definitivo_CIFsede_PF(ctx, connessione()));
  EXPECT_EQ(sede(), primaSede);
  EXPECT_EQ(ctx.NumCIFSedeAcquisiti, 7);
  ASSERT_EQ(rt.messages.size(), 1u);
  const std::string inizio = "Si è verificato un errore in Carica_Dati_su_Definitivo_CIFsede_PF: \r\n";
  ASSERT_EQ(rt.messages[0].text.rfind(inizio, 0), 0u);
  std::string motivo = rt.messages[0].text.substr(inizio.size());  // the log is in Windows-1252
  if (const auto u = motivo.find("\xC3\xB9"); u != std::string::npos) motivo.replace(u, 2, "\xF9");
  EXPECT_EQ(readBytes(ctx.PercorsoFileLog),
            "Si \xE8 verificato un errore in Carica_Dati_su_Definitivo_CIFsede_PF: \r\n" + motivo +
                " - riga 3 del file, record G\r\n");
}


// --- Cost shares ---------------------------------------------------------------------------

class CommitQuoteParte : public CommitQuote {
 protected:
  static void quotaCorso(const std::string& progr, int attivita, double euro, const std::string& grupOpe = "C",
                         int operatore = 777) {
    esegui("INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, CodVoceSpesa,"
           " CodSottoVoceSpesa, QuotaParteEuro, QuotaParte, AnnualitaCif, QPdelegata)"
           " VALUES (?1, ?2, ?3, ?4, 'E', 1, ?5, 0, '9999', 'N')",
           {grupOpe, operatore, progr, attivita, euro});
  }
  static void corsoInAppoggio(int riga, const std::string& progr, int attivita, double euro,
                              const std::string& anno = "9999", const char* errore = nullptr) {
    esegui("INSERT INTO GiustifCorsi_PROVVI (NUM_RIGA, GrupOpe_VD, Operatore_VD, ProgrGiustificativo_VD,"
           " IDAttivita, CodVoceSpesa, CodSottoVoceSpesa, QuotaParteEuro, QuotaParte, AnnualitaCif, QPdelegata,"
           " ERRORE) VALUES (?1, 'C', 777, ?2, ?3, 'E', 1, ?4, ?5, ?6, 'S', ?7)",
           {riga, progr, attivita, euro, euro * 2, anno, errore ? Variant(errore) : Variant(Null{})});
  }
  static Righe corsi() {
    return righe("SELECT GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, CodVoceSpesa, CodSottoVoceSpesa,"
                 " QuotaParteEuro, QuotaParte, AnnualitaCif, QPdelegata FROM GiustifCorsi"
                 " ORDER BY ProgrGiustificativo, IdAttivita, GrupOpe");
  }
  static Righe corsiInAppoggio() {
    return righe("SELECT NUM_RIGA, IMPORTABILE, ERRORE FROM GiustifCorsi_PROVVI ORDER BY NUM_RIGA");
  }
  static Righe rimanenti() {
    return righe("SELECT GrupOpe, ProgrGiustificativo, ImportoParzialeEuro, ImportoParziale FROM ElencoGiustif"
                 " ORDER BY ProgrGiustificativo, GrupOpe");
  }
};

TEST_F(CommitQuoteParte, QuoteAggiunteSovrascritteEImportiRimanenti) {
  documento("000001", 80, 20);
  documento("000001", 50, 0, 1, "", "", "D", 5);  // the same number under another operator
  documento("000002", 150);
  quotaSede("000001", "E", 1, 10, "2008");
  quotaCorso("000001", 13, 7, "D", 5);
  corsoInAppoggio(1, "000001", 11, 30);
  corsoInAppoggio(2, "000001", 12, 20);
  corsoInAppoggio(3, "000001", 11, 25);   // over row 1
  corsoInAppoggio(4, "000001", 13, 5);    // over the other operator's share, which becomes ours
  corsoInAppoggio(5, "000000", 11, 9, "2008");
  corsoInAppoggio(6, "000001", 14, 9, "0000");
  corsoInAppoggio(7, "000001", 15, 9, "9999", "Errore");
  corsoInAppoggio(8, "000002", 11, 0);

  import::Carica_Dati_su_Definitivo_QQPP(ctx, connessione());

  EXPECT_EQ(corsi(), (Righe{{"C", "777", "000001", "11", "E", "1", "25", "50", "9999", "S"},
                            {"C", "777", "000001", "12", "E", "1", "20", "40", "9999", "S"},
                            {"C", "777", "000001", "13", "E", "1", "5", "10", "9999", "S"},
                            {"C", "777", "000002", "11", "E", "1", "0", "0", "9999", "S"}}));
  // 100 - (10 head office + 25 + 20 + 5); 150 euro is 290440.5 lire, a half going to the even lira.
  EXPECT_EQ(rimanenti(), (Righe{{"C", "000001", "40", "77451"},
                                {"D", "000001", "0", "0"},
                                {"C", "000002", "150", "290440"}}));
  // The pool's and the flat-rate shares are not this step's: importable, unmarked.
  EXPECT_EQ(corsiInAppoggio(), (Righe{{"1", "-1", "NULL"},
                                      {"2", "-1", "NULL"},
                                      {"3", "-1", "NULL"},
                                      {"4", "-1", "NULL"},
                                      {"5", "-1", "NULL"},
                                      {"6", "-1", "NULL"},
                                      {"7", "0", "Errore"},
                                      {"8", "-1", "NULL"}}));
  EXPECT_EQ(ctx.NumQQPPAcquisiti, 5);
  EXPECT_EQ(ctx.NumOperazione, 5);
  EXPECT_EQ(ctx.PassoCorrente, "Carica_Dati_su_Definitivo_QQPP");
}

// Shares of documents that alternate in the file, on the lowest and the highest staged
// number: each stored share of theirs is found and overwritten, the head-office share of the
// highest counts, and each document's remaining amount is the one after its last share.
TEST_F(CommitQuoteParte, DocumentiAlterniAgliEstremiDeiNumeri) {
  for (const char* progr : {"000001", "000002", "000003", "000004", "000005"}) documento(progr, 100);
  esegui("UPDATE ElencoGiustif SET ImportoParzialeEuro = 100");
  for (const char* progr : {"000001", "000002", "000004", "000005"}) quotaCorso(progr, 11, 10);
  quotaSede("000004", "E", 1, 5, "2008");
  corsoInAppoggio(1, "000004", 11, 40);  // over the stored share
  corsoInAppoggio(2, "000002", 11, 30);  // over the stored share
  corsoInAppoggio(3, "000004", 12, 20);  // added

  import::Carica_Dati_su_Definitivo_QQPP(ctx, connessione());

  EXPECT_EQ(righe("SELECT ProgrGiustificativo, IdAttivita, QuotaParteEuro FROM GiustifCorsi"
                  " ORDER BY ProgrGiustificativo, IdAttivita"),
            (Righe{{"000001", "11", "10"},
                   {"000002", "11", "30"},
                   {"000004", "11", "40"},
                   {"000004", "12", "20"},
                   {"000005", "11", "10"}}));
  EXPECT_EQ(righe("SELECT ProgrGiustificativo, ImportoParzialeEuro FROM ElencoGiustif ORDER BY ProgrGiustificativo"),
            (Righe{{"000001", "100"}, {"000002", "70"}, {"000003", "100"}, {"000004", "35"}, {"000005", "100"}}));
  EXPECT_EQ(ctx.NumQQPPAcquisiti, 3);
}

// A head-office share fits into what the document's cost shares (any operator's) and
// head-office shares leave, on the lowest and the highest staged number alike.
TEST_F(CommitQuoteParte, QuoteSedeSullaDisponibilitaAgliEstremiDeiNumeri) {
  for (const char* progr : {"000001", "000002", "000003", "000004"}) documento(progr, 100);
  documento("000001", 50, 0, 1, "", "", "D", 5);  // the same number under another operator
  quotaCorso("000001", 11, 30, "D", 5);
  quotaCorso("000003", 11, 60);
  quotaSede("000003", "E", 2, 10, "2008");
  sedeInAppoggio(1, "000001", "E", 1, 70.01, "2008");  // one cent over 100 - 30
  sedeInAppoggio(2, "000001", "E", 1, 70, "2008");
  sedeInAppoggio(3, "000003", "E", 1, 30.01, "2008");  // one cent over 100 - 60 - 10
  sedeInAppoggio(4, "000003", "E", 1, 20, "2008");
  sedeInAppoggio(5, "000003", "E", 1, 30.01, "2008");  // over row 4: its 20 given back, one cent over
  sedeInAppoggio(6, "000003", "E", 1, 30, "2008");     // over row 4

  import::Carica_Dati_su_Definitivo_CIFsede(ctx, connessione());

  EXPECT_EQ(sede(), (Righe{{"000001", "E", "1", "70", "2008"},
                           {"000003", "E", "1", "30", "2008"},
                           {"000003", "E", "2", "10", "2008"}}));
  const std::string oltre = "Importo > disponibilità";
  EXPECT_EQ(sedeInAppoggio(), (Righe{{"1", "0", oltre},
                                     {"2", "-1", "NULL"},
                                     {"3", "0", oltre},
                                     {"4", "-1", "NULL"},
                                     {"5", "0", oltre},
                                     {"6", "-1", "NULL"}}));
}

TEST_F(CommitQuoteParte, RisposteAllaDomandaDiSovrascrittura) {
  struct Caso {
    std::vector<std::string> risposte;  // given in turn; none: the dialog is not bound
    int domande;
    std::vector<std::string> errori;  // ERRORE of the staged rows 1 to 3
    std::vector<std::string> importi;  // the shares on activities 11 to 14 afterwards
  };
  const std::string no = "Sovrascrittura: Non importato per scelta utente.";
  const std::vector<Caso> casi = {
      {{"NO", "SI", "SI"}, 3, {no, "NULL", "NULL"}, {"1", "32", "33", "4"}},
      {{"NO TUTTI"}, 1, {no, no, no}, {"1", "2", "3", "4"}},
      {{"SI TUTTI"}, 1, {"NULL", "NULL", "NULL"}, {"31", "32", "33", "4"}},
      {{}, 3, {"NULL", "NULL", "NULL"}, {"1", "2", "3", "4"}},
  };
  documento("000001", 1000);
  for (const Caso& caso : casi) {
    esegui("DELETE FROM GiustifCorsi");
    esegui("DELETE FROM GiustifCorsi_PROVVI");
    for (int a = 11; a <= 13; ++a) quotaCorso("000001", a, a - 10);
    for (int a = 11; a <= 14; ++a) corsoInAppoggio(a - 10, "000001", a, a == 14 ? 4 : a + 20);
    ContestoImport c;
    c.ChiediSovrascrittura = true;
    std::vector<std::string> chiavi;
    std::size_t n = 0;
    if (!caso.risposte.empty())
      c.MostraOpzioniImport = [&](ContestoImport& x) {
        chiavi.push_back(x.gChiamanteSelCorsoQP + ": " + x.gChiaveGiustifImport);
        x.gRispostaSovrascrittura = caso.risposte[n++];
      };
    else
      c.MostraOpzioniImport = nullptr;
    std::size_t chiamate = 0;
    c.Ridisegna = [&](const ContestoImport& x) { chiamate += x.gChiamanteSelCorsoQP.empty() ? 0 : 1; };
    import::Carica_Dati_su_Definitivo_QQPP(c, connessione());
    SCOPED_TRACE(caso.risposte.empty() ? "senza risposta" : caso.risposte[0]);
    if (!caso.risposte.empty()) {
      EXPECT_EQ(static_cast<int>(chiavi.size()), caso.domande);
      EXPECT_EQ(chiavi[0], "SovrascritturaQQPP: C - 777 - 000001 - 11 - E - 1");
    }
    const Righe appoggio = corsiInAppoggio();
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(appoggio[i][2], caso.errori[i]);
    EXPECT_EQ(appoggio[3][2], "NULL");  // no match: added without a question
    const Righe quote = righe("SELECT QuotaParteEuro FROM GiustifCorsi ORDER BY IdAttivita");
    ASSERT_EQ(quote.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(quote[i][0], caso.importi[i]);
  }
}

TEST_F(CommitQuoteParte, UnErroreLasciaTuttoComEra) {
  documento("000001", 100);
  corsoInAppoggio(1, "000001", 11, 30);
  corsoInAppoggio(2, "000001", 12, 20);
  esegui("CREATE TRIGGER guasto BEFORE INSERT ON GiustifCorsi WHEN NEW.IdAttivita = 12"
         " BEGIN SELECT RAISE(ABORT, 'guasto'); END");
  const Righe prima = rimanenti(), primaAppoggio = corsiInAppoggio();
  EXPECT_ANY_THROW(import::Carica_Dati_su_Definitivo_QQPP(ctx, connessione()));
  EXPECT_EQ(corsi(), Righe{});
  EXPECT_EQ(rimanenti(), prima);
  EXPECT_EQ(corsiInAppoggio(), primaAppoggio);
  EXPECT_EQ(ctx.NumQQPPAcquisiti, 0);
  EXPECT_EQ(ctx.NumOperazione, 0);
}

// Shares that meet no stored share and no other staged one: each is added under a row id in
// file order, documents alternating in the file get the amount after their last share, and
// the counters and the progress move once per share. Staged shares whose key differs only
// in case are the same share: the later one goes over the earlier.
TEST_F(CommitQuoteParte, QuoteNuoveInOrdineDiFile) {
  documento("000001", 100);
  documento("000002", 150);
  corsoInAppoggio(1, "000002", 11, 30);
  corsoInAppoggio(2, "000001", 11, 20);
  corsoInAppoggio(3, "000002", 12, 40);
  corsoInAppoggio(4, "000000", 11, 9, "2008");
  corsoInAppoggio(5, "000001", 15, 9, "9999", "Errore");
  std::vector<std::string> passi;
  ctx.Ridisegna = [&passi](const ContestoImport& x) { passi.push_back(x.PassoCorrente); };

  import::Carica_Dati_su_Definitivo_QQPP(ctx, connessione());

  EXPECT_EQ(righe("SELECT ProgrGiustificativo, IdAttivita, QuotaParteEuro, QuotaParte, QPdelegata FROM GiustifCorsi"
                  " ORDER BY CodGiustificativo"),
            (Righe{{"000002", "11", "30", "60", "S"}, {"000001", "11", "20", "40", "S"}, {"000002", "12", "40", "80", "S"}}));
  // 80 euro are 154901.6 lire.
  EXPECT_EQ(rimanenti(), (Righe{{"C", "000001", "80", "154902"}, {"C", "000002", "80", "154902"}}));
  EXPECT_EQ(ctx.NumQQPPAcquisiti, 3);
  EXPECT_EQ(ctx.NumOperazione, 3);
  EXPECT_EQ(passi, std::vector<std::string>(3, "Carica_Dati_su_Definitivo_QQPP"));

  esegui("DELETE FROM GiustifCorsi");
  esegui("DELETE FROM GiustifCorsi_PROVVI");
  corsoInAppoggio(1, "000001", 11, 30);
  corsoInAppoggio(2, "000001", 11, 25);
  esegui("UPDATE GiustifCorsi_PROVVI SET CodVoceSpesa = 'e' WHERE NUM_RIGA = 2");
  import::Carica_Dati_su_Definitivo_QQPP(ctx, connessione());
  EXPECT_EQ(righe("SELECT CodVoceSpesa, QuotaParteEuro FROM GiustifCorsi"), (Righe{{"e", "25"}}));
  EXPECT_EQ(ctx.NumQQPPAcquisiti, 2);
}

// A document without a total followed in the file by a share of a document that does not
// exist: the commit fails on the first of the two, as the walk meets them, and leaves
// everything as it was.
TEST_F(CommitQuoteParte, LErroreEQuelloDellaPrimaRigaCheFallisce) {
  documento("000001", 100);
  esegui("UPDATE ElencoGiustif SET ImponibileTotEuro = NULL");
  corsoInAppoggio(1, "000001", 11, 30);
  corsoInAppoggio(2, "000009", 11, 20);
  const Righe prima = rimanenti(), primaAppoggio = corsiInAppoggio();
  long numero = 0;
  try {
    import::Carica_Dati_su_Definitivo_QQPP(ctx, connessione());
  } catch (const RuntimeError& e) {
    numero = e.number();
  }
  EXPECT_EQ(numero, 94);  // invalid use of Null, not the missing document's 3201
  EXPECT_EQ(corsi(), Righe{});
  EXPECT_EQ(rimanenti(), prima);
  EXPECT_EQ(corsiInAppoggio(), primaAppoggio);
  EXPECT_EQ(ctx.NumQQPPAcquisiti, 0);
  EXPECT_EQ(ctx.NumOperazione, 0);
  EXPECT_EQ(connessione().transactionDepth(), 0);
}

TEST_F(CommitQuoteParte, CopiaDelDbVuoto) {
  documento("000001", 100);
  quotaCorso("000001", 10, 1);
  corsoInAppoggio(1, "000001", 11, 30);
  corsoInAppoggio(2, "000001", 12, 20);
  esegui("INSERT INTO GiustifCorsi_PROVVI (NUM_RIGA, ERRORE) VALUES (3, 'Riga vuota.')");
  ctx.PercorsoFileLog = (cartella.path() / "import.log").string();
  ASSERT_TRUE(import::Carica_Dati_su_Definitivo_QQPP_sql_PF(ctx, connessione()));
  EXPECT_EQ(corsi(), (Righe{{"C", "777", "000001", "10", "E", "1", "1", "0", "9999", "N"},
                            {"C", "777", "000001", "11", "E", "1", "30", "60", "9999", "S"},
                            {"C", "777", "000001", "12", "E", "1", "20", "40", "9999", "S"}}));
  EXPECT_EQ(ctx.NumQQPPAcquisiti, 2);  // the rows copied, not the table's
  EXPECT_EQ(ctx.PassoCorrente, "Carica_Dati_su_Definitivo_QQPP_sql_PF");

  // A failing copy adds nothing, tells the user and writes the same text into the log,
  // with the line of the file and the record kind of the row that failed.
  esegui("DELETE FROM GiustifCorsi WHERE IdAttivita > 10");
  esegui("CREATE TRIGGER guasto BEFORE INSERT ON GiustifCorsi WHEN NEW.IdAttivita = 12"
         " BEGIN SELECT RAISE(ABORT, 'guasto'); END");
  EXPECT_FALSE(import::Carica_Dati_su_Definitivo_QQPP_sql_PF(ctx, connessione()));
  EXPECT_EQ(corsi().size(), 1u);
  EXPECT_EQ(ctx.NumQQPPAcquisiti, 2);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_NE(rt.messages[0].text.find(" - "), std::string::npos);
  std::string atteso = rt.messages[0].text + " - riga 2 del file, record C\r\n";  // in Windows-1252
  if (const auto u = atteso.find("\xC3\xB9"); u != std::string::npos) atteso.replace(u, 2, "\xF9");
  EXPECT_EQ(readBytes(ctx.PercorsoFileLog), atteso);
}

}  // namespace
}  // namespace vordan::testing
