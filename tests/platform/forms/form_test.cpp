// Form life cycle and the run time's activation order, driven through the scripted double.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <stdexcept>

#include "platform/forms/scripted_runtime.h"
#include "test_form.h"

namespace vordan::forms {
namespace {

using testing::Log;
using testing::TestForm;
using ::testing::ElementsAre;

// Each test gets its own scripted run time, bound in SetUp and unbound in TearDown, so the free
// functions that reach for runTime() find this double and never a run time left over from an
// earlier test.
class FormsTest : public ::testing::Test {
 protected:
  void SetUp() override { setRunTime(&rt); }
  void TearDown() override { setRunTime(nullptr); }

  ScriptedRunTime rt;
  // Record of the events of the forms built with it, as "Name.Event" strings; the tests compare it
  // entry by entry, in order.
  Log log;
};

// Plays the user on a test form: fills the name box, then clicks OK; the click is logged with the
// text typed, for example "Frm.Click Rossi".
void typeAndClick(Form& form, const char* text) {
  form.control<QLineEdit>("txtNome")->setText(text);
  form.control<QPushButton>("cmdOK")->click();
}

// A second load while loaded logs nothing, and unload on an unloaded form neither logs nor
// signals. So load, load, unload, unload, load gives three log entries and one unloaded signal.
TEST_F(FormsTest, LoadRunsOnceUntilTheFormIsUnloaded) {
  TestForm form("Frm", log);
  int unloadedSignals = 0;
  QObject::connect(&form, &Form::unloaded, [&] { ++unloadedSignals; });

  form.load();
  form.load();
  EXPECT_TRUE(form.isLoaded());
  EXPECT_TRUE(form.unload());
  EXPECT_FALSE(form.isLoaded());
  EXPECT_TRUE(form.unload());  // unloading an unloaded form does nothing
  form.load();

  EXPECT_THAT(log, ElementsAre("Frm.Load", "Frm.Unload", "Frm.Load"));
  EXPECT_EQ(unloadedSignals, 1);
  // control<T> finds a child widget by name and type: the same object as the member, and null for
  // a name no child has.
  EXPECT_EQ(form.control<QLineEdit>("txtNome"), form.txtNome);
  EXPECT_EQ(form.control<QLineEdit>("nessuno"), nullptr);
}

TEST_F(FormsTest, CancelledUnloadKeepsTheFormLoadedAndActive) {
  TestForm form("Frm", log);
  rt.showModeless(form);
  form.refuseUnload = true;

  // With refuseUnload set, the Unload handler still runs and logs, but the form stays loaded and
  // the call reports false.
  EXPECT_FALSE(form.unload());
  EXPECT_FALSE(form.close());  // the window's close button goes through the same handler
  EXPECT_TRUE(form.isLoaded());
  EXPECT_THAT(rt.activeForms(), ElementsAre(&form));

  form.refuseUnload = false;
  EXPECT_TRUE(form.close());
  EXPECT_FALSE(form.isLoaded());
  EXPECT_TRUE(rt.activeForms().empty());
  // Three Unload entries: the refused unload, the refused close and the accepted close. The single
  // Activate comes from showModeless.
  EXPECT_THAT(log, ElementsAre("Frm.Load", "Frm.Activate", "Frm.Unload", "Frm.Unload",
                               "Frm.Unload"));
}

// A form destroyed without an unload must still drop out of the run time's active list, or the
// list would keep a pointer to a dead object.
TEST_F(FormsTest, DestroyedFormLeavesTheActiveList) {
  TestForm caller("Chiamante", log);
  rt.showModeless(caller);
  {
    TestForm other("Altro", log);
    rt.showModeless(other);
  }
  EXPECT_THAT(rt.activeForms(), ElementsAre(&caller));
}

TEST_F(FormsTest, ModalChildDrivenByTheUserReactivatesItsCaller) {
  TestForm caller("Chiamante", log);
  TestForm child("Figlio", log);
  caller.whenClicked = [&] {
    rt.showModal(child);
    log.push_back("Chiamante.after " + child.txtNome->text().toStdString());
  };
  // onModal queues a scripted user. The double hands the oldest one the next form shown modally.
  rt.onModal([](Form& form) { typeAndClick(form, "Rossi"); });

  rt.showModeless(caller);
  caller.cmdOK->click();

  // showModal returns only after the child is unloaded and the caller activated again, so the
  // caller's "after" entry comes last and reads the child's text.
  EXPECT_THAT(log, ElementsAre("Chiamante.Load", "Chiamante.Activate", "Chiamante.Click ",
                               "Figlio.Load", "Figlio.Activate", "Figlio.Click Rossi",
                               "Figlio.Unload", "Chiamante.Activate", "Chiamante.after Rossi"));
  EXPECT_FALSE(child.isLoaded());
  EXPECT_THAT(rt.activeForms(), ElementsAre(&caller));
  EXPECT_THAT(rt.modalForms, ElementsAre("Figlio"));
  EXPECT_THAT(rt.modelessForms, ElementsAre("Chiamante"));
}

TEST_F(FormsTest, ClosingANestedModalReactivatesTheFormThatOpenedIt) {
  TestForm main("Main", log);
  TestForm picker("Picker", log);
  TestForm editor("Editor", log);
  rt.showModeless(main);
  // Queued users are used in order: the first goes to the picker, which opens the editor modally;
  // the second types into the editor and clicks.
  rt.onModal([&](Form&) { rt.showModal(editor); });  // the picker opens the editor
  rt.onModal([](Form& form) { typeAndClick(form, "x"); });
  log.clear();

  rt.showModal(picker);

  // The picker's user leaves it loaded, so the double unloads it once that user returns; then
  // Main, the last modeless form, is activated again.
  EXPECT_THAT(log, ElementsAre("Picker.Load", "Picker.Activate", "Editor.Load",
                               "Editor.Activate", "Editor.Click x", "Editor.Unload",
                               "Picker.Activate", "Picker.Unload", "Main.Activate"));
  EXPECT_THAT(rt.modalForms, ElementsAre("Picker", "Editor"));
}

TEST_F(FormsTest, ModalFormTheUserLeavesOpenIsUnloadedByTheDouble) {
  TestForm child("Figlio", log);
  // With no queued user, the double itself unloads the form so showModal returns; the log shows a
  // Load, Activate, Unload cycle for each show.
  rt.showModal(child);  // no user at all
  rt.onModal([](Form& form) { form.control<QLineEdit>("txtNome")->setText("Bianchi"); });
  rt.showModal(child);

  EXPECT_THAT(log, ElementsAre("Figlio.Load", "Figlio.Activate", "Figlio.Unload",
                               "Figlio.Load", "Figlio.Activate", "Figlio.Unload"));
  EXPECT_FALSE(child.isLoaded());
  // The text set by the second user is still in the box after the unload.
  EXPECT_EQ(child.txtNome->text(), "Bianchi");
  EXPECT_TRUE(rt.activeForms().empty());
}

TEST_F(FormsTest, FormUnloadingItselfInActivateIsNotWaitedFor) {
  TestForm empty("Vuoto", log);
  TestForm next("Prossimo", log);
  // The form unloads itself during Activate, so showModal returns without handing it a user; the
  // queued one waits for the next modal form.
  empty.whenActivated = [&] { empty.unload(); };
  rt.onModal([](Form& form) { typeAndClick(form, "per il prossimo"); });

  rt.showModal(empty);
  EXPECT_FALSE(empty.isLoaded());
  rt.showModal(next);  // the queued user was kept for the form that waits

  EXPECT_THAT(log, ElementsAre("Vuoto.Load", "Vuoto.Activate", "Vuoto.Unload",
                               "Prossimo.Load", "Prossimo.Activate",
                               "Prossimo.Click per il prossimo", "Prossimo.Unload"));
  EXPECT_THAT(rt.modalForms, ElementsAre("Vuoto", "Prossimo"));
}

TEST_F(FormsTest, EndProgramUnwindsThroughAModalShow) {
  TestForm caller("Chiamante", log);
  TestForm child("Figlio", log);
  rt.showModeless(caller);
  // endProgram from inside the click handler throws EndProgram, which passes out through
  // showModal. The child logs no Unload, and the caller stays the only active form.
  child.whenClicked = [&] { rt.endProgram(); };
  rt.onModal([](Form& form) { typeAndClick(form, ""); });
  log.clear();

  EXPECT_THROW(rt.showModal(child), EndProgram);
  EXPECT_THAT(rt.activeForms(), ElementsAre(&caller));
  EXPECT_THAT(log, ElementsAre("Figlio.Load", "Figlio.Activate", "Figlio.Click "));
}

TEST(RunTimeBinding, UnboundRunTimeFailsLoudly) {
  {
    ScriptedRunTime rt;
    setRunTime(&rt);
    EXPECT_EQ(&runTime(), &rt);
    EXPECT_TRUE(hasRunTime());
  }  // a destroyed run time unbinds itself
  EXPECT_FALSE(hasRunTime());
  EXPECT_THROW(runTime(), std::logic_error);
  EXPECT_THROW(MsgBox("nessuno"), std::logic_error);
}

}  // namespace
}  // namespace vordan::forms
