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
  forms::Form* f = forms::runTime().activeForms().empty() ? nullptr : forms::runTime().activeForms().back();
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->objectName().toStdString(), "frmBackup") << ::testing::PrintToString(percorso.notizie());
  auto* tab = f->control<QTabWidget>("SSTab1");
  tab->setCurrentIndex(scheda);
  azione(*f);
  tab->widget(scheda)->findChild<QAbstractButton*>("cmdEsci")->click();
}

void salvaBackup(Percorso& percorso, const fs::path& archivio) {
  fs::create_directories(archivio.parent_path());
  finestraBackup(percorso, 0, [&](forms::Form& f) {
    prova::scrivi(f, "txtFileBak", archivio.string());
    prova::clicca(f, "cmdConfermaBak");
  });
}

void recuperaBackup(Percorso& percorso, const fs::path& archivio) {
  finestraBackup(percorso, 1, [&](forms::Form& f) {
    prova::scrivi(f, "txtFileZip", archivio.string());
    f.control<QRadioButton>("optAll")->setChecked(true);
    prova::clicca(f, "cmdConfermaZip");
  });
}

}  // namespace vordan::percorsi
