// The loaders of oper.txt and compo.txt: what each adds or rewrites, how values are cut,
// what each says and does about an empty file and about a failure, and that a failed load
// leaves its table as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "base_dati_core.h"
#include "core/stato_globale.h"
#include "database/tabelle_decodifica.h"
#include "platform/db/connection.h"
#include "platform/text/runtime_error.h"
#include "platform/text/textfile.h"
#include "server/carica_operatore.h"

namespace vordan::server {
namespace {

namespace fs = std::filesystem;
using database::prova::Righe;
using forms::Icon;

// Tests the loaders of oper.txt and compo.txt. Each test writes CRLF-terminated lines into the
// program folder, runs one loader on them, then reads the Operatore and Componenti tables back in
// key order. The fixture seeds rows through raw INSERTs and records every progress callback as a
// text entry. Each test checks the recorded messages, whether the program was ended, whether the
// connection stayed open, and what the tables hold. Two parameterized suites run the six loaders
// on an empty file and on a file whose third line fails, each case carrying the message, title and
// outcome its caller expects. The last tests cover deleting both files.
class AvanzamentoRegistrato final : public database::AvanzamentoCaricamento {
 public:
  void mostraTitolo(std::string_view titolo) override {
    voci.push_back("titolo " + std::string(titolo));
  }
  void mostraFile(std::string_view percorso) override {
    voci.push_back("file " + std::string(percorso));
  }
  void mostraTabella(std::string_view tabella) override {
    voci.push_back("tabella " + std::string(tabella));
  }
  void mostraRecord(long long numero) override {
    voci.push_back("record " + std::to_string(numero));
  }
  // Entries are kept in call order and are never cleared by the fixture, so a test compares the
  // whole sequence from the first loader call onward.
  std::vector<std::string> voci;
};

class CaricaOperatoreTest : public testing::ConBaseDati {
 protected:
  // Lines are joined with CRLF, so a non-empty file always ends with a line end, and an empty
  // vector gives empty text, which the empty-file cases rely on. The file lands in
  // gCartellaProgramma, the folder CancellaFileOperatore works on.
  fs::path file(const std::string& nome, const std::vector<std::string>& righe) {
    std::string testo;
    for (const auto& riga : righe) testo += riga + "\r\n";
    const fs::path percorso = fs::path(stato().gCartellaProgramma) / nome;
    text::writeAllText(percorso, testo);
    return percorso;
  }
  fs::path oper(const std::vector<std::string>& righe) { return file("oper.txt", righe); }
  fs::path compo(const std::vector<std::string>& righe) { return file("compo.txt", righe); }

  // Ordered by the key columns so comparisons do not depend on insertion order; values come back
  // as text, which is why numeric codes are compared as strings such as "123".
  static Righe operatori() {
    return righe(
        "SELECT GrupOpe, Operatore, Denominazione, TipoOper FROM Operatore "
        "ORDER BY GrupOpe, Operatore");
  }
  static Righe componenti() {
    return righe(
        "SELECT GrupOpe, Operatore, Componente, TipoCompo, Denominazione, CodComune, "
        "Indirizzo FROM Componenti ORDER BY GrupOpe, Operatore, Componente");
  }
  // TipoOper is always 'OO', a value no file line uses, so a row the loaders left alone stays
  // recognisable after an update.
  static void operatore(const std::string& gruppo, long codice, const std::string& nome) {
    esegui(
        "INSERT INTO Operatore (GrupOpe, Operatore, Denominazione, TipoOper) "
        "VALUES (?1, ?2, ?3, 'OO')",
        {gruppo, codice, nome});
  }
  // Group 'A', operator 123 and the 'CC', 'C00' and 'vecchio' values are fixed, so only Componente
  // and Denominazione vary, and an untouched row shows those fixed values.
  static void componente(long codice, const std::string& nome) {
    esegui(
        "INSERT INTO Componenti (GrupOpe, Operatore, Componente, TipoCompo, Denominazione, "
        "CodComune, Indirizzo) VALUES ('A', 123, ?1, 'CC', ?2, 'C00', 'vecchio')",
        {codice, nome});
  }

  // One recorder serves every loader call in a test, so its entries accumulate across calls.
  AvanzamentoRegistrato avanzamento;
};

// --- What the loaders write --------------------------------------------------------------

TEST_F(CaricaOperatoreTest, InstallationAddsTheLinesAndShowsItsProgress) {
  // Two lines give three record entries, 0 to 2, after one file entry and one table entry, as the
  // expected list below shows.
  const auto percorso = oper({"#A#,#123#,#Ente uno#,#E1#", "#B#,#7#,#Ente due#,#E2#"});
  InstallaOperatori(connessione(), percorso, "Operatore", avanzamento);
  EXPECT_EQ(operatori(), (Righe{{"A", "123", "Ente uno", "E1"}, {"B", "7", "Ente due", "E2"}}));
  EXPECT_EQ(avanzamento.voci,
            (std::vector<std::string>{"file " + percorso.string(), "tabella Operatore", "record 0",
                                      "record 1", "record 2"}));
  // A successful installation shows no message at all.
  EXPECT_TRUE(rt.messages.empty());

  InstallaComponenti(connessione(), compo({"#A#,#123#,#1#,#SE#,#Sede#,#V501#,#Via Drea 1#"}),
                     "Componenti", avanzamento);
  EXPECT_EQ(componenti(), (Righe{{"A", "123", "1", "SE", "Sede", "V501", "Via Drea 1"}}));
}

TEST_F(CaricaOperatoreTest, UpdatesRewriteTheRowOfTheSameKeyAndAddTheOthers) {
  // Rows 200 and 9 appear in neither file; they must survive both passes, which shows the updates
  // never delete a row.
  operatore("a", 123, "Vecchio");
  operatore("A", 200, "Non nel file");
  componente(1, "Vecchia sede");
  componente(9, "Non nel file");
  const auto percorsoOper = oper({"#A#,#123#,#Nuovo#,#N1#", "#A#,#124#,#Aggiunto#,#N2#"});
  const auto percorsoCompo = compo({"#A#,#123#,#1#,#SE#,#Nuova sede#,#V501#,#Via 1#",
                                    "#A#,#123#,#2#,#SE#,#Seconda#,#V205#,#Via 2#"});
  // Row 200 sorts after the added 124 in key order, and its 'OO' marks it as the one no line
  // touched.
  const Righe attesiOper{{"A", "123", "Nuovo", "N1"},
                         {"A", "124", "Aggiunto", "N2"},
                         {"A", "200", "Non nel file", "OO"}};
  const Righe attesiCompo{{"A", "123", "1", "SE", "Nuova sede", "V501", "Via 1"},
                          {"A", "123", "2", "SE", "Seconda", "V205", "Via 2"},
                          {"A", "123", "9", "CC", "Non nel file", "C00", "vecchio"}};

  EXPECT_TRUE(AggiornaOperatori(connessione(), percorsoOper, "Operatore", avanzamento));
  EXPECT_TRUE(AggiornaComponenti(connessione(), percorsoCompo, "Componenti", avanzamento));
  EXPECT_EQ(operatori(), attesiOper);  // the group found without regard to case, rewritten
  EXPECT_EQ(componenti(), attesiCompo);

  // The update command's loaders, run again on the same files, change nothing more.
  EXPECT_TRUE(CaricaOperatori(connessione(), percorsoOper, "Operatore"));
  EXPECT_TRUE(CaricaComponenti(connessione(), percorsoCompo, "Componenti"));
  // The second pass gives the same tables: keys already present are rewritten again rather than
  // added a second time.
  EXPECT_EQ(operatori(), attesiOper);
  EXPECT_EQ(componenti(), attesiCompo);
  EXPECT_TRUE(rt.messages.empty());
}

TEST_F(CaricaOperatoreTest, TextIsCutToItsColumnThenTrimmedAndCodesReadAsNumbers) {
  const std::string cento(100, 'n');
  struct Caso {
    std::string riga;
    Righe atteso;
  };
  // Worked cuts, with widths of 1 for the group, 100 for the name and 2 for the type. 'AB' keeps
  // 'A'; 103 characters keep the first 100; 'XYZ' keeps 'XY'. In the second case, two blanks, 97 n
  // and ' tagliato' cut at 100 leave two blanks, 97 n and one blank; trimming then leaves the 97
  // n. In the third case, 98 x plus èèè cut at 100 characters keeps two è, and '+7' reads as 7.
  const std::vector<Caso> casi{
      // Longer than the column: cut from the left; later fields ignored.
      {"#AB#,#123#,#" + cento + "ZZZ#,#XYZ#,#oltre#", {{"A", "123", cento, "XY"}}},
      // Blanks at both ends go after the cut, so a blank the cut kept at the end goes too;
      // blanks around a code are read past.
      {"#A#,# 45 #,#  " + std::string(97, 'n') + " tagliato#,# T #",
       {{"A", "45", std::string(97, 'n'), "T"}}},
      // A character is a character, however many bytes it takes.
      {"#È#,#+7#,#" + std::string(98, 'x') + "èèè#,#àé#",
       {{"È", "7", std::string(98, 'x') + "èè", "àé"}}},
  };
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.riga);
    // The table is emptied before each case because the installation only inserts, and it starts
    // from a known empty state.
    esegui("DELETE FROM Operatore");
    InstallaOperatori(connessione(), oper({caso.riga}), "Operatore", avanzamento);
    EXPECT_EQ(operatori(), caso.atteso);
  }

  // The component columns cut the same way. 'SED' keeps 'SE' (width 2), 'V501XYZ' keeps 'V501XY'
  // (width 6), 60 v keep 50, and '  Sede  ' loses its blanks at both ends.
  InstallaComponenti(
      connessione(),
      compo({"#A#,#123#,#4#,#SED#,#  Sede  #,#V501XYZ#,#" + std::string(60, 'v') + "#,#oltre#"}),
      "Componenti", avanzamento);
  EXPECT_EQ(componenti(), (Righe{{"A", "123", "4", "SE", "Sede", "V501XY", std::string(50, 'v')}}));
}

// --- Values refused ------------------------------------------------------------------------

// A code that is not a whole number used to reach the table as text; it is refused now, with
// the loader's failure message, and nothing of the file is stored.
TEST_F(CaricaOperatoreTest, ACodeThatIsNotAWholeNumberIsRefused) {
  // Each bad code sits on the second line, after a good first one. The expected empty table shows
  // the first line is not kept either. An empty or blank code is refused as well, rather than read
  // as zero.
  for (const std::string codice : {"12x", "abc", "1.5", "", " "}) {
    SCOPED_TRACE("[" + codice + "]");
    // Messages accumulate across iterations, so the record is cleared to expect exactly one per
    // case.
    rt.clearRecord();
    CaricaOperatori(connessione(), oper({"#A#,#1#,#Buono#,#B1#", "#A#,#" + codice + "#,#X#,#X#"}),
                    "Operatore");
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].text,
              "Errore 3421 --> Errore di conversione del tipo di dati (campo 'Operatore')."
              "\n\rdurante il caricamento dei dati anagrafici dell' OPERATORE/I");
    EXPECT_EQ(operatori(), Righe{});
  }

  // On a bad component code CaricaComponenti ends the program instead of returning, so it runs
  // inside terminaProgramma, and only the field named in its last message is checked.
  operatore("A", 123, "Ente");
  EXPECT_TRUE(terminaProgramma([&] {
    CaricaComponenti(connessione(), compo({"#A#,#123#,#K9#,#SE#,#Sede#,#V501#,#Via#"}),
                     "Componenti");
  }));
  ASSERT_FALSE(rt.messages.empty());
  EXPECT_NE(rt.messages.back().text.find("(campo 'Componente')"), std::string::npos);
}

// --- Empty files ----------------------------------------------------------------------------

using Loader =
    std::function<void(db::Connection&, const fs::path&, database::AvanzamentoCaricamento&)>;

struct CasoVuoto {
  std::string nome;
  std::string file;
  Loader carica;
  std::string messaggio;  // "" for none
  std::string titolo;
  // When true, the connection is also expected closed afterwards.
  bool termina;
  // Whether the loader empties Operatore even though its file had no lines; the seeded row makes
  // this visible.
  bool operatoriSvuotati;
};

// Gives gtest the case name to print, instead of a dump of the struct's bytes.
void PrintTo(const CasoVuoto& caso, std::ostream* os) { *os << caso.nome; }

class FileVuoto : public CaricaOperatoreTest, public ::testing::WithParamInterface<CasoVuoto> {};

TEST_P(FileVuoto, EachLoaderSaysAndDoesWhatItsCallerExpects) {
  const CasoVuoto& caso = GetParam();
  // One operator row is seeded so that a loader emptying the table can be seen.
  operatore("A", 123, "Ente");
  // An empty line list writes a zero-byte file.
  const auto percorso = file(caso.file, {});
  const bool terminato =
      terminaProgramma([&] { caso.carica(connessione(), percorso, avanzamento); });
  EXPECT_EQ(terminato, caso.termina);
  // Every loader that ends the program closes the connection first, so the expected open state is
  // the opposite of termina.
  EXPECT_EQ(connessione().isOpen(), !caso.termina);
  if (caso.messaggio.empty()) {
    EXPECT_TRUE(rt.messages.empty());
  } else {
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].text, caso.messaggio);
    EXPECT_EQ(rt.messages[0].title, caso.titolo);
    EXPECT_EQ(rt.messages[0].icon, Icon::Critical);
  }
  // Reopened so the table can still be read after a loader that ended the program closed it.
  if (!connessione().isOpen()) connessione().open(base.connessione.path(), PasswordBaseDati);
  EXPECT_EQ(operatori().size(), caso.operatoriSvuotati ? 0u : 1u);
}

const std::vector<CasoVuoto>& casiVuoti() {
  // The six cases in brief. Only the installations and CaricaOperatori end the program. Only
  // InstallaComponenti empties Operatore. AggiornaOperatori stays silent and returns true.
  // AggiornaComponenti and CaricaComponenti return false and leave the program running.
  // Function-local static: the vector is built on the first call.
  static const std::vector<CasoVuoto> casi{
      {"InstallaOperatori", "oper.txt",
       [](auto& c, auto& f, auto& a) { InstallaOperatori(c, f, "Operatore", a); },
       "ATTENZIONE: dal server della Regione non è stato scaricato alcun OPERATORE da caricare "
       "nella base dati.\r\nImpossibile utilizzare il programma. Riavviarlo dal menu' "
       "Programmi per tentare una riacquisizione.",
       "Installazione Base Dati", true, false},
      {"InstallaComponenti", "compo.txt",
       [](auto& c, auto& f, auto& a) { InstallaComponenti(c, f, "Componenti", a); },
       "ATTENZIONE: dal server della Regione non è stato scaricato alcun COMPONENTE da "
       "caricare nella base dati.\r\nImpossibile utilizzare il programma. Riavviare "
       "l'applicativo dal menu' Programmi per tentare una riacquisizione",
       "Installazione Base Dati", true, true},
      {"AggiornaOperatori", "oper.txt",
       [](auto& c, auto& f, auto& a) { EXPECT_TRUE(AggiornaOperatori(c, f, "Operatore", a)); }, "",
       "", false, false},
      {"AggiornaComponenti", "compo.txt",
       [](auto& c, auto& f, auto& a) { EXPECT_FALSE(AggiornaComponenti(c, f, "Componenti", a)); },
       "ATTENZIONE: non sono stati scaricati dal server della Regione dati anagrafici "
       "significativi per i Componenti dell'Operatore utilizzatore dell'applicativo.\r\n"
       "Impossibile continuare l'operazione di aggiornamento. Tentare una riacquisizione",
       "Aggiornamento Base Dati", false, false},
      {"CaricaOperatori", "oper.txt",
       [](auto& c, auto& f, auto&) { CaricaOperatori(c, f, "Operatore"); },
       "ATTENZIONE: non è presente alcun OPERATORE da caricare nella base dati.\r\n"
       "Errore di aggiornamento",
       "Aggiornamento Base Dati", true, false},
      {"CaricaComponenti", "compo.txt",
       [](auto& c, auto& f, auto&) { EXPECT_FALSE(CaricaComponenti(c, f, "Componenti")); },
       "ATTENZIONE: il file compo.txt è vuoto.\r\n"
       "Impossibile continuare l'operazione di aggiornamento.",
       "Aggiornamento Base Dati", false, false},
  };
  return casi;
}

// Each case's nome becomes the suffix of its test name, for example
// Caricatori/FileVuoto.EachLoaderSaysAndDoesWhatItsCallerExpects/AggiornaOperatori.
INSTANTIATE_TEST_SUITE_P(Caricatori, FileVuoto, ::testing::ValuesIn(casiVuoti()),
                         [](const auto& info) { return info.param.nome; });

// --- Failures midway -------------------------------------------------------------------------

struct CasoErrore {
  std::string nome;
  bool componenti;
  Loader carica;
  // The line break differs between loaders, \n\r for some and \r\n for others, so it is kept
  // together with the context text that follows the conversion message.
  std::string aCapoEContesto;
  std::string titolo;
  bool termina;
  // Kept apart from termina. InstallaComponenti ends the program yet leaves the connection open,
  // while CaricaOperatori neither ends the program nor closes.
  bool chiude;
  // True for both installations, which leave Operatore empty after the failure.
  bool operatoriSvuotati;
};

void PrintTo(const CasoErrore& caso, std::ostream* os) { *os << caso.nome; }

class ErroreACaricamentoIniziato : public CaricaOperatoreTest,
                                   public ::testing::WithParamInterface<CasoErrore> {};

// The second line rewrites the first row and the third is refused: the loaders used to keep
// what they had written before the failing line; now the table is as it was.
TEST_P(ErroreACaricamentoIniziato, LeavesTheTableAsItWasAndEndsAsItsCallerExpects) {
  const CasoErrore& caso = GetParam();
  operatore("A", 123, "Ente");
  componente(1, "Sede");
  // Snapshots taken after seeding; the loaders must leave both tables matching them.
  const Righe primaOper = operatori();
  const Righe primaCompo = componenti();
  // An installation only adds, so there the second line adds another row.
  const bool installa = caso.nome.rfind("Installa", 0) == 0;
  // Key 8 is new for an installation. For an update, 1 for components or 123 for operators matches
  // the seeded row, so the second line really rewrites a row before the third fails.
  const std::string chiave = installa ? "8" : (caso.componenti ? "1" : "123");
  // In both files the first line adds a new row with key 5, and the third has the code X, which
  // the conversion refuses.
  const auto percorso = caso.componenti
                            ? compo({"#A#,#123#,#5#,#SE#,#Nuova#,#V501#,#Via#",
                                     "#A#,#123#,#" + chiave + "#,#SE#,#Riscritta#,#V501#,#Via#",
                                     "#A#,#123#,#X#,#SE#,#S#,#H#,#V#"})
                            : oper({"#B#,#5#,#Nuovo#,#N1#", "#A#,#" + chiave + "#,#Riscritto#,#R1#",
                                    "#A#,#X#,#Rotto#,#R2#"});
  const bool terminato =
      terminaProgramma([&] { caso.carica(connessione(), percorso, avanzamento); });
  EXPECT_EQ(terminato, caso.termina);
  EXPECT_EQ(connessione().isOpen(), !caso.chiude);
  ASSERT_EQ(rt.messages.size(), 1u);
  const std::string campo = caso.componenti ? "Componente" : "Operatore";
  EXPECT_EQ(rt.messages[0].text, "Errore 3421 --> Errore di conversione del tipo di dati (campo '" +
                                     campo + "')." + caso.aCapoEContesto);
  EXPECT_EQ(rt.messages[0].title, caso.titolo);
  EXPECT_EQ(rt.messages[0].icon, Icon::Critical);

  if (!connessione().isOpen()) connessione().open(base.connessione.path(), PasswordBaseDati);
  // Componenti must equal its snapshot in every case, even after an installation that empties
  // Operatore.
  EXPECT_EQ(operatori(), caso.operatoriSvuotati ? Righe{} : primaOper);
  EXPECT_EQ(componenti(), primaCompo);
}

const std::vector<CasoErrore>& casiErrore() {
  static const std::vector<CasoErrore> casi{
      {"InstallaOperatori", false,
       [](auto& c, auto& f, auto& a) { InstallaOperatori(c, f, "Operatore", a); },
       "\n\rdurante il caricamento dei dati anagrafici dell' OPERATORE", "Installazione Base Dati",
       true, true, true},
      {"InstallaComponenti", true,
       [](auto& c, auto& f, auto& a) { InstallaComponenti(c, f, "Componenti", a); },
       "\n\rdurante il caricamento dei dati anagrafici dei COMPONENTI", "Installazione Base Dati",
       true, false, true},
      {"AggiornaOperatori", false,
       [](auto& c, auto& f, auto& a) { AggiornaOperatori(c, f, "Operatore", a); },
       "\n\rdurante il caricamento dei dati anagrafici dell' OPERATORE", "Aggiornamento Base Dati",
       true, true, false},
      {"AggiornaComponenti", true,
       [](auto& c, auto& f, auto& a) { AggiornaComponenti(c, f, "Componenti", a); },
       "\r\ndurante il caricamento dei dati anagrafici dei Componenti", "Aggiornamento Base Dati",
       true, true, false},
      {"CaricaOperatori", false,
       [](auto& c, auto& f, auto&) { EXPECT_FALSE(CaricaOperatori(c, f, "Operatore")); },
       "\n\rdurante il caricamento dei dati anagrafici dell' OPERATORE/I",
       "Installazione Base Dati", false, false, false},
      {"CaricaComponenti", true,
       [](auto& c, auto& f, auto&) { CaricaComponenti(c, f, "Componenti"); },
       "\r\ndurante il caricamento dei dati dei componenti", "Aggiornamento Base Dati", true, true,
       false},
  };
  return casi;
}

// Named like the empty-file suite, so both suites list the loaders under the same case names.
INSTANTIATE_TEST_SUITE_P(Caricatori, ErroreACaricamentoIniziato, ::testing::ValuesIn(casiErrore()),
                         [](const auto& info) { return info.param.nome; });

// A line the installation adds again for a key already there fails on the duplicate key; an
// empty line inside a file is parsed into empty fields, refused for the codes.
TEST_F(CaricaOperatoreTest, DuplicateKeysAndEmptyLinesFailTheLoad) {
  // Seeded component 1 turns the installation's only line into a duplicate key. Only the error's
  // number prefix is checked, and the table keeps just the seeded row.
  operatore("A", 123, "Ente");
  componente(1, "Sede");
  EXPECT_TRUE(terminaProgramma([&] {
    InstallaComponenti(connessione(), compo({"#A#,#123#,#1#,#SE#,#Doppia#,#V501#,#Via#"}),
                       "Componenti", avanzamento);
  }));
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text.rfind("Errore 3022 --> ", 0), 0u) << rt.messages[0].text;
  EXPECT_EQ(componenti().size(), 1u);

  rt.clearRecord();
  // Seeded again because the failed component installation leaves Operatore empty, as the failure
  // cases expect.
  operatore("A", 123, "Ente");
  // The empty middle line gives empty codes. It is refused like any other non-number, and neither
  // 124 nor 125 is kept.
  CaricaOperatori(connessione(), oper({"#A#,#124#,#Altro#,#A2#", "", "#A#,#125#,#Terzo#,#A3#"}),
                  "Operatore");
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text.rfind("Errore 3421 --> ", 0), 0u) << rt.messages[0].text;
  EXPECT_EQ(operatori(), (Righe{{"A", "123", "Ente", "OO"}}));
}

// --- Deleting the files ------------------------------------------------------------------------

TEST_F(CaricaOperatoreTest, DeletingTheFilesRemovesBothAndRaisesForAMissingOne) {
  oper({"#A#"});
  file("COMPO.TXT", {"#A#"});  // found without regard to case
  // Both files removed with no message shown.
  CancellaFileOperatore(connessione());
  EXPECT_FALSE(fs::exists(fs::path(stato().gCartellaProgramma) / "oper.txt"));
  EXPECT_FALSE(fs::exists(fs::path(stato().gCartellaProgramma) / "COMPO.TXT"));
  EXPECT_TRUE(rt.messages.empty());

  // With neither file left, the call throws RuntimeError number 53 instead of reporting through a
  // message.
  try {
    CancellaFileOperatore(connessione());
    FAIL() << "a missing file is the caller's failure";
  } catch (const RuntimeError& errore) {
    EXPECT_EQ(errore.number(), 53);
  }
}

TEST_F(CaricaOperatoreTest, AFileThatStaysIsNamedAndTheProgramEnds) {
  // A folder that is not empty cannot be deleted as a file can.
  const fs::path cartellaOper = fs::path(stato().gCartellaProgramma) / "oper.txt";
  // The directory gets a file inside so that it cannot be removed.
  fs::create_directory(cartellaOper);
  text::writeAllText(cartellaOper / "dentro", "x");
  compo({"#A#"});
  // compo.txt is still removed although oper.txt stays. The program ends with the connection
  // closed.
  EXPECT_TRUE(terminaProgramma([&] { CancellaFileOperatore(connessione()); }));
  EXPECT_FALSE(connessione().isOpen());
  EXPECT_FALSE(fs::exists(fs::path(stato().gCartellaProgramma) / "compo.txt"));
  ASSERT_EQ(rt.messages.size(), 1u);
  // Each remaining file is named on its own line, followed by two blanks and CRLF.
  EXPECT_EQ(rt.messages[0].text,
            "ATTENZIONE: non è stato possibile cancellare i seguenti files:\r\noper.txt  \r\n"
            "Il programma ora terminerà. Per completare correttamente l'installazione sarà "
            "necessario rimuovere manualmente i suddetti files prima di riavviare "
            "l'applicativo.");
  EXPECT_EQ(rt.messages[0].title, "Installazione Base Dati");
  EXPECT_EQ(rt.messages[0].icon, Icon::Critical);
}

}  // namespace
}  // namespace vordan::server
