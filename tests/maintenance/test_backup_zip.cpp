// The zip backup and restore without the window: archive naming, a backup and a restore
// that give back the saved database, and every way a backup or a restore can fail with
// the database file and the earlier archive left as they were.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <QCoreApplication>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base_dati_precedente.h"
#include "base_dati_prova.h"
#include "cartella_temporanea.h"
#include "core/cfileini.h"
#include "core/connessioni.h"
#include "maintenance/backup_zip.h"
#include "maintenance/pulizia_avvio.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/text/atomic_replace.h"
#include "platform/text/runtime_error.h"
#include "permessi_proprietario.h"
#include "processo_ucciso.h"
#include "test_zip_prova.h"

extern char** environ;

namespace vordan::maintenance {
namespace {

namespace fs = std::filesystem;
using testing::creaZip;
using testing::dichiaraDimensione;
using testing::readBytes;
using testing::writeBytes;

// A program run with an argument list and `input` on its standard input: its exit status
// and standard output.
std::pair<int, std::string> esegui(std::vector<std::string> argomenti, const std::string& input = {}) {
  testing::TempFolder appoggio;
  const fs::path in = appoggio / "in", out = appoggio / "out";
  writeBytes(in, input);
  posix_spawn_file_actions_t azioni;
  posix_spawn_file_actions_init(&azioni);
  posix_spawn_file_actions_addopen(&azioni, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&azioni, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&azioni, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (std::string& a : argomenti) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int avviato = ::posix_spawnp(&pid, argv[0], &azioni, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&azioni);
  if (avviato != 0) return {-1, {}};
  int stato = 0;
  ::waitpid(pid, &stato, 0);
  return {WIFEXITED(stato) ? WEXITSTATUS(stato) : -1, readBytes(out)};
}

// The whole database as the sqlcipher tool dumps it: schema and rows.
std::string dump(const fs::path& baseDati) {
  const auto [uscita, testo] = esegui({"sqlcipher", "-batch", baseDati.string()},
                                      "PRAGMA key = '" + std::string(PasswordBaseDati) + "';\n.dump\n");
  EXPECT_EQ(uscita, 0);
  EXPECT_NE(testo.find("CREATE TABLE"), std::string::npos);
  return testo;
}

// Every file left in a folder, by name.
std::vector<std::string> contenuto(const fs::path& cartella) {
  std::vector<std::string> nomi;
  for (const auto& voce : fs::directory_iterator(cartella)) nomi.push_back(voce.path().filename().string());
  std::sort(nomi.begin(), nomi.end());
  return nomi;
}

// The bytes of a database with the program's password made by `prepara` in a folder of
// its own, from a copy of the current one or (with no copy) from nothing.
std::string baseDatiDaFile(bool daCorrente, const std::function<void(db::Connection&)>& prepara) {
  testing::TempFolder appoggio;
  const fs::path file = appoggio / "Quinterell.mdb";
  if (daCorrente) database::prova::copiaBaseDatiCorrente(file);
  {
    db::Connection c;
    c.open(file, PasswordBaseDati, db::Mode::Shared, db::Create::IfMissing);
    prepara(c);
  }
  return readBytes(file);
}

// Runs `lavoro` in a child process, which kills itself (SIGKILL) where `lavoro` says: a
// process stopped half-way, leaving what it was writing.
void uccisoDurante(const std::function<void()>& lavoro) { ASSERT_TRUE(testing::uccisoDurante(lavoro)); }

void ucciditi() { testing::uccidiOra(); }

// A write seam that kills the process at the first write.
GuastoScrittura uccideAllaScrittura() {
  return [](std::uint64_t) {
    ucciditi();
    return std::error_code();
  };
}

class BackupZip : public testing::ProgrammaDiProva {
 protected:
  void SetUp() override {
    ProgrammaDiProva::SetUp();
    fs::create_directory(cartellaDB);
    database::prova::copiaBaseDatiCorrente(baseDati);
    aggiungiDocumento("000001");
  }
  void TearDown() override {
    impostaGuastoScrittura({});
    impostaPassoRecupero({});
    ProgrammaDiProva::TearDown();
  }

  void aggiungiDocumento(const std::string& progr) {
    db::Connection c;
    c.open(baseDati, PasswordBaseDati);
    c.execute("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
              " TipoGiustif, NumFattura, Descrizione) VALUES ('A', 7, ?1, '9999', 1, 'F1', 'Carta')",
              {progr});
  }

  RichiestaRecupero richiesta(const fs::path& archivio, bool conservaCopia = false) const {
    return {archivio, baseDati, cartella.path(), conservaCopia};
  }

  // The database folder holds the database and its lock file only: no temporary file, no
  // safety copy left behind.
  void soloBaseDati() const {
    EXPECT_EQ(contenuto(cartellaDB), (std::vector<std::string>{"Quinterell.mdb", "Quinterell.mdb.ldb"}));
  }
  // However a restore ended, nothing of its extraction is left in the program folder.
  void nienteEstratto() const {
    EXPECT_FALSE(fs::exists(cartella / CartellaEstrazione)) << "the extraction folder was left behind";
  }
  // After a restore: the database, its lock file and the database it replaced.
  void baseDatiESostituita() const {
    EXPECT_EQ(contenuto(cartellaDB), (std::vector<std::string>{"Quinterell.mdb", "Quinterell.mdb.ldb",
                                                              "Quinterell.mdb_RECUPERO"}));
  }

  const fs::path cartellaDB = cartella / "dati";
  const fs::path baseDati = cartellaDB / "Quinterell.mdb";
  const fs::path sostituita = cartellaDB / "Quinterell.mdb_RECUPERO";
};

TEST(NomeArchivio, GivesTheFileNameTheZipExtension) {
  struct Caso {
    const char* percorso;
    const char* cartella;
    const char* nome;
  };
  const Caso casi[] = {
      {"/backup/QUINTERELL.zip", "/backup", "QUINTERELL.zip"},
      {"/backup/copia.bak", "/backup", "copia.zip"},
      {"/backup/copia.del.2024.bak", "/backup", "copia.del.2024.zip"},
      {"/dischi/v1.2/copia.", "/dischi/v1.2", "copia.zip"},
      {"/con spazi/città è.BAK", "/con spazi", "città è.zip"},
      {"/copia.bak", "/", "copia.zip"},
      {"/backup/copia", "/backup", "copia.zip"},
      {"/dischi/cartella.v2/copia", "/dischi/cartella.v2", "copia.zip"},
      {"/backup/copia.txt", "/backup", "copia.zip"},
      {"/backup/copia.ZIP", "/backup", "copia.ZIP"},
      {"/backup/copia.Zip.bak", "/backup", "copia.Zip.zip"},
  };
  for (const Caso& caso : casi) {
    const NomeArchivio archivio = NomeArchivioDi(caso.percorso);
    EXPECT_EQ(archivio.cartella, fs::path(caso.cartella)) << caso.percorso;
    EXPECT_EQ(archivio.nome, caso.nome) << caso.percorso;
    EXPECT_TRUE(archivio.percorso().is_absolute()) << caso.percorso;
  }
  // A path without a file name, or without a folder, is an invalid argument.
  for (const char* senza : {"/backup/", "/", "copia.bak", "copia"}) {
    try {
      NomeArchivioDi(senza);
      ADD_FAILURE() << senza;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), 5) << senza;
    }
  }
}

// Whatever name the user types, with or without an extension, the backup writes the archive
// beside it, and that archive gives the database back.
TEST_F(BackupZip, EveryTypedNameGetsAnArchiveThatRestores) {
  struct Caso {
    const char* digitato;  // under the backup folder
    const char* archivio;
  };
  const Caso casi[] = {
      {"copia", "copia.zip"},
      {"copia.txt", "copia.zip"},
      {"copia.zip", "copia.zip"},
      {"copia.ZIP", "copia.ZIP"},
      {"cartella.v2/copia", "cartella.v2/copia.zip"},
  };
  const std::string salvata = readBytes(baseDati);
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.digitato);
    const fs::path cartellaBackup = cartella / "nomi";
    fs::remove_all(cartellaBackup);
    fs::create_directories((cartellaBackup / caso.digitato).parent_path());
    ASSERT_EQ(ScriviBackup(baseDati, (cartellaBackup / caso.digitato).string()), EsitoBackup::Eseguito);
    const fs::path archivio = cartellaBackup / caso.archivio;
    EXPECT_EQ(contenuto(archivio.parent_path()), std::vector<std::string>{archivio.filename().string()});
    aggiungiDocumento("000002");
    ASSERT_EQ(RecuperaBackup(richiesta(archivio)), EsitoRecupero::Eseguito);
    EXPECT_TRUE(readBytes(baseDati) == salvata);
  }
}

TEST_F(BackupZip, RestoreGivesBackTheSavedDatabaseWhateverTheArchivePath) {
  for (const char* sottocartella : {"backup", "con spazi", "città è ù"}) {
    SCOPED_TRACE(sottocartella);
    const fs::path cartellaBackup = cartella / sottocartella;
    fs::create_directory(cartellaBackup);
    const std::string salvata = readBytes(baseDati);
    const std::string dumpSalvata = dump(baseDati);

    ASSERT_EQ(ScriviBackup(baseDati, (cartellaBackup / "copia di oggi.bak").string()), EsitoBackup::Eseguito);
    const fs::path archivio = cartellaBackup / "copia di oggi.zip";
    EXPECT_EQ(contenuto(cartellaBackup), std::vector<std::string>{"copia di oggi.zip"});
    aggiungiDocumento("000002");
    ASSERT_NE(dump(baseDati), dumpSalvata);
    const std::string corrente = readBytes(baseDati);

    ASSERT_EQ(RecuperaBackup(richiesta(archivio)), EsitoRecupero::Eseguito);
    EXPECT_EQ(readBytes(baseDati), salvata);
    EXPECT_EQ(dump(baseDati), dumpSalvata);
    EXPECT_FALSE(fs::exists(cartella / CartellaEstrazione));
    EXPECT_FALSE(fs::exists(cartella / CartellaCopiaBaseDati));
    EXPECT_TRUE(readBytes(sostituita) == corrente);
    baseDatiESostituita();
  }
}

// The database as it is, and grown to several MB: the archive's data is written in blocks,
// and the entry's header again once the data is in.
TEST_F(BackupZip, ArchiveHoldsTheDatabaseAloneForAnyUnzip) {
  for (const int megabyte : {0, 3}) {
    SCOPED_TRACE(megabyte);
    if (megabyte > 0) {
      db::Connection c;
      c.open(baseDati, PasswordBaseDati);
      c.execute("CREATE TABLE Zavorra (Dati BLOB)");
      c.execute("INSERT INTO Zavorra VALUES (randomblob(?1))", {megabyte << 20});
    }
    const fs::path archivio = cartella / "QUINTERELL.zip";
    ASSERT_EQ(ScriviBackup(baseDati, archivio.string()), EsitoBackup::Eseguito);
    const auto [elenco, nomi] = esegui({"unzip", "-Z1", archivio.string()});
    EXPECT_EQ(elenco, 0);
    EXPECT_EQ(nomi, "Quinterell.mdb\n");
    EXPECT_EQ(esegui({"unzip", "-tq", archivio.string()}).first, 0);  // the checksum holds
    const auto [estrazione, bytes] = esegui({"unzip", "-p", archivio.string(), "Quinterell.mdb"});
    EXPECT_EQ(estrazione, 0);
    EXPECT_TRUE(bytes == readBytes(baseDati));
  }
}

TEST_F(BackupZip, ArchiveOfAnotherArchiverIsRestoredByTheDatabaseNameInAnyCase) {
  // Deflated by the zip tool, the name in capitals as an older archiver stored it, beside
  // a file of another kind: only the database is taken out of the archive.
  const fs::path altro = cartella / "altro";
  fs::create_directory(altro);
  fs::copy_file(baseDati, altro / "QUINTERELL.MDB");
  writeBytes(altro / "Vordan.INI", "[BaseDati]\r\n");
  const std::string salvata = readBytes(baseDati);
  aggiungiDocumento("000002");
  const fs::path archivio = cartella / "da zip.zip";
  const auto [uscita, ignorato] = esegui(
      {"zip", "-j", "-q", archivio.string(), (altro / "Vordan.INI").string(), (altro / "QUINTERELL.MDB").string()});
  ASSERT_EQ(uscita, 0);

  EXPECT_EQ(RecuperaBackup(richiesta(archivio)), EsitoRecupero::Eseguito);
  EXPECT_TRUE(readBytes(baseDati) == salvata);
  baseDatiESostituita();
  EXPECT_FALSE(fs::exists(cartella / "Vordan.INI"));
}

TEST_F(BackupZip, KeptCopyIsTheDatabaseReplacedByTheLatestRestore) {
  const fs::path archivio = cartella / "QUINTERELL.zip";
  ASSERT_EQ(ScriviBackup(baseDati, archivio.string()), EsitoBackup::Eseguito);
  const fs::path copia = cartella / CartellaCopiaBaseDati / "Quinterell.mdb";

  aggiungiDocumento("000002");
  const std::string primaSostituita = readBytes(baseDati);
  ASSERT_EQ(RecuperaBackup(richiesta(archivio, true)), EsitoRecupero::Eseguito);
  EXPECT_TRUE(readBytes(copia) == primaSostituita);

  aggiungiDocumento("000003");
  const std::string secondaSostituita = readBytes(baseDati);
  ASSERT_EQ(RecuperaBackup(richiesta(archivio, true)), EsitoRecupero::Eseguito);
  EXPECT_TRUE(readBytes(copia) == secondaSostituita);
  EXPECT_EQ(contenuto(cartella / CartellaCopiaBaseDati), std::vector<std::string>{"Quinterell.mdb"});
  EXPECT_TRUE(readBytes(sostituita) == secondaSostituita);
  baseDatiESostituita();
}

// The kept copy is the program's own file: a link at its name gives way to it, and the file
// the link led to (the settings, here) stays as it was.
TEST_F(BackupZip, ALinkAtTheKeptCopysNameLeavesWhatItLeadsTo) {
  const fs::path archivio = cartella / "QUINTERELL.zip";
  ASSERT_EQ(ScriviBackup(baseDati, archivio.string()), EsitoBackup::Eseguito);
  const fs::path impostazioni = cartella / "Vordan.INI";
  writeBytes(impostazioni, "[Generale]\r\nTipo=StandAlone\r\n");
  const fs::path copia = cartella / CartellaCopiaBaseDati / "Quinterell.mdb";
  fs::create_directory(copia.parent_path());
  fs::create_symlink(impostazioni, copia);

  const std::string sostituitaOra = readBytes(baseDati);
  ASSERT_EQ(RecuperaBackup(richiesta(archivio, true)), EsitoRecupero::Eseguito);
  EXPECT_EQ(readBytes(impostazioni), "[Generale]\r\nTipo=StandAlone\r\n");
  EXPECT_FALSE(fs::is_symlink(copia));
  EXPECT_TRUE(readBytes(copia) == sostituitaOra);
}

TEST_F(BackupZip, PathThatIsTheDatabaseIsRefusedAndNothingIsTouched) {
  // The database named like an archive, so that the archive's own name falls on it too.
  const fs::path comeArchivio = cartellaDB / "Archivio.zip";
  fs::copy_file(baseDati, comeArchivio);
  fs::create_symlink(baseDati, cartella / "collegamento.mdb");
  struct Caso {
    const char* nome;
    fs::path baseDati;
    std::string percorso;
  };
  const Caso casi[] = {
      {"the database itself", baseDati, baseDati.string()},
      {"a link to it", baseDati, (cartella / "collegamento.mdb").string()},
      {"its lock file", baseDati, baseDati.string() + ".ldb"},
      {"the archive's name", comeArchivio, (cartellaDB / "Archivio.bak").string()},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    {
      db::Connection c;  // the lock file is there as it is while the program runs
      c.open(caso.baseDati, PasswordBaseDati);
    }
    const std::string prima = readBytes(caso.baseDati);
    EXPECT_EQ(ScriviBackup(caso.baseDati, caso.percorso), EsitoBackup::SuFileProtetto);
    EXPECT_TRUE(readBytes(caso.baseDati) == prima);
    EXPECT_TRUE(fs::exists(fs::path(caso.baseDati.string() + ".ldb")));
  }
}

// Every entry under `cartella`, links as links: a file by its size and a digest of its
// bytes, a link by where it leads, a folder by its name.
std::vector<std::string> fotografia(const fs::path& cartella) {
  std::vector<std::string> voci;
  for (const auto& voce : fs::recursive_directory_iterator(cartella)) {
    const std::string nome = voce.path().lexically_relative(cartella).string();
    if (voce.is_symlink()) {
      voci.push_back(nome + " -> " + fs::read_symlink(voce.path()).string());
    } else if (voce.is_directory()) {
      voci.push_back(nome + "/");
    } else {
      const std::string bytes = readBytes(voce.path());
      voci.push_back(nome + ": " + std::to_string(bytes.size()) + " " +
                     std::to_string(std::hash<std::string>{}(bytes)));
    }
  }
  std::sort(voci.begin(), voci.end());
  return voci;
}

// The files an installation needs, typed in any case, through a link or a linked folder, or
// met by the archive's name: each is refused before anything is written or removed, the
// refusal naming it. So is an archive's path that is a link to a file of the user's.
TEST_F(BackupZip, PathThatReachesAFileOfTheInstallationIsRefusedAndNothingIsTouched) {
  const fs::path ini = cartella / "Vordan.INI";
  writeBytes(ini, "[Installazione]\r\nPROVIDER=Microsoft.Jet.OLEDB.4.0\r\n");
  fileINI().setNomeFile(ini.string());
  writeBytes(cartella / "Quinterell.hlp", "aiuto");
  fs::create_directory(cartella / "reports");
  writeBytes(cartella / "reports" / "Elenco.mustache", "{{modello}}");
  writeBytes(cartella / "vordan", "programma");
  const fs::path copiaImport = cartellaDB / "Quinterell.mdb_IMPORT";
  const fs::path segnoImport = cartellaDB / "Quinterell.mdb_IMPORT.in_corso";
  fs::copy_file(baseDati, copiaImport);
  writeBytes(segnoImport, "in corso");
  const fs::path altrove = cartella / "altrove";
  fs::create_directory(altrove);
  writeBytes(altrove / "documento.odt", "dell'utente");
  // The running program, reached through a link only: a fault must not take this one away.
  const fs::path eseguibile = QCoreApplication::applicationFilePath().toStdString();
  for (const auto& [collegamento, meta] : std::vector<std::pair<const char*, fs::path>>{
           {"impostazioni", ini}, {"programma", cartella / "vordan"}, {"copia", copiaImport},
           {"segno", segnoImport}, {"impostazioni.zip", ini}, {"documento.zip", altrove / "documento.odt"},
           {"installazione", cartella.path()}, {"eseguibile", eseguibile}})
    fs::create_symlink(meta, altrove / collegamento);

  struct Caso {
    fs::path digitato;
    fs::path protetto;  // what the refusal names
  };
  const Caso casi[] = {
      {ini, ini},
      {cartella / "vordan.ini", ini},
      {cartella / "VORDAN.INI", ini},
      {cartella / "." / "Vordan.INI", ini},
      {altrove / "impostazioni", ini},
      {altrove / "installazione" / "vordan.Ini", ini},
      {altrove / "impostazioni.bak", ini},  // its archive is the link
      {cartella / "quinterell.HLP", cartella / "Quinterell.hlp"},
      {cartella / "reports", cartella / "reports"},
      {cartella / "Reports" / "Elenco.mustache", cartella / "reports"},
      {cartella / "vordan", cartella / "vordan"},
      {cartella / "Vordan", cartella / "vordan"},
      {altrove / "programma", cartella / "vordan"},
      {altrove / "eseguibile", eseguibile},
      {copiaImport, copiaImport},
      {cartellaDB / "quinterell.mdb_import", copiaImport},
      {altrove / "copia", copiaImport},
      {segnoImport, segnoImport},
      {altrove / "segno", segnoImport},
      {altrove / "documento.bak", altrove / "documento.zip"},  // its archive is a link
  };
  const std::vector<std::string> prima = fotografia(cartella.path());
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.digitato.string());
    FileProtetto rifiuto;
    EXPECT_EQ(ScriviBackup(baseDati, caso.digitato.string(), &rifiuto), EsitoBackup::SuFileProtetto);
    EXPECT_EQ(rifiuto.percorso, caso.protetto);
    EXPECT_FALSE(rifiuto.descrizione.empty());
    EXPECT_EQ(fotografia(cartella.path()), prima);
  }

  // A name of the program folder that is none of them is saved as ever.
  ASSERT_EQ(ScriviBackup(baseDati, (cartella / "Vordan.bak").string()), EsitoBackup::Eseguito);
  EXPECT_TRUE(fs::is_regular_file(cartella / "Vordan.zip"));
  EXPECT_EQ(readBytes(ini), "[Installazione]\r\nPROVIDER=Microsoft.Jet.OLEDB.4.0\r\n");
}

// The name typed may be that of any file the user has, or one the program wrote for the
// user to keep: the backup writes its archive and takes nothing else away, neither the
// typed file nor a ".txt" of the archive's name beside it.
TEST_F(BackupZip, TheTypedFileAndEveryFileBesideTheArchiveStay) {
  struct Caso {
    const char* nome;
    fs::path digitato;
    fs::path archivio;
    std::vector<fs::path> presenti;  // each written with its own name as its bytes
  };
  const fs::path documenti = cartella / "documenti";
  const Caso casi[] = {
      {"the downloaded CUP list", cartella / "CodiceCUP.txt", cartella / "CodiceCUP.zip", {cartella / "CodiceCUP.txt"}},
      {"a letter of the user's", documenti / "lettera.txt", documenti / "lettera.zip", {documenti / "lettera.txt"}},
      {"the emptying's safety copy", cartella / "VordanBU01022024101500Quinterell.mdb",
       cartella / "VordanBU01022024101500Quinterell.zip", {cartella / "VordanBU01022024101500Quinterell.mdb"}},
      {"the CIF tool's safety copy", cartella / "Vordan_01022024_101500_341.MDB",
       cartella / "Vordan_01022024_101500_341.zip", {cartella / "Vordan_01022024_101500_341.MDB"}},
      {"an upgrade copy of an earlier version", cartellaDB / "Quinterell.mdb_341", cartellaDB / "Quinterell.zip",
       {cartellaDB / "Quinterell.mdb_341"}},
      {"a listing beside an earlier archive", documenti / "conti.zip", documenti / "conti.zip",
       {documenti / "conti.zip", documenti / "conti.txt"}},
  };
  fs::create_directory(documenti);
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    for (const fs::path& file : caso.presenti) writeBytes(file, file.filename().string());
    ASSERT_EQ(ScriviBackup(baseDati, caso.digitato.string()), EsitoBackup::Eseguito);
    const auto [estrazione, bytes] = esegui({"unzip", "-p", caso.archivio.string(), "Quinterell.mdb"});
    EXPECT_EQ(estrazione, 0);
    EXPECT_TRUE(bytes == readBytes(baseDati));
    for (const fs::path& file : caso.presenti) {
      if (file == caso.archivio) continue;  // the earlier archive, replaced
      EXPECT_EQ(fs::is_regular_file(file) ? readBytes(file) : "(gone)", file.filename().string());
    }
    for (const fs::path& file : caso.presenti) fs::remove(file);
    fs::remove(caso.archivio);
  }
}

TEST_F(BackupZip, FailedBackupLeavesTheEarlierArchiveAndTheTypedFiles) {
  const fs::path cartellaBackup = cartella / "backup";
  fs::create_directory(cartellaBackup);
  const fs::path archivio = cartellaBackup / "copia.zip";
  writeBytes(archivio, "archivio precedente");
  writeBytes(cartellaBackup / "copia.bak", "scelto dall'utente");
  writeBytes(cartellaBackup / "copia.txt", "elenco");
  const std::vector<std::string> prima = contenuto(cartellaBackup);

  struct Caso {
    const char* nome;
    std::string percorso;
    bool soloUtentiOrdinari = false;
  };
  const fs::path solaLettura = cartella / "sola lettura";
  fs::create_directory(solaLettura);
  fs::permissions(solaLettura, fs::perms::owner_read | fs::perms::owner_exec);
  const Caso casi[] = {
      {"disk full at the start", (cartellaBackup / "copia.bak").string()},
      {"disk full after 64 KiB", (cartellaBackup / "copia.bak").string()},
      {"missing folder", (cartella / "manca" / "copia.bak").string()},
      {"read-only folder", (solaLettura / "copia.bak").string(), true},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    if (caso.soloUtentiOrdinari && ::geteuid() == 0) continue;  // permissions do not bind root
    const std::uint64_t limite = std::string(caso.nome) == "disk full after 64 KiB" ? 65536 : 0;
    if (std::string(caso.nome).rfind("disk full", 0) == 0)
      impostaGuastoScrittura([limite](std::uint64_t scritti) {
        return scritti >= limite ? std::make_error_code(std::errc::no_space_on_device) : std::error_code();
      });
    const std::string dbPrima = readBytes(baseDati);
    EXPECT_EQ(ScriviBackup(baseDati, caso.percorso), EsitoBackup::Fallito);
    impostaGuastoScrittura({});
    EXPECT_EQ(readBytes(archivio), "archivio precedente");
    EXPECT_EQ(contenuto(cartellaBackup), prima);
    EXPECT_TRUE(fs::is_empty(solaLettura));
    EXPECT_TRUE(readBytes(baseDati) == dbPrima);
  }
  fs::permissions(solaLettura, fs::perms::owner_all);

  // Done at last: the archive replaced, the typed file and the listing of that name still there.
  ASSERT_EQ(ScriviBackup(baseDati, (cartellaBackup / "copia.bak").string()), EsitoBackup::Eseguito);
  EXPECT_EQ(contenuto(cartellaBackup), prima);
  EXPECT_NE(readBytes(archivio), "archivio precedente");
  EXPECT_EQ(readBytes(cartellaBackup / "copia.bak"), "scelto dall'utente");
  EXPECT_EQ(readBytes(cartellaBackup / "copia.txt"), "elenco");
}

// Every refusal of an archive, and a write of the extraction that fails, leaves the database
// as it was and nothing of the extraction behind.
TEST_F(BackupZip, FailedRestoreLeavesTheDatabaseUntouched) {
  const fs::path buona = cartella / "buona.zip";
  ASSERT_EQ(ScriviBackup(baseDati, buona.string()), EsitoBackup::Eseguito);
  const std::string bytesBuona = readBytes(buona);
  aggiungiDocumento("000002");
  const std::string baseDatiBytes = readBytes(baseDati);

  const std::string altraBaseDati = baseDatiDaFile(false, [](db::Connection& c) {
    c.execute("CREATE TABLE Prova (Codice INTEGER PRIMARY KEY, Descrizione TEXT)");
  });
  const std::string senzaElencoGiustif =
      baseDatiDaFile(true, [](db::Connection& c) { c.execute("DROP TABLE ElencoGiustif"); });

  // The good archive with one byte of the stored database changed: its checksum differs.
  std::string alterata = bytesBuona;
  alterata[alterata.size() / 2] = static_cast<char>(alterata[alterata.size() / 2] ^ 0x55);

  struct Caso {
    const char* nome;
    std::function<void(const fs::path&)> prepara;
    std::optional<EsitoRecupero> esito;  // nothing: the failure is raised
    std::errc guasto{};                  // what every write of the extraction meets; none when {}
  };
  const Caso casi[] = {
      {"missing archive", [](const fs::path&) {}, EsitoRecupero::ArchivioAssente},
      {"not a zip", [](const fs::path& a) { writeBytes(a, std::string(4096, 'x')); },
       EsitoRecupero::ArchivioDanneggiato},
      {"cut short", [&](const fs::path& a) { writeBytes(a, bytesBuona.substr(0, bytesBuona.size() / 2)); },
       EsitoRecupero::ArchivioDanneggiato},
      {"checksum differs", [&](const fs::path& a) { writeBytes(a, alterata); },
       EsitoRecupero::ArchivioDanneggiato},
      {"archive of another program", [](const fs::path& a) { creaZip(a, {{"leggimi.txt", "ciao"}}); },
       EsitoRecupero::BaseDatiAssente},
      {"database inside a folder",
       [&](const fs::path& a) { creaZip(a, {{"dati/Quinterell.mdb", baseDatiBytes}}); },
       EsitoRecupero::BaseDatiAssente},
      {"a file of that name that is no database",
       [](const fs::path& a) { creaZip(a, {{"Quinterell.mdb", std::string(8192, 'z')}}); },
       EsitoRecupero::BaseDatiNonValida},
      {"an empty file of that name", [](const fs::path& a) { creaZip(a, {{"Quinterell.mdb", ""}}); },
       EsitoRecupero::BaseDatiNonValida},
      {"a database with the password and none of the program's tables",
       [&](const fs::path& a) { creaZip(a, {{"Quinterell.mdb", altraBaseDati}}); },
       EsitoRecupero::BaseDatiNonValida},
      {"the program's database without ElencoGiustif",
       [&](const fs::path& a) { creaZip(a, {{"Quinterell.mdb", senzaElencoGiustif}}); },
       EsitoRecupero::BaseDatiNonValida},
      {"disk full while extracting", [&](const fs::path& a) { writeBytes(a, bytesBuona); },
       EsitoRecupero::SpazioInsufficiente, std::errc::no_space_on_device},
      {"a write that fails while extracting", [&](const fs::path& a) { writeBytes(a, bytesBuona); },
       std::nullopt, std::errc::io_error},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    const fs::path archivio = cartella / "prova archivio è.zip";
    std::error_code ec;
    fs::remove(archivio, ec);
    caso.prepara(archivio);
    if (caso.guasto != std::errc{})
      impostaGuastoScrittura([&caso](std::uint64_t) { return std::make_error_code(caso.guasto); });
    if (caso.esito) {
      EXPECT_EQ(RecuperaBackup(richiesta(archivio, true)), *caso.esito);
    } else {
      EXPECT_THROW(RecuperaBackup(richiesta(archivio, true)), RuntimeError);
    }
    impostaGuastoScrittura({});
    EXPECT_TRUE(readBytes(baseDati) == baseDatiBytes);
    EXPECT_FALSE(fs::exists(cartella / CartellaCopiaBaseDati));
    nienteEstratto();
    soloBaseDati();
  }
}

// A restore refused before it makes its extraction folder has no part in a folder of that
// name already there: it stays as it was, with whatever it holds.
TEST_F(BackupZip, ARestoreRefusedBeforeExtractingLeavesAFolderOfThatNameAsItWas) {
  const fs::path appunti = cartella / CartellaEstrazione / "appunti.txt";
  const std::string corrente = readBytes(baseDati);
  struct Caso {
    const char* nome;
    std::function<void(const fs::path&)> prepara;
    EsitoRecupero esito;
  };
  const Caso casi[] = {
      {"missing archive", [](const fs::path&) {}, EsitoRecupero::ArchivioAssente},
      {"not a zip", [](const fs::path& a) { writeBytes(a, std::string(4096, 'x')); },
       EsitoRecupero::ArchivioDanneggiato},
      {"archive of another program", [](const fs::path& a) { creaZip(a, {{"leggimi.txt", "ciao"}}); },
       EsitoRecupero::BaseDatiAssente},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    const fs::path archivio = cartella / "prova.zip";
    std::error_code ec;
    fs::remove(archivio, ec);
    caso.prepara(archivio);
    fs::create_directories(appunti.parent_path());
    writeBytes(appunti, "dell'utente");
    EXPECT_EQ(RecuperaBackup(richiesta(archivio)), caso.esito);
    EXPECT_EQ(fs::is_regular_file(appunti) ? readBytes(appunti) : "(gone)", "dell'utente");
    EXPECT_TRUE(readBytes(baseDati) == corrente);
  }
}

TEST_F(BackupZip, ReplacedDatabaseStaysBesideTheRestoredOne) {
  const fs::path archivio = cartella / "QUINTERELL.zip";
  ASSERT_EQ(ScriviBackup(baseDati, archivio.string()), EsitoBackup::Eseguito);
  const std::string salvata = readBytes(baseDati);
  aggiungiDocumento("000002");
  const std::string corrente = readBytes(baseDati);

  // Just before the rename: a copy of the database being replaced is there.
  bool visto = false;
  impostaPassoRecupero([&](std::string_view passo) {
    if (passo != "recupero:copia") return;
    visto = true;
    EXPECT_TRUE(readBytes(CopiaInCorso(baseDati)) == corrente);
    EXPECT_TRUE(readBytes(baseDati) == corrente);
  });
  ASSERT_EQ(RecuperaBackup(richiesta(archivio)), EsitoRecupero::Eseguito);
  EXPECT_TRUE(visto);
  EXPECT_TRUE(readBytes(baseDati) == salvata);
  // After it, for the next start to find should the restored one not open.
  EXPECT_EQ(BaseDatiPrimaDelRecupero(baseDati), sostituita);
  EXPECT_TRUE(readBytes(sostituita) == corrente);
  baseDatiESostituita();

  // A failure at either point: the database as it was, and the copy the earlier restore
  // kept too.
  impostaPassoRecupero({});
  aggiungiDocumento("000003");
  const std::string ultima = readBytes(baseDati);
  for (const char* guasto : {"recupero:estratto", "recupero:copia"}) {
    SCOPED_TRACE(guasto);
    impostaPassoRecupero([guasto](std::string_view passo) {
      if (passo == guasto) throw RuntimeError(errors::DeviceIOError, "guasto");
    });
    EXPECT_THROW(RecuperaBackup(richiesta(archivio)), RuntimeError);
    EXPECT_TRUE(readBytes(baseDati) == ultima);
    EXPECT_TRUE(readBytes(sostituita) == corrente);
    baseDatiESostituita();
    nienteEstratto();
  }

  // A start that has opened the restored database lets the copy go.
  ScartaBaseDatiPrimaDelRecupero(baseDati);
  soloBaseDati();
}

TEST_F(BackupZip, AnOlderDatabaseOfTheProgramIsRestored) {
  // The oldest structure the start-up brings up to date.
  testing::TempFolder appoggio;
  database::prova::CreaBaseDatiPrecedente(appoggio / "Quinterell.mdb", database::PassoStruttura::DB310);
  const std::string vecchia = readBytes(appoggio / "Quinterell.mdb");
  const fs::path archivio = cartella / "vecchio.zip";
  creaZip(archivio, {{"Quinterell.mdb", vecchia}});
  ASSERT_EQ(RecuperaBackup(richiesta(archivio)), EsitoRecupero::Eseguito);
  EXPECT_TRUE(readBytes(baseDati) == vecchia);
}

// A restore after a reinstallation, the very case a backup exists for: the program's own
// backup of a database of some 80 MB restored over the new installation's empty database,
// whose small size says nothing about the backup. The database comes back whole.
class RecuperoSuNuovaInstallazione : public BackupZip {};

TEST_F(RecuperoSuNuovaInstallazione, TheProgramsOwnBackupOfALargeDatabaseComesBackWhole) {
  constexpr std::uintmax_t MB = std::uintmax_t{1} << 20;
  {
    db::Connection c;
    c.open(baseDati, PasswordBaseDati);
    db::Transaction scrittura(c);
    c.execute(
        "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 180000)"
        " INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, TipoGiustif,"
        " NumFattura, Descrizione, Riferimento)"
        " SELECT 'A', 7, printf('%06d', i), '9999', 1, 'F/' || i, printf('Materiale didattico %0180d', i),"
        " printf('Fornitore %0190d', i * 7) FROM n");
    scrittura.commit();
  }
  ASSERT_GT(fs::file_size(baseDati), 75 * MB);
  const fs::path archivio = cartella / "QUINTERELL.zip";
  ASSERT_EQ(ScriviBackup(baseDati, archivio.string()), EsitoBackup::Eseguito);
  const std::string salvata = readBytes(baseDati);

  fs::remove(baseDati);
  database::prova::copiaBaseDatiCorrente(baseDati);
  ASSERT_LT(fs::file_size(baseDati), 4 * MB);
  ASSERT_EQ(RecuperaBackup(richiesta(archivio)), EsitoRecupero::Eseguito);
  EXPECT_TRUE(readBytes(baseDati) == salvata);
  baseDatiESostituita();
}

// An archive made to fill the disk: an entry that states more than a database of the
// program can be is refused before a byte is written, and one that gives more than it
// states is stopped there.
TEST_F(BackupZip, AnEntryLargerThanItMayBeIsNotWritten) {
  struct Caso {
    const char* nome;
    std::string contenuto;
    std::uint32_t dichiarata;
    EsitoRecupero esito;
  };
  const Caso casi[] = {
      {"stated near 4 GB", "poche righe", 0xFFFFFF00u, EsitoRecupero::TroppoGrande},
      {"stated a byte over 2 GB", "poche righe", (2u << 30) + 1, EsitoRecupero::TroppoGrande},
      {"8 MB of zeros stated as 4 KB", std::string(8 << 20, '\0'), 4096, EsitoRecupero::ArchivioDanneggiato},
  };
  const std::string corrente = readBytes(baseDati);
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    const fs::path archivio = cartella / "bomba.zip";
    creaZip(archivio, {{"Quinterell.mdb", caso.contenuto}});
    dichiaraDimensione(archivio, caso.dichiarata);
    std::optional<std::uint64_t> scritti;
    impostaGuastoScrittura([&](std::uint64_t giaScritti) {
      scritti = std::max(scritti.value_or(0), giaScritti);
      return std::error_code();
    });
    EXPECT_EQ(RecuperaBackup(richiesta(archivio)), caso.esito);
    impostaGuastoScrittura({});
    EXPECT_FALSE(scritti.has_value()) << *scritti;
    EXPECT_TRUE(readBytes(baseDati) == corrente);
    soloBaseDati();
    nienteEstratto();
  }
}

// An entry within every size limit that is no database of the program: its first page
// does not open with the password, so it is refused before the rest is written.
TEST_F(BackupZip, AnEntryIsRefusedAtItsFirstPageWhenThatDoesNotOpen) {
  const std::string corrente = readBytes(baseDati);
  std::string altraPassword;
  {
    testing::TempFolder appoggio;
    db::Connection c;
    c.open(appoggio / "Altra.mdb", "un'altra", db::Mode::Shared, db::Create::IfMissing);
    c.execute("CREATE TABLE Prova (Codice INTEGER PRIMARY KEY)");
    c.close();
    altraPassword = readBytes(appoggio / "Altra.mdb");
  }
  struct Caso {
    const char* nome;
    std::string contenuto;
  };
  const Caso casi[] = {
      {"16 MB of zeros", std::string(16 << 20, '\0')},
      {"16 MB of text", std::string(16 << 20, 'z')},
      {"a database of another password followed by 16 MB of zeros",
       std::string(16 << 20, '\0').replace(0, altraPassword.size(), altraPassword)},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    const fs::path archivio = cartella / "bomba.zip";
    creaZip(archivio, {{"Quinterell.mdb", caso.contenuto}});
    std::uint64_t scritti = 0;
    impostaGuastoScrittura([&](std::uint64_t giaScritti) {
      scritti = std::max(scritti, giaScritti);
      return std::error_code();
    });
    EXPECT_EQ(RecuperaBackup(richiesta(archivio)), EsitoRecupero::BaseDatiNonValida);
    impostaGuastoScrittura({});
    EXPECT_LT(scritti, std::uint64_t{1} << 20);
    EXPECT_TRUE(readBytes(baseDati) == corrente);
    nienteEstratto();
    soloBaseDati();
  }
}

// A backup or a restore killed half-way leaves its hidden temporary files, and the restore
// its extraction folder: the next backup to that archive, and the start-up's sweep of the
// program and database folders, remove them.
TEST_F(BackupZip, WhatKilledWritersLeftIsRemovedByTheNextWriterOrTheStartUp) {
  const fs::path cartellaBackup = cartella / "backup";
  fs::create_directory(cartellaBackup);
  const std::string percorsoBackup = (cartellaBackup / "copia.zip").string();
  ASSERT_EQ(ScriviBackup(baseDati, percorsoBackup), EsitoBackup::Eseguito);
  const fs::path archivio = cartellaBackup / "copia.zip";
  const std::vector<std::string> programma = contenuto(cartella.path());

  uccisoDurante([&] {
    impostaGuastoScrittura(uccideAllaScrittura());
    ScriviBackup(baseDati, percorsoBackup);
  });
  ASSERT_EQ(contenuto(cartellaBackup).size(), 2u);
  ASSERT_EQ(ScriviBackup(baseDati, percorsoBackup), EsitoBackup::Eseguito);
  EXPECT_EQ(contenuto(cartellaBackup), std::vector<std::string>{"copia.zip"});

  // A restore killed while it extracts; the copies beside the database and in the program
  // folder that other work makes, killed too.
  uccisoDurante([&] {
    impostaGuastoScrittura(uccideAllaScrittura());
    RecuperaBackup(richiesta(archivio));
  });
  for (const fs::path& copia :
       {fs::path(baseDati.string() + "_IMPORT"), cartella / "VordanBU01012026120000Quinterell.mdb"})
    uccisoDurante([&] {
      (void)text::replaceFileWith(copia, [&](const fs::path& temporaneo) {
        fs::copy_file(baseDati, temporaneo, fs::copy_options::overwrite_existing);
        ucciditi();
        return std::error_code();
      }, text::Links::Replace);
    });
  ASSERT_TRUE(fs::exists(cartella / CartellaEstrazione));
  ASSERT_EQ(contenuto(cartellaDB).size(), 3u);
  ASSERT_EQ(contenuto(cartella.path()).size(), programma.size() + 2);

  PulisciFileAbbandonati(cartella.path(), baseDati, true);
  EXPECT_EQ(contenuto(cartella.path()), programma);
  soloBaseDati();
}

TEST_F(BackupZip, DatabaseInUseIsNeitherSavedNorReplaced) {
  const fs::path archivio = cartella / "QUINTERELL.zip";
  ASSERT_EQ(ScriviBackup(baseDati, archivio.string()), EsitoBackup::Eseguito);
  const std::string bytesArchivio = readBytes(archivio);
  aggiungiDocumento("000002");
  const std::string corrente = readBytes(baseDati);

  db::Connection altraPostazione;
  altraPostazione.open(baseDati, PasswordBaseDati, db::Mode::Shared);
  for (int prova = 0; prova < 2; ++prova) {
    try {
      if (prova == 0)
        ScriviBackup(baseDati, archivio.string());
      else
        RecuperaBackup(richiesta(archivio, true));
      ADD_FAILURE() << prova;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), 3045) << prova;
    }
  }
  EXPECT_TRUE(readBytes(archivio) == bytesArchivio);
  EXPECT_TRUE(readBytes(baseDati) == corrente);
  EXPECT_FALSE(fs::exists(cartella / CartellaCopiaBaseDati));
}

TEST_F(BackupZip, RestoreIntoFoldersThatCannotBeWrittenRaisesWithTheDatabaseUntouched) {
  const testing::SoloPermessiDelProprietario soloProprietario;  // root included
  const fs::path archivio = cartella / "QUINTERELL.zip";
  ASSERT_EQ(ScriviBackup(baseDati, archivio.string()), EsitoBackup::Eseguito);
  aggiungiDocumento("000002");
  const std::string corrente = readBytes(baseDati);
  const auto solaLettura = fs::perms::owner_read | fs::perms::owner_exec;
  for (const fs::path& cartellaBloccata : {cartellaDB, cartella.path()}) {
    for (bool conservaCopia : {false, true}) {
      SCOPED_TRACE(cartellaBloccata.string() + (conservaCopia ? " keeping a copy" : ""));
      fs::remove_all(cartella / CartellaEstrazione);  // the extraction folder is made anew
      fs::permissions(cartellaBloccata, solaLettura);
      try {
        RecuperaBackup(richiesta(archivio, conservaCopia));
        ADD_FAILURE();
      } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 70) << e.what();
      }
      fs::permissions(cartellaBloccata, fs::perms::owner_all);
      EXPECT_TRUE(readBytes(baseDati) == corrente);
      soloBaseDati();
      nienteEstratto();
    }
  }
}

}  // namespace
}  // namespace vordan::maintenance
