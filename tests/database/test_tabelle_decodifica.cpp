// Loading the decoding tables from the files of an update: install and update by key, the
// markers, the empty-file question, blank lines, a failed table (a bad line, an unreadable
// file, another encoding) rolled back with its file and the marker left for the next start;
// and the structure steps of the same tables.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base_dati_prova.h"
#include "cartella_temporanea.h"
#include "core/stato_globale.h"
#include "database/schema.h"
#include "database/tabelle_decodifica.h"
#include "database/tabelle_decodifica_struttura.h"
#include "platform/db/definitions.h"
#include "platform/db/structure.h"
#include "platform/text/runtime_error.h"

namespace vordan::database {
namespace {

namespace fs = std::filesystem;
using forms::Answer;
using prova::righe;
using prova::Righe;

// What the start-up form would show last.
struct AvanzamentoRegistrato : AvanzamentoCaricamento {
  std::vector<std::string> titoli;
  std::string file, tabella;
  long long record = -1;
  void mostraTitolo(std::string_view t) override { titoli.emplace_back(t); }
  void mostraFile(std::string_view f) override { file = f; }
  void mostraTabella(std::string_view t) override { tabella = t; }
  void mostraRecord(long long n) override { record = n; }
};

class TabelleDecodifica : public testing::ProgrammaDiProva {
 protected:
  db::Connection& c() { return base.connessione; }

  void scrivi(const std::string& nome, const std::vector<std::string>& righe) {
    std::string testo;
    for (const auto& r : righe) testo += r + "\r\n";
    vordan::testing::writeBytes(cartella / nome, testo);
  }
  bool presente(const std::string& nome) { return fs::exists(cartella / nome); }
  bool caricato(const std::string& nome) { return fs::exists(cartella / "TabDecodCar" / nome); }

  // Runs the load; true when it ended the program.
  bool carica() {
    try {
      InstallaAggiornaTabelleDecodifica(c(), avanzamento);
      return false;
    } catch (const forms::EndProgram&) {
      return true;
    }
  }

  Righe vociSpesa() {
    return righe(c(), "SELECT CodVoceSpesa, Descrizione FROM VociSpesa ORDER BY CodVoceSpesa");
  }
  Righe sottoVoci() {
    return righe(c(), "SELECT CodVoceSpesa, CodSottoVoceSpesa, Descrizione FROM SottoVociSpesa "
                      "ORDER BY CodVoceSpesa, CodSottoVoceSpesa");
  }

  prova::BaseDatiProva base;
  AvanzamentoRegistrato avanzamento;
};

TEST_F(TabelleDecodifica, AggiornamentoSostituisceOAggiungePerChiaveEConsumaIlMarcatore) {
  c().execute("INSERT INTO VociSpesa VALUES ('a', 'Voce A'), ('b', 'Vecchia B'), ('c', 'Voce C')");
  scrivi("AGGIORNA.TAB", {});
  scrivi("vocispesa.TXT", {
      "  #B#,#Nuova B#  ",             // key found without regard to case; blanks trimmed
      "#d#,#Prima D#",                 // no such key: added
      "#d#,#Seconda D#",               // the same key again: the second wins
      "#e#,#nULL#",                    // "null" in any case is Null
      "#f#,#Voce F#,#oltre#,#ancora#", // fields beyond the table's two are ignored
  });

  EXPECT_FALSE(carica());

  EXPECT_EQ(vociSpesa(), (Righe{{"a", "Voce A"}, {"B", "Nuova B"}, {"c", "Voce C"},
                                {"d", "Seconda D"}, {"e", "NULL"}, {"f", "Voce F"}}));
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_FALSE(presente("vocispesa.TXT"));
  EXPECT_TRUE(caricato("VociSpesa.txt"));
  EXPECT_FALSE(presente("AGGIORNA.TAB"));
  EXPECT_EQ(avanzamento.titoli, std::vector<std::string>{"AGGIORNAMENTO TABELLE"});
  EXPECT_EQ(avanzamento.tabella, "VociSpesa");
  EXPECT_EQ(avanzamento.record, 5);
  EXPECT_EQ(rt.hourglassChanges, (std::vector<bool>{true, false}));
}

TEST_F(TabelleDecodifica, INumeriEntranoComeNumeriEIColonneOltreIlRecordRestano) {
  c().execute(
      "INSERT INTO Direttiva (CodDiret, AnnGest, Descrizione, RAmmesso, FlagForfaitCIF) "
      "VALUES (5, '2004', 'Vecchia', 0, 'S'), (8, '2004', 'Ottava', 0, 'S')");
  c().execute("INSERT INTO ModPag VALUES (1, 'Contanti', 'Contanti')");
  scrivi("aggiorna.tab", {});
  // 18 fields: key 05 / 2004 finds directive 5; RAmmesso "1" is True. The flat-rate CIF
  // flag, a 19th field, is written when the line brings it; a line of 18 fields (or a blank
  // 19th) leaves it as it was.
  const std::string campi = "##,#S#,#N#,#1#,#N#,#N#,#N#,#N#,#S#,##,##,##,#N#,#N#,#N#";
  scrivi("Direttiva.txt", {"#05#,#2004#,#Nuova#," + campi,
                           "#6#,#2004#,#Sesta#,##,#S#,#N#,#0#,#N#,#N#,#N#,#N#,#S#,##,##,##,#N#,#N#,#N#",
                           "#7#,#2004#,#Settima#," + campi + ",#N#",
                           "#8#,#2004#,#Ottava#," + campi + ",#N#",
                           "#9#,#2004#,#Nona#," + campi + ",#  #"});
  scrivi("ModPag.txt", {"#1#,#Bonifico#,#Bonifico bancario#", "#12#,#Assegno#,#Assegno#"});

  EXPECT_FALSE(carica());

  EXPECT_EQ(righe(c(), "SELECT CodDiret, typeof(CodDiret), Descrizione, RAmmesso, FlagForfaitCIF "
                       "FROM Direttiva ORDER BY CodDiret"),
            (Righe{{"5", "integer", "Nuova", "-1", "S"},
                   {"6", "integer", "Sesta", "0", "NULL"},
                   {"7", "integer", "Settima", "-1", "N"},
                   {"8", "integer", "Ottava", "-1", "N"},
                   {"9", "integer", "Nona", "-1", "NULL"}}));
  EXPECT_EQ(righe(c(), "SELECT CodPag, typeof(CodPag), DesPagVideo FROM ModPag ORDER BY CodPag"),
            (Righe{{"1", "integer", "Bonifico"}, {"12", "integer", "Assegno"}}));
}

TEST_F(TabelleDecodifica, EntrambiIMarcatoriAvvisanoENonToccanoNulla) {
  c().execute("INSERT INTO VociSpesa VALUES ('a', 'Voce A')");
  scrivi("installa.tab", {});
  scrivi("Aggiorna.Tab", {});
  scrivi("VociSpesa.txt", {"#z#,#Voce Z#"});

  EXPECT_FALSE(carica());

  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text,
            "Rilevata presenza di entrambi i files INSTALLA.TAB e AGGIORNA.TAB. \r\n"
            "Ambiguità nell'operazione da eseguire sulle tabelle di decodifica. \r\n"
            "Impossibile continuare. Si procederà con il caricamento della procedura senza "
            "alcuna modifica delle tabelle di decodifica.");
  EXPECT_EQ(rt.messages[0].title, "Installa/Aggiorna tabelle di decodifica");
  EXPECT_EQ(rt.messages[0].icon, forms::Icon::Exclamation);
  EXPECT_EQ(vociSpesa(), (Righe{{"a", "Voce A"}}));
  EXPECT_TRUE(presente("installa.tab") && presente("Aggiorna.Tab") && presente("VociSpesa.txt"));
}

// A table whose file fails keeps its rows, its file and the marker; the tables loaded before
// it stay loaded and moved, so the next start resumes where it stopped.
TEST_F(TabelleDecodifica, UnaRigaErrataLasciaLaTabellaComeEraEIlMarcatore) {
  const std::string lunga(151, 'x');
  std::string cinquantadue;
  for (int i = 0; i < 52; ++i) cinquantadue += (i ? ",#" : "#") + std::to_string(i) + "#";
  struct Caso {
    const char* nome;
    std::string marcatore;
    std::string riga;
    long errore;
  };
  const std::vector<Caso> casi = {
      {"testo troppo lungo", "installa.tab", "#q#,#2#,#" + lunga + "#,##,##", 3163},
      {"numero fuori intervallo", "installa.tab", "#q#,#300#,#Sotto#,##,##", 3349},
      {"testo in un numero", "aggiorna.tab", "#q#,#due#,#Sotto#,##,##", 3421},
      {"52 campi", "aggiorna.tab", cinquantadue, 9},
      {"manca il # finale", "installa.tab", "#q#,#2#,#Sotto", 6},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    c().execute("DELETE FROM VociSpesa; DELETE FROM SottoVociSpesa;"
                "INSERT INTO VociSpesa VALUES ('a', 'Vecchia A');"
                "INSERT INTO SottoVociSpesa (CodVoceSpesa, CodSottoVoceSpesa, Descrizione) "
                "VALUES ('a', 1, 'Vecchia A1')");
    rt.clearRecord();
    scrivi(caso.marcatore, {});
    scrivi("VociSpesa.txt", {"#q#,#Voce Q#"});
    scrivi("SottoVociSpesa.txt", {"#a#,#1#,#Nuova A1#,##,##", caso.riga, "#q#,#3#,#Tre#,##,##"});

    EXPECT_TRUE(carica());

    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].text.substr(0, 9 + std::to_string(caso.errore).size()),
              "Errore  " + std::to_string(caso.errore) + " ");
    EXPECT_NE(rt.messages[0].text.find(
                  "\n\rdurante l'aggiornamento della tabella SottoVociSpesa, record 2 del file "
                  "SottoVociSpesa.txt.\n\rImpossibile continuare."),
              std::string::npos)
        << rt.messages[0].text;
    EXPECT_EQ(rt.messages[0].title, "Installazione/Aggiornamento tabelle di decodifica");
    EXPECT_EQ(rt.messages[0].icon, forms::Icon::Critical);
    EXPECT_EQ(sottoVoci(), (Righe{{"a", "1", "Vecchia A1"}}));
    const Righe vociAttese = caso.marcatore == "installa.tab"
                                 ? Righe{{"q", "Voce Q"}}
                                 : Righe{{"a", "Vecchia A"}, {"q", "Voce Q"}};
    EXPECT_EQ(vociSpesa(), vociAttese);
    EXPECT_TRUE(caricato("VociSpesa.txt"));
    EXPECT_TRUE(presente("SottoVociSpesa.txt"));
    EXPECT_TRUE(presente(caso.marcatore));

    // The next start, with the file put right, loads what was left and ends the job.
    scrivi("SottoVociSpesa.txt", {"#a#,#1#,#Nuova A1#,##,##", "#q#,#3#,#Tre#,##,##"});
    EXPECT_FALSE(carica());
    EXPECT_EQ(sottoVoci(), (Righe{{"a", "1", "Nuova A1"}, {"q", "3", "Tre"}}));
    EXPECT_EQ(vociSpesa(), vociAttese);
    EXPECT_FALSE(presente(caso.marcatore));
    EXPECT_TRUE(caricato("SottoVociSpesa.txt"));
  }
}

// A blank line carries no record: it is skipped, not stored as an empty row (a second one
// would then fail as a duplicate key), and a failure still names the line of the file.
TEST_F(TabelleDecodifica, LeRigheBiancheNonSonoRecord) {
  scrivi("installa.tab", {});
  scrivi("VociSpesa.txt", {"#a#,#Voce A#", "", "   ", "#b#,#Voce B#", "\t", ""});
  scrivi("SottoVociSpesa.txt", {"", "#a#,#1#,#Uno#,##,##", "", "#a#,#due#,#Due#,##,##"});

  EXPECT_TRUE(carica());

  EXPECT_EQ(vociSpesa(), (Righe{{"a", "Voce A"}, {"b", "Voce B"}}));
  EXPECT_TRUE(caricato("VociSpesa.txt"));
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_NE(rt.messages[0].text.find(
                "della tabella SottoVociSpesa, record 4 del file SottoVociSpesa.txt."),
            std::string::npos)
      << rt.messages[0].text;
  EXPECT_EQ(avanzamento.record, 1);  // one record stored before the failing line
}

// A file that cannot be read is reported in the loader's own words, with its table, and
// the program ends with the table, the file and the marker as they were.
TEST_F(TabelleDecodifica, UnFileIlleggibileSiSegnalaConLaSuaTabella) {
  struct Caso {
    const char* nome;
    void (*prepara)(const fs::path& file);
    long errore;
    bool perUtentiOrdinari;
  };
  const Caso casi[] = {
      {"una cartella con quel nome",
       [](const fs::path& file) {
         fs::create_directory(file);
         vordan::testing::writeBytes(file / "dentro.txt", "#z#,#Voce Z#\r\n");
       },
       75, false},
      {"un file senza permesso di lettura",
       [](const fs::path& file) {
         vordan::testing::writeBytes(file, "#z#,#Voce Z#\r\n");
         fs::permissions(file, fs::perms::owner_write);
       },
       70, true},
  };
  for (const Caso& caso : casi) {
    if (caso.perUtentiOrdinari && ::geteuid() == 0) continue;  // root reads whatever it likes
    SCOPED_TRACE(caso.nome);
    c().execute("DELETE FROM VociSpesa; INSERT INTO VociSpesa VALUES ('a', 'Vecchia A')");
    rt.clearRecord();
    fs::remove_all(cartella / "VociSpesa.txt");
    scrivi("installa.tab", {});
    caso.prepara(cartella / "VociSpesa.txt");

    EXPECT_TRUE(carica());

    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].text,
              "Errore  " + std::to_string(caso.errore) + " --> " + errorDescription(caso.errore) +
                  "\n\rdurante la lettura del file VociSpesa.txt per l'aggiornamento della "
                  "tabella VociSpesa.\n\rImpossibile continuare.");
    EXPECT_EQ(rt.messages[0].title, "Installazione/Aggiornamento tabelle di decodifica");
    EXPECT_EQ(rt.messages[0].icon, forms::Icon::Critical);
    EXPECT_EQ(vociSpesa(), (Righe{{"a", "Vecchia A"}}));
    EXPECT_TRUE(presente("VociSpesa.txt"));
    EXPECT_TRUE(presente("installa.tab"));
  }
}

// A file saved in UTF-8 with a byte-order mark or in UTF-16 would read as wrong fields; it is
// refused naming its encoding, and the table keeps its rows.
TEST_F(TabelleDecodifica, UnFileInUnAltraCodificaSiRifiuta) {
  const auto utf16 = [](std::string_view testo, bool bigEndian) {
    std::string byte = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char ch : testo) byte += bigEndian ? std::string{'\0', ch} : std::string{ch, '\0'};
    return byte;
  };
  const std::string righe = "#a#,#Nuova A#\r\n#b#,#Voce B#\r\n";
  struct Caso {
    std::string codifica;
    std::string byte;
  };
  const Caso casi[] = {
      {"UTF-8 (con indicatore BOM)", "\xEF\xBB\xBF" + righe},
      {"UTF-16 (little endian)", utf16(righe, false)},
      {"UTF-16 (big endian)", utf16(righe, true)},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.codifica);
    c().execute("DELETE FROM VociSpesa; INSERT INTO VociSpesa VALUES ('a', 'Vecchia A')");
    rt.clearRecord();
    scrivi("installa.tab", {});
    vordan::testing::writeBytes(cartella / "VociSpesa.txt", caso.byte);

    EXPECT_TRUE(carica());

    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].text,
              "Il file VociSpesa.txt della tabella VociSpesa è in codifica " + caso.codifica +
                  ": le tabelle di decodifica si caricano soltanto da file di testo in codifica "
                  "Windows-1252.\n\rImpossibile continuare.");
    EXPECT_EQ(rt.messages[0].icon, forms::Icon::Critical);
    EXPECT_EQ(vociSpesa(), (Righe{{"a", "Vecchia A"}}));
    EXPECT_TRUE(presente("VociSpesa.txt"));
    EXPECT_TRUE(presente("installa.tab"));
  }
}

TEST_F(TabelleDecodifica, InDebugRiprovaSoloSeLUtenteLoChiede) {
  stato().gRigaComando = "DEBUG";
  scrivi("installa.tab", {});
  scrivi("TipoGiustif.txt", {"#1#,#Fattura#", "#x#,#Errata#"});
  rt.queueAnswer(Answer::OK);
  rt.queueAnswer(Answer::Yes);  // load it again: the same line fails again
  rt.queueAnswer(Answer::OK);
  rt.queueAnswer(Answer::No);

  EXPECT_TRUE(carica());

  ASSERT_EQ(rt.messages.size(), 4u);
  EXPECT_EQ(rt.messages[1].text, "Ripetere il caricamento della tabella TipoGiustif?");
  EXPECT_EQ(rt.messages[1].buttons, forms::Buttons::YesNo);
  EXPECT_EQ(rt.messages[2].text, rt.messages[0].text);
  EXPECT_TRUE(righe(c(), "SELECT * FROM TipoGiustif").empty());
}

TEST_F(TabelleDecodifica, FileVuotoSiChiedeSeContinuare) {
  // A file of blank lines holds no record either: the same question before the install
  // empties the table.
  const std::vector<std::vector<std::string>> contenuti = {{}, {"", "  "}};
  for (const auto& contenuto : contenuti) {
    for (const Answer risposta : {Answer::Yes, Answer::No}) {
      SCOPED_TRACE(risposta == Answer::Yes ? "Sì" : "No");
      SCOPED_TRACE(contenuto.size());
      c().execute("DELETE FROM TipoGiustif; INSERT INTO TipoGiustif VALUES (1, 'Fattura')");
      rt.clearRecord();
      scrivi("Installa.Tab", {});
      scrivi("TipoGiustif.txt", contenuto);
      rt.queueAnswer(risposta);

      EXPECT_EQ(carica(), risposta == Answer::No);

      ASSERT_EQ(rt.messages.size(), 1u);
      EXPECT_EQ(rt.messages[0].text, "ATTENZIONE: il file " + (cartella / "TipoGiustif.txt").string() +
                                         " è vuoto. Continuare l'operazione di aggiornamento sulle "
                                         "altre tabelle (scegliendo No il programma uscirà a "
                                         "Windows) ?");
      EXPECT_EQ(rt.messages[0].buttons, forms::Buttons::YesNo);
      // Yes empties the table as an install does; No leaves everything for the next start.
      EXPECT_EQ(righe(c(), "SELECT CodTipo FROM TipoGiustif").size(), risposta == Answer::Yes ? 0u : 1u);
      EXPECT_EQ(presente("Installa.Tab"), risposta == Answer::No);
      EXPECT_EQ(presente("TipoGiustif.txt"), risposta == Answer::No);
      fs::remove(cartella / "Installa.Tab");
    }
  }
}

TEST_F(TabelleDecodifica, FileVuotoSoloSeNonHaRighe) {
  scrivi("vuoto.txt", {});
  scrivi("riga_bianca.txt", {""});
  EXPECT_TRUE(FileVuoto(cartella / "mancante.txt"));
  EXPECT_TRUE(FileVuoto(cartella / "vuoto.txt"));
  EXPECT_FALSE(FileVuoto(cartella / "riga_bianca.txt"));
}

// The loader writes field i of a line into column i and looks rows up by the first fields:
// the schema's column order must agree with the list of files.
TEST_F(TabelleDecodifica, LeChiaviSonoLePrimeColonneDelloSchema) {
  ASSERT_EQ(tabelleDecodifica().size(), 11u);
  for (const TabellaDecodifica& t : tabelleDecodifica()) {
    SCOPED_TRACE(t.tabella);
    const auto& colonne = tabella(t.tabella).columns;
    ASSERT_LE(t.numeroCampi, static_cast<int>(colonne.size()));
    for (std::size_t i = 0; i < t.chiavi.size(); ++i) {
      EXPECT_EQ(colonne[i].name, t.chiavi[i].nome);
      EXPECT_EQ(colonne[i].type == db::JetType::Text, t.chiavi[i].tipo == TipoChiave::Testo);
    }
  }
}

TEST_F(TabelleDecodifica, RegimeContabileCreatoUnaVoltaSola) {
  c().execute("DELETE FROM RegimeContabile WHERE RegimeCont = 'S'");
  CreaTabellaRegimeContabile(c());
  EXPECT_EQ(righe(c(), "SELECT * FROM RegimeContabile"), (Righe{{"F", "01/09", "31/08"}}));

  db::dropTable(c(), "RegimeContabile");
  CreaTabellaRegimeContabile(c());
  EXPECT_EQ(righe(c(), "SELECT * FROM RegimeContabile ORDER BY RegimeCont"),
            (Righe{{"F", "01/09", "31/08"}, {"S", "01/01", "31/12"}}));
}

TEST_F(TabelleDecodifica, TabelleVociSpesaDirettivaEDirettiveMultiOpCreateDalloSchema) {
  db::dropTable(c(), "VociSpesaDirettiva");
  db::dropTable(c(), "DirettiveMultiOp");
  CreaTabellaVociSpesaDirettiva(c());
  CreaTabellaDirettiveMultiOp(c());
  CreaTabellaDirettiveMultiOp(c());  // already there: nothing to do
  for (const char* nome : {"VociSpesaDirettiva", "DirettiveMultiOp"}) {
    SCOPED_TRACE(nome);
    const auto colonne = db::listColumns(c(), nome);
    ASSERT_EQ(colonne.size(), tabella(nome).columns.size());
    for (std::size_t i = 0; i < colonne.size(); ++i)
      EXPECT_EQ(colonne[i].name, tabella(nome).columns[i].name);
  }
  EXPECT_EQ(db::listIndexes(c(), "VociSpesaDirettiva").at(0).name, "ID");
}

TEST_F(TabelleDecodifica, ProgrAttivitaInteroDiventaTestoAlSuoPosto) {
  db::dropColumn(c(), "Corsi", "ProgrAttivita");
  db::ColumnDef intera;
  intera.name = "ProgrAttivita";
  intera.type = db::JetType::Integer;
  db::addColumn(c(), "Corsi", intera, 6);
  c().execute("INSERT INTO Corsi (IdAttivita, ProgrAttivita) VALUES (1, 7), (2, NULL)");

  AggiornaCampoProgrAttivita(c());
  AggiornaCampoProgrAttivita(c());  // already text: nothing to do

  const auto colonne = db::listColumns(c(), "Corsi");
  ASSERT_EQ(colonne.size(), tabella("Corsi").columns.size());
  EXPECT_EQ(colonne[6].name, "ProgrAttivita");
  EXPECT_EQ(colonne[6].type, db::JetType::Text);
  EXPECT_EQ(colonne[6].size, 11);
  EXPECT_EQ(righe(c(), "SELECT IdAttivita, ProgrAttivita, typeof(ProgrAttivita) FROM Corsi "
                       "ORDER BY IdAttivita"),
            (Righe{{"1", "7", "text"}, {"2", "NULL", "null"}}));
}

}  // namespace
}  // namespace vordan::database
