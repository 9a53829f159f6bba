// The database connections: the password, the two access layers and their modes, the
// exclusive reopening against another process, the table probe and the compaction.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "altra_postazione.h"
#include "base_dati_installata.h"
#include "core/connessioni.h"
#include "database/base_dati_vuota.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/failpoint.h"
#include "platform/db/structure.h"
#include "numero_errore.h"

namespace vordan::testing {
namespace {

namespace fs = std::filesystem;
using forms::Answer;
using forms::Buttons;
using forms::Icon;

// The number of the error the call raises; 0 when it raises none.
// What a command prints on its standard output and error, and its exit status.
std::pair<std::string, int> esegui(const std::string& comando) {
  // Appends " 2>&1" so the one pipe carries both standard error and standard output, and returns
  // pclose's wait status as the exit status, so a failed command gives a non-zero value.
  std::string uscita;
  FILE* flusso = ::popen((comando + " 2>&1").c_str(), "r");
  if (!flusso) throw std::runtime_error("popen");
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, flusso)) uscita += buffer;
  return {uscita, ::pclose(flusso)};
}

// Builds the exact multi-user error text: "Errore", the number, CRLF, the engine's description,
// then the fixed advice. It is compared byte for byte, so every space and CRLF here must match the
// shown message.
std::string messaggioMultiutenza(long numero, const std::string& descrizione) {
  return "Errore " + std::to_string(numero) + "\r\n" + descrizione +
         "\r\n\r\nQualche client potrebbe ancora essere connesso alla base dati. \r\n\r\n"
         "Il programma uscira a Windows.\r\n"
         "Chiudere tutti i client, riavviare l'applicativo SERVER e ritentare l'Operazione.";
}

using Connessioni = ConBaseDatiInstallata;

TEST_F(Connessioni, EmptyDatabaseOpensOnlyWithItsPassword) {
  const fs::path nuova = cartella / "Nuova.mdb";
  CreaBaseDatiVuota(nuova);
  db::Connection c;
  c.open(nuova, PasswordBaseDati);
  EXPECT_TRUE(db::tableExists(c, "ElencoGiustif"));
  EXPECT_TRUE(db::queryExists(c, "QryRiepilogo"));
  c.close();

  // The file's bytes are taken before the open with the wrong password, so the comparison after it
  // shows that the failed open wrote nothing to the file.
  const std::string byte = readBytes(nuova);
  EXPECT_EQ(numeroErrore([&] { c.open(nuova, "mr8462"); }), db::errors::UnrecognizedFormat);
  EXPECT_EQ(readBytes(nuova), byte);

  // Opening the file with the command-line tool and no key must fail, and the table name must not
  // appear in its output, so the schema cannot be read without the password.
  if (!fs::exists("/usr/bin/sqlcipher")) GTEST_SKIP() << "no sqlcipher command";
  const auto [uscita, stato] =
      esegui("/usr/bin/sqlcipher '" + nuova.string() + "' 'SELECT name FROM sqlite_master;'");
  EXPECT_NE(stato, 0);
  EXPECT_TRUE(uscita.find("file is encrypted") != std::string::npos ||
              uscita.find("file is not a database") != std::string::npos)
      << uscita;
  EXPECT_EQ(uscita.find("ElencoGiustif"), std::string::npos);
}

TEST_F(Connessioni, EmptyDatabaseNeverReplacesAFile) {
  writeBytes(cartella / "Esistente.mdb", "dati dell'utente");
  // An existing file is refused with error 58 and keeps its content. A missing parent folder gives
  // FileNotFound, and the folder is not created.
  EXPECT_EQ(numeroErrore([&] { CreaBaseDatiVuota(cartella / "Esistente.mdb"); }), 58);
  EXPECT_EQ(readBytes(cartella / "Esistente.mdb"), "dati dell'utente");
  EXPECT_EQ(numeroErrore([&] { CreaBaseDatiVuota(cartella / "manca" / "Nuova.mdb"); }),
            db::errors::FileNotFound);
  EXPECT_FALSE(fs::exists(cartella / "manca"));
}

TEST_F(Connessioni, ConnettiDBOpensTheNamedLayerInItsMode) {
  struct Caso {
    const char* tipo;
    const char* modo;
    bool ado, dao, esclusiva;
  };
  // The mode is matched exactly: "ado", "dao" and "" open nothing. ADO is exclusive only with the
  // type written exactly "StandAlone", so "standalone" opens shared. DAO is exclusive in every
  // case listed.
  const Caso casi[] = {
      {"StandAlone", "ADO", true, false, true},  {"Multiutenza", "ADO", true, false, false},
      {"standalone", "ADO", true, false, false}, {"Multiutenza", "ado", false, false, false},
      {"Multiutenza", "DAO", false, true, true}, {"StandAlone", "dao", false, false, false},
      {"Multiutenza", "", false, false, false},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(std::string(caso.tipo) + " " + caso.modo);
    // Each case starts from a reset state, so no connection or setting from the previous case
    // affects the probe.
    resetStato();
    stato().gPercorsoDB = percorso.string();
    stato().gTipoInstallazione = caso.tipo;
    ConnettiDB(caso.modo);
    EXPECT_EQ(connessione().isOpen(), caso.ado);
    EXPECT_EQ(databaseDAO().isOpen(), caso.dao);
    // A second connection gets in only while no exclusive one is open.
    db::Connection altra;
    // An independent second connection is the probe. It gets FileInUse when the first one is
    // exclusive, and 0 when it gets in.
    const long errore = numeroErrore([&] { altra.open(percorso, PasswordBaseDati); });
    EXPECT_EQ(errore, caso.esclusiva ? db::errors::FileInUse : 0);
  }
}

TEST_F(Connessioni, TheTwoLayersNeverOpenTogether) {
  ConnettiDB("ADO");
  // While one layer holds the file, ConnettiDB on either layer, including the same one, fails with
  // FileInUse.
  EXPECT_EQ(numeroErrore([] { ConnettiDB("DAO"); }), db::errors::FileInUse);
  connessione().close();
  ConnettiDB("DAO");
  EXPECT_EQ(numeroErrore([] { ConnettiDB("ADO"); }), db::errors::FileInUse);
  EXPECT_EQ(numeroErrore([] { ConnettiDB("DAO"); }), db::errors::FileInUse);
  EXPECT_TRUE(databaseDAO().isOpen());  // the refused second opening left the first alone
}

TEST_F(Connessioni, BadFilesGiveTheEngineErrorAndStayUntouched) {
  struct Caso {
    const char* nome;
    std::function<void(const fs::path&)> prepara;
    long numero;
  };
  // Declared outside the table so the "held exclusively" lambda can capture it by reference and
  // the loop can close it after each case.
  db::Connection occupante;
  const Caso casi[] = {
      {"not a database", [](const fs::path& f) { writeBytes(f, std::string(4096, 'x')); },
       db::errors::UnrecognizedFormat},
      {"another password",
       [](const fs::path& f) {
         db::Connection c;
         c.open(f, "altra", db::Mode::Shared, db::Create::IfMissing);
         c.execute("CREATE TABLE T (x INT)");
       },
       db::errors::UnrecognizedFormat},
      {"held exclusively",
       [&](const fs::path& f) {
         writeBytes(f, baseDatiVuota());
         occupante.open(f, PasswordBaseDati, db::Mode::Exclusive);
       },
       db::errors::FileInUse},
      {"missing", [](const fs::path&) {}, db::errors::FileNotFound},
      {"read-only folder",
       [](const fs::path& f) {
         writeBytes(f, baseDatiVuota());
         // The folder keeps only owner read and execute, so the file can be read but nothing can
         // be written beside it. The expected result is CannotOpen.
         fs::permissions(f.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
       },
       db::errors::CannotOpen},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    // A superuser ignores folder permissions, so this case would not fail and is skipped.
    if (std::string(caso.nome) == "read-only folder" && superutente()) continue;
    TempFolder altrove;
    const fs::path file = altrove / "Quinterell.mdb";
    caso.prepara(file);
    // A missing file is recorded as "". The comparison after both layers then shows that no file
    // was created and no existing one was changed.
    const std::string prima = fs::exists(file) ? readBytes(file) : "";
    stato().gPercorsoDB = file.string();
    for (const char* modo : {"ADO", "DAO"}) {
      std::string descrizione;
      // Each bad file is tried with both layers. Each layer must report the same number with a
      // non-empty description and leave neither connection open.
      EXPECT_EQ(numeroErrore([&] { ConnettiDB(modo); }, &descrizione), caso.numero) << modo;
      EXPECT_FALSE(descrizione.empty());
      EXPECT_FALSE(connessione().isOpen());
      EXPECT_FALSE(databaseDAO().isOpen());
    }
    EXPECT_EQ(fs::exists(file) ? readBytes(file) : "", prima);
    occupante.close();
    // Gives write permission back to the folder before altrove goes out of scope at the end of the
    // iteration.
    fs::permissions(altrove.path(), fs::perms::owner_all);
  }
}

TEST_F(Connessioni, ExclusiveReopeningWaitsForTheOtherWorkstation) {
  ConnettiDB("ADO");
  testing::AltraPostazione client(percorso, PasswordBaseDati, db::Mode::Shared);

  std::string descrizione;
  db::Connection prova;
  // Records the engine's own description of FileInUse, which the expected multi-user message must
  // contain word for word.
  ASSERT_EQ(numeroErrore([&] { prova.open(percorso, PasswordBaseDati, db::Mode::Exclusive); }, &descrizione),
            db::errors::FileInUse);

  // With a shared client present, the exclusive reopening fails. It shows one critical message
  // with only an OK button and leaves the connection closed.
  EXPECT_FALSE(RiapriConnessioneEsclusiva());
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text, messaggioMultiutenza(db::errors::FileInUse, descrizione));
  EXPECT_EQ(rt.messages[0].title, "Vordan - Multiutenza.");
  EXPECT_EQ(rt.messages[0].icon, Icon::Critical);
  EXPECT_EQ(rt.messages[0].buttons, Buttons::OK);
  EXPECT_FALSE(connessione().isOpen());

  // The ordinary connection still works while the client is there.
  ConnettiDB("ADO");
  connessione().execute("INSERT INTO Operatore (GrupOpe, Operatore) VALUES ('A', 1)");
  connessione().close();

  // Once the client is gone, the reopening succeeds without a new message and in exclusive mode,
  // and the row written in shared mode is there.
  client.release();
  EXPECT_TRUE(RiapriConnessioneEsclusiva());
  EXPECT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(connessione().mode(), db::Mode::Exclusive);
  EXPECT_EQ(connessione().scalar("SELECT count(*) FROM Operatore").asInteger(), 1);
}

TEST_F(Connessioni, ExclusiveReopeningNeedsTheProviderOfTheSettings) {
  struct Caso {
    const char* riga;
    bool riesce;
  };
  // Only the one provider line succeeds, and it is matched regardless of case. An empty value, no
  // line at all or another provider each fail with a message starting "Errore 3706".
  const Caso casi[] = {
      {"PROVIDER=Microsoft.Jet.OLEDB.4.0\r\n", true},
      {"PROVIDER=microsoft.jet.oledb.4.0\r\n", true},
      {"PROVIDER=\r\n", false},
      {"", false},
      {"PROVIDER=Microsoft.ACE.OLEDB.12.0\r\n", false},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.riga);
    // The record is cleared for each case so that the count of one message belongs to this case
    // alone.
    rt.clearRecord();
    scriviRigaProvider(caso.riga);
    ConnettiDB("ADO");
    EXPECT_EQ(RiapriConnessioneEsclusiva(), caso.riesce);
    EXPECT_EQ(connessione().isOpen(), caso.riesce);
    if (!caso.riesce) {
      ASSERT_EQ(rt.messages.size(), 1u);
      EXPECT_EQ(rt.messages[0].text.rfind("Errore 3706\r\n", 0), 0u) << rt.messages[0].text;
      EXPECT_EQ(rt.messages[0].title, "Vordan - Multiutenza.");
      ConnettiDB("ADO");  // the ordinary connection has its own provider
      EXPECT_TRUE(connessione().isOpen());
    }
    connessione().close();
  }
}

TEST_F(Connessioni, EsisteTabellaProbesWithoutTouchingTheConnection) {
  ConnettiDB("ADO");
  struct Caso {
    const char* nome;
    bool esiste;
  };
  const Caso casi[] = {{"ElencoGiustif", true},
                       {"elencogiustif", true},
                       {"QryRiepilogo", true},
                       {"Inesistente", false},
                       {"", false},
                       {"ElencoGiustif; DROP", false}};
  // The lookup ignores case and counts stored queries as tables. An empty name, or a name followed
  // by extra text, is reported as absent.
  for (const Caso& caso : casi) EXPECT_EQ(EsisteTabella(caso.nome), caso.esiste) << caso.nome;
  // The probes neither close the connection nor change its shared mode, and they show no message.
  EXPECT_TRUE(connessione().isOpen());
  EXPECT_EQ(connessione().mode(), db::Mode::Shared);
  EXPECT_TRUE(rt.messages.empty());
}

TEST_F(Connessioni, EsisteCampoFindsColumnsOfTablesAndStoredQueries) {
  ConnettiDB("ADO");
  struct Caso {
    const char* campo;
    const char* tabella;
    bool esiste;
  };
  // Names are used as they stand, including "IdPOstazione" and the column "1". A missing table,
  // whether or not the field exists, yields false rather than an error.
  const Caso casi[] = {{"IdPOstazione", "SubTotaliQP", true},
                       {"1", "QryRiepilogo", true},
                       {"1", "Inesistente", false},
                       {"CostoIndirettoFunzionamento", "QryRiepilogo", true},
                       {"Inesistente", "QryRiepilogo", false},
                       {"Inesistente", "ElencoGiustif", false},
                       {"ProgrGiustificativo", "Inesistente", false}};
  for (const Caso& caso : casi)
    EXPECT_EQ(EsisteCampo(caso.campo, caso.tabella), caso.esiste) << caso.campo << " " << caso.tabella;
  connessione().close();
}

// The structure ladder decides its steps on these probes: a connection that cannot answer
// must never read as "the table is missing".
TEST_F(Connessioni, TheProbesRaiseTheEnginesErrorInsteadOfAnsweringNo) {
  // The connection is closed on purpose. Both probes must throw RuntimeError rather than return
  // false, must not reopen it and must show no message.
  ConnettiDB("ADO");
  connessione().close();
  EXPECT_THROW(EsisteTabella("ElencoGiustif"), RuntimeError);
  EXPECT_THROW(EsisteCampo("ProgrGiustificativo", "ElencoGiustif"), RuntimeError);
  EXPECT_FALSE(connessione().isOpen());
  EXPECT_TRUE(rt.messages.empty());
}

class CompattazioneBaseDati : public ConBaseDatiInstallata {
 protected:
  // A database with free pages to give back: rows written, then most deleted.
  void riempiESvuota() {
    // Inserts 2000 rows with a 90-character Denominazione in one transaction, then deletes all but
    // codes 1 to 10. This leaves 10 rows and free space, then closes the connection so compaction
    // can take the file.
    ConnettiDB("ADO");
    auto& c = connessione();
    db::Transaction t(c);
    for (int i = 1; i <= 2000; ++i)
      c.execute("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('A', ?1, ?2)",
                {i, std::string(90, 'x')});
    t.commit();
    c.execute("DELETE FROM Operatore WHERE Operatore > 10");
    c.close();
  }
  std::vector<std::string> fileDellaCartella() {
    std::vector<std::string> nomi;
    // Names are sorted so that two listings of the folder compare equal whatever order the
    // directory is read in.
    for (const auto& voce : fs::directory_iterator(cartella.path())) nomi.push_back(voce.path().filename());
    std::sort(nomi.begin(), nomi.end());
    return nomi;
  }
};

TEST_F(CompattazioneBaseDati, CompactsInPlaceAndSaysSo) {
  riempiESvuota();
  const auto prima = fs::file_size(percorso);
  const auto file = fileDellaCartella();
  // Set to true beforehand so that the check afterwards shows Compattazione clears it.
  stato().gSplashVisibile = true;

  Compattazione();

  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text, "Compattazione e ripristino della base dati effettuato.");
  EXPECT_EQ(rt.messages[0].title, forms::defaultTitle());
  EXPECT_EQ(rt.messages[0].icon, Icon::None);
  // Success means a single message with the default title and no icon, a smaller file, no
  // hourglass and the same 10 rows.
  EXPECT_LT(fs::file_size(percorso), prima);
  EXPECT_FALSE(rt.hourglass());
  EXPECT_FALSE(stato().gSplashVisibile);
  EXPECT_EQ(fileDellaCartella(), file);  // nothing temporary left behind
  ConnettiDB("ADO");
  EXPECT_EQ(connessione().scalar("SELECT count(*) FROM Operatore").asInteger(), 10);
}

TEST_F(CompattazioneBaseDati, AFailureLeavesTheDatabaseAsItWas) {
  riempiESvuota();
  db::Connection aperta;
  struct Caso {
    const char* nome;
    std::function<void()> prepara;
    long numero;
  };
  const Caso casi[] = {
      {"export fails",
       [] {
         // The fail hook is called with the name of each step and throws at the chosen one. This
         // simulates an engine error at that point of the compaction.
         db::setFailHook([](std::string_view passo) {
           if (passo == "compact:exported") throw db::DbError(61, "Disco pieno");
         });
       },
       61},
      {"copy found unsound",
       [] {
         db::setFailHook([](std::string_view passo) {
           if (passo == "compact:verified") throw db::DbError(3343, "Copia non valida");
         });
       },
       3343},
      {"file still open", [&] { aperta.open(percorso, PasswordBaseDati); }, db::errors::FileInUse},
  };
  const std::string byte = readBytes(percorso);
  const auto file = fileDellaCartella();
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    rt.clearRecord();
    caso.prepara();
    Compattazione();
    // The hook is removed and the extra connection closed before the checks, so the reconnection
    // below and the next case start clean.
    db::setFailHook({});
    aperta.close();
    ASSERT_EQ(rt.messages.size(), 1u);
    // The failure message starts with "Compattazione - ", the number and " - ". The next check
    // requires a description after that prefix.
    EXPECT_EQ(rt.messages[0].text.rfind("Compattazione - " + std::to_string(caso.numero) + " - ", 0), 0u)
        << rt.messages[0].text;
    EXPECT_GT(rt.messages[0].text.size(), std::string("Compattazione - 61 - ").size());
    EXPECT_EQ(rt.messages[0].icon, Icon::None);
    EXPECT_FALSE(rt.hourglass());
    // The database bytes are unchanged and the folder holds the same files, so a failed compaction
    // leaves no partial copy.
    EXPECT_EQ(readBytes(percorso), byte);
    EXPECT_EQ(fileDellaCartella(), file);
    ConnettiDB("ADO");
    EXPECT_EQ(connessione().scalar("SELECT count(*) FROM Operatore").asInteger(), 10);
    connessione().close();
  }
}

TEST_F(CompattazioneBaseDati, UnderDebugAFailedStepRunsAgainUntilCancelled) {
  // With "DEBUG" on the command line, a failed step asks Retry/Cancel instead of ending at once.
  stato().gRigaComando = "DEBUG";
  int tentativi = 0;
  db::setFailHook([&](std::string_view passo) {
    // The counter makes attempts 1 and 2 throw, and attempt 3 passes. This gives two prompts
    // (answered Retry, Retry) and then the success message, so three messages.
    if (passo == "compact:exported" && ++tentativi < 3) throw db::DbError(61, "Disco pieno");
  });
  rt.queueAnswer(Answer::Retry);
  rt.queueAnswer(Answer::Retry);
  Compattazione();  // fails twice, succeeds the third time
  ASSERT_EQ(rt.messages.size(), 3u);
  EXPECT_EQ(rt.messages[0].text, "");
  EXPECT_EQ(rt.messages[0].buttons, Buttons::RetryCancel);
  EXPECT_EQ(rt.messages[2].text, "Compattazione e ripristino della base dati effettuato.");

  // A failure that does not go away: Cancel ends it as a failure.
  rt.clearRecord();
  const std::string byte = readBytes(percorso);
  db::setFailHook([](std::string_view passo) {
    if (passo == "compact:exported") throw db::DbError(61, "Disco pieno");
  });
  rt.queueAnswer(Answer::Retry);
  rt.queueAnswer(Answer::Cancel);
  Compattazione();
  ASSERT_EQ(rt.messages.size(), 3u);
  // After Retry and then Cancel, the third message is the ordinary failure text with the hook's
  // number and description, and the file is untouched.
  EXPECT_EQ(rt.messages[2].text, "Compattazione - 61 - Disco pieno");
  EXPECT_EQ(readBytes(percorso), byte);
}

}  // namespace
}  // namespace vordan::testing
