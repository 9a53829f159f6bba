// The emptying commands as the user meets them (question, dated copy, exclusive reopening,
// closing message) and what a failure on the way leaves; then the window driven by hand.
#include <QListWidget>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "comandi_form.h"
#include "maintenance/frm_svuota_db.h"
#include "maintenance/svuota_comandi.h"
#include "platform/db/errors.h"
#include "test_svuota_prova.h"

namespace vordan::maintenance {
namespace {

namespace fs = std::filesystem;
using database::prova::Righe;
using forms::Answer;
using forms::Buttons;
using forms::Icon;
using testing::readBytes;
using testing::writeBytes;

constexpr const char* NomeCopia = "VordanBU05032014090703Quinterell.mdb";
constexpr const char* MsgFallimento =
    "Si è verificato un errore in fase di svuotamento della base dati.\r\n"
    "Ritentare l'operazione, se il problema permane contattare l'assistenza tecnica riportando questo "
    "messaggio.";

class ComandiSvuotamento : public testing::ArchivioSvuotamento {
 protected:
  std::string messaggioCopia() const {
    std::string folder = cartella.path().string();
    while (folder.back() == '/') folder.pop_back();
    return std::string("E' stato creato il file di backup \r\n") + NomeCopia + "\r\n all'interno della cartella \r\n" +
           folder;
  }
  // The bytes of the database as they stand, read with the file closed.
  std::string bytesBaseDati() {
    connessione().close();
    std::string byte = readBytes(percorso);
    connessione().open(percorso, PasswordBaseDati, db::Mode::Exclusive);
    return byte;
  }
  std::vector<std::string> testi() const {
    std::vector<std::string> t;
    for (const auto& m : rt.messages) t.push_back(m.text);
    return t;
  }
  std::vector<std::string> copie() const {
    std::vector<std::string> nomi;
    for (const auto& voce : fs::directory_iterator(cartella.path()))
      if (voce.path().filename().string().rfind("VordanBU", 0) == 0) nomi.push_back(voce.path().filename().string());
    return nomi;
  }
};

// Day, month, year, then the time on 24 hours, every part on two digits (the year on four).
TEST(NomeCopiaSvuotamento, DateThenTimeOnTwentyFourHours) {
  struct Caso {
    int anno, mese, giorno, ora, minuto, secondo;
    const char* nome;
  };
  const Caso casi[] = {
      {2014, 3, 5, 9, 7, 3, "VordanBU05032014090703Quinterell.mdb"},
      {2026, 12, 31, 23, 59, 58, "VordanBU31122026235958Quinterell.mdb"},
      {2020, 1, 1, 0, 0, 0, "VordanBU01012020000000Quinterell.mdb"},
  };
  for (const Caso& c : casi)
    EXPECT_EQ(NomeCopiaSvuotamento(*Date::fromParts(c.anno, c.mese, c.giorno, c.ora, c.minuto, c.secondo)), c.nome);
}

TEST_F(ComandiSvuotamento, EachCommandCopiesTheDatabaseFirstAndReopensItExclusively) {
  struct Caso {
    const char* nome;
    EsitoComando (*comando)();
    const char* domanda;
    const char* titolo;
    std::vector<std::string> dopoCopia;
    const char* quoteRimaste;
  };
  const Caso casi[] = {
      {"dossiers", [] { return ComandoElimina({"P1"}); },
       "Confermando l'operazione verrà effettuata la cancellazione di tutte le quote parti legate alle pratiche "
       "selezionate. Procedere?",
       "Svuotamento base dati",
       {"Verrà ora ricalcolata la disponibilità residua dei giustificativi collegati alle pratiche selezionate.",
        "Operazione di svuotamento completata"},
       "6"},
      {"CIF years", [] { return ComandoEliminaAnnualita({""}, {2005, 2006}); },
       "Confermando l'operazione verrà effettuata la cancellazione di tutte le quote parti CIF legate alle "
       "annualità selezionate. Procedere?",
       "Svuotamento base dati",
       {"Verrà ora ricalcolata la disponibilità residua dei giustificativi collegati alle pratiche selezionate.",
        "Operazione di svuotamento completata"},
       "9"},
      {"whole database", [] { return ComandoSvuotaDB(); }, "Procedere con lo svuotamento della base dati?",
       "Cancellazione giustificativi e quote parte", {"Svuotamento effettuato."}, "0"},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    ricomincia();
    const std::string prima = bytesBaseDati();
    connessione().close();
    stato().gTipoInstallazione = "Multiutenza";
    ConnettiDB("ADO");  // a shared connection: the command makes it exclusive

    EXPECT_EQ(caso.comando(), EsitoComando::Completato);

    std::vector<std::string> attesi = {caso.domanda, messaggioCopia()};
    attesi.insert(attesi.end(), caso.dopoCopia.begin(), caso.dopoCopia.end());
    EXPECT_EQ(testi(), attesi);
    EXPECT_EQ(rt.messages[0].title, caso.titolo);
    EXPECT_EQ(rt.messages[0].buttons, Buttons::YesNo);
    EXPECT_EQ(readBytes(cartella / NomeCopia), prima);  // the database as it was before
    EXPECT_EQ(copie().size(), 1u);
    ASSERT_TRUE(connessione().isOpen());
    EXPECT_EQ(connessione().mode(), db::Mode::Exclusive);
    EXPECT_EQ(righe("SELECT count(*) FROM GiustifCorsi").at(0).at(0), caso.quoteRimaste);
    EXPECT_FALSE(rt.hourglass());
  }
}

// Started with DEBUG, the dossier and year commands name each entry of the deletion list,
// by its position from 0, after the copy and before the recomputation; empty entries too.
TEST_F(ComandiSvuotamento, UnderDebugEachListedEntryIsNamed) {
  const std::string avviso =
      "Verrà ora ricalcolata la disponibilità residua dei giustificativi collegati alle pratiche selezionate.";
  struct Caso {
    const char* nome;
    EsitoComando (*comando)();
    std::vector<std::string> voci;
  };
  const Caso casi[] = {
      {"dossiers", [] { return ComandoElimina({"P1", "P3"}); }, {"0 - P1", "1 - P3"}},
      {"CIF years", [] { return ComandoEliminaAnnualita({"", "P2"}, {2005}); }, {"0 - ", "1 - P2"}},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    ricomincia();
    stato().gRigaComando = "DEBUG";
    EXPECT_EQ(caso.comando(), EsitoComando::Completato);
    stato().gRigaComando.clear();
    const std::vector<std::string> t = testi();
    const auto copia = std::find(t.begin(), t.end(), messaggioCopia());
    const auto notizia = std::find(t.begin(), t.end(), avviso);
    ASSERT_NE(copia, t.end());
    ASSERT_NE(notizia, t.end());
    std::vector<std::string> voci;
    for (auto m = copia + 1; m != notizia; ++m)
      if (m->find(" - ") != std::string::npos) voci.push_back(*m);
    EXPECT_EQ(voci, caso.voci);
  }
}

TEST_F(ComandiSvuotamento, NoChangesNothingAndTakesNoCopy) {
  const Righe prima = documenti();
  rt.queueAnswer(Answer::No);
  EXPECT_EQ(ComandoElimina({"P1"}), EsitoComando::Annullato);
  rt.queueAnswer(Answer::No);
  EXPECT_EQ(ComandoEliminaAnnualita({""}, {2005}), EsitoComando::Annullato);
  rt.queueAnswer(Answer::No);
  EXPECT_EQ(ComandoSvuotaDB(), EsitoComando::Annullato);
  EXPECT_EQ(rt.messages.size(), 3u);
  EXPECT_TRUE(copie().empty());
  EXPECT_EQ(documenti(), prima);
  EXPECT_EQ(righe("SELECT count(*) FROM GiustifCorsi").at(0).at(0), "11");
}

// Whatever fails before the deletions (the copy, the exclusive reopening) or during them,
// the user is told, nothing is deleted and the connection is open again.
TEST_F(ComandiSvuotamento, AFailureIsToldAndDeletesNothing) {
  struct Caso {
    const char* nome;
    long numero;
    db::Mode modoDopo;
  };
  const Caso casi[] = {
      {"a CLIENT connects while the copy is taken", db::errors::FileInUse, db::Mode::Shared},
      {"the copy's name is taken by a read-only file", 70, db::Mode::Exclusive},
      {"the program folder is read-only", 70, db::Mode::Exclusive},
      {"a document with no total stops the recomputation", 94, db::Mode::Exclusive},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    const std::string nome = caso.nome;
    if (nome == "the program folder is read-only" && ::geteuid() == 0) continue;  // root writes anyway
    ricomincia();
    db::Connection cliente;
    if (nome.rfind("a CLIENT", 0) == 0) {
      rt.onMessage = [&](const forms::RecordedMessage& m) {
        if (m.text.rfind("E' stato creato il file di backup", 0) == 0) cliente.open(percorso, PasswordBaseDati);
      };
    } else if (nome.find("read-only file") != std::string::npos) {
      writeBytes(cartella / NomeCopia, "copia precedente");
      fs::permissions(cartella / NomeCopia, fs::perms::owner_read);
    } else if (nome.find("folder") != std::string::npos) {
      fs::permissions(cartella.path(), fs::perms::owner_read | fs::perms::owner_exec);
    } else {
      esegui("UPDATE ElencoGiustif SET ImportoTotaleEuro = NULL WHERE ProgrGiustificativo = '000003'");
    }
    const Righe primaDocumenti = documenti();
    const Righe primaSede = quoteSede();

    const bool ricalcolo = caso.numero == 94;  // only the commands that recompute meet it
    for (int comando = 0; comando < 3; ++comando) {
      SCOPED_TRACE(comando);
      if (comando == 1 && ricalcolo) continue;
      rt.clearRecord();
      if (comando == 0)
        EXPECT_EQ(ComandoElimina({"P1"}), EsitoComando::Fallito);
      else if (comando == 1)
        EXPECT_EQ(ComandoSvuotaDB(), EsitoComando::Fallito);
      else
        EXPECT_EQ(ComandoEliminaAnnualita({""}, {2005}), EsitoComando::Fallito);
      const auto errore = std::find_if(rt.messages.begin(), rt.messages.end(),
                                       [](const auto& m) { return m.title == "Errore"; });
      ASSERT_NE(errore, rt.messages.end());
      EXPECT_EQ(errore->text.rfind("Errore " + std::to_string(caso.numero) + "\r\n", 0), 0u) << errore->text;
      EXPECT_EQ(errore->icon, Icon::Critical);
      // The dossier and year commands add their advice; the whole-database one ends at the error.
      EXPECT_EQ(rt.messages.back().text, comando != 1 ? std::string(MsgFallimento) : errore->text);
      const std::vector<std::string> t = testi();
      EXPECT_EQ(std::count(t.begin(), t.end(), "RESUME"), 0);  // asked under DEBUG only
      EXPECT_FALSE(rt.hourglass());
      ASSERT_TRUE(connessione().isOpen());
      EXPECT_EQ(connessione().mode(), caso.modoDopo);
      EXPECT_EQ(documenti(), primaDocumenti);
      EXPECT_EQ(quoteSede(), primaSede);
      EXPECT_EQ(righe("SELECT count(*) FROM GiustifCorsi").at(0).at(0), "11");
    }
    if (nome.find("read-only file") != std::string::npos) {
      EXPECT_EQ(readBytes(cartella / NomeCopia), "copia precedente");
    }
    rt.onMessage = nullptr;
    fs::permissions(cartella.path(), fs::perms::owner_all);
  }
}

// Started with DEBUG, a failed step is told and then "RESUME" asks: Retry runs the step again,
// which here succeeds with its cause gone; Cancel gives the command up as without DEBUG.
TEST_F(ComandiSvuotamento, UnderDebugAFailedStepCanBeRunAgainOrGivenUp) {
  struct Caso {
    const char* nome;
    bool copia;  // the copy fails; else the recomputation
    EsitoComando (*comando)();
    Answer risposta;
    EsitoComando esito;
    const char* quoteRimaste;
  };
  const Caso casi[] = {
      {"copy, run again", true, [] { return ComandoElimina({"P1"}); }, Answer::Retry, EsitoComando::Completato, "6"},
      {"copy, given up", true, [] { return ComandoElimina({"P1"}); }, Answer::Cancel, EsitoComando::Fallito, "11"},
      {"whole database copy, run again", true, [] { return ComandoSvuotaDB(); }, Answer::Retry,
       EsitoComando::Completato, "0"},
      {"recomputation, run again", false, [] { return ComandoElimina({"P1"}); }, Answer::Retry,
       EsitoComando::Completato, "6"},
      {"recomputation, given up", false, [] { return ComandoEliminaAnnualita({""}, {2005}); }, Answer::Cancel,
       EsitoComando::Fallito, "11"},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    ricomincia();
    if (caso.copia) {
      writeBytes(cartella / NomeCopia, "copia precedente");
      fs::permissions(cartella / NomeCopia, fs::perms::owner_read);
    } else {
      esegui("UPDATE ElencoGiustif SET ImportoTotaleEuro = NULL WHERE ProgrGiustificativo = '000003'");
    }
    // The developer answers the question, removing the cause first when running it again.
    rt.onMessage = [&](const forms::RecordedMessage& m) {
      if (m.text != "RESUME") return;
      rt.queueAnswer(caso.risposta);
      if (caso.risposta != Answer::Retry) return;
      if (caso.copia)
        fs::remove(cartella / NomeCopia);
      else
        esegui("UPDATE ElencoGiustif SET ImportoTotaleEuro = 100 WHERE ProgrGiustificativo = '000003'");
    };
    rt.queueAnswer(Answer::Yes);
    stato().gRigaComando = "DEBUG";
    EXPECT_EQ(caso.comando(), caso.esito);
    stato().gRigaComando.clear();
    rt.onMessage = nullptr;

    const std::vector<std::string> t = testi();
    const auto errore = std::find_if(rt.messages.begin(), rt.messages.end(),
                                     [](const auto& m) { return m.title == "Errore"; });
    ASSERT_NE(errore, rt.messages.end());
    EXPECT_EQ(errore->text.rfind(caso.copia ? "Errore 70\r\n" : "Errore 94\r\n", 0), 0u) << errore->text;
    const auto resume = errore + 1;
    ASSERT_NE(resume, rt.messages.end());
    EXPECT_EQ(resume->text, "RESUME");
    EXPECT_EQ(resume->buttons, Buttons::RetryCancel);
    EXPECT_EQ(std::count(t.begin(), t.end(), "RESUME"), 1);
    if (caso.esito == EsitoComando::Fallito) {
      EXPECT_EQ(t.back(), MsgFallimento);
    }
    EXPECT_EQ(righe("SELECT count(*) FROM GiustifCorsi").at(0).at(0), caso.quoteRimaste);
    ASSERT_TRUE(connessione().isOpen());
    EXPECT_FALSE(rt.hourglass());
  }
}

// --- The window.

QTableWidget* griglia(forms::Form& f, const char* nome) { return f.control<QTableWidget>(nome); }

std::vector<std::string> colonnaPratiche(QTableWidget* g) {
  std::vector<std::string> numeri;
  for (int r = 0; r < g->rowCount(); ++r) numeri.push_back(forms::fromQt(g->item(r, 0)->text()));
  return numeri;
}

using Pratiche = std::vector<std::string>;

TEST_F(ComandiSvuotamento, TheWindowBuildsTheDeletionListAndEmptiesTheChosenDossiers) {
  int pratichePrima = 0;
  rt.onModal([&](forms::Form& f) {
    EXPECT_EQ(f.objectName().toStdString(), "FrmSvuotaDB");
    QTableWidget* pratiche = griglia(f, "GrdPratica");
    QTableWidget* daCancellare = griglia(f, "GrdPraticaCanc");
    auto* anni = f.control<QListWidget>("lstAnnualita");
    ASSERT_TRUE(pratiche && daCancellare && anni);
    pratichePrima = pratiche->rowCount();
    EXPECT_EQ(colonnaPratiche(pratiche), (Pratiche{"P1", "P3", "P2"}));
    ASSERT_EQ(anni->count(), 2);
    EXPECT_EQ(forms::fromQt(anni->item(0)->text()), "Dal 01/09/2005 al 31/08/2006");
    EXPECT_EQ(anni->item(0)->data(Qt::UserRole).toLongLong(), 2005);

    // Nothing listed yet: the commands that need a choice say so.
    prova::clicca(f, "CmdCanc");
    prova::clicca(f, "CmdElimina");
    prova::scegliScheda(f, "SSTab1", 1);
    prova::clicca(f, "CmdEliminaAnnualita");
    prova::scegliScheda(f, "SSTab1", 0);
    EXPECT_EQ(testi(), (std::vector<std::string>{"Selezionare almeno una pratica prima di premere il tasto.",
                                                 "Selezionare almeno un' annualità prima di premere il tasto."}));
    EXPECT_EQ(rt.messages[0].icon, Icon::Information);

    pratiche->setCurrentCell(2, 3);
    emit pratiche->cellDoubleClicked(2, 3);  // P2
    pratiche->setCurrentCell(0, 1);
    prova::clicca(f, "CmdIns");  // P1
    prova::clicca(f, "CmdIns");  // P1 again: listed once
    EXPECT_EQ(colonnaPratiche(daCancellare), (Pratiche{"P1", "P2"}));
    prova::clicca(f, "CmdInsT");
    prova::clicca(f, "CmdInsT");
    EXPECT_EQ(colonnaPratiche(daCancellare), (Pratiche{"P1", "P3", "P2"}));
    daCancellare->setCurrentCell(1, 0);
    prova::clicca(f, "CmdCanc");  // P3
    EXPECT_EQ(colonnaPratiche(daCancellare), (Pratiche{"P1", "P2"}));
    prova::clicca(f, "cmdCancT");
    EXPECT_EQ(daCancellare->rowCount(), 0);

    pratiche->setCurrentCell(0, 0);
    prova::clicca(f, "CmdIns");  // P1
    rt.clearRecord();
    prova::clicca(f, "CmdElimina");
    EXPECT_EQ(rt.messages.back().text, "Operazione di svuotamento completata");
    EXPECT_EQ(colonnaPratiche(pratiche), (Pratiche{"P3", "P2"}));
    EXPECT_EQ(daCancellare->rowCount(), 0);  // P1 has no shares left
    // The list was emptied: the next command has nothing to work on.
    rt.clearRecord();
    prova::clicca(f, "CmdElimina");
    EXPECT_EQ(testi(), std::vector<std::string>{"Selezionare almeno una pratica prima di premere il tasto."});

    // The year list is read again after its command.
    prova::scegliScheda(f, "SSTab1", 1);
    anni->item(0)->setSelected(true);
    prova::clicca(f, "CmdEliminaAnnualita");
    ASSERT_EQ(anni->count(), 1);
    EXPECT_EQ(anni->item(0)->data(Qt::UserRole).toLongLong(), 2006);

    prova::scegliScheda(f, "SSTab1", 2);
    prova::clicca(f, "CmdSvuotaDB");
    EXPECT_EQ(pratiche->rowCount(), 0);
    EXPECT_EQ(anni->count(), 1);  // until the window opens again
    prova::clicca(f, "cmdAnnul");
    EXPECT_FALSE(f.isLoaded());
  });
  MostraFrmSvuotaDB();
  EXPECT_EQ(pratichePrima, 3);
  EXPECT_EQ(righe("SELECT count(*) FROM ElencoGiustif").at(0).at(0), "0");
  EXPECT_EQ(copie().size(), 1u);  // three commands in the same second: one name, replaced
}

// The reads after a successful dossier or year command are that command's: a failure is
// told under its name and ends it there, the lists showing what they showed. A read of
// the deletion grid that fails later is told without the hourglass over it.
TEST_F(ComandiSvuotamento, AReadAfterACommandIsToldUnderTheCommandsName) {
  struct Caso {
    const char* comando;
    int scheda;          // the page of the window that holds it
    const char* guasto;  // run once the command has told its success
    const char* messaggio;
  };
  const Caso casi[] = {
      {"CmdElimina", 0, "DROP VIEW QryRiepilogo", "Errore in Form.FrmSvuotaDB::CmdElimina_Click :"},
      {"CmdEliminaAnnualita", 1, "ALTER TABLE RegimeContabile RENAME TO RegimeAltrove",
       "Errore in Form.FrmSvuotaDB::CmdEliminaAnnualita_Click :"},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.comando);
    ricomincia();
    rt.onMessage = [&](const forms::RecordedMessage& m) {
      if (m.text == "Operazione di svuotamento completata") esegui(caso.guasto);
    };
    rt.onModal([&](forms::Form& f) {
      QTableWidget* daCancellare = griglia(f, "GrdPraticaCanc");
      auto* anni = f.control<QListWidget>("lstAnnualita");
      griglia(f, "GrdPratica")->setCurrentCell(0, 0);
      prova::clicca(f, "CmdIns");  // P1
      prova::scegliScheda(f, "SSTab1", caso.scheda);
      anni->item(0)->setSelected(true);
      rt.clearRecord();
      prova::clicca(f, caso.comando);

      ASSERT_FALSE(rt.messages.empty());
      const auto& errore = rt.messages.back();
      EXPECT_EQ(errore.text.rfind(caso.messaggio, 0), 0u) << errore.text;
      EXPECT_NE(errore.text.find(" - "), std::string::npos) << errore.text;
      EXPECT_EQ(errore.title, "ERRORE");
      EXPECT_EQ(errore.icon, Icon::Critical);
      EXPECT_EQ(colonnaPratiche(daCancellare), (Pratiche{"P1"}));  // not read again
      EXPECT_EQ(anni->count(), 2);  // the failed read cleared nothing
      EXPECT_FALSE(rt.hourglass());

      if (caso.comando == std::string("CmdElimina")) {
        bool clessidraSulMessaggio = true;
        rt.onMessage = [&](const forms::RecordedMessage&) { clessidraSulMessaggio = rt.hourglass(); };
        rt.clearRecord();
        prova::clicca(f, "cmdCancT");
        ASSERT_EQ(rt.messages.size(), 1u);
        EXPECT_EQ(rt.messages[0].title, "Errore");
        EXPECT_EQ(rt.messages[0].icon, Icon::Critical);
        EXPECT_FALSE(clessidraSulMessaggio);
        EXPECT_FALSE(rt.hourglass());
      }
      prova::clicca(f, "cmdAnnul");
    });
    MostraFrmSvuotaDB();
    rt.onMessage = nullptr;
  }
}

// A stand-alone installation whose file a CLIENT took while the copy was written: the
// connection cannot be given back at all, so the window closes after the message.
TEST_F(ComandiSvuotamento, TheWindowClosesWhenTheConnectionCannotBeReopened) {
  stato().gTipoInstallazione = "StandAlone";
  db::Connection cliente;
  rt.onMessage = [&](const forms::RecordedMessage& m) {
    if (m.text.rfind("E' stato creato il file di backup", 0) == 0) cliente.open(percorso, PasswordBaseDati);
  };
  bool chiusa = false;
  rt.onModal([&](forms::Form& f) {
    prova::scegliScheda(f, "SSTab1", 2);
    prova::clicca(f, "CmdSvuotaDB");
    chiusa = !f.isLoaded();
  });
  MostraFrmSvuotaDB();
  EXPECT_TRUE(chiusa);
  EXPECT_FALSE(connessione().isOpen());
  EXPECT_EQ(rt.messages.back().text.rfind("Errore 3045\r\n", 0), 0u);
  cliente.close();
  connessione().open(percorso, PasswordBaseDati);
  EXPECT_EQ(righe("SELECT count(*) FROM ElencoGiustif").at(0).at(0), "10");
}

}  // namespace
}  // namespace vordan::maintenance
