// The settings file: the class, the section probe, the completions (byte for byte) and
// the reading of the installation type and role.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "cartella_temporanea.h"
#include "core/cfileini.h"
#include "core/completamento_ini.h"
#include "core/impostazioni_installazione.h"
#include "platform/text/runtime_error.h"

namespace vordan::testing {
namespace {

using forms::EndProgram;
using forms::Icon;

// Expected lines are compared byte for byte, with CRLF endings, against what the completions
// append.
constexpr const char* UrlApprendistato =
    "NON_INTEST_LISTAPRATICHE=http://extranet.regione.example.it/fp/procedure/TM5800/"
    "serVordan_ListaPraticheNonIntest.jsp\r\n";
constexpr const char* UrlCommittenti =
    "DATICOMMITTENTI=http://extranet.regione.example.it/fp/procedure/TM5800/"
    "serTM5800_Committenti.jsp\r\n";

// Settings are read and written as raw bytes in the fixture's folder, so line endings, byte-order
// marks and trailing text are checked exactly.
class Impostazioni : public ProgrammaDiProva {
 protected:
  void scriviINI(std::string_view byte) { writeBytes(cartella / "Vordan.INI", byte); }
  std::string leggiINI() { return readBytes(cartella / "Vordan.INI"); }
};

// A bare name gets the program folder and ".ini"; an extension keeps its case; a dot even inside a
// folder name leaves the path as it is; backslashes become forward slashes before ".ini" is added.
TEST_F(Impostazioni, NomeFileCompletesNameAndFolder) {
  const std::string dir = stato().gCartellaProgramma;
  struct Caso {
    std::string valore, atteso;
  };
  const Caso casi[] = {
      {"Vordan", dir + "Vordan.ini"},
      {"Vordan.INI", dir + "Vordan.INI"},
      {"/opt/ver.1/Vordan", "/opt/ver.1/Vordan"},  // a "." in a folder: no ".ini"
      {"C:\\Programmi\\Vordan", "C:/Programmi/Vordan.ini"},
  };
  cFileINI ini;
  for (const auto& c : casi) {
    ini.setNomeFile(c.valore);
    EXPECT_EQ(ini.NomeFile(), c.atteso) << c.valore;
  }
}

// "IMPOSTAZIONI" and "grupope" find [Impostazioni] and GrupOpe, the first of two sections that
// differ only in case; Scrivi returns non-zero and puts the new key at the end of that section,
// before the next header.
TEST_F(Impostazioni, LeggiAndScriviGoThroughTheCurrentSection) {
  scriviINI("[Impostazioni]\r\nGrupOpe=A\r\n[impostazioni]\r\nGrupOpe=B\r\n");
  cFileINI ini;
  ini.setNomeFile("Vordan.INI");
  ini.setSezione("IMPOSTAZIONI");
  EXPECT_EQ(ini.Leggi("grupope", "x"), "A");
  EXPECT_EQ(ini.Leggi("Operatore", "predefinito"), "predefinito");
  EXPECT_NE(ini.Scrivi("Operatore", "12"), 0);
  EXPECT_EQ(leggiINI(), "[Impostazioni]\r\nGrupOpe=A\r\nOperatore=12\r\n[impostazioni]\r\nGrupOpe=B\r\n");

  // A 300-character value reads back cut to 254 characters.
  scriviINI("[S]\r\nK=" + std::string(300, 'v') + "\r\n");
  ini.setSezione("S");
  EXPECT_EQ(ini.Leggi("K", ""), std::string(254, 'v'));
}

// A section is found only as a whole trimmed line with exactly that case; "[Versione320]" inside a
// value does not count.
TEST_F(Impostazioni, EsisteSezioneINIMatchesTrimmedCaseSensitiveLines) {
  scriviINI("  [APPRENDISTATO]  \r\n[installazione]\r\nx=[Versione320]\r\n");
  EXPECT_TRUE(EsisteSezioneINI("APPRENDISTATO"));
  EXPECT_FALSE(EsisteSezioneINI("Installazione"));
  EXPECT_FALSE(EsisteSezioneINI("Versione320"));
}

TEST_F(Impostazioni, CompletionsAppendTheirLinesAndKeepThePreviousFile) {
  const std::string originale = "[BaseDati]\r\nDatabase=\r\n[Impostazioni]\r\nGrupOpe=B";
  scriviINI(originale);

  CompletaINIApprendistato();
  const std::string dopoApprendistato =
      "[BaseDati]\r\nDatabase=\r\n[Impostazioni]\r\nGrupOpe=B\r\n\r\n[APPRENDISTATO]\r\n" +
      std::string(UrlApprendistato);
  EXPECT_EQ(leggiINI(), dopoApprendistato);
  EXPECT_EQ(readBytes(cartella / "VordanINI.OLD"), originale);

  CompletaINIInstallazione();
  // This completion appends a second [Impostazioni] with blank keys and Valuta set to EURO.
  EXPECT_EQ(leggiINI(), dopoApprendistato +
                            "\r\n[Installazione]\r\nTipo=\r\nPROVIDER=Microsoft.Jet.OLEDB.4.0\r\n"
                            "Versione=\r\n\r\n[Impostazioni]\r\nGrupOpe=\r\nOperatore=\r\n"
                            "CodDiret=\r\nAnnGest=\r\nNumPratica=\r\nValuta=EURO\r\n\r\n");
  EXPECT_EQ(readBytes(cartella / "VordanINI.OLD"), dopoApprendistato);
  EXPECT_FALSE(std::filesystem::exists(cartella / "VordanNEW.INI"));

  // Two sections Impostazioni now: the first one is the one read.
  cFileINI ini;
  ini.setNomeFile("Vordan.INI");
  ini.setSezione("Impostazioni");
  EXPECT_EQ(ini.Leggi("GrupOpe", ""), "B");
}

// Two keys decide: neither present appends the section with year 2005 and the address; a year
// present changes nothing, even without the address; an empty year is filled in place; a missing
// one is added as "AnnualitaCif" at the end of its section, before the next header.
TEST_F(Impostazioni, CompletaINIVersione320DecidesOnItsTwoKeys) {
  struct Caso {
    const char* nome;
    std::string prima, dopo;
  };
  const std::string senza = "[BaseDati]\r\nDatabase=\r\n";
  const Caso casi[] = {
      {"neither key: the whole section is appended", senza,
       senza + "\r\n[Versione320]\r\nAnnualitaCIF=2005\r\n" + UrlCommittenti + "\r\n"},
      {"year present, address missing: unchanged", "[Versione320]\r\nAnnualitaCIF=2007\r\n",
       "[Versione320]\r\nAnnualitaCIF=2007\r\n"},
      {"address present, year empty: the year is filled in place",
       "[Versione320]\r\nAnnualitaCIF=\r\nDATICOMMITTENTI=http://x\r\n",
       "[Versione320]\r\nAnnualitaCIF=2005\r\nDATICOMMITTENTI=http://x\r\n"},
      {"address present, year missing: the year is added to the section",
       "[Versione320]\r\nDATICOMMITTENTI=http://x\r\n[Altro]\r\n",
       "[Versione320]\r\nDATICOMMITTENTI=http://x\r\nAnnualitaCif=2005\r\n[Altro]\r\n"},
  };
  for (const auto& c : casi) {
    scriviINI(c.prima);
    // The completions use the shared fileINI(), so it is pointed at Vordan.INI again for each
    // case.
    fileINI().setNomeFile("Vordan.INI");
    CompletaINIVersione320();
    EXPECT_EQ(leggiINI(), c.dopo) << c.nome;
  }
}

// With no Vordan.INI the completion throws, leaving no copy and no temporary file in the folder.
TEST_F(Impostazioni, CompletionOfAMissingFileRaisesAndWritesNothing) {
  EXPECT_THROW(CompletaINIApprendistato(), RuntimeError);
  EXPECT_TRUE(std::filesystem::is_empty(cartella.path()));
}

// A settings file marked read-only is not completed: the caller learns which file (70) and
// the file and its previous copy stay as they were.
TEST_F(Impostazioni, CompletionOfAReadOnlyFileIsRefusedNamingTheFile) {
  const std::string originale = "[BaseDati]\r\nDatabase=\r\n";
  scriviINI(originale);
  writeBytes(cartella / "VordanINI.OLD", "copia precedente");
  // Only read bits are left, so no one may write the file.
  std::filesystem::permissions(cartella / "Vordan.INI", std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::group_read);
  fileINI().setNomeFile("Vordan.INI");
  struct Caso {
    const char* nome;
    void (*completa)();
  };
  const Caso casi[] = {{"APPRENDISTATO", CompletaINIApprendistato},
                       {"Installazione", CompletaINIInstallazione},
                       {"Versione320", CompletaINIVersione320}};
  // Each completion must throw error 70 naming the full path and leave the file and its previous
  // copy byte for byte as they were.
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    try {
      caso.completa();
      ADD_FAILURE() << "a read-only file was completed";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), 70);
      EXPECT_EQ(e.description(), "Impossibile aggiornare il file " +
                                     (cartella / "Vordan.INI").string() +
                                     ": il file o la sua cartella sono di sola lettura.");
    }
    EXPECT_EQ(leggiINI(), originale);
    EXPECT_EQ(readBytes(cartella / "VordanINI.OLD"), "copia precedente");
    const std::filesystem::directory_iterator voci(cartella.path());
    // The two entries are Vordan.INI and VordanINI.OLD.
    EXPECT_EQ(std::distance(begin(voci), end(voci)), 2);  // no temporary file left
  }
}

// An editor that saves the settings file as UTF-8 puts a byte-order mark before its first
// line. The first section is found all the same: nothing is appended again, an installed
// workstation does not go through the first-run dialog, and writes keep the mark.
TEST_F(Impostazioni, AByteOrderMarkDoesNotHideTheFirstSection) {
  // The UTF-8 byte-order mark, written as its three bytes.
  const std::string bom = "\xEF\xBB\xBF";
  const std::string resto =
      "Tipo=Multiutenza\r\nVersione=CLIENT\r\n[BaseDati]\r\nDatabase=/dati/Q.mdb\r\n"
      "NFileDB=Q.mdb\r\n[APPRENDISTATO]\r\nX=1\r\n";
  scriviINI(bom + "[Installazione]\r\n" + resto);
  EXPECT_TRUE(EsisteSezioneINI("Installazione"));
  EXPECT_TRUE(EsisteSezioneINI("APPRENDISTATO"));

  bool chiesto = false;
  // The first-run dialog is replaced by a callback that only records the call, and reset to
  // nullptr afterwards so later tests do not inherit it.
  impostaDialogoPrimaInstallazione([&] { chiesto = true; });
  LeggiImpostazioniInstallazione();
  impostaDialogoPrimaInstallazione(nullptr);
  EXPECT_FALSE(chiesto);
  EXPECT_EQ(stato().gTipoInstallazione, "Multiutenza");
  EXPECT_EQ(stato().gRuoloPostazione, "CLIENT");
  EXPECT_TRUE(rt.messages.empty());

  // The lower-case name still reaches [Installazione] behind the mark.
  fileINI().setSezione("installazione");
  EXPECT_NE(fileINI().Scrivi("Tipo", "StandAlone"), 0);
  CompletaINIVersione320();
  // substr(18) drops "Tipo=Multiutenza\r\n" (16 characters plus CRLF), so the expected text has
  // the new Tipo line in its place, the mark kept in front and Versione320 appended at the end.
  EXPECT_EQ(leggiINI(), bom + "[Installazione]\r\nTipo=StandAlone\r\n" + resto.substr(18) +
                            "\r\n[Versione320]\r\nAnnualitaCIF=2005\r\n" + UrlCommittenti +
                            "\r\n");
}

// With Tipo and Versione empty the dialog runs once; Tipo and Database are written and NFileDB is
// added under BaseDati, while Versione stays empty although the callback chose SERVER.
TEST_F(Impostazioni, FirstRunAsksAndWritesTheChosenValues) {
  scriviINI("[Installazione]\r\nTipo=\r\nVersione=\r\n[BaseDati]\r\nDatabase=\r\n");
  int aperture = 0;
  impostaDialogoPrimaInstallazione([&] {
    ++aperture;
    stato().gTipoInstallazione = "Multiutenza";
    stato().gRuoloPostazione = "SERVER";
    stato().gPercorsoDB = "/dati/Quinterell.mdb";
    stato().gNomeFileDB = "Quinterell.mdb";
  });
  LeggiImpostazioniInstallazione();
  impostaDialogoPrimaInstallazione(nullptr);

  EXPECT_EQ(aperture, 1);
  EXPECT_EQ(leggiINI(),
            "[Installazione]\r\nTipo=Multiutenza\r\nVersione=\r\n[BaseDati]\r\n"
            "Database=/dati/Quinterell.mdb\r\nNFileDB=Quinterell.mdb\r\n");
  EXPECT_TRUE(rt.messages.empty());
}

// A path written as "?" in place of a letter, or not written at all for its line end,
// used to come with the type written all the same: every later start stopped at the
// missing database and never asked again. Without its database read back the type stays
// unwritten, and the next start asks again.
TEST_F(Impostazioni, FirstRunWritesTheTypeOnlyOnceTheDatabaseReadsBackAsChosen) {
  struct Caso {
    const char* nome;
    std::string percorso;
  };
  const Caso casi[] = {
      {"a letter outside Windows-1252", "/dati/Győr/Quinterell.mdb"},
      {"a line end", "/dati/nuovi\nQuinterell.mdb"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    scriviINI("[Installazione]\r\nTipo=\r\nVersione=SERVER\r\n[BaseDati]\r\nDatabase=\r\n");
    int aperture = 0;
    impostaDialogoPrimaInstallazione([&] {
      ++aperture;
      stato().gTipoInstallazione = "StandAlone";
      stato().gPercorsoDB = c.percorso;
      stato().gNomeFileDB = "Quinterell.mdb";
    });
    // The first start asks and leaves Tipo empty because the path does not read back as chosen;
    // the second start must ask again, giving two calls.
    LeggiImpostazioniInstallazione();
    fileINI().setSezione("Installazione");
    EXPECT_EQ(fileINI().Leggi("Tipo", "<assente>"), "");
    LeggiImpostazioniInstallazione();
    impostaDialogoPrimaInstallazione(nullptr);
    EXPECT_EQ(aperture, 2) << "the next start asks again";
  }
}

// Tipo is matched with its case, so "standalone" fails: a message, EndProgram, and Tipo, Database
// and NFileDB blanked while Versione is kept.
TEST_F(Impostazioni, InvalidTypeResetsTheInstallationAndEnds) {
  scriviINI(
      "[Installazione]\r\nTipo=standalone\r\nVersione=SERVER\r\n"
      "[BaseDati]\r\nDatabase=/d/Q.mdb\r\nNFileDB=Q.mdb\r\n");
  EXPECT_THROW(LeggiImpostazioniInstallazione(), EndProgram);

  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].title, "Errore di inizializzazione");
  EXPECT_EQ(rt.messages[0].icon, Icon::Critical);
  // The first 70 characters are the opening line up to its carriage return.
  EXPECT_EQ(rt.messages[0].text.substr(0, 70),
            "E' stata rilevata una situazione anomala in fase di inizializzazione.\r");
  EXPECT_NE(rt.messages[0].text.find("Le impostazioni di Vordan.INI non sono valide.\r\n"),
            std::string::npos);
  EXPECT_EQ(leggiINI(),
            "[Installazione]\r\nTipo=\r\nVersione=SERVER\r\n"
            "[BaseDati]\r\nDatabase=\r\nNFileDB=\r\n");

  // The next start asks the type again but keeps the role.
  bool chiesto = false;
  impostaDialogoPrimaInstallazione([&] { chiesto = true; });
  LeggiImpostazioniInstallazione();
  impostaDialogoPrimaInstallazione(nullptr);
  EXPECT_TRUE(chiesto);
  EXPECT_EQ(stato().gRuoloPostazione, "SERVER");
}

TEST_F(Impostazioni, ValidTypesPassAndTheRoleIsNotChecked) {
  // Only the two spellings shown are accepted types; Versione is taken as it stands, whatever its
  // text.
  for (const char* tipo : {"StandAlone", "Multiutenza"}) {
    scriviINI(std::string("[Installazione]\r\nTipo=") + tipo + "\r\nVersione=qualsiasi\r\n");
    LeggiImpostazioniInstallazione();
    EXPECT_EQ(stato().gTipoInstallazione, tipo);
    EXPECT_EQ(stato().gRuoloPostazione, "qualsiasi");
  }
  EXPECT_TRUE(rt.messages.empty());
}

}  // namespace
}  // namespace vordan::testing
