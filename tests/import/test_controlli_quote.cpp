// The checks of the staged cost shares: their references, then their activity, document,
// codes and amounts, and the activities that may not carry CIF.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base_dati_core.h"
#include "prova_import.h"
#include "core/stato_globale.h"
#include "import/contesto_import.h"
#include "import/controlli_quote.h"
#include "platform/db/connection.h"

namespace vordan::testing {
namespace {

using database::prova::Righe;
using import::ContestoImport;

const std::string kDocumento = "ProgrGiust_UT - Giustificativo non presente.";
const std::string kCorso1 = "IDAttivita - Quota parte su corso non presente.";
const std::string kNegativo = "Importo quota parte negativo.";
const std::string kCodici = "Codici spesa errati.";
const std::string kCorso = "Quota parte su corso non presente";
const std::string kGiustif = "Quota parte su giustificativo non presente";
const std::string kDisponibilita = "Importo quota parte > disponibilità";
const std::string kRiconosciuto = "Importo quota parte < Importo già Riconosiuto";
const std::string kRimanente = "QuotaParteEuro - Importo quota > disponibilità";
const std::string kCodiciCIF = "Codici spesa errati per CIF.";
const std::string kAnnualita = "Annualità CIF non credibile.";
const std::string kPoolCIF = "Importo quota parte > disponibilità CIF.";
const std::string kSenzaCIF = "L'attività non prevede CIF.";

using Campi = CampiAppoggio;
using Quota = RigaInAppoggio;

class ControlliQuote : public ProvaImport {
 protected:
  void SetUp() override {
    ProvaImport::SetUp();
    operatore("C", "777");
    ctx.TipoTracciato = "Vordan";
    ctx.CodDiretFile = "10";
    ctx.AnnGestFile = 2001;
    ctx.NumPraticaFile = "99/2001";
    // Items of directive 10/2001: B ordinary, e the CIF item.
    esegui("INSERT INTO VociSpesa (CodVoceSpesa) VALUES ('B'), ('e'), ('Z')");
    esegui("INSERT INTO VociSpesaDirettiva (CodVoceSpesa, CodDocumento, AnnoGestione, CostoIndirettoFunzionamento)"
           " VALUES ('B', 10, '2001', 'N'), ('e', 10, '2001', 'S'), ('Z', 11, '2001', 'N')");
    esegui("INSERT INTO SottoVociSpesa (CodVoceSpesa, CodSottoVoceSpesa) VALUES ('B', 1), ('e', 1), ('Z', 1)");
    // Activities of the dossier: 5 and 9 ordinary, 6 of operator A123 in a shared
    // directive, 7 on route 3 (no CIF); 8 of another dossier.
    const auto corso = [this](int id, const char* progr, const char* pratica, int percorso) {
      esegui("INSERT INTO Corsi (IdAttivita, IdCorsoPrincipale, GrupOpe, Operatore, ProgrAttivita, AnnoInizio,"
             " ProgrAccorp, CodDiret, AnnGest, NumPratica, CodPercorso)"
             " VALUES (?1, ?1, 'C', 777, ?2, '2001', 0, 10, '2001', ?3, ?4)",
             {id, progr, pratica, percorso});
    };
    corso(5, "0004", "99/2001", 1);
    corso(6, "A123-0004", "99/2001", 1);
    corso(7, "0007", "99/2001", 3);
    corso(8, "0008", "11/2001", 1);
    corso(9, "0009", "99/2001", 1);
    // Documents committed by earlier imports, under the keys of their files.
    const auto documento = [this](const char* gruppo, int operatore, const char* numero, const char* numeroUT,
                                  double rimanente) {
      esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, GrupOpe_UT,"
             " Operatore_UT, ProgrGiustificativo_UT, TipoGiustif, ImportoTotaleEuro, ImportoParzialeEuro, DataQuietanza)"
             " VALUES (?1, ?2, ?3, '9999', 'C', 777, ?4, 1, 1000, ?5, '2008-03-05')",
             {gruppo, operatore, numero, numeroUT, rimanente});
    };
    documento("C", 777, "000010", "000001", 100.0);
    documento("C", 777, "000011", "000002", 10.0);
    documento("D", 55, "000012", "000003", 500.0);  // another operator's, under our file key
    documento("C", 777, "000013", "000004", 0.1);
    // Shares the import would overwrite: 30.00 of which 20.00 recognised; 0.20.
    esegui("INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, CodVoceSpesa,"
           " CodSottoVoceSpesa, QuotaParteEuro, RiconosciutoQuotaParte, AnnualitaCif)"
           " VALUES ('C', 777, '000011', 5, 'B', 1, 30, 20, '9999'), ('C', 777, '000013', 5, 'B', 1, 0.2, NULL, '9999')");
  }

  void metti(const std::vector<Quota>& elenco) {
    for (const Quota& q : elenco) {
      Campi campi = {{"GrupOpe_UT", "C"},     {"Operatore_UT", 777},     {"ProgrGiustificativo_UT", "000001"},
                     {"GrupOpe_Att", "C"},    {"Operatore_Att", 777},    {"ProgrAttivita", "0004"},
                     {"AnnoInizio", "2001"},  {"ProgrAccorp", 0},        {"AnnGest", "2001"},
                     {"CodVoceSpesa", "B"},   {"CodSottoVoceSpesa", 1},  {"QuotaParteEuro", 10.0},
                     {"GrupOpe_VD", "C"},     {"Operatore_VD", 777},     {"AnnualitaCif", "9999"}};
      mettiInAppoggio("GiustifCorsi_PROVVI", campi, q.campi, q.riga);
    }
  }
  Righe errori() { return erroriDi("GiustifCorsi_PROVVI"); }
  Righe legami() {
    return righe("SELECT NUM_RIGA, IDAttivita, ProgrGiustificativo_VD, ERRORE FROM GiustifCorsi_PROVVI ORDER BY NUM_RIGA");
  }
  Righe definitive() {
    return righe("SELECT 'E', GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, ImportoParzialeEuro FROM ElencoGiustif"
                 " UNION ALL SELECT 'Q', GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, QuotaParteEuro"
                 " FROM GiustifCorsi ORDER BY 1, 2, 3, 4, 5");
  }


};

// --- References -------------------------------------------------------------------------

TEST_F(ControlliQuote, RiferimentiDellaQuota) {
  metti({{1, {}},
         {2, {{"ProgrGiustificativo_UT", "000000"}, {"ProgrAttivita", "9999"}, {"GrupOpe_Att", "X"}}},  // pool
         {3, {{"ProgrGiustificativo_UT", "000099"}}},                   // no such document
         {4, {{"Operatore_UT", 778}}},                                  // same number, another file operator
         {5, {{"ProgrGiustificativo_UT", "00'1"}}},                     // a quote is a value
         {6, {{"GrupOpe_Att", "A"}, {"Operatore_Att", 123}}},           // A123-... exists
         {7, {{"GrupOpe_Att", "A"}, {"Operatore_Att", 12}}},            // A12- begins none
         {8, {{"ProgrAttivita", "0099"}}},                              // own operator: any activity will do
         {9, {{"ERRORE", "7- Importo non numerico."}}},                 // a loader's text stays
         {10, {}},                                                      // the same key twice
         {11, {{"GrupOpe_Att", "a"}, {"Operatore_Att", 123}}}});        // group compared as text
  esegui("UPDATE ElencoGiustif SET GrupOpe_UT = 'B', Operatore_UT = 5 WHERE ProgrGiustificativo = '000013'");
  metti({{12, {{"GrupOpe_UT", "B"}, {"Operatore_UT", 5}, {"ProgrGiustificativo_UT", "000004"}}}});  // B 5 has no activity
  const Righe prima = definitive();
  std::vector<std::string> prompt;
  rispondi(prompt);
  EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_QQPP1(ctx, connessione()));
  EXPECT_EQ(errori(), (Righe{{"1", "NULL"},
                             {"2", "NULL"},
                             {"3", kDocumento},
                             {"4", kDocumento},
                             {"5", kDocumento},
                             {"6", "NULL"},
                             {"7", kCorso1},
                             {"8", "NULL"},
                             {"9", "7- Importo non numerico."},
                             {"10", "NULL"},
                             {"11", "NULL"},
                             {"12", kCorso1}}));
  ASSERT_EQ(prompt.size(), 5u);
  EXPECT_EQ(prompt[0],
            "La riga 3 con chiave C - 777 - 000099 -  - B - 1\r\npresenta il seguente errore:\r\n\r\n"
            "<<Giustificativo non presente.>>\r\n");
  EXPECT_EQ(ctx.NumOperazione, 11);
  EXPECT_EQ(ctx.PassoCorrente, "Controlla_Dati_In_Appoggio_QQPP1");
  EXPECT_EQ(definitive(), prima);
  EXPECT_EQ(righe("SELECT count(*) FROM GiustifCorsi_PROVVI WHERE IDAttivita IS NOT NULL"), (Righe{{"0"}}));
}

TEST_F(ControlliQuote, RiferimentiBloccaImport) {
  metti({{1, {{"ProgrGiustificativo_UT", "000099"}}}, {2, {{"ProgrGiustificativo_UT", "000098"}}}});
  std::vector<std::string> prompt;
  rispondi(prompt, [](ContestoImport& c) { c.gMessaggioImport = import::BloccaImport; });
  EXPECT_FALSE(import::Controlla_Dati_In_Appoggio_QQPP1(ctx, connessione()));
  EXPECT_EQ(errori(), (Righe{{"1", kDocumento}, {"2", "NULL"}}));
}

// Both checks find a share's document by the number its file gave it whatever the case, an
// empty number as a number, and no document for a share without one, among documents of
// every kind of number; a document no share names changes nothing. The same whether each
// check makes its own copy of the documents or the import's pair of them shares one.
TEST_F(ControlliQuote, DocumentoPerNumeroDelFile) {
  esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, GrupOpe_UT,"
         " Operatore_UT, ProgrGiustificativo_UT, TipoGiustif, ImportoTotaleEuro, ImportoParzialeEuro)"
         " VALUES ('C', 777, '000020', '9999', 'C', 777, 'AB0001', 1, 100, 100),"
         " ('C', 777, '000021', '9999', 'C', 777, '', 1, 100, 100),"
         " ('C', 777, '000022', '9999', 'C', 777, NULL, 1, 100, 100),"
         " ('C', 777, '000023', '9999', 'C', 777, 'Ab0002', 1, 100, 100)");
  const Righe attese = {{"1", "5", "000020", "NULL"}, {"2", "5", "000021", "NULL"}, {"3", "NULL", "NULL", kDocumento},
                        {"4", "5", "000010", "NULL"}, {"5", "5", "000023", "NULL"}, {"6", "NULL", "NULL", kDocumento}};
  for (const bool insieme : {false, true}) {
    SCOPED_TRACE(insieme ? "one copy for both" : "a copy each");
    esegui("DELETE FROM GiustifCorsi_PROVVI");
    metti({{1, {{"ProgrGiustificativo_UT", "ab0001"}}},
           {2, {{"ProgrGiustificativo_UT", ""}}},
           {3, {{"ProgrGiustificativo_UT", Variant()}}},
           {4, {}},
           {5, {{"ProgrGiustificativo_UT", "AB0002"}}},
           {6, {{"ProgrGiustificativo_UT", "ab0009"}}}});
    int traIDue = 0;
    if (insieme) {
      EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_QQPP1e2(ctx, connessione(), [&] {
        ++traIDue;
        // The first check has marked its rows before the second begins.
        EXPECT_EQ(righe("SELECT count(*) FROM GiustifCorsi_PROVVI WHERE ERRORE IS NOT NULL"), (Righe{{"2"}}));
      }));
      EXPECT_EQ(traIDue, 1);
    } else {
      EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_QQPP1(ctx, connessione()));
      EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_QQPP2(ctx, connessione()));
    }
    EXPECT_EQ(legami(), attese);
  }
}

// Blocked at the first check's prompt, the pair ends there: the second check does not run.
TEST_F(ControlliQuote, CoppiaBloccataAlPrimo) {
  metti({{1, {{"ProgrGiustificativo_UT", "000099"}}}, {2, {}}});
  std::vector<std::string> prompt;
  rispondi(prompt, [](ContestoImport& c) { c.gMessaggioImport = import::BloccaImport; });
  bool traIDue = false;
  EXPECT_FALSE(import::Controlla_Dati_In_Appoggio_QQPP1e2(ctx, connessione(), [&] { traIDue = true; }));
  EXPECT_FALSE(traIDue);
  EXPECT_EQ(legami(), (Righe{{"1", "NULL", "NULL", kDocumento}, {"2", "NULL", "NULL", "NULL"}}));
}

// --- Ordinary shares --------------------------------------------------------------------

TEST_F(ControlliQuote, QuoteOrdinarie) {
  metti({{1, {}},
         {2, {{"QuotaParteEuro", -0.01}}},
         {3, {{"QuotaParteEuro", 0.0}}},
         {4, {{"QuotaParteEuro", -0.004}}},                               // under a cent: none
         {5, {{"CodVoceSpesa", "Z"}}},                                    // item of another directive
         {6, {{"CodSottoVoceSpesa", 9}}},                                 // no such sub-item
         {7, {{"ProgrAttivita", "0099"}}},                                // no such activity
         {8, {{"ProgrAttivita", "0008"}}},                                // activity of another dossier
         {9, {{"ProgrGiustificativo_UT", "000099"}}},                     // document missing: activity kept
         {10, {{"ProgrGiustificativo_UT", "000003"}}},                    // another operator's document
         {11, {{"GrupOpe_UT", "C'"}}},                                    // a quote is a value
         // No share to overwrite, 100.00 left: one cent over is let through, two are not.
         {12, {{"QuotaParteEuro", 100.01}}},
         {13, {{"QuotaParteEuro", 100.02}}},
         // A share of 30.00 (20.00 recognised) is overwritten, 10.00 left.
         {14, {{"ProgrGiustificativo_UT", "000002"}, {"QuotaParteEuro", 40.0}}},
         {15, {{"ProgrGiustificativo_UT", "000002"}, {"QuotaParteEuro", 40.01}}},
         {16, {{"ProgrGiustificativo_UT", "000002"}, {"QuotaParteEuro", 19.99}}},
         // 0.10 left plus 0.20 replaced: 0.30 fits at cent precision, 0.31 does not.
         {17, {{"ProgrGiustificativo_UT", "000004"}, {"QuotaParteEuro", 0.1 + 0.2}}},
         {18, {{"ProgrGiustificativo_UT", "000004"}, {"QuotaParteEuro", 0.31}}},
         // Two shares of one key, each within what is left: amounts are not summed.
         {19, {{"QuotaParteEuro", 60.0}}},
         {20, {{"QuotaParteEuro", 60.0}}}});
  const Righe prima = definitive();
  EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_QQPP2(ctx, connessione()));
  EXPECT_EQ(legami(), (Righe{{"1", "5", "000010", "NULL"},
                             {"2", "NULL", "NULL", kNegativo},
                             {"3", "5", "000010", "NULL"},
                             {"4", "5", "000010", "NULL"},
                             {"5", "NULL", "NULL", kCodici},
                             {"6", "NULL", "NULL", kCodici},
                             {"7", "NULL", "NULL", kCorso},
                             {"8", "NULL", "NULL", kCorso},
                             {"9", "5", "NULL", kGiustif},
                             {"10", "5", "000012", kGiustif},
                             {"11", "5", "NULL", kGiustif},
                             {"12", "5", "000010", "NULL"},
                             {"13", "5", "000010", kRimanente},
                             {"14", "5", "000011", "NULL"},
                             {"15", "5", "000011", kDisponibilita},
                             {"16", "5", "000011", kRiconosciuto},
                             {"17", "5", "000013", "NULL"},
                             {"18", "5", "000013", kDisponibilita},
                             {"19", "5", "000010", "NULL"},
                             {"20", "5", "000010", "NULL"}}));
  EXPECT_EQ(definitive(), prima);
  EXPECT_EQ(ctx.NumOperazione, 20);
  EXPECT_TRUE(rt.messages.empty());
}

// The prompt shows the message alone, with the key as written so far.
TEST_F(ControlliQuote, MessaggioDellaQuota) {
  metti({{1, {{"ProgrGiustificativo_UT", "000099"}}}, {2, {{"QuotaParteEuro", 100.02}}}});
  std::vector<std::string> prompt;
  rispondi(prompt);
  EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_QQPP2(ctx, connessione()));
  ASSERT_EQ(prompt.size(), 2u);
  EXPECT_EQ(prompt[0],
            "La riga 1 con chiave C - 777 - 000099 - 5 - B - 1\r\npresenta il seguente errore:\r\n\r\n"
            "<<Quota parte su giustificativo non presente>>\r\n");
  EXPECT_NE(prompt[1].find("<<Importo quota > disponibilità>>"), std::string::npos) << prompt[1];
}

TEST_F(ControlliQuote, AttivitaDiDirettivaMultiOperatore) {
  ctx.DirettivaMultiOpFile = true;
  const Campi a123 = {{"GrupOpe_Att", "A"}, {"Operatore_Att", 123}};
  auto con = [&a123](Campi altri) {
    Campi c = a123;
    for (auto& [k, v] : altri) c[k] = v;
    return c;
  };
  esegui("INSERT INTO GiustifSede (GrupOpe, Operatore, ProgrGiustificativo, CodVoceSpesa, CodSottoVoceSpesa,"
         " QuotaParteEuro, AnnualitaCif) VALUES ('C', 777, '000010', 'B', 1, 50, '2008')");
  metti({{1, con({})},                                          // bare number: A123-0004
         {2, con({{"ProgrAttivita", "A123-0004"}})},            // full form given
         {3, con({{"ProgrGiustificativo_UT", "000000"}, {"CodVoceSpesa", "e"}, {"AnnualitaCif", "2008"}})},
         {4, con({{"ProgrGiustificativo_UT", "000000"}, {"CodVoceSpesa", "e"}, {"AnnualitaCif", "2008"},
                  {"ProgrAttivita", "A123-0004"}})}});          // looked up as A123-A123-0004
  EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_QQPP2(ctx, connessione()));
  EXPECT_EQ(legami(), (Righe{{"1", "6", "000010", "NULL"},
                             {"2", "6", "000010", "NULL"},
                             {"3", "6", "000000", "NULL"},
                             {"4", "NULL", "000000", kCorso}}));
}

// The file's bare number finds the activity whose ProgrAttivita reads as it: the first
// stored of two that both do, while the text itself, where it is stored, goes first.
TEST_F(ControlliQuote, AttivitaPerNumero) {
  for (const auto& [id, progr] : std::vector<std::pair<int, const char*>>{{20, "012"}, {21, "0012"}})
    esegui("INSERT INTO Corsi (IdAttivita, IdCorsoPrincipale, GrupOpe, Operatore, ProgrAttivita, AnnoInizio,"
           " ProgrAccorp, CodDiret, AnnGest, NumPratica, CodPercorso)"
           " VALUES (?1, ?1, 'C', 777, ?2, '2001', 0, 10, '2001', '99/2001', 1)",
           {id, progr});
  metti({{1, {{"ProgrAttivita", "12"}}}, {2, {{"ProgrAttivita", "0012"}}}, {3, {{"ProgrAttivita", "4"}}}});
  EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_QQPP2(ctx, connessione()));
  EXPECT_EQ(legami(), (Righe{{"1", "20", "000010", "NULL"}, {"2", "21", "000010", "NULL"}, {"3", "5", "000010", "NULL"}}));
}

// --- CIF pool shares --------------------------------------------------------------------

TEST_F(ControlliQuote, QuoteDelPoolCIF) {
  // The 2008 pool: 50.00 of head-office shares, 10.00 of it already given to activity 5.
  esegui("INSERT INTO GiustifSede (GrupOpe, Operatore, ProgrGiustificativo, CodVoceSpesa, CodSottoVoceSpesa,"
         " QuotaParteEuro, AnnualitaCif) VALUES ('C', 777, '000010', 'B', 1, 50, '2008')");
  esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, ImportoParzialeEuro)"
         " VALUES ('C', 777, '000000', '2008', 0)");
  esegui("INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, CodVoceSpesa,"
         " CodSottoVoceSpesa, QuotaParteEuro, RiconosciutoQuotaParte, AnnualitaCif)"
         " VALUES ('C', 777, '000000', 5, 'e', 1, 10, 5, '2008')");
  const Campi cif = {{"ProgrGiustificativo_UT", "000000"}, {"CodVoceSpesa", "e"}, {"AnnualitaCif", "2008"}};
  auto con = [&cif](Campi altri) {
    Campi c = cif;
    for (auto& [k, v] : altri) c[k] = v;
    return c;
  };
  metti({{1, con({{"QuotaParteEuro", 50.0}})},                        // 40 left + the 10 it replaces
         {2, con({{"QuotaParteEuro", 50.01}})},
         {3, con({{"QuotaParteEuro", 4.99}})},                        // below the 5.00 recognised
         {4, con({{"ProgrAttivita", "0099"}})},
         {5, con({{"CodVoceSpesa", "B"}})},                           // activity 5 has a CIF row staged
         {6, con({{"ProgrAttivita", "0009"}, {"CodVoceSpesa", "B"}})},// activity 9 has none
         {7, con({{"AnnualitaCif", "9999"}})},
         {8, con({{"AnnualitaCif", "0"}})},                           // reads as 0 but names no pool
         {9, con({{"AnnualitaCif", ""}})},
         {10, con({{"ProgrAttivita", "0009"}, {"QuotaParteEuro", -1.0}})},  // within the pool, below 0
         // Flat rate: beyond the flat-rate document passes, and so skips the recognised test.
         {11, con({{"ProgrAttivita", "0009"}, {"AnnualitaCif", "0000"}, {"QuotaParteEuro", 5.0}})},
         {12, con({{"ProgrAttivita", "0009"}, {"AnnualitaCif", "0000"}, {"QuotaParteEuro", 0.0}})},
         {13, con({{"ProgrAttivita", "0009"}, {"AnnualitaCif", "0000"}, {"QuotaParteEuro", -1.0}})}});
  EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_QQPP2(ctx, connessione()));
  EXPECT_EQ(legami(), (Righe{{"1", "5", "000000", "NULL"},
                             {"2", "5", "000000", kPoolCIF},
                             {"3", "5", "000000", kRiconosciuto},
                             {"4", "NULL", "000000", kCorso},
                             {"5", "5", "000000", "NULL"},
                             {"6", "9", "000000", kCodiciCIF},
                             {"7", "5", "000000", kAnnualita},
                             {"8", "5", "000000", kAnnualita},
                             {"9", "5", "000000", kAnnualita},
                             {"10", "9", "000000", kRiconosciuto},
                             {"11", "9", "000000", "NULL"},
                             {"12", "9", "000000", "NULL"},
                             {"13", "9", "000000", kRiconosciuto}}));
  // The pool of the year and the flat-rate document were brought up to date.
  EXPECT_EQ(righe("SELECT AnnualitaCif, ImportoParzialeEuro FROM ElencoGiustif WHERE ProgrGiustificativo = '000000'"
                  " ORDER BY AnnualitaCif"),
            (Righe{{"0000", "0"}, {"2008", "40"}}));
}

// Two operators' pool shares of 2008 on the same activity, item and sub-item, each with its
// own pool row of the year: the share the import replaces is the operator's own, and the
// pool is the row the recomputation keeps (the first written), whatever order the rows
// were written in or come in.
TEST_F(ControlliQuote, PoolCIFDiDueOperatori) {
  esegui("INSERT INTO GiustifSede (GrupOpe, Operatore, ProgrGiustificativo, CodVoceSpesa, CodSottoVoceSpesa,"
         " QuotaParteEuro, AnnualitaCif) VALUES ('C', 777, '000010', 'B', 1, 100, '2008')");
  struct Operatore {
    const char* gruppo;
    int codice;
    double quota, riconosciuto;
  };
  const Operatore nostro{"C", 777, 30, 10}, altro{"D", 55, 50, 40};
  for (const auto& ordine : {std::vector<Operatore>{nostro, altro}, std::vector<Operatore>{altro, nostro}}) {
    SCOPED_TRACE(std::string("first written: ") + ordine.front().gruppo);
    esegui("DELETE FROM ElencoGiustif WHERE ProgrGiustificativo = '000000'");  // its shares go with it
    esegui("DELETE FROM GiustifCorsi_PROVVI");
    // The pool row written second holds a stale amount the recomputation leaves alone.
    for (const Operatore& o : ordine)
      esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, ImportoParzialeEuro)"
             " VALUES (?1, ?2, '000000', '2008', 1000)",
             {o.gruppo, o.codice});
    for (const Operatore& o : ordine)
      esegui("INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, CodVoceSpesa,"
             " CodSottoVoceSpesa, QuotaParteEuro, RiconosciutoQuotaParte, AnnualitaCif)"
             " VALUES (?1, ?2, '000000', 5, 'e', 1, ?3, ?4, '2008')",
             {o.gruppo, o.codice, o.quota, o.riconosciuto});
    // 100 less both shares leaves 20 in the pool; ours gives back its 30.
    const auto cif = [](double importo) {
      return Campi{{"ProgrGiustificativo_UT", "000000"}, {"CodVoceSpesa", "e"}, {"AnnualitaCif", "2008"},
                   {"QuotaParteEuro", importo}};
    };
    metti({{1, cif(50.01)}, {2, cif(50)}, {3, cif(10)}, {4, cif(9.99)}});
    EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_QQPP2(ctx, connessione()));
    EXPECT_EQ(errori(), (Righe{{"1", kPoolCIF}, {"2", "NULL"}, {"3", "NULL"}, {"4", kRiconosciuto}}));
  }
}

// An activity that may not carry CIF: all its staged pool shares refused, asked once.
TEST_F(ControlliQuote, AttivitaSenzaCIF) {
  esegui("INSERT INTO GiustifSede (GrupOpe, Operatore, ProgrGiustificativo, CodVoceSpesa, CodSottoVoceSpesa,"
         " QuotaParteEuro, AnnualitaCif) VALUES ('C', 777, '000010', 'B', 1, 50, '2008')");
  const Campi cif7 = {{"ProgrGiustificativo_UT", "000000"}, {"CodVoceSpesa", "e"}, {"AnnualitaCif", "2008"},
                      {"ProgrAttivita", "0007"}, {"QuotaParteEuro", 1.0}, {"IDAttivita", 7}};
  Campi marcata = cif7;
  marcata["ERRORE"] = "7- Importo non numerico.";
  metti({{1, cif7}, {2, cif7}, {3, marcata}, {4, {{"ProgrAttivita", "0007"}}},
         {5, {{"ProgrGiustificativo_UT", "000000"}, {"CodVoceSpesa", "e"}, {"AnnualitaCif", "2008"}}}});

  std::vector<std::string> prompt;
  rispondi(prompt, [](ContestoImport& c) { c.gMessaggioImport = import::BloccaImport; });
  EXPECT_FALSE(import::Controlla_Dati_In_Appoggio_QQPP2(ctx, connessione()));
  ASSERT_EQ(prompt.size(), 1u);
  EXPECT_EQ(prompt[0], "Per l'attività 7 si è verificato il \r\nseguente errore:\r\n\r\n" + kSenzaCIF + "\r\n\r\n");
  EXPECT_EQ(ctx.gChiamanteSelCorsoQP, "Messaggi Errore.");
  EXPECT_EQ(errori(), (Righe{{"1", "NULL"}, {"2", "NULL"}, {"3", "7- Importo non numerico."}, {"4", "NULL"},
                             {"5", "NULL"}}));

  prompt.clear();
  ctx.gMessaggioImport.clear();
  rispondi(prompt);
  EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_QQPP2(ctx, connessione()));
  EXPECT_EQ(prompt.size(), 1u);
  EXPECT_EQ(errori(), (Righe{{"1", kSenzaCIF}, {"2", kSenzaCIF}, {"3", kSenzaCIF}, {"4", "NULL"}, {"5", "NULL"}}));
}

TEST_F(ControlliQuote, BloccaImportNelPercorso) {
  metti({{1, {{"QuotaParteEuro", -1.0}}},
         {2, {{"QuotaParteEuro", -1.0}}},
         {3, {{"ProgrGiustificativo_UT", "000000"}, {"CodVoceSpesa", "e"}, {"ProgrAttivita", "0007"},
              {"AnnualitaCif", "0000"}}}});
  std::vector<std::string> prompt;
  rispondi(prompt, [](ContestoImport& c) { c.gMessaggioImport = import::BloccaImport; });
  EXPECT_FALSE(import::Controlla_Dati_In_Appoggio_QQPP2(ctx, connessione()));
  EXPECT_EQ(prompt.size(), 1u);
  EXPECT_EQ(errori(), (Righe{{"1", kNegativo}, {"2", "NULL"}, {"3", "NULL"}}));
}

TEST_F(ControlliQuote, ErroreDellaBaseDati) {
  metti({{1, {}}});
  esegui("DROP TABLE SottoVociSpesa");
  EXPECT_FALSE(import::Controlla_Dati_In_Appoggio_QQPP2(ctx, connessione()));
  EXPECT_TRUE(ctx.ErroreImprevisto);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text.rfind("Controlla_Dati_In_Appoggio_QQPP2 - ", 0), 0u) << rt.messages[0].text;
  EXPECT_EQ(errori(), (Righe{{"1", "NULL"}}));
}

}  // namespace
}  // namespace vordan::testing
