// A stand-alone start whose database cannot be opened, under Qt's own run time: each case
// runs in a child process that starts as the program does (its application, the Qt run
// time, the splash screen) and ends as it does (the application gone, then the process's
// own end, static objects included). The user, a timer in the child, reads each message box
// as it comes and presses its button; the parent reads what the user saw and how the
// process ended.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "altra_postazione.h"
#include "core/connessioni.h"
#include "core/titolo_applicazione.h"
#include "platform/forms/qt_runtime.h"
#include "platform/forms/runtime.h"
#include "platform/text/runtime_error.h"
#include "principale/avvio.h"
#include "principale/main_uscita.h"
#include "principale/mdi_main.h"
#include "programma_con_base_dati.h"
#include "permessi_proprietario.h"

namespace vordan::testing {
namespace {

namespace fs = std::filesystem;

constexpr char Separatore = '\x1e';

// Whether a splash screen is on the screen.
bool splashVisibile() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "SplashScreen" && w->isVisible()) return true;
  return false;
}

// The child's run: the program's start with the Qt run time, the user at every message box
// writing "title: text" (with " [splash]" when the splash screen is still up) to `uscita`.
[[noreturn]] void avvioReale(int uscita) {
  {
    int argc = 1;
    char nome[] = "vordan";
    char* argv[] = {nome, nullptr};
    QApplication app(argc, argv);
    forms::setDefaultTitle(std::string(TitoloApplicazione));
    forms::QtRunTime qt;
    forms::setRunTime(&qt);
    QTimer utente;
    QObject::connect(&utente, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible()) return;
      const std::string visto = box->windowTitle().toStdString() + ": " + box->text().toStdString() +
                                (splashVisibile() ? " [splash]" : "") + Separatore;
      (void)!::write(uscita, visto.data(), visto.size());
      QAbstractButton* bottone = box->defaultButton();
      if (bottone == nullptr) bottone = box->buttons().value(0);
      if (bottone != nullptr)
        bottone->click();
      else
        box->reject();
    });
    utente.start(10);
    try {
      Avvio avvio;
      avvio.load();
    } catch (const forms::EndProgram&) {
      ChiusuraOrdinata();
    } catch (const RuntimeError& e) {  // as the program's main reports it
      forms::MsgBox(std::to_string(e.number()) + " - " + e.description(), forms::Buttons::OK,
                    forms::Icon::Critical);
    } catch (...) {
      ::_exit(7);
    }
    chiudiCornicePrincipale();
    forms::setRunTime(nullptr);
  }
  std::exit(0);  // as the program's main returns
}

struct Esito {
  std::vector<std::string> visto;  // the message boxes: "title: text", " [splash]" when it was up
  bool uscitaPulita;     // ended by its own exit, with status 0
  std::string comeFinito;
};

class AvvioReale : public ProgrammaConBaseDati {
 protected:
  Esito avvia(const std::function<void()>& nelFiglio = {}) {
    int tubo[2];
    EXPECT_EQ(::pipe(tubo), 0);
    std::fflush(nullptr);
    const pid_t figlio = ::fork();
    if (figlio == 0) {
      ::close(tubo[0]);
      if (nelFiglio) nelFiglio();
      avvioReale(tubo[1]);
    }
    ::close(tubo[1]);
    Esito esito{};
    std::string letto;
    char buffer[512];
    for (ssize_t n; (n = ::read(tubo[0], buffer, sizeof buffer)) > 0;) letto.append(buffer, static_cast<std::size_t>(n));
    ::close(tubo[0]);
    for (std::size_t da = 0, a; (a = letto.find(Separatore, da)) != std::string::npos; da = a + 1)
      esito.visto.push_back(letto.substr(da, a - da));
    int stato = 0;
    ::waitpid(figlio, &stato, 0);
    esito.uscitaPulita = WIFEXITED(stato) && WEXITSTATUS(stato) == 0;
    esito.comeFinito = WIFSIGNALED(stato) ? "signal " + std::to_string(WTERMSIG(stato))
                                          : "exit " + std::to_string(WEXITSTATUS(stato));
    return esito;
  }
};

// Each file is told for what it is, with the splash screen gone, and the program ends
// cleanly; none is "other users connected". A file another program holds is.
TEST_F(AvvioReale, AStandAloneDatabaseThatCannotBeOpenedIsToldForWhatItIs) {
  const fs::path baseDati = percorsoBaseDati();
  const std::string iniziale = readBytes(baseDati);
  std::optional<AltraPostazione> altra;
  struct Caso {
    const char* nome;
    std::function<void()> prepara;
    std::vector<std::string> messaggi;  // the start of each message box
  };
  const Caso casi[] = {
      {"empty file", [&] { writeBytes(baseDati, ""); },
       {"Errore di inizializzazione: Errore 3343\nFormato di base dati non riconosciuto"}},
      {"random bytes", [&] { writeBytes(baseDati, std::string(8192, '\x5a')); },
       {"Errore di inizializzazione: Errore 3343\nFormato di base dati non riconosciuto"}},
      {"unreadable file", [&] { fs::permissions(baseDati, fs::perms::none); },
       {"Errore di inizializzazione: Errore 3051\nImpossibile aprire il file"}},
      {"read-only folder",
       [&] { fs::permissions(cartella.path(), fs::perms::owner_read | fs::perms::owner_exec); },
       {"Errore di inizializzazione: Errore 3051\nImpossibile aprire il file"}},
      {"held by another program", [&] { altra.emplace(baseDati, PasswordBaseDati, db::Mode::Exclusive); },
       {"Vordan - Multiutenza.: Errore 3045\n",
        std::string(TitoloApplicazione) + ": Esistono altri utenti connessi alla base dati. Impossibile procedere"}},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    caso.prepara();
    // The child, root or not, meets the permissions as the file's owner would.
    const Esito esito = avvia([] { const SoloPermessiDelProprietario senza(true); });
    altra.reset();
    fs::permissions(cartella.path(), fs::perms::owner_all);
    fs::permissions(baseDati, fs::perms::owner_read | fs::perms::owner_write);
    writeBytes(baseDati, iniziale);
    EXPECT_TRUE(esito.uscitaPulita) << esito.comeFinito;
    ASSERT_EQ(esito.visto.size(), caso.messaggi.size()) << ::testing::PrintToString(esito.visto);
    for (std::size_t i = 0; i < caso.messaggi.size(); ++i) {
      EXPECT_EQ(esito.visto[i].rfind(caso.messaggi[i], 0), 0u) << esito.visto[i];
      EXPECT_EQ(esito.visto[i].find("[splash]"), std::string::npos) << esito.visto[i];
    }
  }
}

}  // namespace
}  // namespace vordan::testing
