// The scripted double's records and scripted answers, which every form test relies on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "default_title_for_test.h"
#include "platform/forms/scripted_runtime.h"
#include "temp_folder.h"

namespace vordan::forms {
namespace {

using ::testing::ElementsAre;

TEST(ScriptedRunTime, RecordsMessagesAsShownWithTheDefaultTitle) {
  // While `title` exists, a message given no title is recorded with testing::TitleForTest. The
  // second call passes only its text, so it also shows the other defaults: Buttons::OK and
  // Icon::None.
  const testing::DefaultTitleForTest title;
  ScriptedRunTime rt;
  rt.message("Selezionare una base dati.", Buttons::OK, Icon::Critical, "Controllo dati");
  rt.message("E' necessario procedere con lo scarico di una pratica");

  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[0].text, "Selezionare una base dati.");
  EXPECT_EQ(rt.messages[0].title, "Controllo dati");
  EXPECT_EQ(rt.messages[0].icon, Icon::Critical);
  EXPECT_EQ(rt.messages[1].title, testing::TitleForTest);
  EXPECT_EQ(rt.messages[1].icon, Icon::None);
  EXPECT_EQ(rt.messages[1].buttons, Buttons::OK);
}

TEST(ScriptedRunTime, AnswersQueuedButtonsThenTheFirstButtonOfTheBox) {
  struct Case {
    Buttons buttons;
    std::optional<Answer> queued;
    Answer expected;
  };
  // With nothing queued, the answer is the box's first button: OK for OK and OKCancel, Yes for
  // YesNo and YesNoCancel, Retry for RetryCancel. A queued answer that is one of the box's buttons
  // is returned instead; for example, YesNo with No queued answers No.
  const std::vector<Case> cases = {
      {Buttons::OK, std::nullopt, Answer::OK},
      {Buttons::OKCancel, std::nullopt, Answer::OK},
      {Buttons::YesNo, std::nullopt, Answer::Yes},
      {Buttons::YesNoCancel, std::nullopt, Answer::Yes},
      {Buttons::RetryCancel, std::nullopt, Answer::Retry},
      {Buttons::OKCancel, Answer::Cancel, Answer::Cancel},
      {Buttons::YesNo, Answer::No, Answer::No},
      {Buttons::YesNoCancel, Answer::Cancel, Answer::Cancel},
      {Buttons::RetryCancel, Answer::Cancel, Answer::Cancel},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh run time, so a queued answer cannot carry over into the next case.
    // Each call records exactly one message, whether its answer was queued or not.
    ScriptedRunTime rt;
    if (c.queued) rt.queueAnswer(*c.queued);
    EXPECT_EQ(rt.message("domanda", c.buttons), c.expected);
    EXPECT_EQ(rt.messages.size(), 1u);
  }
}

TEST(ScriptedRunTime, QueuedAnswerThatIsNoButtonOfTheBoxFailsTheScript) {
  struct Case {
    Buttons buttons;
    Answer queued;
  };
  // Each case queues an answer the box does not offer, such as Yes for an OK box. The message call
  // then throws std::logic_error instead of answering.
  const Case cases[] = {
      {Buttons::OK, Answer::Yes},
      {Buttons::RetryCancel, Answer::OK},
      {Buttons::YesNoCancel, Answer::Retry},
      {Buttons::OKCancel, Answer::Retry},
  };
  for (const Case& c : cases) {
    ScriptedRunTime rt;
    rt.queueAnswer(c.queued);
    // The table has no descriptions, so the buttons and the queued answer are streamed as integers
    // to name the failing case.
    EXPECT_THROW(rt.message("domanda", c.buttons), std::logic_error)
        << static_cast<int>(c.buttons) << " " << static_cast<int>(c.queued);
  }
}

TEST(ScriptedRunTime, InputBoxAnswersFromItsQueueThenCancels) {
  const testing::DefaultTitleForTest title;
  ScriptedRunTime rt;
  // Only one input is queued. The first box takes it; the second finds the queue empty and returns
  // "", not its default "S", although the default is still recorded.
  rt.queueInput("PC_Rossi");

  EXPECT_EQ(rt.input("Nome della macchina", "ComputerName"), "PC_Rossi");
  EXPECT_EQ(rt.input("Regime contabile", "", "S"), "");

  ASSERT_EQ(rt.inputs.size(), 2u);
  EXPECT_EQ(rt.inputs[0].prompt, "Nome della macchina");
  EXPECT_EQ(rt.inputs[0].title, "ComputerName");
  EXPECT_EQ(rt.inputs[1].title, testing::TitleForTest);
  EXPECT_EQ(rt.inputs[1].defaultValue, "S");
}

// An input box or a dialog with nothing queued is told to the test, named, before its Cancel;
// one that takes a queued answer, Cancel included, is not.
TEST(ScriptedRunTime, TellsEveryBoxOrDialogAnsweredCancelForWantOfAScript) {
  const testing::DefaultTitleForTest title;
  ScriptedRunTime rt;
  std::vector<std::string> told;
  // onUnscripted receives a description of each box or dialog that answered Cancel because nothing
  // was queued for it.
  rt.onUnscripted = [&](const std::string& what) { told.push_back(what); };
  const FileDialogRequest request{"Importa", "Testo|*.txt", "/dati", ""};
  PrinterSetup setup{"Sala", "A4", false};
  // An empty input and a std::nullopt printer setup are scripted Cancels. They are queued answers,
  // so nothing is told at the check on `told` below.
  rt.queueInput("");
  rt.queueOpenFile("/dati/a.txt");
  rt.queueSaveFile("/dati/b.txt");
  rt.queueFolder("/esporta");
  rt.queuePrinterSetup(std::nullopt);
  EXPECT_EQ(rt.input("Regime", "Primo avvio"), "");
  EXPECT_EQ(rt.openFile(request), "/dati/a.txt");
  EXPECT_EQ(rt.saveFile(request), "/dati/b.txt");
  EXPECT_EQ(rt.browseFolder("Cartella"), "/esporta");
  EXPECT_FALSE(rt.printerSetup(setup));
  EXPECT_TRUE(told.empty());

  EXPECT_EQ(rt.input("Regime contabile\nS o F", "Primo avvio"), "");
  EXPECT_EQ(rt.input("Nome"), "");
  EXPECT_EQ(rt.openFile(request), "");
  EXPECT_EQ(rt.saveFile({"Salva", "", "", ""}), "");
  EXPECT_EQ(rt.browseFolder("Cartella"), "");
  EXPECT_FALSE(rt.printerSetup(setup));
  // Input boxes are told as "title: prompt", with TitleForTest when no title was given. The
  // dialogs are told by the request's title, the folder caption, or the printer named in the
  // setup.
  EXPECT_THAT(told, ElementsAre("input box \"Primo avvio: Regime contabile\nS o F\"",
                                "input box \"" + std::string(testing::TitleForTest) + ": Nome\"",
                                "open file dialog \"Importa\"", "save file dialog \"Salva\"",
                                "folder dialog \"Cartella\"", "printer setup dialog \"Sala\""));
}

TEST(ScriptedRunTime, RecordsTheOtherServicesAndAnswersAsScripted) {
  vordan::testing::TempFolder folder;
  vordan::testing::writeBytes(folder / "aiuto.html", "<html></html>");
  ScriptedRunTime rt;
  rt.queueOpenFile("/dati/import.txt");
  rt.queueFolder("/esporta");
  // These configured answers serve every call and survive clearRecord, as the last runAndWait
  // shows.
  rt.shellOpenSucceeds = false;
  rt.commandStatus = 3;

  const FileDialogRequest request{"Apri", "Testo|*.txt", "/dati", ""};
  EXPECT_EQ(rt.openFile(request), "/dati/import.txt");
  // The single queued file is used up, so the second dialog returns "".
  EXPECT_EQ(rt.openFile(request), "");
  EXPECT_EQ(rt.saveFile(request), "");
  EXPECT_EQ(rt.browseFolder("Cartella"), "/esporta");
  rt.queuePrinterSetup(PrinterSetup{"Ufficio", "A3", true});
  PrinterSetup setup{"Sala", "A4", false};
  // The queued setup overwrites the caller's setup and returns true. With the queue empty, the
  // next call returns false and leaves it as it is.
  EXPECT_TRUE(rt.printerSetup(setup));
  EXPECT_EQ(setup.printer + setup.paperSize, "UfficioA3");
  EXPECT_TRUE(setup.landscape);
  EXPECT_FALSE(rt.printerSetup(setup));  // the queue is empty: Cancel changes nothing
  EXPECT_EQ(setup.printer + setup.paperSize, "UfficioA3");
  EXPECT_FALSE(rt.shellOpen("https://example.org"));
  EXPECT_TRUE(rt.showHelp(folder / "aiuto.html", 20000));
  EXPECT_FALSE(rt.showHelp(folder / "manca.html", 111));
  EXPECT_EQ(rt.runAndWait("xdg-open", {"log 1.txt", "--"}), 3);
  rt.doEvents();
  rt.setHourglass(true);
  EXPECT_TRUE(rt.hourglass());
  rt.setHourglass(false);

  EXPECT_EQ(rt.openFileRequests.size(), 2u);
  EXPECT_EQ(rt.openFileRequests[0].filter, "Testo|*.txt");
  EXPECT_EQ(rt.saveFileRequests.size(), 1u);
  EXPECT_THAT(rt.folderRequests, ElementsAre("Cartella"));
  ASSERT_EQ(rt.printerSetupRequests.size(), 2u);
  EXPECT_EQ(rt.printerSetupRequests[0].printer, "Sala");
  // Each request records the setup as it was passed, so the second call saw "Ufficio", written
  // there by the first.
  EXPECT_EQ(rt.printerSetupRequests[1].printer, "Ufficio");
  EXPECT_THAT(rt.shellOpened, ElementsAre("https://example.org"));
  ASSERT_EQ(rt.helpRequests.size(), 2u);
  EXPECT_EQ(rt.helpRequests[1].context, 111);
  // A command is recorded as one list, the program first and then its arguments, with the space
  // inside "log 1.txt" kept.
  EXPECT_THAT(rt.commands, ElementsAre(ElementsAre("xdg-open", "log 1.txt", "--")));
  EXPECT_EQ(rt.doEventsCount, 1);
  EXPECT_THAT(rt.hourglassChanges, ElementsAre(true, false));
  EXPECT_FALSE(rt.hourglass());

  rt.message("m");
  // clearRecord empties only what was recorded, not the scripted answers.
  rt.clearRecord();
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_TRUE(rt.openFileRequests.empty());
  EXPECT_TRUE(rt.printerSetupRequests.empty());
  EXPECT_TRUE(rt.commands.empty());
  EXPECT_EQ(rt.doEventsCount, 0);
  EXPECT_TRUE(rt.hourglassChanges.empty());
  EXPECT_EQ(rt.runAndWait("ancora", {}), 3);  // the configured answers stay
}

}  // namespace
}  // namespace vordan::forms
