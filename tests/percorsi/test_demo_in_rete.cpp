// Two workstations on the demo: the demo folder as `scripts/run.sh --server` leaves it and
// the CLIENT folder `scripts/run.sh --client` prepares on its database, by the demo
// script's own functions. While the SERVER's program runs (a second process holding the
// database as its settings say), the CLIENT starts and reaches its main window; left
// stand-alone, the demo's program holds the database alone and the CLIENT is refused. And
// the demo's settings kept elsewhere through a link: the scripts write them where it leads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "altra_postazione.h"
#include "core/connessioni.h"
#include "core/stato_globale.h"
#include "comandi_form.h"
#include "percorso.h"

namespace vordan::percorsi {
namespace {

struct Rete {
  const char* nome;
  bool multiutenza;  // `--server` was run on the demo folder
};

void PrintTo(const Rete& r, std::ostream* os) { *os << r.nome; }

class DemoInRete : public Percorso, public ::testing::WithParamInterface<Rete> {};

TEST_P(DemoInRete, TheClientFolderOfTheScriptStartsBesideARunningServer) {
  ASSERT_NO_FATAL_FAILURE(primoAvvio());
  ASSERT_NO_FATAL_FAILURE(scarica(praticheDemo().front()));
  esci();

  const fs::path client = demo().parent_path() / (demo().filename().string() + " client");
  const std::string passi = std::string(GetParam().multiutenza ? "demo_multiutenza \"$1\" && " : "") +
                            "prepara_cartella_client \"$2\" \"$1\"";
  const std::string comando = "cd '" + std::string(VORDAN_SORGENTI_PROVA) +
                              "' && bash -c 'source scripts/demo.sh && " + passi + "' x '" +
                              demo().string() + "' '" + client.string() + "'";
  ASSERT_EQ(std::system(comando.c_str()), 0) << comando;
  ASSERT_TRUE(fs::exists(client / "reports"));
  ASSERT_FALSE(fs::exists(client / "Quinterell.mdb"));

  // The SERVER's program, running: it holds the database shared on a multi-user
  // installation, alone on a stand-alone one.
  testing::AltraPostazione server(demo() / "Quinterell.mdb", PasswordBaseDati,
                                  GetParam().multiutenza ? db::Mode::Shared : db::Mode::Exclusive);
  resetStato();
  impostaCartellaProgramma(client);
  rt.clearRecord();
  if (GetParam().multiutenza) {
    // The database holds a dossier and no working one: the start offers the choice, which
    // the user leaves for now.
    istruisciControlloDatiCorsi();
    inFinestra("Selezion", [](forms::Form& f) { prova::clicca(f, "cmdAnnul"); });
  }
  const bool avviato = avvia();

  const std::string notizie = ::testing::PrintToString(this->notizie());
  if (GetParam().multiutenza) {
    ASSERT_TRUE(avviato) << notizie;
    EXPECT_EQ(stato().gRuoloPostazione, "CLIENT");
    EXPECT_EQ(fs::path(stato().gPercorsoDB), demo() / "Quinterell.mdb");
    EXPECT_EQ(notizie.find("3045"), std::string::npos) << notizie;
    EXPECT_EQ(notizie.find("utilizzato da un altro"), std::string::npos) << notizie;
    // The CLIENT's own connection reads the SERVER's data: the dossier it downloaded.
    ASSERT_TRUE(stato().gConnessione && stato().gConnessione->isOpen());
    EXPECT_NE(valore("SELECT count(*) FROM Corsi WHERE NumPratica = '" +
                     praticheDemo().front().numPratica + "'"),
              "0");
  } else {
    EXPECT_FALSE(avviato);
    EXPECT_TRUE(mostrato("Il file della base dati risulta essere già utilizzato da un altro applicativo."))
        << notizie;
  }
}

// The settings file of the demo folder kept elsewhere, the folder's name a link to it (the
// settings the workstations share): the scripts point its service addresses at their
// stand-in and make the installation multi-user where the link leads; the link stays.
class DemoCollegato : public Percorso {};

TEST_F(DemoCollegato, TheScriptsWriteTheSettingsWhereTheirLinkLeads) {
  const testing::TempFolder altrove;
  const fs::path ini = demo() / "Vordan.INI", condiviso = altrove / "Vordan.INI";
  fs::rename(ini, condiviso);
  fs::create_symlink(condiviso, ini);
  // The address of a service as the case's own stand-in set it: the script's has another port.
  const std::string prima = testing::readBytes(condiviso);
  const std::size_t inizio = prima.find("VERSIONE=");
  const std::string indirizzoPrima = prima.substr(inizio, prima.find('\r', inizio) - inizio);
  const std::string comando = "cd '" + std::string(VORDAN_SORGENTI_PROVA) +
                              "' && bash -c 'source scripts/standin.sh && avvia_standin \"$1\" \"$2/Vordan.INI\" && "
                              "ferma_standin && source scripts/demo.sh && demo_multiutenza \"$2\"' x '" +
                              std::string(VORDAN_BUILD_PROVA) + "' '" + demo().string() + "'";
  ASSERT_EQ(std::system(comando.c_str()), 0) << comando;

  EXPECT_TRUE(fs::is_symlink(ini)) << "the settings file's link became a file of its own";
  const std::string dopo = testing::readBytes(condiviso);
  EXPECT_EQ(dopo.find(indirizzoPrima), std::string::npos) << "the service addresses were not written where the link leads";
  EXPECT_NE(dopo.find("Tipo=Multiutenza\r\n"), std::string::npos) << dopo;
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoInRete,
                         ::testing::Values(Rete{"Multiutenza", true}, Rete{"StandAlone", false}),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace vordan::percorsi
