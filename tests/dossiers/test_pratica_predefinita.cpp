// The working dossier after a download: a saved one is kept, otherwise the last activity's
// dossier is saved and restored; failures reach the caller with the settings file whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base_dati_core.h"
#include "core/cfileini.h"
#include "dossiers/pratica_predefinita.h"
#include "platform/text/runtime_error.h"

namespace vordan::dossiers {
namespace {

namespace fs = std::filesystem;

// Keys of the Impostazioni section, in the order salva writes them by position and salvate reads
// them back, so salva({"", ""}) writes GrupOpe and Operatore and leaves the other four keys
// absent.
const std::vector<std::string> kChiavi{"GrupOpe", "Operatore", "CodDiret", "AnnGest",
                                       "NumPratica", "Valuta"};

// Each test starts with operator A/123 and directive 5 of year 2007 in the database, so every
// activity row that attivita adds refers to them.
class PraticaPredefinitaTest : public testing::ConBaseDati {
 protected:
  void SetUp() override {
    ConBaseDati::SetUp();
    // Setting the file name before any key is read or written makes salva, salvate and
    // SalvaImpostazioni all use Vordan.INI in the test folder, the file the no-activity test looks
    // for.
    fileINI().setNomeFile("Vordan.INI");
    esegui("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('A', 123, 'Ente')");
    esegui("INSERT INTO Direttiva (CodDiret, AnnGest, TipoAttRendiconto) VALUES (5, '2007', 'F')");
  }

  // Adds an activity of operator A/123, directive 5 and year 2007 with determination D1. Passing
  // Variant() gives a row with no dossier number, which the failure table expects to end in
  // InvalidUseOfNull.
  static void attivita(long id, const Variant& numPratica) {
    esegui(
        "INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, CodDiret, AnnGest, NumPratica, "
        "NumDetermina, DataDetermina) VALUES (?1, 'A', 123, 5, '2007', ?2, 'D1', '01/02/2007')",
        {id, numPratica});
  }
  // Writes values by position into kChiavi, so it relies on valori holding no more than six
  // entries.
  static void salva(const std::vector<std::string>& valori) {
    fileINI().setSezione("Impostazioni");
    for (std::size_t i = 0; i < valori.size(); ++i) fileINI().Scrivi(kChiavi[i], valori[i]);
  }
  // Reads all six keys with "-" as the default, so a key saved empty ("") can be told apart from a
  // key never written ("-").
  static std::vector<std::string> salvate() {
    fileINI().setSezione("Impostazioni");
    std::vector<std::string> valori;
    for (const auto& chiave : kChiavi) valori.push_back(fileINI().Leggi(chiave, "-"));
    return valori;
  }
  // Returns the number of a RuntimeError thrown by the action, or 0 when the action returns
  // normally. Any other exception type passes on to the test.
  static long erroreDi(const std::function<void()>& azione) {
    try {
      azione();
    } catch (const RuntimeError& errore) {
      return errore.number();
    }
    return 0;
  }
};

TEST_F(PraticaPredefinitaTest, NoSavedDossierTakesTheLastActivitysAndRestoresIt) {
  attivita(1, Variant());  // only the last row's key counts
  attivita(2, std::string("P/1"));
  // No key is saved yet, so the call takes the dossier of the last activity (id 2, "P/1"), saves
  // it with currency EURO and restores it into the state.
  SalvaImpostazioni(connessione());

  EXPECT_EQ(salvate(), (std::vector<std::string>{"A", "123", "5", "2007", "P/1", "EURO"}));
  const StatoGlobale& s = stato();
  EXPECT_EQ(s.gGrupOpe, "A");
  EXPECT_EQ(s.gOperatore, "123");
  EXPECT_EQ(s.gCodDiret, 5);
  EXPECT_EQ(s.gAnnGest, "2007");
  EXPECT_EQ(s.gNumPratica, "P/1");
  EXPECT_EQ(s.gNumDetermina, "D1");  // restored as at start-up
  EXPECT_EQ(s.gValuta, "EURO");
  EXPECT_TRUE(s.gPraticaCaricata);
  EXPECT_TRUE(rt.messages.empty());

  // The second run of a download with client companies finds it saved and keeps it.
  esegui("DELETE FROM Corsi");
  // The saved P/1 now wins, so this row's "ALTRA" is never read and both the file and the state
  // keep P/1.
  attivita(2, std::string("ALTRA"));
  SalvaImpostazioni(connessione());
  EXPECT_EQ(salvate()[4], "P/1");
  EXPECT_EQ(stato().gNumPratica, "P/1");
}

// Saved keys take precedence over the activities: the "NUOVA" row is ignored, and Valuta, never
// written, stays absent ("-").
TEST_F(PraticaPredefinitaTest, SavedDossierIsKeptAndReadIntoTheState) {
  attivita(1, std::string("NUOVA"));
  salva({"B", "9", "", "2006", "VECCHIA"});
  // Preset so that "left as it was" (7) can be told apart from being set to zero.
  stato().gCodDiret = 7;

  SalvaImpostazioni(connessione());

  EXPECT_EQ(salvate(), (std::vector<std::string>{"B", "9", "", "2006", "VECCHIA", "-"}));
  const StatoGlobale& s = stato();
  EXPECT_EQ(s.gGrupOpe, "B");
  EXPECT_EQ(s.gOperatore, "9");
  EXPECT_EQ(s.gCodDiret, 7);  // an empty saved code leaves it as it was
  EXPECT_EQ(s.gAnnGest, "2006");
  EXPECT_EQ(s.gNumPratica, "VECCHIA");
  EXPECT_FALSE(s.gPraticaCaricata);  // no restore ran
}

// With CodDiretVuoto::Zero an empty saved code becomes 0 instead of keeping the preset 7. A saved
// "4" is read as 4, just as in the default mode.
TEST_F(PraticaPredefinitaTest, AnotherLeadOperatorsDownloadTakesAnEmptySavedCodeAsZero) {
  salva({"B", "9", "", "2006", "VECCHIA"});
  stato().gCodDiret = 7;
  SalvaImpostazioni(connessione(), CodDiretVuoto::Zero);
  EXPECT_EQ(stato().gCodDiret, 0);
  EXPECT_EQ(stato().gNumPratica, "VECCHIA");

  salva({"B", "9", "4", "2006", "VECCHIA"});
  SalvaImpostazioni(connessione(), CodDiretVuoto::Zero);
  EXPECT_EQ(stato().gCodDiret, 4);  // a saved code is read as always
}

// With no saved keys and no activity rows, the call creates no settings file, sets no loaded flag
// and shows no message.
TEST_F(PraticaPredefinitaTest, NoSavedDossierAndNoActivitiesWritesNothing) {
  SalvaImpostazioni(connessione());
  EXPECT_FALSE(fs::exists(cartella.path() / "Vordan.INI"));
  EXPECT_FALSE(stato().gPraticaCaricata);
  EXPECT_TRUE(rt.messages.empty());
}

// Each case saves GrupOpe and Operatore empty plus its own directive code, then expects the error
// number to be thrown. The first three keys must read back as written, and the last three must
// still be absent.
TEST_F(PraticaPredefinitaTest, FailuresReachTheCallerWithNoKeyWritten) {
  struct Caso {
    const char* nome;
    std::string codDiret;
    Variant numPratica;
    long errore;
  };
  const std::vector<Caso> casi{
      {"saved code not a number", "x", std::string("P"), errors::TypeMismatch},
      {"saved code above a byte", "256", std::string("P"), errors::Overflow},
      {"last activity without dossier number", "", Variant(), errors::InvalidUseOfNull},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    // Removing the file stops keys left by the previous case from carrying over.
    fs::remove(cartella.path() / "Vordan.INI");
    // Emptying the table keeps activity 2 as the last row, so each case's dossier number is the
    // one read.
    esegui("DELETE FROM Corsi");
    attivita(1, std::string("P/1"));
    attivita(2, caso.numPratica);
    salva({"", "", caso.codDiret});
    EXPECT_EQ(erroreDi([&] { SalvaImpostazioni(connessione()); }), caso.errore);
    EXPECT_EQ(salvate(), (std::vector<std::string>{"", "", caso.codDiret, "-", "-", "-"}));
  }
}

// A settings file that refuses the write is an error for the caller, not a key silently
// left unsaved.
TEST_F(PraticaPredefinitaTest, ASettingsFileThatRefusesTheWriteIsAnError) {
  attivita(1, std::string("P/1"));
  // Creates the settings file with two empty keys before it is made read-only.
  salva({"", ""});
  const fs::path ini = cartella.path() / "Vordan.INI";
  fs::permissions(ini, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  // The refused write must come back as PathFileAccess, not as a quiet return.
  EXPECT_EQ(erroreDi([&] { SalvaImpostazioni(connessione()); }), errors::PathFileAccess);
  // Write permission goes back to the owner before the file is read for the check.
  fs::permissions(ini, fs::perms::owner_write, fs::perm_options::add);
  // Only the two keys written before the lock are present, so the failed call wrote nothing.
  EXPECT_EQ(salvate(), (std::vector<std::string>{"", "", "-", "-", "-", "-"}));
}

}  // namespace
}  // namespace vordan::dossiers
