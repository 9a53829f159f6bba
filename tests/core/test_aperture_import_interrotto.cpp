// The openings of the database against another workstation's import that died half-way:
// each opening looks for the run's mark once it holds the file's lock, whatever road the
// settings take to the file; a failed exclusive reopening keeps the file shared while its
// message is up; an opening that holds the file alone sweeps a killed compaction's
// super-journals.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "altra_postazione.h"
#include "base_dati_installata.h"
#include "core/connessioni.h"
#include "core/copie_sicurezza.h"
#include "numero_errore.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "processo_ucciso.h"

namespace vordan::testing {
namespace {

namespace fs = std::filesystem;

const std::string MessaggioImportInterrotto =
    "DICHIARAZIONE DI SPESA: Un'importazione dei dati si è interrotta prima di terminare e la base dati "
    "deve essere ripristinata com'era prima dell'importazione: fino ad allora non può essere utilizzata.\r\n\r\n"
    "Il ripristino viene eseguito all'avvio del programma sulla postazione SERVER, quando nessun'altra "
    "postazione è connessa alla base dati.\r\n"
    "Chiudere il programma su tutte le postazioni e avviarlo sulla postazione SERVER.";

class AperturaDopoImportInterrotto : public ConBaseDatiInstallata {
 protected:
  // The SERVER, another process, runs an import on `file`: it holds the database
  // exclusively, leaves its safety copy and its mark beside it as the run does, stores a
  // first document, and is killed.
  void importUccisoSu(const fs::path& file) {
    ASSERT_FALSE(connessione().isOpen());
    ASSERT_TRUE(uccisoDurante([&] {
      db::Connection server;
      server.open(file, PasswordBaseDati, db::Mode::Exclusive);
      fs::copy_file(file, NomeCopiaImport(file.string()), fs::copy_options::overwrite_existing);
      writeBytes(NomeSegnoImport(file.string()), "Importazione in corso\r\n");
      server.execute("INSERT INTO Operatore (GrupOpe, Operatore) VALUES ('Z', 99)");
      uccidiOra();
    }));
  }

  std::string messaggi() const {
    std::string testo;
    for (const auto& m : rt.messages) testo += m.title + ": " + m.text + "\n";
    return testo;
  }
};

// Every way into the file, through the path itself or through a link to it: the opening
// is undone, the user told that the SERVER's start must put the copy back, and the program
// ends; nothing of the half import is read. Once the copy is gone (put back), the same
// opening goes through.
TEST_F(AperturaDopoImportInterrotto, EveryOpeningRefusesTheFileOnceItHoldsTheLock) {
  struct Apertura {
    const char* nome;
    const char* tipo;
    std::function<void()> apri;
  };
  const Apertura aperture[] = {
      {"shared", "Multiutenza", [] { ConnettiDB("ADO"); }},
      {"stand-alone", "StandAlone", [] { ConnettiDB("ADO"); }},
      {"DAO", "Multiutenza", [] { ConnettiDB("DAO"); }},
      {"exclusive", "Multiutenza", [] { ApriConnessioneEsclusiva(); }},
      {"exclusive reopening", "Multiutenza", [] { RiapriConnessioneEsclusiva(); }},
  };
  const fs::path collegamento = cartella / "Collegamento.mdb";
  fs::create_symlink(percorso, collegamento);
  ASSERT_NO_FATAL_FAILURE(importUccisoSu(percorso));
  EXPECT_EQ(NomeSegnoImport(collegamento.string()), NomeSegnoImport(percorso.string()));
  EXPECT_EQ(NomeCopiaImport(collegamento.string()), NomeCopiaImport(percorso.string()));

  for (const fs::path& via : {percorso, collegamento}) {
    for (const Apertura& apertura : aperture) {
      SCOPED_TRACE(std::string(apertura.nome) + " through " + via.filename().string());
      rt.clearRecord();
      stato().gPercorsoDB = via.string();
      stato().gTipoInstallazione = apertura.tipo;
      EXPECT_THROW(apertura.apri(), forms::EndProgram);
      EXPECT_EQ(messaggi(), MessaggioImportInterrotto + "\n");
      EXPECT_FALSE(connessione().isOpen());
      EXPECT_FALSE(databaseDAO().isOpen());
      // Nothing of this workstation holds the file any more.
      db::Connection dopo;
      EXPECT_EQ(numeroErrore([&] { dopo.open(percorso, PasswordBaseDati, db::Mode::Exclusive); }), 0);
    }
  }

  // The copy put back: the mark alone leaves nothing between two states.
  fs::rename(NomeCopiaImport(percorso.string()), percorso);
  rt.clearRecord();
  stato().gPercorsoDB = collegamento.string();
  stato().gTipoInstallazione = "Multiutenza";
  ConnettiDB("ADO");
  EXPECT_EQ(connessione().scalar("SELECT count(*) FROM Operatore WHERE GrupOpe = 'Z'").asInteger(), 0);
  EXPECT_EQ(messaggi(), "");
}

// A link under the copy's name, wherever it leads, even nowhere, is what the SERVER's
// start refuses to put back: with the run's mark beside it, no opening reads the database.
TEST_F(AperturaDopoImportInterrotto, ALinkInThePlaceOfTheCopyStopsEveryOpeningToo) {
  const fs::path altrove = cartella / "altrove.mdb";
  fs::copy_file(percorso, altrove);
  for (const fs::path& meta : {altrove, cartella / "assente.mdb"}) {
    SCOPED_TRACE(meta.filename().string());
    fs::remove(NomeCopiaImport(percorso.string()));
    fs::create_symlink(meta, NomeCopiaImport(percorso.string()));
    writeBytes(NomeSegnoImport(percorso.string()), "Importazione in corso\r\n");
    rt.clearRecord();
    stato().gPercorsoDB = percorso.string();
    stato().gTipoInstallazione = "Multiutenza";
    EXPECT_THROW(ConnettiDB("ADO"), forms::EndProgram);
    EXPECT_EQ(messaggi(), MessaggioImportInterrotto + "\n");
    EXPECT_FALSE(connessione().isOpen());
  }
}

// A CLIENT asks for the file alone (the register's office check) while the SERVER is
// connected. Until the CLIENT's user has answered the refusal, the SERVER cannot take the
// file alone to start an import: the CLIENT holds it shared, as its connection did.
TEST_F(AperturaDopoImportInterrotto, AFailedExclusiveReopeningKeepsTheFileSharedUntilAnswered) {
  std::optional<AltraPostazione> server;
  server.emplace(percorso, PasswordBaseDati, db::Mode::Shared);
  ConnettiDB("ADO");
  bool avviato = false, chiesto = false;
  rt.onMessage = [&](const forms::RecordedMessage& m) {
    if (m.title != "Vordan - Multiutenza.") return;
    chiesto = true;
    server.reset();  // the SERVER disconnects, and tries to start an import
    try {
      AltraPostazione importa(percorso, PasswordBaseDati, db::Mode::Exclusive);
      avviato = true;
    } catch (const std::runtime_error&) {
    }
  };
  EXPECT_FALSE(RiapriConnessioneEsclusiva());
  rt.onMessage = nullptr;
  EXPECT_TRUE(chiesto);
  EXPECT_FALSE(avviato);
  EXPECT_FALSE(connessione().isOpen());
  // Answered, the hold is gone with the connection.
  AltraPostazione importa(percorso, PasswordBaseDati, db::Mode::Exclusive);
}

// A compaction killed in its two-file transaction leaves super-journals: the first opening
// that holds the file alone (a stand-alone start, an exclusive command, the DAO work of a
// multi-user SERVER) removes them; a shared opening never does.
TEST_F(AperturaDopoImportInterrotto, AnOpeningThatHoldsTheFileAloneSweepsTheSuperJournals) {
  struct Caso {
    const char* nome;
    const char* tipo;
    std::function<void()> apri;
    bool spazza;
  };
  const Caso casi[] = {
      {"shared", "Multiutenza", [] { ConnettiDB("ADO"); }, false},
      {"stand-alone", "StandAlone", [] { ConnettiDB("ADO"); }, true},
      {"exclusive reopening", "Multiutenza", [] { EXPECT_TRUE(RiapriConnessioneEsclusiva()); }, true},
      {"DAO", "Multiutenza", [] { ConnettiDB("DAO"); }, true},
  };
  const fs::path superGiornale = cartella / "Quinterell.mdb-mj0A1B2C94F";
  const fs::path altrui = cartella / "Altro.mdb-mj0A1B2C94F";
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    writeBytes(superGiornale, "super");
    writeBytes(altrui, "super");
    stato().gTipoInstallazione = caso.tipo;
    caso.apri();
    EXPECT_EQ(fs::exists(superGiornale), !caso.spazza);
    EXPECT_TRUE(fs::exists(altrui));
    connessione().close();
    databaseDAO().close();
  }
}

}  // namespace
}  // namespace vordan::testing
