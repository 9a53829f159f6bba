// The first-run dialogs: installation type and database (Frm_Impostazioni), the
// workstation role (frmServerClient), their checks, help and exit, driven through the
// scripted run time as LeggiImpostazioniInstallazione shows them.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "comandi_form.h"
#include "cartella_temporanea.h"
#include "core/aiuto.h"
#include "core/cfileini.h"
#include "core/completamento_ini.h"
#include "core/frm_impostazioni.h"
#include "core/frm_server_client.h"
#include "core/impostazioni_installazione.h"
#include "core/prima_installazione.h"
#include "permessi_proprietario.h"

namespace vordan::testing {
namespace {

using forms::Form;
using forms::Icon;

using prova::clicca;
// Clicks the radio button with this control name.
void scegli(Form& form, const char* opzione) { form.control<QRadioButton>(opzione)->click(); }

// SetUp registers the first-run dialogs, and TearDown sets the first-run dialog back to nullptr.
class PrimaInstallazione : public ProgrammaDiProva {
 protected:
  void SetUp() override {
    ProgrammaDiProva::SetUp();
    registraDialoghiPrimaInstallazione();
  }
  void TearDown() override {
    impostaDialogoPrimaInstallazione(nullptr);
    ProgrammaDiProva::TearDown();
  }

  // Writes raw bytes to Vordan.INI in the temporary folder and points the shared fileINI at it, so
  // the code under test uses that file.
  void scriviINI(std::string_view byte) {
    writeBytes(cartella / "Vordan.INI", byte);
    fileINI().setNomeFile((cartella / "Vordan.INI").string());
  }
  // Reads the file through a separate cFileINI, so it sees what reached the disk. "<assente>"
  // keeps a missing key apart from an empty value.
  std::string chiave(const char* sezione, const char* nome) {
    cFileINI ini;
    ini.setNomeFile((cartella / "Vordan.INI").string());
    ini.setSezione(sezione);
    return ini.Leggi(nome, "<assente>");
  }
  std::vector<std::string> testiMessaggi() const {
    std::vector<std::string> testi;
    for (const auto& m : rt.messages) testi.push_back(m.text);
    return testi;
  }
};

TEST_F(PrimaInstallazione, LongPathsAreShownCutWithTheWholePathInTheTooltip) {
  struct Caso {
    std::string percorso, testo, suggerimento;
  };
  // p55 is 1 + 50 + 4 = 55 characters and is shown whole. p56 is 56 characters, shown as its first
  // 55 plus "..." with the whole path as tooltip.
  const std::string p55 = "/" + std::string(50, 'a') + ".mdb";  // 55 characters
  const std::string p56 = "/" + std::string(51, 'a') + ".mdb";
  // accentato is 1 + 45 + 5 + 4 = 55 characters but more bytes. It is shown whole, and one more
  // character cuts it at exactly accentato, so the limit counts characters.
  const std::string accentato = "/" + std::string(45, 'a') + "àèìòù.mdb";  // 55, more bytes
  const Caso casi[] = {
      {"", "", ""},
      {p55, p55, ""},
      {p56, p56.substr(0, 55) + "...", p56},
      {accentato, accentato, ""},
      {accentato + "x", accentato + "...", accentato + "x"},
  };
  for (const auto& c : casi) {
    const PercorsoMostrato mostrato = percorsoDaMostrare(c.percorso);
    EXPECT_EQ(mostrato.testo, c.testo) << c.percorso;
    EXPECT_EQ(mostrato.suggerimento, c.suggerimento) << c.percorso;
  }
}

TEST_F(PrimaInstallazione, ChosenDatabaseMustBeAnExistingMdbFile) {
  // Archivio.MDB is accepted, so the extension's case does not matter. .mdb.bak and .accdb are not
  // Access. A missing file and a folder named cartella.mdb both read "File inesistente.".
  writeBytes(cartella / "Archivio.MDB", "");
  writeBytes(cartella / "archivio.mdb.bak", "");
  writeBytes(cartella / "archivio.accdb", "");
  std::filesystem::create_directory(cartella / "cartella.mdb");
  const std::string nonAccess = "Il file selezionato non è un database Microsoft Access.";
  struct Caso {
    std::string percorso, messaggio;
  };
  const Caso casi[] = {
      {"", "Selezionare una base dati."},
      {(cartella / "Archivio.MDB").string(), ""},
      {(cartella / "archivio.mdb.bak").string(), nonAccess},
      {(cartella / "archivio.accdb").string(), nonAccess},
      {(cartella / "manca.mdb").string(), "File inesistente."},
      {(cartella / "cartella.mdb").string(), "File inesistente."},
  };
  for (const auto& c : casi)
    EXPECT_EQ(controllaBaseDatiScelta(c.percorso), c.messaggio) << c.percorso;
}

// The settings file keeps the path in Windows-1252 on one line, and gives back at most 254
// characters: a folder named outside that code page came back with "?", one with a line
// end came back empty, and the installation stood without its database from then on.
TEST_F(PrimaInstallazione, ADatabasePathTheSettingsCannotHoldIsRefused) {
  struct Caso {
    const char* nome;
    std::filesystem::path cartella;
    bool accettato;
  };
  // A folder that makes the database's whole path this long (the temporary folder is ASCII).
  const std::string nomeFile = "/Archivio.mdb";
  // The whole path is the temporary folder + "/" + 120 c + "/" + resto d + nomeFile. So resto =
  // caratteri − folder length − 13 − 122: with a 20-character folder and 254, resto is 99. The
  // length is split over two folders.
  const auto cartellaPer = [&](std::size_t caratteri) {
    const std::size_t resto = caratteri - cartella.path().string().size() - nomeFile.size() - 122;
    return cartella / std::string(120, 'c') / std::string(resto, 'd');
  };
  // Æ, ø and € are in Windows-1252, but ő, Cyrillic and Chinese letters are not. A line end or 255
  // characters are refused just the same.
  const Caso casi[] = {
      {"Windows-1252 letters", cartella / "Società Ærø €", true},
      {"Cyrillic", cartella / "Бухгалтерия", false},
      {"Chinese", cartella / "会计", false},
      {"o with double acute", cartella / "Győr", false},
      {"line end", cartella / "dati\nnuovi", false},
      {"254 characters", cartellaPer(254), true},
      {"255 characters", cartellaPer(255), false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // The folders and an empty file are created so that only the path decides, not whether the
    // file exists.
    std::filesystem::create_directories(c.cartella);
    const std::string percorso = c.cartella.string() + nomeFile;
    writeBytes(percorso, "");
    EXPECT_EQ(controllaBaseDatiScelta(percorso), c.accettato ? "" : PercorsoNonRegistrabile);
  }
}

// Every start reads the stored path with "\" taken for a folder separator: a path that
// reads as another path would stop each start for want of its database (or open another
// database), and the first run would never come back to ask again.
TEST_F(PrimaInstallazione, ADatabasePathTheStartWouldReadAsAnotherIsRefused) {
  struct Caso {
    const char* nome;
    std::filesystem::path file;
    const char* messaggio;
  };
  const Caso casi[] = {
      {"backslash inside a folder name", cartella / "Dati\\sotto" / "Archivio.mdb", PercorsoLettoDiverso},
      // "Dati\" followed by "/" reads as "Dati//", the folder where another database lies.
      {"backslash ending a folder name", cartella / "Dati\\" / "Archivio.mdb", PercorsoLettoDiverso},
      {"backslashes starting a folder name", cartella / "\\\\server" / "Archivio.mdb", PercorsoLettoDiverso},
      {"backslash in the file name", cartella / "Dati\\Archivio.mdb", PercorsoLettoDiverso},
      {"a sound path", cartella / "Dati sotto" / "Archivio.mdb", ""},
  };
  // Dati/Archivio.mdb really exists, so a path misread as "Dati//" would point at this other
  // database.
  std::filesystem::create_directories(cartella / "Dati");
  writeBytes(cartella / "Dati" / "Archivio.mdb", "");
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    std::filesystem::create_directories(c.file.parent_path());
    writeBytes(c.file, "");
    EXPECT_EQ(controllaBaseDatiScelta(c.file.string()), c.messaggio);
  }
}

// A database the program cannot write where it lies would stop every start at its opening:
// it is refused with the real cause.
TEST_F(PrimaInstallazione, ADatabaseThatCannotBeWrittenWhereItLiesIsRefusedWithTheCause) {
  const std::filesystem::path solaLettura = cartella / "sola lettura";
  std::filesystem::create_directory(solaLettura);
  writeBytes(solaLettura / "Archivio.mdb", "");
  writeBytes(cartella / "Bloccato.mdb", "");
  // The folder keeps read and execute only, so the file is found but nothing can be created beside
  // it. Bloccato.mdb is read-only.
  std::filesystem::permissions(solaLettura, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  std::filesystem::permissions(cartella / "Bloccato.mdb", std::filesystem::perms::owner_read);
  std::string cartellaBloccata, fileBloccato;
  {
    // Both checks run while senza is alive. It is destroyed before the folder's permissions are
    // given back.
    const SoloPermessiDelProprietario senza;
    cartellaBloccata = controllaBaseDatiScelta((solaLettura / "Archivio.mdb").string());
    fileBloccato = controllaBaseDatiScelta((cartella / "Bloccato.mdb").string());
  }
  // The folder gets full owner permissions again before any assertion runs.
  std::filesystem::permissions(solaLettura, std::filesystem::perms::owner_all);
  EXPECT_EQ(cartellaBloccata, CartellaDiSolaLettura);
  EXPECT_EQ(fileBloccato, FileDiSolaLettura);
  // Neither refusal mentions "journal": each gives its own cause.
  for (const std::string& messaggio : {cartellaBloccata, fileBloccato})
    EXPECT_EQ(messaggio.find("journal"), std::string::npos) << messaggio;
}

TEST_F(PrimaInstallazione, FirstRunAsksTypeDatabaseAndRoleAndWritesThemBack) {
  // The file starts with an unrelated section only. CompletaINIInstallazione adds the rest, with
  // Tipo and Versione still to be asked.
  scriviINI("[APPRENDISTATO]\r\nNON_INTEST_LISTAPRATICHE=x\r\n");
  CompletaINIInstallazione();
  // A help file is present, so the dialogs add no missing-help warnings.
  writeBytes(cartella / "Quinterell.hlp", "");
  const std::string valido = (cartella / "Archivio.MDB").string();
  writeBytes(valido, "");
  // The path is more than 55 characters long and is never created.
  const std::string lungoMancante = (cartella / (std::string(60, 'x') + ".mdb")).string();

  // The role dialog opens from the first activation, before the user sees the main one.
  rt.onModal([](Form& ruolo) {
    clicca(ruolo, "cmdOK");
    scegli(ruolo, "optServer");
    clicca(ruolo, "cmdOK");
  });
  // OK with nothing chosen, an .accdb and a long missing path give the three checks' messages. The
  // long path shows cut to 55 plus "...". Then a valid file is chosen, and a browse with nothing
  // queued is cancelled. Choosing "in rete" then lets OK save and unload the dialog.
  rt.onModal([&](Form& dialogo) {
    clicca(dialogo, "Cmd_Ok");
    rt.queueOpenFile((cartella / "archivio.accdb").string());
    clicca(dialogo, "cmdSfoglia");
    clicca(dialogo, "Cmd_Ok");
    rt.queueOpenFile(lungoMancante);
    clicca(dialogo, "cmdSfoglia");
    const auto* txt = dialogo.control<QLineEdit>("txtDatabase");
    EXPECT_EQ(txt->text().toStdString(), lungoMancante.substr(0, 55) + "...");
    EXPECT_EQ(txt->toolTip().toStdString(), lungoMancante);
    clicca(dialogo, "Cmd_Ok");
    rt.queueOpenFile(valido);
    clicca(dialogo, "cmdSfoglia");
    clicca(dialogo, "cmdSfoglia");  // cancelled: the choice stands
    scegli(dialogo, "opt_InRete");
    clicca(dialogo, "Cmd_Ok");
    EXPECT_FALSE(dialogo.isLoaded());
  });
  LeggiImpostazioniInstallazione();

  EXPECT_EQ(rt.modalForms, (std::vector<std::string>{"frmServerClient", "Frm_Impostazioni"}));
  EXPECT_EQ(testiMessaggi(),
            (std::vector<std::string>{"Scegliere la versione dell'applicativo: SERVER o CLIENT",
                                      "Selezionare una base dati.",
                                      "Il file selezionato non è un database Microsoft Access.",
                                      "File inesistente."}));
  for (const auto& m : rt.messages) {
    EXPECT_EQ(m.title, "Controllo dati") << m.text;
    EXPECT_EQ(m.icon, Icon::Critical) << m.text;
  }
  // There are four browse requests, the last one cancelled. The first opens in the program folder
  // with a filter naming *.mdb.
  ASSERT_EQ(rt.openFileRequests.size(), 4u);
  EXPECT_EQ(rt.openFileRequests[0].initialFolder,
            std::filesystem::path(stato().gCartellaProgramma));
  EXPECT_NE(rt.openFileRequests[0].filter.find("*.mdb"), std::string::npos);

  // "In rete" is stored as "Multiutenza", and the file name goes to NFileDB beside the full path.
  EXPECT_EQ(stato().gTipoInstallazione, "Multiutenza");
  EXPECT_EQ(stato().gRuoloPostazione, "SERVER");
  EXPECT_EQ(chiave("Installazione", "Tipo"), "Multiutenza");
  EXPECT_EQ(chiave("Installazione", "Versione"), "SERVER");
  EXPECT_EQ(chiave("BaseDati", "Database"), valido);
  EXPECT_EQ(chiave("BaseDati", "NFileDB"), "Archivio.MDB");
}

TEST_F(PrimaInstallazione, RoleDialogReturnsUntilARoleIsSavedAndNotAfter) {
  // Tipo and Versione exist but are empty, so both dialogs open.
  scriviINI("[Installazione]\r\nTipo=\r\nVersione=\r\n");
  writeBytes(cartella / "Quinterell.hlp", "");
  // A role dialog closed without a role opens again. Once SERVER is saved, it is not shown again,
  // even though the main dialog is closed unsaved.
  rt.onModal([](Form&) {});  // closed through its frame: no role
  rt.onModal([](Form& ruolo) {
    scegli(ruolo, "optServer");
    clicca(ruolo, "cmdOK");
  });
  rt.onModal([](Form&) {});  // the main dialog closed without "Salva"
  LeggiImpostazioniInstallazione();

  EXPECT_EQ(rt.modalForms, (std::vector<std::string>{"frmServerClient", "frmServerClient",
                                                     "Frm_Impostazioni"}));
  EXPECT_EQ(chiave("Installazione", "Versione"), "SERVER");
  // The empty Tipo makes the next start ask for it again, and that second run shows only
  // Frm_Impostazioni.
  EXPECT_EQ(chiave("Installazione", "Tipo"), "");  // as it stood: asked again next time
  EXPECT_TRUE(rt.messages.empty());

  rt.clearRecord();
  LeggiImpostazioniInstallazione();
  EXPECT_EQ(rt.modalForms, std::vector<std::string>{"Frm_Impostazioni"});
  EXPECT_EQ(stato().gRuoloPostazione, "SERVER");
}

TEST_F(PrimaInstallazione, ClientRenamesItsLocalFilesWithoutReplacingAny) {
  struct Caso {
    const char* nome;
    std::vector<std::string> presenti;  // written with their own name as content
    std::vector<std::pair<std::string, std::string>> dopo;  // file, content
    std::vector<std::string> assenti;
  };
  // Sources are matched in any case, and each is renamed to the target names in dopo. compo.tx1
  // stays because COMPO.CLI exists, yet sediocc.tx1 is still renamed.
  const Caso casi[] = {
      {"none of the files", {}, {}, {"Vordan.cli", "oper.cli"}},
      {"sources in any case",
       {"VORDAN.MDB", "oper.tx1", "Sediutil.TX1"},
       {{"Vordan.cli", "VORDAN.MDB"}, {"oper.cli", "oper.tx1"}, {"sediutil.cli", "Sediutil.TX1"}},
       {"VORDAN.MDB", "oper.tx1", "Sediutil.TX1"}},
      {"a target already there is kept, the others go on",
       {"compo.tx1", "COMPO.CLI", "sediocc.tx1"},
       {{"compo.tx1", "compo.tx1"}, {"COMPO.CLI", "COMPO.CLI"}, {"sediocc.cli", "sediocc.tx1"}},
       {"compo.cli", "sediocc.tx1"}},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    // The temporary folder is emptied at each case, INI included. The INI is then written again.
    for (const auto& voce : std::filesystem::directory_iterator(cartella.path()))
      std::filesystem::remove(voce.path());
    rt.clearRecord();
    scriviINI("[Installazione]\r\nTipo=\r\nVersione=\r\n");
    for (const auto& f : c.presenti) writeBytes(cartella / f, f);

    // The role dialog is shown on its own, not through LeggiImpostazioniInstallazione.
    frmServerClient ruolo;
    rt.onModal([](Form& dialogo) {
      scegli(dialogo, "optClient");
      clicca(dialogo, "cmdOK");
    });
    rt.showModal(ruolo);

    EXPECT_TRUE(rt.messages.empty());
    EXPECT_EQ(stato().gRuoloPostazione, "CLIENT");
    EXPECT_EQ(chiave("Installazione", "Versione"), "CLIENT");
    for (const auto& [file, contenuto] : c.dopo) {
      ASSERT_TRUE(std::filesystem::exists(cartella / file)) << file;
      EXPECT_EQ(readBytes(cartella / file), contenuto) << file;
    }
    for (const auto& file : c.assenti)
      EXPECT_FALSE(std::filesystem::exists(cartella / file)) << file;
  }
}

TEST_F(PrimaInstallazione, ExitButtonsAskAndEndOnlyOnYes) {
  struct Caso {
    std::function<std::unique_ptr<Form>()> crea;
    const char* pulsante;
  };
  const Caso casi[] = {
      {[] { return std::make_unique<Frm_Impostazioni>(); }, "cmdEsci"},
      {[] { return std::make_unique<frmServerClient>(); }, "cmdAnnulla"},
  };
  // A help file is present so that loading adds no "Imposta Aiuto" warning, and the question stays
  // the only message.
  writeBytes(cartella / "Quinterell.hlp", "");
  for (const auto& c : casi) {
    SCOPED_TRACE(c.pulsante);
    rt.clearRecord();
    const std::unique_ptr<Form> form = c.crea();
    form->load();

    // "No" keeps the form loaded after one Yes/No question. "Yes" ends the program.
    rt.queueAnswer(forms::Answer::No);
    clicca(*form, c.pulsante);
    EXPECT_TRUE(form->isLoaded());
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].text, "Si è sicuri di voler interrompere l'installazione?");
    EXPECT_EQ(rt.messages[0].title, "Installazione");
    EXPECT_EQ(rt.messages[0].icon, Icon::Information);
    EXPECT_EQ(rt.messages[0].buttons, forms::Buttons::YesNo);

    rt.queueAnswer(forms::Answer::Yes);
    EXPECT_THROW(clicca(*form, c.pulsante), forms::EndProgram);
  }
}

TEST_F(PrimaInstallazione, HelpOpensTopic111OrSaysTheFileIsMissing) {
  // Without the file: a warning on opening, a notice on the button, and MostraAiuto's own
  // warning when called anyway.
  {
    // Without a help file, loading warns ("Imposta Aiuto"), the button gives a notice, and
    // MostraAiuto(20000) warns again. No help is requested.
    Frm_Impostazioni dialogo;
    dialogo.load();
    clicca(dialogo, "cmdHelp");
    MostraAiuto(20000);
    ASSERT_EQ(rt.messages.size(), 3u);
    const std::vector<std::pair<std::string, Icon>> attesi = {
        {"Imposta Aiuto", Icon::Exclamation}, {"Aiuto", Icon::Information},
        {"Aiuto", Icon::Exclamation}};
    for (std::size_t i = 0; i < attesi.size(); ++i) {
      EXPECT_EQ(rt.messages[i].text, "File di Aiuto non presente");
      EXPECT_EQ(rt.messages[i].title, attesi[i].first);
      EXPECT_EQ(rt.messages[i].icon, attesi[i].second);
    }
    EXPECT_TRUE(rt.helpRequests.empty());
  }
  rt.clearRecord();
  // quinterell.HLP is found despite its case, and the button requests that file at context 111.
  writeBytes(cartella / "quinterell.HLP", "");  // found whatever its case
  Frm_Impostazioni dialogo;
  dialogo.load();
  clicca(dialogo, "cmdHelp");
  EXPECT_TRUE(rt.messages.empty());
  ASSERT_EQ(rt.helpRequests.size(), 1u);
  EXPECT_EQ(rt.helpRequests[0].file, cartella / "quinterell.HLP");
  EXPECT_EQ(rt.helpRequests[0].context, 111);
}

}  // namespace
}  // namespace vordan::testing
