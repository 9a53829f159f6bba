// The test support itself: the copied test database must be indistinguishable from one the
// schema code creates, each copy must be its own; each test process must have temporary and
// settings folders of its own, gone when it ends.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base_dati_prova.h"
#include "core/connessioni.h"
#include "database/crea_base_dati.h"
#include "platform/db/connection.h"
#include "platform/settings/user_settings.h"
#include "temp_folder.h"

namespace vordan::database::prova {
namespace {

namespace fs = std::filesystem;

// Every object of the file with its definition, and every row of every table.
std::map<std::string, Righe> contenuto(db::Connection& c) {
  std::map<std::string, Righe> tutto;
  tutto["sqlite_master"] =
      righe(c, "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name");
  for (const auto& riga : righe(c, "SELECT name FROM sqlite_master WHERE type = 'table'")) {
    tutto[riga[0]] = righe(c, "SELECT * FROM \"" + riga[0] + "\" ORDER BY rowid");
  }
  return tutto;
}

TEST(BaseDatiProva, LaCopiaEComeUnaBaseCreataDalloSchema) {
  vordan::testing::TempFolder cartella;
  db::Connection creata;
  creata.open(cartella / "Creata.mdb", PasswordBaseDati, db::Mode::Shared, db::Create::IfMissing);
  creaBaseDatiCorrente(creata);

  BaseDatiProva copia;
  EXPECT_GT(contenuto(creata).size(), 10u);
  EXPECT_EQ(contenuto(copia.connessione), contenuto(creata));
  // Written since: the copy takes new rows and counters like any current database.
  copia.connessione.execute("INSERT INTO Operatore (GrupOpe, Operatore) VALUES ('A', 1)");
  EXPECT_EQ(righe(copia.connessione, "SELECT GrupOpe, Operatore FROM Operatore"),
            (Righe{{"A", "1"}}));
}

TEST(BaseDatiProva, LaCopiaSiApreSoloConLaPasswordDelProgramma) {
  vordan::testing::TempFolder cartella;
  copiaBaseDatiCorrente(cartella / "Quinterell.mdb");
  db::Connection c;
  EXPECT_ANY_THROW(c.open(cartella / "Quinterell.mdb", "altra", db::Mode::Shared));
  EXPECT_FALSE(c.isOpen());
  c.open(cartella / "Quinterell.mdb", PasswordBaseDati, db::Mode::Exclusive);
  EXPECT_EQ(c.scalar("SELECT count(*) FROM Operatore").number(), 0);
}

TEST(BaseDatiProva, OgniCopiaESuaENonCambiaLeSuccessive) {
  BaseDatiProva prima;
  prima.connessione.execute("INSERT INTO Operatore (GrupOpe, Operatore) VALUES ('A', 1)");
  BaseDatiProva seconda;  // made after the first was changed, while it is still open
  EXPECT_EQ(seconda.connessione.scalar("SELECT count(*) FROM Operatore").number(), 0);
  EXPECT_NE(prima.connessione.path(), seconda.connessione.path());
}

TEST(BaseDatiProva, UnFileEsistenteNonVieneSovrascritto) {
  vordan::testing::TempFolder cartella;
  vordan::testing::writeBytes(cartella / "Quinterell.mdb", "mio");
  EXPECT_ANY_THROW(copiaBaseDatiCorrente(cartella / "Quinterell.mdb"));
  EXPECT_EQ(vordan::testing::readBytes(cartella / "Quinterell.mdb"), "mio");
}

// --- the reversed order of unordered rows ---

// Whether a connection the process opens now reads unordered rows backwards.
bool righeSenzaOrdineAlContrario() {
  BaseDatiProva base;
  return base.connessione.scalar("PRAGMA reverse_unordered_selects").number() == 1;
}

TEST(OrdineInverso, LeConnessioniDelProcessoEDeiSuoiFigliLeggonoAlContrario) {
  EXPECT_TRUE(righeSenzaOrdineAlContrario());
  const pid_t figlio = ::fork();
  ASSERT_GE(figlio, 0);
  if (figlio == 0) ::_exit(righeSenzaOrdineAlContrario() ? 0 : 1);
  int stato = 0;
  ASSERT_EQ(::waitpid(figlio, &stato, 0), figlio);
  EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0) << stato;
}

// The switch belongs to the tests: the shipped program's sources read no variable for it.
TEST(OrdineInverso, IlProgrammaNonHaUnaVariabileCheLoAccenda) {
  const fs::path sorgenti = fs::path(VORDAN_SORGENTI_PROVA) / "src";
  ASSERT_TRUE(fs::is_directory(sorgenti)) << sorgenti;
  int letti = 0;
  for (const auto& voce : fs::recursive_directory_iterator(sorgenti)) {
    if (!voce.is_regular_file()) continue;
    ++letti;
    EXPECT_EQ(vordan::testing::readBytes(voce.path()).find("ORDINE_INVERSO"), std::string::npos)
        << voce.path();
  }
  EXPECT_GT(letti, 100);
}

// --- the process's own folders ---

std::string variabile(const char* nome) {
  const char* valore = std::getenv(nome);
  return valore ? valore : "";
}

bool dentro(const fs::path& file, const fs::path& cartella) {
  const auto f = fs::weakly_canonical(file).string();
  const auto c = fs::weakly_canonical(cartella).string();
  return f.size() > c.size() && f.compare(0, c.size(), c) == 0 && f[c.size()] == '/';
}

// Run by the case below in a child process: prints the child's folders, after leaving in
// them what a test may leave (settings, a read-only folder with a file in it).
TEST(AmbienteProcesso, DISABLED_StampaLeCartelle) {
  const fs::path temporanei = variabile("TMPDIR");
  if (temporanei.empty() || variabile("XDG_CONFIG_HOME").empty()) return;  // not isolated
  settings::SaveSetting("ProvaAmbiente", "Sezione", "Chiave", "valore");
  fs::create_directory(temporanei / "sola-lettura");
  vordan::testing::writeBytes(temporanei / "sola-lettura" / "file", "x");
  fs::permissions(temporanei / "sola-lettura", fs::perms::owner_read | fs::perms::owner_exec);
  printf("<%s|%s>\n", temporanei.c_str(), variabile("XDG_CONFIG_HOME").c_str());
}

// The folders a fresh run of this executable had: {TMPDIR, XDG_CONFIG_HOME}.
std::vector<std::string> cartelleDiUnAltroProcesso() {
  const std::string comando = fs::read_symlink("/proc/self/exe").string() +
                              " --gtest_also_run_disabled_tests"
                              " --gtest_filter=AmbienteProcesso.DISABLED_StampaLeCartelle";
  FILE* uscita = ::popen(comando.c_str(), "r");
  if (!uscita) return {};
  std::string testo;
  char blocco[512];
  while (const std::size_t letti = fread(blocco, 1, sizeof blocco, uscita))
    testo.append(blocco, letti);
  ::pclose(uscita);
  const auto inizio = testo.find('<');
  const auto separatore = testo.find('|', inizio);
  const auto fine = testo.find('>', separatore);
  if (inizio == std::string::npos || separatore == std::string::npos || fine == std::string::npos)
    return {};
  return {testo.substr(inizio + 1, separatore - inizio - 1),
          testo.substr(separatore + 1, fine - separatore - 1)};
}

TEST(AmbienteProcesso, OgniProcessoHaLeSueCartelleTolteAllaFine) {
  const auto primo = cartelleDiUnAltroProcesso();
  const auto secondo = cartelleDiUnAltroProcesso();
  ASSERT_EQ(primo.size(), 2u);
  ASSERT_EQ(secondo.size(), 2u);
  for (const auto& cartelle : {primo, secondo}) {
    EXPECT_NE(cartelle[0], variabile("TMPDIR"));
    EXPECT_NE(cartelle[1], variabile("XDG_CONFIG_HOME"));
    const fs::path delProcesso = fs::path(cartelle[0]).parent_path();
    EXPECT_EQ(fs::path(cartelle[1]).parent_path(), delProcesso);
    EXPECT_FALSE(fs::exists(delProcesso)) << delProcesso;
  }
  EXPECT_NE(primo[0], secondo[0]);
  EXPECT_NE(primo[1], secondo[1]);
}

TEST(AmbienteProcesso, TemporaneiEImpostazioniUtenteRestanoNelleCartelleDelProcesso) {
  const fs::path configurazione = variabile("XDG_CONFIG_HOME");
  ASSERT_FALSE(configurazione.empty());
  ASSERT_TRUE(fs::is_directory(configurazione));
  EXPECT_TRUE(dentro(configurazione, fs::path(variabile("TMPDIR")).parent_path()));
  EXPECT_TRUE(dentro(vordan::testing::TempFolder().path(), variabile("TMPDIR")));

  settings::SaveSetting("ProvaAmbiente", "Sezione", "Chiave", "valore");
  EXPECT_TRUE(fs::exists(configurazione / "FP" / "ProvaAmbiente.ini"));
  EXPECT_EQ(settings::GetSetting("ProvaAmbiente", "Sezione", "Chiave", ""), "valore");
}

}  // namespace
}  // namespace vordan::database::prova
