/*
 * Drives the backup window opened by the main window's command. A shared helper opens the window,
 * switches it to the wanted tab, runs the caller's action and leaves through that tab's own exit
 * button. The backup and restore steps are two such actions: one writes an archive path, the other
 * picks the restore-all option before confirming.
 */
#include "manutenzione.h"

#include <QAbstractButton>
#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>

#include "comandi_form.h"
#include "platform/forms/runtime.h"

namespace vordan::percorsi {

void finestraBackup(Percorso& percorso, int scheda, const std::function<void(forms::Form&)>& azione) {
  percorso.premiComando("cmdBackup");
  // The window is expected to be the last active form after the command returns, which means the
  // command leaves it open; a failed ASSERT returns from this function before the action runs.
  forms::Form* f = forms::runTime().activeForms().empty() ? nullptr : forms::runTime().activeForms().back();
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->objectName().toStdString(), "frmBackup") << ::testing::PrintToString(percorso.notizie());
  ASSERT_NO_FATAL_FAILURE(prova::scegliScheda(*f, "SSTab1", scheda));
  azione(*f);
  // Each page has its own exit: the one of the page in front.
  auto* esci = f->control<QTabWidget>("SSTab1")->widget(scheda)->findChild<QAbstractButton*>("cmdEsci");
  // The exit button is looked up only among the children of the chosen tab's page, because each
  // page holds its own `cmdEsci`.
  ASSERT_NE(esci, nullptr);
  prova::clicca(*esci, "cmdEsci");
}

void salvaBackup(Percorso& percorso, const fs::path& archivio) {
  // The archive's folder is created first; the backup writes the file inside it.
  fs::create_directories(archivio.parent_path());
  finestraBackup(percorso, 0, [&](forms::Form& f) {
    prova::scrivi(f, "txtFileBak", archivio.string());
    prova::clicca(f, "cmdConfermaBak");
  });
}

void recuperaBackup(Percorso& percorso, const fs::path& archivio) {
  finestraBackup(percorso, 1, [&](forms::Form& f) {
    prova::scrivi(f, "txtFileZip", archivio.string());
    // `optAll` restores the whole archive rather than a part of it.
    prova::clicca(f, "optAll");
    prova::clicca(f, "cmdConfermaZip");
  });
}

}  // namespace vordan::percorsi
