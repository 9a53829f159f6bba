// The pre-flight check of an import file and the small tests the import applies to its
// file and its fields. The log lines below are written out by hand, as the user reads them.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <filesystem>
#include <string>
#include <vector>

#include "base_dati_core.h"
#include "core/stato_globale.h"
#include "import/contesto_import.h"
#include "import/controllo_preliminare.h"
#include "import/primitive_import.h"
#include "platform/db/connection.h"
#include "platform/text/clock.h"
#include "platform/text/textfile.h"

namespace vordan::testing {
namespace {

namespace fs = std::filesystem;
using import::ContestoImport;

// A record line of `campi` fields, tag first.
std::string record(const std::string& tag, int campi) {
  // A tag counts as the first field, so record("B", 3) is "#B#,#1#,#2#".
  std::string riga = "#" + tag + "#";
  for (int i = 1; i < campi; ++i) riga += ",#" + std::to_string(i) + "#";
  return riga;
}

// Every line, the last included, ends in CRLF.
std::string linee(const std::vector<std::string>& elenco) {
  std::string testo;
  for (const auto& l : elenco) testo += l + "\r\n";
  return testo;
}

// ---------------------------------------------------------------------------------------
// Field primitives.

TEST(PrimitiveImport, ControllaTipoDato) {
  struct Caso {
    Variant valore;
    const char* tipo;
    bool atteso;
  };
  // "long" accepts only unsigned digit strings, while "integer" stops at 32767 and "byte" at 255.
  // "double" takes a comma as decimal mark and refuses a sign. The empty string passes no numeric
  // type, "testo" takes any non-NULL value, and NULL passes no type.
  const std::vector<Caso> casi = {
      {"0", "long", true},        {"-1", "long", false},     {"3,0", "long", false},
      {"3.0", "long", false},     {"123456789", "long", true}, {"32767", "integer", true},
      {"32768", "integer", false}, {"255", "byte", true},     {"256", "byte", false},
      {"12,5", "double", true},   {"-0,5", "double", false}, {"", "double", false},
      {"", "long", false},        {"abc", "single", false},  {"abc", "testo", true},
      {Variant(Null{}), "testo", false}, {Variant(Null{}), "long", false},
  };
  for (const auto& c : casi) {
    EXPECT_EQ(import::ControllaTipoDato(c.valore, c.tipo), c.atteso)
        << c.tipo;
  }
}

TEST(PrimitiveImport, SoloCifreECodiceFiscaleEData) {
  EXPECT_TRUE(import::SoloCifre(""));
  EXPECT_TRUE(import::SoloCifre("007"));
  EXPECT_FALSE(import::SoloCifre("12a"));
  EXPECT_FALSE(import::SoloCifre("1 2"));
  // A string of 300 nines still passes.
  EXPECT_TRUE(import::SoloCifre(std::string(300, '9')));  // no length limit

  struct Caso {
    const char* codice;
    bool atteso;
  };
  // Sixteen-character codes are upper case only, with a letter required at position 9 and no "-"
  // at position 14, even though other digit places may hold letters. Eleven-character codes are
  // digits and may end in "-", but a letter at either end is refused.
  for (const Caso& c : std::vector<Caso>{{"RSSMRA80A01V501U", true},
                                         {"RSSMRAABACDHEFGU", true},   // letters where digits go
                                         {"RSSMRA801A1V501U", false},  // digit at 9
                                         {"RSSMRA80A0112501U", false}, // 17 characters
                                         {"RSSMRA80A01H5-1U", false},  // "-" at 14
                                         {"rssmra80a01v501u", false},
                                         {"RSSMRA80A01V501", false},   // 15
                                         {"01234567890", true},
                                         {"0123456789-", true},
                                         {"0123456789A", false},
                                         {"Z0123456789", false}}) {
    EXPECT_EQ(import::ControllaCodiceFiscale(c.codice), c.atteso) << c.codice;
  }

  // A date must be dd/mm/yyyy with two-digit day and month and must exist in the calendar, so
  // 30/02 is refused.
  EXPECT_TRUE(import::ControllaFormatoData("31/12/2004"));
  EXPECT_FALSE(import::ControllaFormatoData("12/31/2004"));
  EXPECT_FALSE(import::ControllaFormatoData("1/12/2004"));
  EXPECT_FALSE(import::ControllaFormatoData("31-12-2004"));
  EXPECT_FALSE(import::ControllaFormatoData("30/02/2004"));

  // Year 0 is accepted; otherwise the window runs from 2004 up to two years after the current one,
  // bounds included.
  const int anno = text::Now().year();
  EXPECT_TRUE(import::ControllaAnnualitaCIF(0));
  EXPECT_FALSE(import::ControllaAnnualitaCIF(2003));
  EXPECT_TRUE(import::ControllaAnnualitaCIF(2004));
  EXPECT_TRUE(import::ControllaAnnualitaCIF(anno + 2));
  EXPECT_FALSE(import::ControllaAnnualitaCIF(anno + 3));

  // Each "/" and each "\" becomes "-".
  EXPECT_EQ(import::SostituisciSeparatori("12/2004\\a"), "12-2004-a");
}

// ---------------------------------------------------------------------------------------
// File scans.

class ScansioneFile : public ProgrammaDiProva {
 protected:
  ContestoImport ctx;
  // Each call rewrites the same dati.txt in the test folder and sets the path and layout on the
  // context.
  void file(const std::string& contenuto, const std::string& tracciato = "Vordan") {
    ctx.PercorsoFileImport = (cartella.path() / "dati.txt").string();
    writeBytes(ctx.PercorsoFileImport, contenuto);
    ctx.TipoTracciato = tracciato;
  }
};

TEST_F(ScansioneFile, NumeroCampiRecordPerTracciato) {
  // The empty string means every line passed. NumRigheFile counts all 10 lines, the empty one
  // included. Field counts here are Z 3, A 4, B 21, H 3, T 2, C 18, D 24, F 24 and G 10.
  file(linee({record("Z", 3), "", record("A", 4), record("B", 21), record("H", 3), record("T", 2),
              record("C", 18), record("D", 24), record("F", 24), record("G", 10)}));
  EXPECT_EQ(import::NumeroCampiRecord(ctx), "");
  EXPECT_EQ(ctx.NumRigheFile, 10);
  EXPECT_EQ(ctx.NumRecordFile, 5);  // B, C, D, F, G; H and T are never counted

  // Blanks around a line are tolerated, and the refused line is reported trimmed, with its number
  // counting the empty line.
  file(linee({record("Z", 3), "", "  " + record("B", 20) + " ", record("B", 22)}));
  EXPECT_EQ(import::NumeroCampiRecord(ctx), "Riga num3 " + record("B", 20));
  // The scan stops at the first wrong line, so the B line of 22 fields is never read. The refused
  // line itself is counted as a record.
  EXPECT_EQ(ctx.NumRigheFile, 3);
  EXPECT_EQ(ctx.NumRecordFile, 1);

  // Reduced layout: a C line with the full layout's 18 fields is refused.
  file(linee({record("C", 16), record("C", 18)}), "UT_Vordan");
  EXPECT_EQ(import::NumeroCampiRecord(ctx), "Riga num2 " + record("C", 18));

  // A "#" inside a value is counted, so its line is refused.
  file(linee({"#G#,#1#,#2#,#3#,#4#,#5#,#6#,#7#,#8#,#9 # 9#"}));
  EXPECT_EQ(import::NumeroCampiRecord(ctx), "Riga num1 #G#,#1#,#2#,#3#,#4#,#5#,#6#,#7#,#8#,#9 # 9#");
}

TEST_F(ScansioneFile, ControllaTipiRecord) {
  // Z, A, B, E and G lines are accepted; each of C, D, F and H is refused on its own, and so is a
  // tag with a blank before it.
  file(linee({record("Z", 3), "", record("A", 2), record("B", 21), record("E", 21), record("G", 10)}));
  EXPECT_TRUE(import::ControllaTipiRecord(ctx.PercorsoFileImport));
  for (const char* tag : {"C", "D", "F", "H"}) {
    file(linee({record("Z", 3), record(tag, 3)}));
    EXPECT_FALSE(import::ControllaTipiRecord(ctx.PercorsoFileImport)) << tag;
  }
  file(linee({" " + record("B", 21)}));
  EXPECT_FALSE(import::ControllaTipiRecord(ctx.PercorsoFileImport));
}

TEST_F(ScansioneFile, DelimitatoriEConteggioRighe) {
  struct Caso {
    const char* riga;
    bool atteso;
  };
  // After trimming, a line must begin and end with "#", with "#,#" between fields. A lone "#" or
  // "##" passes, while a missing delimiter, ";" as separator, or a "#" inside a value fails.
  for (const Caso& c : std::vector<Caso>{{"#a#,#b#", true},
                                         {"  #a#,#b#  ", true},
                                         {"#", true},
                                         {"##", true},
                                         {"#a#;#b#", false},
                                         {"a#,#b#", false},
                                         {"#a#,#b", false},
                                         {"#a#b#,#c#", false}}) {
    file(linee({"#Z#", c.riga}));
    EXPECT_EQ(import::Ctrl_Delimitatori(ctx.PercorsoFileImport, ',', '#'), c.atteso) << c.riga;
  }
  // Of the four lines, the empty one is not counted.
  file("#Z#\r\n\r\n   \r\n#A#");
  EXPECT_EQ(import::Conta_Righe_File(ctx.PercorsoFileImport), 3);  // a line of blanks counts
}

// ---------------------------------------------------------------------------------------
// The pre-flight check on a database.

class ControlloPreliminare : public ConBaseDati {
 protected:
  // Standalone installation on the test database: operator A 1, one ordinary document, and
  // activity 1 of directive 5, year 2008, dossier 12/2004 with one cost share. A file must name
  // this dossier and directive to pass.
  void SetUp() override {
    ConBaseDati::SetUp();
    stato().gPercorsoDB = connessione().path().string();
    stato().gTipoInstallazione = "StandAlone";
    esegui("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('A', 1, 'Ente')");
    esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
           " TipoGiustif, CostoIndirettoFunzionamento, Descrizione, ImportoTotaleEuro)"
           " VALUES ('A', 1, '000001', '9999', 1, 'N', 'doc', 100)");
    esegui("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, ProgrAttivita, CodDiret, AnnGest,"
           " NumPratica) VALUES (1, 'A', 1, '1', 5, '2008', '12/2004')");
    esegui("INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita,"
           " CodVoceSpesa, CodSottoVoceSpesa, QuotaParteEuro, QuotaParte, AnnualitaCif)"
           " VALUES ('A', 1, '000001', 1, 'b', 1, 10, 0, '9999')");
    // The log is written into the test folder; log() reads it back.
    ctx.PercorsoFileLog = (cartella.path() / "import.log").string();
  }

  // Runs the check on a file of that name and content (no file at all when `contenuto`
  // is absent), as the import command prepares it.
  bool controlla(const std::string& nome, const std::string* contenuto) {
    // With `contenuto` null no file is written and the name is cleared, as for a path that names
    // no file.
    const fs::path percorso = cartella.path() / nome;
    if (contenuto != nullptr) writeBytes(percorso, *contenuto);
    ctx.PercorsoFileImport = percorso.string();
    ctx.NomeFileImport = contenuto != nullptr ? nome : "";
    return import::PRIMO_CTRL_File(ctx, connessione(), percorso.string());
  }
  bool controlla(const std::string& nome, const std::string& contenuto) {
    return controlla(nome, &contenuto);
  }

  std::string log() const {
    // A log that was never created reads as empty, so "" means nothing was logged.
    return fs::exists(ctx.PercorsoFileLog) ? readBytes(ctx.PercorsoFileLog) : std::string();
  }
  static std::string registro(const std::vector<std::string>& elenco) {
    // Expected log text as CRLF lines in Windows-1252, the encoding the accented messages are
    // written in.
    return text::toWindows1252(linee(elenco));
  }

  ContestoImport ctx;
  // A full-layout file with a blank line inside, closed by the end record "#Z#,#EOF#".
  const std::string buono = linee({record("Z", 3), record("A", 4), record("B", 21), "",
                                   record("C", 18), record("G", 10), "#Z#,#EOF#"});
};

// The final empty entry stands for the blank line written after the format message.
const std::vector<std::string> MessaggioNome = {
    "Il nome del file deve rispettare il seguente formato:",
    "Vordan_NumInsta_CodDiret_AnnGest_NumPrat_NumProgr.GrupOperCodOper",
    "UT_Vordan_NumInsta_CodDiret_AnnGest_NumPrat_NumProgr.GrupOperCodOper", ""};

TEST_F(ControlloPreliminare, UnFileBuonoPassaELaCopiaEIdentica) {
  // The name splits into prefix, installation 77, directive 5, year 2008, dossier 12-2004,
  // progressive 3, then after "." group A and operator 12.
  ASSERT_TRUE(controlla("Vordan_77_5_2008_12-2004_3.A12", buono));
  EXPECT_EQ(log(), "");
  EXPECT_EQ(ctx.TipoTracciato, "Vordan");
  EXPECT_EQ(ctx.CodDiretFile, "5");
  EXPECT_EQ(ctx.AnnGestFile, 2008);
  // The dossier's "-" is turned back into "/".
  EXPECT_EQ(ctx.NumPraticaFile, "12/2004");  // as stored, for the later queries
  EXPECT_EQ(ctx.GrupOpeFile, "A");
  EXPECT_EQ(ctx.OperatoreFile, "12");
  EXPECT_FALSE(ctx.DirettivaMultiOpFile);
  EXPECT_TRUE(connessione().isOpen());
  // The check leaves a byte-identical copy of the database beside it, with the suffix _IMPORT.
  EXPECT_EQ(readBytes(stato().gPercorsoDB + "_IMPORT"), readBytes(stato().gPercorsoDB));
  EXPECT_TRUE(rt.messages.empty());

  // The prefix in small letters; the reduced layout; a multi-operator directive.
  esegui("INSERT INTO DirettiveMultiOp (CodDiret, AnnGest) VALUES (5, '2008')");
  // Empty and blank lines after the end record are accepted.
  const std::string ridotto = linee({record("Z", 3), record("C", 16), "#Z#,#EOF#", "", "  "});
  ASSERT_TRUE(controlla("ut_vordan_77_5_2008_12-2004_3.A12", ridotto));
  EXPECT_EQ(ctx.TipoTracciato, "UT_Vordan");
  EXPECT_TRUE(ctx.DirettivaMultiOpFile);
  // The prefix is matched without regard to case.
  ASSERT_TRUE(controlla("vORDAN_77_5_2008_12-2004_3.A12", buono));
  EXPECT_EQ(ctx.TipoTracciato, "Vordan");
  EXPECT_EQ(log(), "");
}

TEST_F(ControlloPreliminare, OgniRifiutoScriveLeSueRigheERispondeFalso) {
  struct Caso {
    std::string nome;
    std::string contenuto;
    std::vector<std::string> righe;
  };
  const std::string percorsoVuoto = (cartella.path() / "Vordan_77_5_2008_12-2004_4.A12").string();
  const std::string percorsoSintassi = (cartella.path() / "Vordan_77_5_2008_12-2004_5.A12").string();
  const auto incompleto = [this](const char* nome) {
    return "Il file " + (cartella.path() / nome).string() + " è incompleto: manca il record di chiusura #Z#,#EOF#.";
  };
  // Each case pairs a file name and content with the exact lines expected in the log.
  const std::vector<Caso> casi = {
      {"Dati_77_5_2008_12-2004_3.A12", buono, MessaggioNome},
      {"Vordan_77_5_2008", buono, MessaggioNome},
      {"Vordan_77_5_2008_12-2004_3A12", buono, MessaggioNome},
      {"Vordan_77_5_2008_99-1_3.A12", buono, {"Numero di pratica non valido - 99-1"}},
      {"Vordan_77_5_2008_12-2004X_3.A12", buono, {"Numero di pratica non valido - 12-2004X"}},
      {"Vordan_77_X_2008_12-2004_3.A12", buono, {"Numero direttiva errato o assente"}},
      {"Vordan_77_6_2008_12-2004_3.A12", buono, {"La pratica non corrisponde alla direttiva"}},
      {"Vordan_77_5_2009_12-2004_3.A12", buono, {"La pratica non corrisponde alla direttiva"}},
      // A "CIF" directive on an ordinary dossier matches no directive.
      {"Vordan_77_CIF_2008_12-2004_3.A12", buono, {"La pratica non corrisponde alla direttiva"}},
      {"Vordan_77_5_2008_12-2004_3x.A12", buono, {"Il progressivo deve essere un numero."}},
      {"Vordan_77_5_2008_12-2004_3.1A2", buono, {"Gruppo operatore non valido."}},
      // Nothing after the ".": no group either.
      {"Vordan_77_5_2008_12-2004_3.", buono, {"Gruppo operatore non valido."}},
      {"Vordan_77_5_2008_12-2004_3.AB", buono, {"Codice operatore non valido."}},
      {"Vordan_77_5_2008_12-2004_3.A", buono, {"Codice operatore non valido."}},
      {"Vordan_77_5_2008_12-2004_4.A12", "\r\n\r\n", {"Il file " + percorsoVuoto + " è vuoto."}},
      {"Vordan_77_5_2008_12-2004_5.A12", linee({record("Z", 3), "#a#;#b#"}),
       {"File: " + percorsoSintassi, "il separatore dei campi non è sempre ','", "oppure",
        "il delimitatore dei campi non è sempre '#'"}},
      {"Vordan_77_5_2008_12-2004_6.A12", linee({record("Z", 3), record("B", 21), record("B", 20)}),
       {"Il numero dei campi non è corretto nella seguente riga.", "", "Riga num3 " + record("B", 20),
        "Il numero dei campi delle righe successive NON è stato verificato,",
        "è probabile che l'errore sia comune a tutti i record di questa tipologia.",
        "Nel contempo non si escludono anomalie su eventuali differenti tipologie successive."}},
      {"Vordan_77_CIF_2008_CIF_3.A12", linee({record("Z", 3), record("C", 18)}),
       {"Numero di pratica non valido - CIF"}},
      // Cut at a line boundary: every line whole, the end record missing.
      {"Vordan_77_5_2008_12-2004_7.A12", linee({record("Z", 3), record("A", 4), record("B", 21), "", record("C", 18)}),
       {incompleto("Vordan_77_5_2008_12-2004_7.A12")}},
      // The end record is not the last line.
      {"Vordan_77_5_2008_12-2004_8.A12", linee({record("Z", 3), "#Z#,#EOF#", record("B", 21)}),
       {incompleto("Vordan_77_5_2008_12-2004_8.A12")}},
  };
  for (const auto& c : casi) {
    // The log is removed first, so it holds only this case's lines.
    fs::remove(ctx.PercorsoFileLog);
    EXPECT_FALSE(controlla(c.nome, c.contenuto)) << c.nome;
    EXPECT_EQ(log(), registro(c.righe)) << c.nome;
  }

  // A path that names no file: no name, refused at the prefix.
  fs::remove(ctx.PercorsoFileLog);
  // With no file the name is empty and fails the prefix test.
  EXPECT_FALSE(controlla("Vordan_77_5_2008_12-2004_3.A12", nullptr));
  EXPECT_EQ(log(), registro(MessaggioNome));

  // A file of 0 bytes is empty too.
  fs::remove(ctx.PercorsoFileLog);
  EXPECT_FALSE(controlla("Vordan_77_5_2008_12-2004_4.A12", std::string()));
  EXPECT_EQ(log(), registro({"Il file " + percorsoVuoto + " è vuoto."}));

  // The check leaves the connection usable and shows nothing.
  EXPECT_TRUE(connessione().isOpen());
  EXPECT_TRUE(rt.messages.empty());
}

TEST_F(ControlloPreliminare, PraticaBloccataRifiutata) {
  struct Caso {
    const char* sql;
    std::string riga;
  };
  // Each of these flags alone blocks the dossier with its own log line; all are reset before each
  // case.
  const std::vector<Caso> casi = {
      {"UPDATE GiustifCorsi SET TXconR1 = -1",
       "Per la pratica è già stato stampato il Modello R1 definitivo."},
      {"UPDATE GiustifCorsi SET ConsuntivoStampato = 'S'",
       "Per la pratica 12/2004 è già stato stampato il Consuntivo."},
      {"UPDATE GiustifCorsi SET RevisoreRichiesto = 'S'",
       "Per la pratica 12/2004 è già stato stampato il Consuntivo."},
      {"UPDATE Corsi SET Certificato633 = 'S'",
       "Per la pratica 12/2004 è già stato gestito il Riconosciuto."},
  };
  for (const auto& c : casi) {
    esegui("UPDATE GiustifCorsi SET TXconR1 = 0, ConsuntivoStampato = 'N', RevisoreRichiesto = 'N'");
    esegui("UPDATE Corsi SET Certificato633 = 'N'");
    esegui(c.sql);
    fs::remove(ctx.PercorsoFileLog);
    EXPECT_FALSE(controlla("Vordan_77_5_2008_12-2004_3.A12", buono)) << c.sql;
    EXPECT_EQ(log(), registro({c.riga})) << c.sql;
  }
}

TEST_F(ControlloPreliminare, FileCIFSaltaLaPraticaMaNonIlResto) {
  // No dossier "CIF", a directive that is no number: the dossier tests do not apply.
  const std::string cif =
      linee({record("Z", 3), record("A", 4), "", record("E", 21), record("G", 10), "#Z#,#EOF#"});
  // With directive and dossier "CIF" the dossier lookups and lock tests are skipped.
  EXPECT_TRUE(controlla("Vordan_77_CIF_2008_CIF_3.A12", cif));
  EXPECT_EQ(ctx.NumPraticaFile, "CIF");
  EXPECT_FALSE(ctx.DirettivaMultiOpFile);
  EXPECT_EQ(log(), "");
  // The operator part is still tested.
  EXPECT_FALSE(controlla("Vordan_77_CIF_2008_CIF_3.1", cif));
  EXPECT_EQ(log(), registro({"Gruppo operatore non valido."}));
}

TEST_F(ControlloPreliminare, AnnoNonConvertibileRifiutatoNelLog) {
  // A year that does not convert is logged as an error line opening with the function's name and a
  // code, and nothing is shown to the user.
  EXPECT_FALSE(controlla("Vordan_77_5_abcd_12-2004_3.A12", buono));
  EXPECT_EQ(log().rfind("PRIMO_CTRL_File - 13 - ", 0), 0u) << log();
  fs::remove(ctx.PercorsoFileLog);
  EXPECT_FALSE(controlla("Vordan_77_5_99999_12-2004_3.A12", buono));
  EXPECT_EQ(log().rfind("PRIMO_CTRL_File - 6 - ", 0), 0u) << log();
  EXPECT_TRUE(rt.messages.empty());
}

TEST_F(ControlloPreliminare, CopiaNonRiuscitaChiedeSeSiHaUnBackup) {
  // A folder in the copy's place: the copy cannot be made, and the folder stays.
  fs::create_directory(stato().gPercorsoDB + "_IMPORT");
  // The first answer dismisses the error message and the second refuses the backup question, so
  // the check fails.
  rt.queueAnswer(forms::Answer::OK);
  rt.queueAnswer(forms::Answer::No);
  EXPECT_FALSE(controlla("Vordan_77_5_2008_12-2004_3.A12", buono));
  EXPECT_EQ(log(), "");  // the refused question leaves no log entry
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[0].title, "DICHIARAZIONE DI SPESA");
  EXPECT_EQ(rt.messages[0].icon, forms::Icon::Critical);
  EXPECT_EQ(rt.messages[0].text.rfind("Crea_DB_Backup - ", 0), 0u);
  EXPECT_EQ(rt.messages[1].title, "Copia di sicurezza DB");
  EXPECT_EQ(rt.messages[1].buttons, forms::Buttons::YesNo);
  EXPECT_EQ(rt.messages[1].text,
            "La copia di sicurezza della base dati non è riuscita.\r\n"
            "E' necessario effettuare una copia della base dati 'manualmente'.\r\n"
            "Si dispone già di un backup dei dati?");
  EXPECT_TRUE(connessione().isOpen());
  EXPECT_TRUE(fs::is_directory(stato().gPercorsoDB + "_IMPORT"));

  // "Yes": the user has a copy of their own, and the check goes on.
  rt.queueAnswer(forms::Answer::OK);
  rt.queueAnswer(forms::Answer::Yes);
  EXPECT_TRUE(controlla("Vordan_77_5_2008_12-2004_3.A12", buono));
  EXPECT_TRUE(connessione().isOpen());
}

// No room left for the safety copy is told as such, in the program's words.
TEST_F(ControlloPreliminare, DiscoPienoNellaCopiaDettoComeTale) {
  rlimit limitePrima{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limitePrima), 0);
  // SIGXFSZ is ignored so that exceeding the size limit makes the write fail instead of ending the
  // process.
  const auto gestorePrima = std::signal(SIGXFSZ, SIG_IGN);
  // The limit is lifted as soon as a message is shown, so whatever the program writes after its
  // first message is not cut short.
  rt.onMessage = [&](const forms::RecordedMessage&) { setrlimit(RLIMIT_FSIZE, &limitePrima); };
  rt.queueAnswer(forms::Answer::OK);
  rt.queueAnswer(forms::Answer::No);
  rlimit limite = limitePrima;
  // The 4096-byte limit lets the small import file be written but not the database copy.
  limite.rlim_cur = 4096;  // the database is larger: its copy cannot be written whole
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
  const bool esito = controlla("Vordan_77_5_2008_12-2004_3.A12", buono);  // the file itself is small
  // Limit and signal handler are restored before any expectation can stop the test.
  setrlimit(RLIMIT_FSIZE, &limitePrima);
  std::signal(SIGXFSZ, gestorePrima);
  rt.onMessage = nullptr;
  EXPECT_FALSE(esito);
  ASSERT_FALSE(rt.messages.empty());
  EXPECT_EQ(rt.messages[0].text.rfind("Crea_DB_Backup - 61 - Disco pieno: ", 0), 0u) << rt.messages[0].text;
  EXPECT_TRUE(connessione().isOpen());
}

TEST_F(ControlloPreliminare, ContaGiustificativiUT) {
  // All documents get file number 000007; a number that matches none, or that holds a quote, gives
  // false without an error.
  esegui("UPDATE ElencoGiustif SET ProgrGiustificativo_UT = '000007'");
  EXPECT_TRUE(import::ContaGiustificativiUT(connessione(), "000007"));
  EXPECT_FALSE(import::ContaGiustificativiUT(connessione(), "000008"));
  EXPECT_FALSE(import::ContaGiustificativiUT(connessione(), "0'7"));
  esegui("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('B', 2, 'Altro')");
  esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
         " TipoGiustif, CostoIndirettoFunzionamento, Descrizione, ImportoTotaleEuro,"
         " ProgrGiustificativo_UT) VALUES ('B', 2, '000001', '9999', 1, 'N', 'doc', 1, '000007')");
  // Once two documents carry the number, the result is false.
  EXPECT_FALSE(import::ContaGiustificativiUT(connessione(), "000007"));  // two operators
  connessione().close();
  // On a closed connection the answer is false.
  EXPECT_FALSE(import::ContaGiustificativiUT(connessione(), "000007"));  // no database: false
}

}  // namespace
}  // namespace vordan::testing
