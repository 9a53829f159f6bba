// Backup and restore through the backup window, the restored database compared with the
// one backed up; the emptying of the database by dossier and whole.
#include <QLineEdit>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <string>

#include "comandi_form.h"
#include "core/stato_globale.h"
#include "esportazione.h"
#include "manutenzione.h"
#include "platform/forms/file_filter.h"
#include "quote.h"

namespace vordan::percorsi {
namespace {

class Manutenzione : public Percorso {
 protected:
  void SetUp() override {
    Percorso::SetUp();
    pratica = praticheDemo().front();
    ASSERT_NO_FATAL_FAILURE(primoAvvioConPraticaScelta(pratica));
    ASSERT_NO_FATAL_FAILURE(praticaConDocumentiEQuote(*this));
    rt.clearRecord();
  }
  Righe tutto() {
    Righe r = documentiEsportati(*this);
    const Righe q = quoteEsportate(*this);
    r.insert(r.end(), q.begin(), q.end());
    return r;
  }
  std::string documenti() {
    return valore("SELECT count(*) FROM ElencoGiustif WHERE ProgrGiustificativo <> '000000'");
  }
  PraticaDemo pratica;
};

TEST_F(Manutenzione, TheRestoredDatabaseIsTheOneBackedUp) {
  const Righe salvato = tutto();
  const fs::path copia = demo() / "copie" / "copia di oggi.zip";
  salvaBackup(*this, copia);
  EXPECT_TRUE(mostrato("Backup eseguito con successo.")) << ::testing::PrintToString(notizie());
  ASSERT_TRUE(fs::exists(copia));

  ASSERT_NO_FATAL_FAILURE(svuotaTutto(*this));
  ASSERT_NE(tutto(), salvato) << ::testing::PrintToString(notizie());
  rt.clearRecord();
  recuperaBackup(*this, copia);
  EXPECT_TRUE(mostrato("Recupero eseguito con successo")) << ::testing::PrintToString(notizie());
  EXPECT_EQ(tutto(), salvato);
}

// A new user names the backup "copia" in the file dialog, which offers zip files: the archive
// is written as copia.zip, and it is the one the restore then proposes and restores.
class SalvataggioNominato : public Percorso {};

TEST_F(SalvataggioNominato, ANameTypedWithoutItsExtensionIsSavedAsAZipArchive) {
  ASSERT_NO_FATAL_FAILURE(primoAvvio());
  rt.clearRecord();
  const fs::path cartellaCopie = demo() / "copie";
  fs::create_directories(cartellaCopie);
  finestraBackup(*this, 0, [&](forms::Form& f) {
    scriptato().queueSaveFile((cartellaCopie / "copia").string());
    prova::clicca(f, "cmdSfogliaBak");
    prova::clicca(f, "cmdConfermaBak");
  });
  ASSERT_EQ(rt.saveFileRequests.size(), 1u);
  EXPECT_EQ(forms::qtFileFilter(rt.saveFileRequests[0].filter), "File zip (*.zip)");
  EXPECT_TRUE(mostrato("Backup eseguito con successo.")) << ::testing::PrintToString(notizie());
  ASSERT_TRUE(fs::is_regular_file(cartellaCopie / "copia.zip"));

  rt.clearRecord();
  finestraBackup(*this, 1, [&](forms::Form& f) {
    EXPECT_EQ(f.control<QLineEdit>("txtFileZip")->text().toStdString(), (cartellaCopie / "copia.zip").string());
    prova::clicca(f, "cmdConfermaZip");
  });
  EXPECT_TRUE(mostrato("Recupero eseguito con successo")) << ::testing::PrintToString(notizie());
}

TEST_F(Manutenzione, EmptyingByDossierTakesItsSharesAndWholeTakesEveryDocument) {
  ASSERT_FALSE(quoteEsportate(*this).empty());
  inFinestra("FrmSvuotaDB", [&](forms::Form& f) {
    auto* griglia = f.control<QTableWidget>("GrdPratica");
    ASSERT_NE(griglia, nullptr);
    int riga = -1;
    for (int r = 0; r < griglia->rowCount() && riga < 0; ++r)
      for (int c = 0; c < griglia->columnCount(); ++c)
        if (griglia->item(r, c) && griglia->item(r, c)->text().toStdString() == pratica.numPratica) riga = r;
    ASSERT_GE(riga, 0) << pratica.numPratica;
    ASSERT_NO_FATAL_FAILURE(prova::cliccaRiga(f, "GrdPratica", riga));
    prova::clicca(f, "CmdIns");
    prova::clicca(f, "CmdElimina");
  });
  rispondi("la cancellazione di tutte le quote parti legate alle pratiche selezionate", forms::Answer::Yes);
  premiComando("CmdSvuotaDB");
  EXPECT_EQ(quoteEsportate(*this), Righe{}) << ::testing::PrintToString(notizie());
  EXPECT_EQ(documenti(), "5");  // the documents stay: they are the operator's, not the dossier's

  rt.clearRecord();
  ASSERT_NO_FATAL_FAILURE(svuotaTutto(*this));
  EXPECT_EQ(documenti(), "0") << ::testing::PrintToString(notizie());
  EXPECT_EQ(valore("SELECT count(*) FROM GiustifCorsi"), "0");
  // The dossiers stay: only the accounts went.
  EXPECT_NE(valore("SELECT count(*) FROM Corsi"), "0");
}

}  // namespace
}  // namespace vordan::percorsi
