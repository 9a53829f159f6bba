// The office checks' outcome: the request's address and body, what a reply means, the load
// of GiustificativiControllati.tx1 (lookups, counts, bound values, one transaction, the file
// filed under CAR) and the whole download against the stand-in server, one case per kind
// of reply.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../dossiers/mondo_server.h"
#include "core/record.h"
#include "documents/servizi_registro.h"
#include "platform/text/textfile.h"
#include "platform/transfer/transfer_control.h"
#include "reports/esiti_controlli.h"
#include "server/controllo_trasferimento.h"
#include "server/gestore_trasferimento.h"
#include "server/stato_richiesta.h"

namespace vordan::testing {
namespace {

namespace fs = std::filesystem;
using database::prova::Righe;
using forms::Icon;

// These are the ElencoGiustif columns each test sets. An empty `ammissibile` is stored as Null,
// and the group and operator default to the current operator A 1234.
struct Documento {
  std::string progr;
  int tipo;
  std::string numFattura, descrizione, data, riferimento, codFisc;
  std::string ammissibile;  // "" for Null
  std::string grupOpe = "A";
  int operatore = 1234;
};

void inserisci(const Documento& d) {
  // The columns not in Documento get the same fixed values for every row. The values are bound as
  // parameters, so quotes in descriptions and names need no escaping.
  connessione().execute(
      "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, TipoGiustif,"
      " NumFattura, Descrizione, Data, Riferimento, Riferimento_CodFisc, CostoIndirettoFunzionamento,"
      " Ammissibile, ImportoTotaleEuro, ImportoTotale)"
      " VALUES (?, ?, ?, '9999', ?, ?, ?, ?, ?, ?, 'N', ?, 100, 193627)",
      {d.grupOpe, static_cast<std::int64_t>(d.operatore), d.progr, static_cast<std::int64_t>(d.tipo),
       d.numFattura, d.descrizione, d.data, d.riferimento, d.codFisc,
       d.ammissibile.empty() ? Variant(Null{}) : Variant(d.ammissibile)});
}

Righe esiti() {
  // Rows are ordered by group and then by number. A Null column comes back as the text "NULL", as
  // the expectations show.
  return database::prova::righe(
      connessione(),
      "SELECT GrupOpe, ProgrGiustificativo, Ammissibile, AmmissibileNote, Verificato FROM ElencoGiustif"
      " ORDER BY GrupOpe, ProgrGiustificativo");
}

// A record line of the outcome file: fields 0 to 6 as given, 7 to 10 filled, 11 and 12.
std::string riga(const std::vector<std::string>& documento, const std::string& esito,
                 const std::string& nota) {
  std::vector<std::string> campi = documento;
  // The row is cut or padded to exactly seven fields before the four fixed ones are added, giving
  // 13 fields in all.
  campi.resize(7);
  for (const char* c : {"100,00", "22,00", "122,00", "2001/0112"}) campi.emplace_back(c);
  campi.push_back(esito);
  campi.push_back(nota);
  std::string testo;
  // Each field is wrapped in '#' and the fields are joined by commas, so {"a", "b"} becomes
  // "#a#,#b#".
  for (std::size_t i = 0; i < campi.size(); ++i) testo += (i ? ",#" : "#") + campi[i] + "#";
  return testo;
}

class EsitiControlliTest : public MondoServer {
 protected:
  void SetUp() override {
    MondoServer::SetUp();
    // The dossier number must match field 10 of each line, which riga always writes as 2001/0112.
    stato().gNumPratica = "2001/0112";
  }
  fs::path file() const { return cartella / reports::FileGiustificativiControllati; }
  void scriviFile(const std::vector<std::string>& righe) const {
    std::string testo;
    // Lines end in CR LF, as in the downloaded bundle.
    for (const auto& r : righe) testo += r + "\r\n";
    text::writeAllText(file(), testo);
  }
  reports::CaricamentoEsiti carica() {
    // The lookup and the next-number callbacks are passed in, so the load reaches the register
    // only through them.
    return reports::CaricaGiustificativiControllati(connessione(), file(), concorde(), prossimo());
  }
  static reports::DocumentoConcorde concorde() {
    // A line's fields are looked up through the register's document service, which decides which
    // row the line stands for.
    return [](const CampiRecord& campi) { return documents::LeggiDatiGiustificativo(connessione(), campi); };
  }
  static reports::ProssimoNumero prossimo() {
    // New numbers come from the register's next-number service. The debug test shows it counts
    // past the highest number of every operator.
    return [] { return documents::CalcolaProssimoProgressivo(connessione()); };
  }
};

class RichiestaEsitiTest : public ProgrammaDiProva {};

TEST_F(RichiestaEsitiTest, ProductionGoesThroughTheBridgeAndTestModeStraightToTheTestService) {
  writeBytes(cartella / "Vordan.INI",
             "[CONNESSIONE]\r\nGIUST_NON_AMMISSIBILI=http://srv.example.it/fp/TM5800/giust.jsp\r\n"
             "SERVIZIOPONTE=http://srv.example.it/fp/TM5800/ponte.jsp\r\n"
             "[scaricoTEST]\r\nGIUST_NON_AMMISSIBILI=http://prova.example.it/fp/TM5800test/giust.jsp\r\n");
  fileINI().setNomeFile("Vordan.INI");
  // This value is set first so the test mode can show it left the path untouched.
  stato().gPercorsoServizio = "precedente";

  // In test mode the request goes straight to the test section's address, with the parameters as a
  // form body.
  const auto prova = reports::ComponiRichiestaEsiti("2001/0112", true);
  EXPECT_EQ(prova.indirizzo, "http://prova.example.it/fp/TM5800test/giust.jsp");
  EXPECT_EQ(prova.corpo, "v_pratica=2001/0112&v_flagTest=ScaricoTest");
  EXPECT_EQ(stato().gServizioURL, prova.indirizzo);
  EXPECT_EQ(stato().gPercorsoServizio, "precedente") << "the test service leaves the path alone";

  // In production the request goes to the bridge service. The body is the whole target address
  // with its query, and the state records the target, the body and its path without the host.
  const auto produzione = reports::ComponiRichiestaEsiti("2001/0112", false);
  EXPECT_EQ(produzione.indirizzo, "http://srv.example.it/fp/TM5800/ponte.jsp");
  EXPECT_EQ(produzione.corpo,
            "http://srv.example.it/fp/TM5800/giust.jsp?v_pratica=2001/0112&v_flagTest=Produzione");
  EXPECT_EQ(stato().gServizioURL, "http://srv.example.it/fp/TM5800/giust.jsp");
  EXPECT_EQ(stato().gCorpoRichiesta, produzione.corpo);
  EXPECT_EQ(stato().gPercorsoServizio, "fp/TM5800/giust.jsp");
}

TEST(ClassificaRispostaEsiti, MarkersPagesAndTheSampleNotice) {
  using R = reports::RispostaEsiti;
  struct Caso {
    const char* risposta;
    bool completata;
    R attesa;
  };
  // The notice is matched anywhere in the reply, in upper case only. "ERRORE" is a marker in any
  // case when a colon follows it, but only in upper case without one. Any HTML, even inside a
  // record, makes an error page. An incomplete transfer is always Errore.
  const Caso casi[] = {
      {"GiustificativiControllati.tx1\r\n#000001#\r\nEOF", true, R::Pacchetto},
      {"NESSUN PERIODO STAMPATO\r\n", true, R::NessunCampione},
      {"prima NESSUN PERIODO STAMPATO dopo", true, R::NessunCampione},
      {"nessun periodo stampato", true, R::Pacchetto},  // the notice is matched as written
      {"ERRORE: pratica non trovata", true, R::Errore},
      {"errore: in minuscolo", true, R::Errore},
      {"ERRORE nel collegamento al DB", true, R::Errore},
      {"errore nel collegamento", true, R::Pacchetto},  // lower case alone is no marker
      {"<html><body>500</body></html>", true, R::PaginaErrore},
      {"#000001#,#<H1>#", true, R::PaginaErrore},
      // A transfer that did not complete is bad whatever arrived, even the notice.
      {"NESSUN PERIODO STAMPATO", false, R::Errore},
      {"", false, R::Errore},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.risposta);
    StatoRichiesta s;
    s.risposta = c.risposta;
    s.completata = c.completata;
    EXPECT_EQ(reports::ClassificaRispostaEsiti(s), c.attesa);
  }
}

TEST_F(EsitiControlliTest, EachLineFindsItsDocumentGetsItsOutcomeAndOnlyChangedFlagsCount) {
  // 000001 agrees with its line: found by number, Null -> N counts.
  inserisci({"000001", 1, "F1", "Aula", "2001-10-15", "Immobiliare", "01234560978", ""});
  // 000002 stands for another document: its line is found by invoice number, date and tax
  // code on 000012, whose number holds a quote (its lookup used to break the load).
  inserisci({"000002", 1, "F2", "Altro", "2001-10-15", "Altro", "99999999999", ""});
  inserisci({"000012", 1, "FT 118'01", "Aula", "2001-10-15", "Immobiliare", "01234560978", "N"});
  // A payslip by description, date, tax code and supplier, with quotes in them.
  inserisci({"000003", 2, "", "Cedolino \"ottobre\" d'aula", "2001-10-31", "D'Amico Rosa", "DMCRSO70A41V501U", "X"});
  // Another document by description and date; a document of another operator with the same
  // description on another date is left alone.
  inserisci({"000004", 3, "", "Rimborso", "2001-11-05", "", "", ""});
  inserisci({"000004", 3, "", "Rimborso", "2001-11-06", "", "", "", "B", 9});
  scriviFile({
      riga({"000001", "1", "F1", "Aula", "15/10/2001", "Immobiliare", "01234560978"}, "S", "Non quietanzata"),
      riga({"000002", "1", "FT 118'01", "Aula", "15/10/2001", "Immobiliare", "01234560978"}, "S",
           "Già N: nota e verifica soltanto"),
      riga({"000099", "2", "", "Cedolino \"ottobre\" d'aula", "31/10/2001", "D'Amico Rosa", "DMCRSO70A41V501U"},
           "N", "Ammesso: € 850,00 è corretto"),
      riga({"000004", "3", "", "Rimborso", "05/11/2001", "", ""}, "S", "Manca l'autorizzazione"),
      // Not in the database, and a type of no lookup: skipped.
      riga({"000077", "1", "F77", "Assente", "01/01/2001", "Nessuno", "00000000000"}, "S", "x"),
      riga({"000078", "7", "", "Tipo ignoto", "01/01/2001", "", ""}, "S", "x"),
  });

  const auto esito = carica();

  ASSERT_TRUE(esito.riuscito) << esito.errore;
  EXPECT_EQ(esito.variati, 3);  // 000001 (Null), 000003 (X -> N), 000004 (Null); 000012 was N
  EXPECT_EQ(esito.esaminati, 6);
  // The two lines skipped are 000077, found nowhere, and 000078, of type 7.
  EXPECT_EQ(esito.nonTrovati, 2);
  EXPECT_EQ(esiti(), (Righe{
                         {"A", "000001", "N", "Non quietanzata", "S"},
                         {"A", "000002", "NULL", "NULL", "NULL"},
                         {"A", "000003", "N", "Ammesso: € 850,00 è corretto", "S"},
                         {"A", "000004", "N", "Manca l'autorizzazione", "S"},
                         {"A", "000012", "N", "Già N: nota e verifica soltanto", "S"},
                         {"B", "000004", "NULL", "NULL", "NULL"},
                     }));
  // After a successful load the file leaves the program folder and is kept under CAR with the .CAR
  // extension.
  EXPECT_FALSE(fs::exists(file()));
  EXPECT_TRUE(fs::exists(cartella / "CAR" / "GiustificativiControllati.CAR"));
  EXPECT_EQ(reports::EsitoCaricamentoEffettuato(esito.variati),
            "Caricamento Effettuato: il numero giustificativi NON-Ammissibili è pari a 3");
}

// Both rows share a description and date and belong to different operators. Only one is updated,
// and the test does not fix which one.
TEST_F(EsitiControlliTest, ALogicalLookupMatchingSeveralDocumentsUpdatesOnlyOne) {
  // Two operators' documents with the same description and date; the line's number names
  // neither of them.
  inserisci({"000005", 3, "", "Quota associativa", "2001-11-20", "", "", ""});
  inserisci({"000006", 3, "", "Quota associativa", "2001-11-20", "", "", "", "C", 5});
  scriviFile({riga({"000088", "3", "", "Quota associativa", "20/11/2001", "", ""}, "S", "Non pertinente")});

  const auto esito = carica();

  ASSERT_TRUE(esito.riuscito) << esito.errore;
  EXPECT_EQ(esito.variati, 1);
  EXPECT_EQ(database::prova::righe(connessione(),
                                   "SELECT COUNT(*) FROM ElencoGiustif WHERE Ammissibile = 'N'"
                                   " AND AmmissibileNote = 'Non pertinente' AND Verificato = 'S'"),
            (Righe{{"1"}}));
  EXPECT_EQ(database::prova::righe(connessione(),
                                   "SELECT COUNT(*) FROM ElencoGiustif WHERE Ammissibile IS NULL AND Verificato IS NULL"),
            (Righe{{"1"}}));
}

// Under DEBUG an examined document that is not found becomes a test document of the current
// operator, numbered after the highest number of the whole table and never counted; a line
// of a type with no lookup gets none. Outside DEBUG such lines are only skipped.
TEST_F(EsitiControlliTest, UnderDebugAMissingDocumentBecomesATestDocument) {
  // The new test documents take this group and operator.
  stato().gGrupOpe = "A";
  stato().gOperatore = "1234";
  // Only rows numbered above 000041 are selected, which are the documents the load creates. printf
  // drops the decimals of the floating amounts.
  const std::string nuovi =
      "SELECT GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, Descrizione, NumFattura, Data,"
      " Riferimento_CodFisc, Riferimento, DataQuietanza, printf('%.0f', ImponibileTot), printf('%.0f', ImportoTotale),"
      " ImponibileTotEuro,"
      " ImportoTotaleEuro, IVATot, IVATotEuro, AltriOneri, AltriOneriEuro, ImportoParziale, ImportoParzialeEuro,"
      " CodPag, AltroPag, PartnerCodFiscale, PartnerDenom, CostoIndirettoFunzionamento, DocumentoVidimato,"
      " AnnualitaCif, Ammissibile, AmmissibileNote, Verificato"
      " FROM ElencoGiustif WHERE ProgrGiustificativo > '000041' ORDER BY ProgrGiustificativo";
  for (const bool debug : {false, true}) {
    SCOPED_TRACE(debug ? "DEBUG" : "no DEBUG");
    connessione().execute("DELETE FROM ElencoGiustif");
    // Operator B's 000041 is the highest number in the table, so the first new document of A
    // becomes 000042 even though A has no rows.
    inserisci({"000041", 3, "", "Altro operatore", "2001-01-01", "", "", "", "B", 9});
    scriviFile({
        riga({"000001", "1", "F77", "Assente", "01/02/2001", "Nessuno", "00000000000"}, "S", "x"),
        riga({"000002", "2", "F78", "Cedolino", "28/02/2001", "Verdi Ugo", "VRDGUO70A01V501U"}, "N", "y"),
        riga({"000003", "7", "", "Tipo ignoto", "01/03/2001", "", ""}, "S", "z"),
    });
    // DEBUG is set only for this load and cleared right after, so it does not leak into the next
    // iteration or test.
    stato().gRigaComando = debug ? "DEBUG" : "";
    const auto esito = carica();
    stato().gRigaComando.clear();

    ASSERT_TRUE(esito.riuscito) << esito.errore;
    EXPECT_EQ(esito.variati, 0);
    // All three lines count as not found, including the type 7 line, which gets no test document.
    EXPECT_EQ(esito.nonTrovati, 3);
    // The type 2 line's invoice number is stored as Null. Dates are converted to yyyy-mm-dd, and
    // the payment date takes the document date.
    const Righe attese = {
        {"A", "1234", "000042", "1", "Assente", "F77", "2001-02-01", "00000000000", "Nessuno", "2001-02-01",
         "1936270", "1936270", "1000", "1000", "0", "0", "0", "0", "0", "0", "1", "", "", "", "N", "0", "9999",
         "NULL", "NULL", "NULL"},
        {"A", "1234", "000043", "2", "Cedolino", "NULL", "2001-02-28", "VRDGUO70A01V501U", "Verdi Ugo",
         "2001-02-28", "1936270", "1936270", "1000", "1000", "0", "0", "0", "0", "0", "0", "1", "", "", "", "N",
         "0", "9999", "NULL", "NULL", "NULL"},
    };
    EXPECT_EQ(database::prova::righe(connessione(), nuovi), debug ? attese : Righe{});
  }
}

TEST_F(EsitiControlliTest, ABadFileLoadsNothingAndIsFiledAsBad) {
  const std::string buona = riga({"000001", "1", "F1", "Aula", "15/10/2001", "Immobiliare", "01234560978"}, "S", "ok");
  // Cutting 5 characters removes ",#ok#". The line then ends at the outcome field and has 12
  // fields instead of 13.
  const std::string taglio = buona.substr(0, buona.size() - 5);
  struct Caso {
    const char* nome;
    std::vector<std::string> righe;  // empty: no file at all
    std::string errore;              // "" : any description
  };
  // In the two length cases the message is not fixed. A 256-character note and the two-character
  // outcome "NO" are each longer than their column.
  const std::vector<Caso> casi = {
      {"cut short in its last field", {buona, taglio},
       "Il file GiustificativiControllati.tx1 non è valido alla riga 2: la riga è incompleta. Nessun esito è "
       "stato caricato."},
      {"cut short before the outcome", {buona, "#000001#,#1#,#F1#"},
       "Il file GiustificativiControllati.tx1 non è valido alla riga 2: la riga è incompleta. Nessun esito è "
       "stato caricato."},
      {"a date that is none",
       {buona, riga({"000099", "1", "F9", "Aula", "31/02/2001", "Immobiliare", "01234560978"}, "S", "x")},
       "Il file GiustificativiControllati.tx1 non è valido alla riga 2: la data '31/02/2001' non è una data "
       "gg/mm/aaaa. Nessun esito è stato caricato."},
      {"a note longer than its column",
       {buona, riga({"000001", "1", "F1", "Aula", "15/10/2001", "Immobiliare", "01234560978"}, "S",
                    std::string(256, 'n'))},
       ""},
      {"an outcome longer than its column",
       {buona, riga({"000001", "1", "F1", "Aula", "15/10/2001", "Immobiliare", "01234560978"}, "NO", "x")},
       ""},
      // The bundle did not bring the file: the run time's error, as for any file.
      {"no file", {}, "Impossibile trovare il file"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    connessione().execute("DELETE FROM ElencoGiustif");
    // The table and the CAR folder are reset for each case, so the .BAD and .CAR checks see only
    // this case's files.
    inserisci({"000001", 1, "F1", "Aula", "2001-10-15", "Immobiliare", "01234560978", ""});
    fs::remove_all(cartella / "CAR");
    if (!c.righe.empty()) scriviFile(c.righe);
    const Righe prima = esiti();

    const auto esito = carica();

    EXPECT_FALSE(esito.riuscito);
    EXPECT_FALSE(esito.errore.empty());
    if (!c.errore.empty()) {
      EXPECT_EQ(esito.errore, c.errore);
    }
    // The valid first line must not be applied either, so the whole file loads or nothing does.
    EXPECT_EQ(esiti(), prima) << "the first line's outcome was not kept";
    EXPECT_FALSE(fs::exists(file()));
    // A file that exists is filed as .BAD. When there was no file, there is nothing to file.
    EXPECT_EQ(fs::exists(cartella / "CAR" / "GiustificativiControllati.BAD"), !c.righe.empty());
    EXPECT_FALSE(fs::exists(cartella / "CAR" / "GiustificativiControllati.CAR"));
  }
}

// The download against the stand-in server, as the register runs it.
class DownloadEsitiTest : public EsitiControlliTest {
 protected:
  void SetUp() override {
    EsitiControlliTest::SetUp();
    // The status texts are collected so a test can find the connection message.
    gestore.mostraStato = [this](const std::string& s) { stati.push_back(s); };
    gestore.collega();
  }
  void avvia(const std::vector<std::string>& opzioni = {}, bool demo = true) {
    // With `demo` false the fixture folder is left empty, for the test to write its own reply with
    // fixtureFile.
    if (demo) fs::copy(STANDIN_FIXTURE_DEMO, fixture(), fs::copy_options::recursive);
    const std::string base = avviaServer(opzioni);
    // The INI points both the outcome service and the bridge at the server just started, under its
    // base address.
    scriviINI("[CONNESSIONE]\r\nGIUST_NON_AMMISSIBILI=" + base + "giust_non_ammissibili.jsp\r\nSERVIZIOPONTE=" +
              base + "servizioponte.jsp\r\n");
  }
  std::string scarica() {
    // The callbacks record each show or hide of the panel and each progress bar value, in order.
    reports::FinestraEsiti f{*Inet, risposta, [this](bool v) { pannello.push_back(v); },
                             [this](int v) { barra.push_back(v); }};
    return reports::AcquisisciEsitiControlli(connessione(), f, stato().gNumPratica, concorde(), prossimo());
  }
  // The three documents the demo dossier 2001/0112's outcome file names.
  static void documentiDemo() {
    inserisci({"000001", 1, "FT 118/01", "Affitto aula didattica ottobre 2001", "2001-10-15",
               "Immobiliare Valmora S.r.l.", "01234560978", ""});
    inserisci({"000002", 2, "", "Cedolino docente ottobre 2001", "2001-10-31", "Rossi Mario", "RSSMRA70A01V501U", ""});
    // 000003 is already N, so the demo load changes only the other two documents.
    inserisci({"000003", 3, "", "Rimborso trasferta \"Valmora-Pratovel\"", "2001-11-05", "Bianchi Anna",
               "BNCNNA75C41V501Z", "N"});
  }

  std::unique_ptr<transfer::TransferControl> Inet = NuovoControlloTrasferimento();
  StatoRichiesta risposta;
  // Members are initialised in declaration order, so Inet and risposta exist before the handler
  // that holds references to them is built.
  GestoreTrasferimento gestore{*Inet, risposta, VarianteCercaDaMain()};
  std::vector<std::string> stati;
  std::vector<bool> pannello;
  std::vector<int> barra;
};

TEST_F(DownloadEsitiTest, TheDemoBundleIsSplitAndLoaded) {
  avvia();
  documentiDemo();
  const std::string esito = scarica();
  // 000003's note and check are written even though its flag was already N, and it is not counted.
  EXPECT_EQ(esito, "Caricamento Effettuato: il numero giustificativi NON-Ammissibili è pari a 2");
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_EQ(esiti(), (Righe{
                         {"A", "000001", "N", "Fattura non quietanzata alla data del controllo", "S"},
                         {"A", "000002", "N", "Spesa ammessa", "S"},
                         {"A", "000003", "N",
                          "Manca l'autorizzazione alla trasferta: € 45,00 non ammessi, è richiesta la nota", "S"},
                     }));
  EXPECT_FALSE(fs::exists(cartella / reports::FileRispostaEsiti));
  EXPECT_FALSE(fs::exists(file()));
  EXPECT_TRUE(fs::exists(cartella / "CAR" / "GiustificativiControllati.CAR"));
  // The panel is shown first and hidden last. The bar receives the value 1 once.
  EXPECT_EQ(pannello.front(), true);
  EXPECT_EQ(pannello.back(), false);
  EXPECT_EQ(barra, std::vector<int>{1});
  EXPECT_FALSE(rt.hourglass());
  EXPECT_NE(std::find(stati.begin(), stati.end(), "Connessione al Server ... "), stati.end());
}

TEST_F(DownloadEsitiTest, TheBundlesFileIsFoundWhateverTheCaseOfItsName) {
  avvia({}, false);
  documentiDemo();
  // The file name in the reply is in upper case and the load must still find it.
  fixtureFile("pratiche/2001-0112/giust_non_ammissibili.txt",
              "GIUSTIFICATIVICONTROLLATI.TX1\r\n" +
                  riga({"000002", "2", "", "Cedolino docente ottobre 2001", "31/10/2001", "Rossi Mario",
                        "RSSMRA70A01V501U"},
                       "S", "Nuovo esito") +
                  "\r\nEOF\r\n");
  // An earlier download's file, named in another case, is neither loaded nor left behind.
  writeBytes(cartella / "giustificativicontrollati.tx1",
             riga({"000003", "3", "", "Rimborso trasferta \"Valmora-Pratovel\"", "05/11/2001", "", ""}, "X",
                  "Vecchio esito") +
                 "\r\n");

  EXPECT_EQ(scarica(), "Caricamento Effettuato: il numero giustificativi NON-Ammissibili è pari a 1");

  EXPECT_TRUE(rt.messages.empty());
  // 000003 keeps its earlier N with no note, which proves the old lower-case file was not applied.
  EXPECT_EQ(esiti(), (Righe{
                         {"A", "000001", "NULL", "NULL", "NULL"},
                         {"A", "000002", "N", "Nuovo esito", "S"},
                         {"A", "000003", "N", "NULL", "NULL"},
                     }));
  std::vector<std::string> file;
  for (const auto& voce : fs::directory_iterator(cartella.path())) {
    std::string nome = voce.path().filename().string();
    // Names are compared in lower case, so a leftover file in any case is caught.
    for (char& c : nome) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    file.push_back(nome);
  }
  for (const char* lasciato : {"giustificativicontrollati.tx1", "tmpfiles.tx1"})
    EXPECT_EQ(std::count(file.begin(), file.end(), lasciato), 0) << lasciato;
  EXPECT_TRUE(fs::exists(cartella / "CAR" / "GiustificativiControllati.CAR"));
}

TEST_F(DownloadEsitiTest, ADossierWithoutSampleChangesNothing) {
  avvia();
  // The administration's answer for a dossier whose checks printed no period yet.
  text::writeAllText(fixture() / "pratiche" / "2001-0047" / "giust_non_ammissibili.txt",
                     "NESSUN PERIODO STAMPATO\r\n");
  // The dossier number picks the folder 2001-0047 whose reply was just overwritten.
  stato().gNumPratica = "2001/0047";
  documentiDemo();
  const Righe prima = esiti();
  EXPECT_EQ(scarica(), reports::EsitoNessunCampione);
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_EQ(esiti(), prima);
  EXPECT_FALSE(fs::exists(cartella / reports::FileRispostaEsiti));
  // Nothing is filed under CAR, because no file came with the reply.
  EXPECT_FALSE(fs::exists(cartella / "CAR"));
}

// Every demo dossier's outcome loads: a sample marks each document it examined, once the
// register holds them.
TEST_F(DownloadEsitiTest, EveryDemoDossiersOutcomeLoads) {
  avvia();
  int campioni = 0, senzaCampione = 0;
  for (const auto& cartellaPratica : fs::directory_iterator(fixture() / "pratiche")) {
    std::string numero = cartellaPratica.path().filename().string();
    // Folder 2001-0112 stands for dossier 2001/0112.
    std::replace(numero.begin(), numero.end(), '-', '/');
    SCOPED_TRACE(numero);
    rt.clearRecord();
    connessione().execute("DELETE FROM ElencoGiustif");
    stato().gNumPratica = numero;
    // The documents the sample names, as the operator registered them.
    Righe attesi;
    bool inFile = false;
    for (const std::string& linea :
         text::readAllLines(cartellaPratica.path() / "giust_non_ammissibili.txt")) {
      // Records are read only after the line that names the outcome file in the bundle.
      if (linea == "GiustificativiControllati.tx1") inFile = true;
      if (!inFile || linea.empty() || linea[0] != '#') continue;
      CampiRecord c;
      ScomponiRecord(linea, c);
      EXPECT_EQ(c[10], numero);
      // The date must be dd/mm/yyyy before it is cut into yyyy-mm-dd for the register.
      ASSERT_EQ(c[4].size(), 10u) << c[4];
      inserisci({c[0], std::stoi(c[1]), c[2], c[3],
                 c[4].substr(6, 4) + "-" + c[4].substr(3, 2) + "-" + c[4].substr(0, 2), c[5], c[6],
                 ""});
      // Each examined document is expected to be N, with the note from field 12 and marked as
      // checked.
      attesi.push_back({"A", c[0], "N", c[12], "S"});
    }
    const std::string esito = scarica();
    // Any message shown during a demo load counts as a failure.
    for (const auto& m : rt.messages) ADD_FAILURE() << m.title << ": " << m.text;
    if (attesi.empty()) {
      ++senzaCampione;
      EXPECT_EQ(esito, reports::EsitoNessunCampione);
    } else {
      ++campioni;
      EXPECT_EQ(esito, "Caricamento Effettuato: il numero giustificativi NON-Ammissibili è pari a " +
                           std::to_string(attesi.size()));
      EXPECT_EQ(esiti(), attesi);
    }
  }
  // The demo folders must give at least six dossiers with a sample and none without one.
  EXPECT_GE(campioni, 6);
  EXPECT_EQ(senzaCampione, 0);
}

TEST_F(DownloadEsitiTest, ServerErrorsAreToldAndNothingIsWritten) {
  struct Caso {
    const char* guasto;
    std::vector<std::string> titoli;
  };
  // Each option makes the server fail in its own way. A closed connection shows a transmission
  // error before the server's error.
  const Caso casi[] = {
      {"errore", {"Errore restituito dal Server"}},
      {"html", {"ERRORE"}},
      {"chiudi", {"Errore di trasmissione", "Errore restituito dal Server"}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.guasto);
    // The fixture, the server, the record and the table are reset, so each failure mode starts as
    // a first download.
    fs::remove_all(fixture());
    server.reset();
    rt.clearRecord();
    connessione().execute("DELETE FROM ElencoGiustif");
    avvia({"--guasto", c.guasto});
    documentiDemo();
    const Righe prima = esiti();

    EXPECT_EQ(scarica(), reports::EsitoScaricoFallito);

    std::vector<std::string> titoli;
    for (const auto& m : rt.messages) titoli.push_back(m.title);
    EXPECT_EQ(titoli, c.titoli);
    EXPECT_EQ(rt.messages.back().icon, Icon::Critical);
    EXPECT_EQ(esiti(), prima);
    // On failure the reply text is emptied and no reply file or outcome file remains.
    EXPECT_TRUE(risposta.risposta.empty()) << "the reply text is emptied";
    EXPECT_FALSE(fs::exists(cartella / reports::FileRispostaEsiti));
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_FALSE(rt.hourglass());
    EXPECT_EQ(pannello.back(), false);
    if (std::string(c.guasto) == "html") {
      // The message names the server's address and the service path. The page is saved as
      // ErrServer.html and opened once.
      EXPECT_EQ(rt.messages[0].text.rfind("Si è verificato un errore sul server " + server->indirizzo() +
                                              " (servizio: fp/procedure/TM5800/giust_non_ammissibili.jsp)",
                                          0),
                0u)
          << rt.messages[0].text;
      EXPECT_TRUE(fs::exists(cartella / "ErrServer.html"));
      EXPECT_EQ(rt.shellOpened, std::vector<std::string>{(cartella / "ErrServer.html").string()});
    } else if (std::string(c.guasto) == "errore") {
      EXPECT_EQ(rt.messages[0].text,
                "Operazione non riuscita (servizio: fp/procedure/TM5800/giust_non_ammissibili.jsp). Il server ha "
                "restituito il seguente messaggio di errore: \r\n\r\nERRORE: errore interno del servizio, riprovare "
                "più tardi\r\n\r\n\r\nControllare i dati immessi e ritentare l'operazione, oppure contattare il "
                "servizio di assistenza Brenvo riportando questo messaggio.");
    }
  }
}

TEST_F(DownloadEsitiTest, ABundleWithABadFileFailsTheLoadWithItsReason) {
  const std::string buona = riga({"000001", "1", "FT 118'01", "Affitto aula didattica ottobre 2001", "15/10/2001",
                                  "Immobiliare Valmora S.r.l.", "01234560978"},
                                 "S", "x");
  struct Caso {
    const char* nome;
    std::string pacchetto;
  };
  // One bundle holds a truncated second line. The other names a different file, so the outcome
  // file never arrives.
  const Caso casi[] = {
      {"cut short", "GiustificativiControllati.tx1\r\n" + buona + "\r\n#000002#,#2#,##,#Ced\r\nEOF\r\n"},
      {"without the file", "Verbali.txt\r\n" + buona + "\r\nEOF\r\n"},
  };
  avvia({}, false);
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    rt.clearRecord();
    connessione().execute("DELETE FROM ElencoGiustif");
    documentiDemo();
    fixtureFile("pratiche/2001-0112/giust_non_ammissibili.txt", c.pacchetto);
    // A file an earlier download left behind is never loaded as this one's.
    scriviFile({buona});
    const Righe prima = esiti();

    EXPECT_EQ(scarica(), reports::EsitoCaricamentoFallito);

    // Each failure shows one message, with the default title and no icon.
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].title, forms::defaultTitle());
    EXPECT_EQ(rt.messages[0].icon, Icon::None);
    EXPECT_EQ(esiti(), prima);
    EXPECT_FALSE(fs::exists(cartella / reports::FileRispostaEsiti));
    EXPECT_FALSE(fs::exists(file()));
  }
  // After the loop the messages belong to the last case, the bundle without the file.
  EXPECT_EQ(rt.messages[0].text, "Impossibile trovare il file");
}

}  // namespace
}  // namespace vordan::testing
