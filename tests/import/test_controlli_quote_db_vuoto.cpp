// The staged cost shares of an import into an empty database: activity and document
// numbers written in, CIF pool shares of activities without CIF refused.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base_dati_core.h"
#include "prova_import.h"
#include "core/stato_globale.h"
#include "import/contesto_import.h"
#include "import/controlli_quote_db_vuoto.h"
#include "platform/db/connection.h"

namespace vordan::testing {
namespace {

using database::prova::Righe;
using import::ContestoImport;

const std::string kDiretta = "Formazione Diretta, CIF non ammessi su attività";
const std::string kIndeterminato = "Impossibile determinare se CIF ammessi su attività";

// A staged share: its line number and what differs from a share of the file's document
// 000001 on this operator's activity 0001 of the dossier.
using Campi = CampiAppoggio;
using Quota = RigaInAppoggio;
const Campi kPool = {{"ProgrGiustificativo_UT", "000000"}};

class ControlliQuoteDbVuoto : public ProvaImport {
 protected:
  void SetUp() override {
    ProvaImport::SetUp();
    stato().gNumPratica = "12/2005";  // the dossier selected in the program
    stato().gAnnGest = "2005";
    stato().gCodDiret = 3;
    ctx.NumPraticaFile = "12/2005";
    // Activities 5, 6, 7 of this operator, 8 numbered under operator A 12 (multi-operator
    // directive), 9 of another operator with the same number as 5.
    const std::vector<std::vector<Variant>> corsi = {{5, "C", 777, "0001"}, {6, "C", 777, "0002"},
                                                     {7, "C", 777, "0003"}, {8, "C", 777, "A12-0004"},
                                                     {9, "B", 5, "0009"}};
    for (const auto& c : corsi)
      esegui("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, ProgrAttivita, AnnoInizio, ProgrAccorp,"
             " AnnGest, NumPratica, CodDiret) VALUES (?1, ?2, ?3, ?4, '2005', 0, '2005', '12/2005', 3)",
             c);
    // Client companies: activity 5 trains its own operator's staff only (direct training),
    // 6 has two operators' companies, 7 none.
    esegui("INSERT INTO ScaricoAziendeCorsi (NumPratica, CodDiret, AnnGest) VALUES ('12/2005', 3, '2005')");
    azienda(5, 1, "C", 777);
    azienda(5, 2, "C", 777);
    azienda(6, 1, "C", 777);
    azienda(6, 2, "A", 12);
    // The documents just appended, with the file's numbers.
    esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, ProgrGiustificativo_UT)"
           " VALUES ('C', 777, '000010', '9999', '000001'), ('C', 777, '000011', '9999', '00''002')");
    definitiviPrima = definitivi();
  }

  static void azienda(int attivita, int codice, const std::string& gruppo, int operatore) {
    esegui("INSERT INTO AziendeCorsi (IdAttivita, NumPratica, AnnGest, AzIpAddress, AzCodice,"
           " AzGruppoOperatore, AzCodOperatore, AzCompSubCodice, StatoAvanzamento)"
           " VALUES (?1, '12/2005', '2005', 'ip', ?2, ?3, ?4, 0, 0)",
           {attivita, codice, gruppo, operatore});
  }
  void metti(const std::vector<Quota>& quote) {
    for (const Quota& q : quote) {
      Campi campi = {{"GrupOpe_UT", "C"},     {"Operatore_UT", 777},   {"ProgrGiustificativo_UT", "000001"},
                     {"GrupOpe_VD", "C"},     {"Operatore_VD", 777},   {"GrupOpe_Att", "C"},
                     {"Operatore_Att", 777},  {"ProgrAttivita", "0001"}, {"AnnoInizio", "2005"},
                     {"ProgrAccorp", 0},      {"AnnGest", "2005"},     {"CodVoceSpesa", "b"},
                     {"CodSottoVoceSpesa", 1}, {"QuotaParteEuro", 10.0}};
      mettiInAppoggio("GiustifCorsi_PROVVI", campi, q.campi, q.riga);
    }
  }
  Righe esito() {
    return righe("SELECT NUM_RIGA, IDAttivita, ProgrGiustificativo_VD, ERRORE FROM GiustifCorsi_PROVVI ORDER BY NUM_RIGA");
  }
  static Righe definitivi() { return documentiEQuoteDefinitivi(); }

  Righe definitiviPrima;
};

TEST_F(ControlliQuoteDbVuoto, CollegaAttivitaEDocumentiERifiutaCIFNonAmmessi) {
  metti({{1, {}},
         {2, kPool},
         {3, con(kPool, {{"ProgrAttivita", "0002"}})},
         {4, con(kPool, {{"ProgrAttivita", "0003"}})},
         {5, {{"ProgrGiustificativo_UT", "00'002"}, {"ProgrAttivita", "0002"}}},  // a quote in the number
         {6, con(kPool, {{"ERRORE", "12- Importo non valido."}})},                 // a loader refused it
         {7, kPool}});
  ctx.NumOperazione = 3;
  EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_QQPP_PF(ctx, connessione()));
  EXPECT_EQ(esito(), (Righe{{"1", "5", "000010", "NULL"},
                            {"2", "5", "000000", kDiretta},
                            {"3", "6", "000000", "NULL"},
                            {"4", "7", "000000", "NULL"},
                            {"5", "6", "000011", "NULL"},
                            {"6", "NULL", "NULL", "12- Importo non valido."},
                            {"7", "5", "000000", kDiretta}}));
  EXPECT_EQ(ctx.NumOperazione, 9);  // one per share walked; the CIF pass adds none
  EXPECT_EQ(ctx.PassoCorrente, "Controlla_Dati_In_Appoggio_QQPP_PF");
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_EQ(definitivi(), definitiviPrima);
}

// Under a multi-operator directive the file's activity number is the activity's operator,
// "-" and the number.
TEST_F(ControlliQuoteDbVuoto, DirettivaMultiOperatore) {
  ctx.DirettivaMultiOpFile = true;
  metti({{1, {{"GrupOpe_Att", "A"}, {"Operatore_Att", 12}, {"ProgrAttivita", "0004"}}}});
  EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_QQPP_PF(ctx, connessione()));
  EXPECT_EQ(esito(), (Righe{{"1", "8", "000010", "NULL"}}));
}

// The file carries the numbers our export writes for ProgrAttivita, whose zeros the
// activities keep: "0001" goes out as 1, "A12-0004" as A, 12 and 4.
TEST_F(ControlliQuoteDbVuoto, AttivitaDaiNumeriDelFile) {
  metti({{1, {{"ProgrAttivita", "1"}}}, {2, con(kPool, {{"ProgrAttivita", "3"}})}});
  EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_QQPP_PF(ctx, connessione()));
  EXPECT_EQ(esito(), (Righe{{"1", "5", "000010", "NULL"}, {"2", "7", "000000", "NULL"}}));

  esegui("DELETE FROM GiustifCorsi_PROVVI");
  ctx.DirettivaMultiOpFile = true;
  metti({{1, {{"GrupOpe_Att", "A"}, {"Operatore_Att", 12}, {"ProgrAttivita", "4"}}}});
  EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_QQPP_PF(ctx, connessione()));
  EXPECT_EQ(esito(), (Righe{{"1", "8", "000010", "NULL"}}));
}

// The client companies of the selected dossier were never downloaded: no activity can tell.
TEST_F(ControlliQuoteDbVuoto, AziendeMaiScaricateRifiutanoOgniQuotaCIF) {
  esegui("DELETE FROM ScaricoAziendeCorsi");
  metti({{1, {}}, {2, kPool}, {3, con(kPool, {{"ProgrAttivita", "0002"}})}});
  EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_QQPP_PF(ctx, connessione()));
  EXPECT_EQ(esito(), (Righe{{"1", "5", "000010", "NULL"},
                            {"2", "5", "000000", kIndeterminato},
                            {"3", "6", "000000", kIndeterminato}}));
}

// One question per activity; the block leaves that activity's shares unmarked.
TEST_F(ControlliQuoteDbVuoto, DomandaPerAttivitaEBlocco) {
  esegui("DELETE FROM ScaricoAziendeCorsi");
  metti({{1, kPool}, {2, kPool}, {3, con(kPool, {{"ProgrAttivita", "0002"}})}});
  std::vector<std::string> prompt;
  ctx.gFermaSuErrore = true;
  ctx.MostraOpzioniImport = [&prompt](ContestoImport& c) {
    prompt.push_back(c.gChiamanteSelCorsoQP + "|" + c.gMessaggioImport);
    if (prompt.size() == 2) c.gMessaggioImport = import::BloccaImport;
  };
  EXPECT_FALSE(import::Controlla_Dati_In_Appoggio_QQPP_PF(ctx, connessione()));
  ASSERT_EQ(prompt.size(), 2u);
  EXPECT_EQ(prompt[0], "Messaggi Errore.|Per l'attività 5 si è verificato il \r\nseguente errore:\r\n\r\n" +
                           kIndeterminato + "\r\n\r\n");
  EXPECT_EQ(esito(), (Righe{{"1", "5", "000000", kIndeterminato},
                            {"2", "5", "000000", kIndeterminato},
                            {"3", "6", "000000", "NULL"}}));
}

// A share whose activity is not this operator's in the dossier, or whose document was not
// appended, cannot be tied: the operation stops there and says so, the later rows as they
// were. Started with "DEBUG" the developer sees the lookup and the walk goes on.
TEST_F(ControlliQuoteDbVuoto, AttivitaODocumentoMancanti) {
  struct Caso {
    const char* nome;
    Campi campi;
  };
  const std::vector<Caso> casi = {{"AttivitaAltroOperatore", {{"ProgrAttivita", "0009"}}},
                                  {"AttivitaInesistente", {{"ProgrAttivita", "0099"}}},
                                  {"AltraPratica", {{"AnnGest", "2006"}}},
                                  {"DocumentoInesistente", {{"ProgrGiustificativo_UT", "000077"}}}};
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    esegui("DELETE FROM GiustifCorsi_PROVVI");
    rt.messages.clear();
    ctx.ErroreImprevisto = false;
    metti({{1, {}}, {2, caso.campi}, {3, {}}});
    stato().gRigaComando = "";
    EXPECT_FALSE(import::Controlla_Dati_In_Appoggio_QQPP_PF(ctx, connessione()));
    EXPECT_TRUE(ctx.ErroreImprevisto);
    EXPECT_EQ(esito(), (Righe{{"1", "5", "000010", "NULL"}, {"2", "NULL", "NULL", "NULL"}, {"3", "NULL", "NULL", "NULL"}}));
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].text.rfind("Controlla_Dati_In_Appoggio_QQPP_PF - 3021 - Corso non presente", 0), 0u)
        << rt.messages[0].text;

    esegui("UPDATE GiustifCorsi_PROVVI SET IDAttivita = NULL, ProgrGiustificativo_VD = NULL");
    rt.messages.clear();
    stato().gRigaComando = "DEBUG";
    EXPECT_TRUE(import::Controlla_Dati_In_Appoggio_QQPP_PF(ctx, connessione()));
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].text.rfind("Corso non presente \r\n", 0), 0u) << rt.messages[0].text;
    const bool senzaDocumento = std::string(caso.nome) == "DocumentoInesistente";
    EXPECT_EQ(esito(), (Righe{{"1", "5", "000010", "NULL"},
                              {"2", senzaDocumento ? "5" : "0", senzaDocumento ? "NULL" : "000010", "NULL"},
                              {"3", "5", "000010", "NULL"}}));
  }
  EXPECT_EQ(definitivi(), definitiviPrima);
}

}  // namespace
}  // namespace vordan::testing
