// The export window driven as the user drives it: the folder choice, the file written
// straight into that folder under the dossier's next number, the closing message and the
// name kept for later; the cancelled choice, the folders that cannot take the file, the
// overwrite question and the developers' pro-forma file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QLabel>
#include <QPushButton>
#include <filesystem>
#include <functional>
#include <string>

#include "comandi_form.h"
#include "export_prova.h"
#include "transmission/comando_export.h"
#include "transmission/trasmis.h"

namespace vordan::testing {
namespace {

namespace fs = std::filesystem;
using forms::Answer;
using forms::Icon;
using namespace transmission;

const std::string Primo = "Vordan_123_5_2008_12-2008_1.A1234";
const std::string Secondo = "Vordan_123_5_2008_12-2008_2.A1234";

class FinestraExport : public ExportProva {
 protected:
  void SetUp() override {
    ExportProva::SetUp();
    praticaDiLavoro();
  }

  // Opens the window and lets the user act on it; the window closes when the user is done.
  void apri(const std::function<void(forms::Form&)>& utente) {
    rt.onModal(utente);
    MostraTrasmis();
  }
  void esporta(const std::string& cartellaScelta) {
    rt.queueFolder(cartellaScelta);
    apri([](forms::Form& f) { prova::clicca(f, "cmdSalva"); });
  }
  std::string cartellaUscita() const { return uscita.path().string(); }

  static std::string testo(forms::Form& f, const char* nome) {
    return forms::fromQt(f.control<QLabel>(nome)->text());
  }
};

TEST_F(FinestraExport, LaFinestraMostraLaPraticaEScriveNellaCartellaScelta) {
  rt.queueFolder(cartellaUscita());
  rt.queueFolder(cartellaUscita() + "/");
  apri([&](forms::Form& f) {
    EXPECT_EQ(forms::fromQt(f.windowTitle()), "Esportazione Giustificativi e Quote Parte");
    EXPECT_EQ(testo(f, "lblDirettiva"), "5");
    EXPECT_EQ(testo(f, "lblAnnoGestione"), "2008");
    EXPECT_EQ(testo(f, "lblNumPratica"), "12/2008");
    EXPECT_EQ(testo(f, "Label1"), "Avvia export");
    EXPECT_FALSE(f.control<QPushButton>("CmdExpProForma")->isVisibleTo(&f));
    // Two exports in a row, the window staying open: two numbers of the same sequence.
    prova::clicca(f, "cmdSalva");
    EXPECT_TRUE(f.isLoaded());
    prova::clicca(f, "cmdSalva");
  });

  EXPECT_EQ(rt.folderRequests, (std::vector<std::string>{TitoloSceltaCartella,
                                                         TitoloSceltaCartella}));
  const auto righe = righeFile(Primo);
  ASSERT_FALSE(righe.empty());
  EXPECT_EQ(righe.front().rfind("#Z#,#BRENVO_ALLEGATO_GIUSTIFICATIVI_DI_SPESA_2001#,#A#", 0), 0u);
  EXPECT_EQ(righe.back(), "#Z#,#EOF#");
  EXPECT_TRUE(fs::exists(uscita.path() / Secondo));
  EXPECT_EQ(fileInUscita().size(), 2u);  // nothing else, no temporary file
  EXPECT_FALSE(fs::exists(cartella.path() / Primo));  // nothing in the program folder
  EXPECT_EQ(numTrasm(), 2);
  EXPECT_EQ(tabelleLavoro(), 0);

  // A folder given with or without its closing "/" is named with one.
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[0].text,
            "Esportazione effettuata.\r\n\r\nIl file <" + Primo +
                "> è stato salvato nella cartella : \r\n\r\n" + cartellaUscita() + "/");
  EXPECT_EQ(rt.messages[0].title, "Esportazione");
  EXPECT_EQ(rt.messages[0].icon, Icon::Information);
  EXPECT_EQ(rt.messages[1].text, MessaggioEsportazione(Secondo, cartellaUscita() + "/"));
  EXPECT_EQ(stato().gNomeFileEsportato, Secondo);
  EXPECT_FALSE(rt.hourglass());
}

TEST_F(FinestraExport, UnaSceltaAnnullataNonScriveNienteENonConsumaNumeri) {
  stato().gNomeFileEsportato = "Vordan_123_5_2008_12-2008_7.A1234";
  apri([](forms::Form& f) { prova::clicca(f, "cmdSalva"); });  // no folder: Cancel
  EXPECT_EQ(rt.folderRequests.size(), 1u);
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_TRUE(fileInUscita().empty());
  EXPECT_EQ(numTrasm(), 0);
  EXPECT_EQ(tabelleLavoro(), 0);
  EXPECT_EQ(stato().gNomeFileEsportato, "Vordan_123_5_2008_12-2008_7.A1234");
  EXPECT_TRUE(rt.hourglassChanges.empty());
}

// A folder that cannot take the file is told before the dossier's number is taken.
TEST_F(FinestraExport, UnaCartellaCheNonPuoRicevereIlFileLoDiceSenzaConsumareNumeri) {
  struct Caso {
    const char* descrizione;
    std::function<std::string()> prepara;
    std::string messaggio;
    bool soloUtentiOrdinari = false;
  };
  const std::vector<Caso> casi = {
      {"assente", [&] { return cartellaUscita() + "/rimossa"; }, "Errore 76\r\nImpossibile trovare il percorso"},
      {"un file",
       [&] {
         writeBytes(uscita.path() / "file", "x");
         return cartellaUscita() + "/file";
       },
       "Errore 76\r\nImpossibile trovare il percorso"},
      {"di sola lettura",
       [&] {
         fs::create_directory(uscita.path() / "chiusa");
         fs::permissions(uscita.path() / "chiusa", fs::perms::owner_read | fs::perms::owner_exec);
         return cartellaUscita() + "/chiusa";
       },
       "Errore 70\r\nAutorizzazione negata", true},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.descrizione);
    if (caso.soloUtentiOrdinari && ::geteuid() == 0) continue;  // permissions do not bind root
    rt.clearRecord();
    const std::string scelta = caso.prepara();
    esporta(scelta);
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].text, caso.messaggio);
    EXPECT_EQ(rt.messages[0].title, "Errore sul floppy disk");
    EXPECT_EQ(rt.messages[0].icon, Icon::Exclamation);
    EXPECT_EQ(numTrasm(), 0);
    EXPECT_EQ(stato().gNomeFileEsportato, "");
    if (fs::is_directory(scelta)) {
      EXPECT_TRUE(fs::is_empty(scelta));
    }
    EXPECT_FALSE(rt.hourglass());
  }
}

TEST_F(FinestraExport, UnFileGiaPresenteSiSostituisceSoloSeLUtenteLoVuole) {
  writeBytes(uscita.path() / Primo, "vecchio 1");
  writeBytes(uscita.path() / Secondo, "vecchio 2");

  // No: the file stays as it was, nothing is said, the number is gone all the same.
  rt.queueAnswer(Answer::No);
  esporta(cartellaUscita());
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].title, "Sovrascrittura");
  EXPECT_EQ(rt.messages[0].text, "Esiste già un file " + cartellaUscita() + "/" + Primo +
                                     " nella cartella \r\n\r\nsovrascriverlo?");
  EXPECT_EQ(rt.messages[0].buttons, forms::Buttons::YesNo);
  EXPECT_EQ(readBytes(uscita.path() / Primo), "vecchio 1");
  EXPECT_EQ(stato().gNomeFileEsportato, "");
  EXPECT_EQ(numTrasm(), 1);
  EXPECT_EQ(tabelleLavoro(), 0);

  // Yes: the next number's file is replaced whole, and the export is told.
  rt.clearRecord();
  rt.queueAnswer(Answer::Yes);
  esporta(cartellaUscita());
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[0].title, "Sovrascrittura");
  EXPECT_EQ(rt.messages[1].text, MessaggioEsportazione(Secondo, cartellaUscita() + "/"));
  EXPECT_EQ(righeFile(Secondo).back(), "#Z#,#EOF#");
  EXPECT_EQ(stato().gNomeFileEsportato, Secondo);
  EXPECT_EQ(fileInUscita().size(), 2u);
}

// A read-only file of that name refuses the replacement, also for the superuser: the old
// file stays whole and no part of the new one is left.
TEST_F(FinestraExport, UnFileDiSolaLetturaNonSiSostituisce) {
  writeBytes(uscita.path() / Primo, "vecchio");
  fs::permissions(uscita.path() / Primo, fs::perms::owner_read | fs::perms::group_read);
  rt.queueAnswer(Answer::Yes);
  esporta(cartellaUscita());
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[1].text, "70 - Autorizzazione negata");
  EXPECT_EQ(readBytes(uscita.path() / Primo), "vecchio");
  EXPECT_EQ(fileInUscita().size(), 1u);
  EXPECT_EQ(stato().gNomeFileEsportato, "");
  EXPECT_FALSE(rt.hourglass());
}

TEST_F(FinestraExport, InModalitaSviluppoScriveAncheIlFileProForma) {
  stato().gRigaComando = "DEBUG";
  rt.queueFolder(cartellaUscita());
  apri([](forms::Form& f) {
    EXPECT_TRUE(f.control<QPushButton>("CmdExpProForma")->isVisibleTo(&f));
    prova::clicca(f, "CmdExpProForma");
  });
  const std::string nome = "UT_Vordan_123_5_2008_12-2008_1.A1234";
  EXPECT_EQ(righeFile(nome).back(), "#Z#,#EOF#");
  ASSERT_FALSE(rt.messages.empty());
  EXPECT_EQ(rt.messages.back().text, MessaggioEsportazione(nome, cartellaUscita() + "/"));
  EXPECT_EQ(stato().gNomeFileEsportato, nome);
}

}  // namespace
}  // namespace vordan::testing
