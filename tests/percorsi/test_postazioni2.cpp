// A workstation killed half-way through a unit of work (an import, a restore, the emptying,
// an export, a document's or a share's save), and the starts that come after it on the
// same folder: a CLIENT, then the SERVER, and the other way round. A CLIENT works on whole
// data or stops with the program's own message, and puts back, repairs or removes nothing
// of the interrupted work; the SERVER's start leaves no stray file, the data are those of
// before the unit of work, and the work can be done again. Last, a CLIENT killed while
// connected does not keep the SERVER from its commands that need the database alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comandi_nascosti.h"
#include "core/copie_sicurezza.h"
#include "core/impostazioni_utente.h"
#include "core/stato_globale.h"
#include "documenti.h"
#include "esportazione.h"
#include "maintenance/backup_zip.h"
#include "manutenzione.h"
#include "platform/settings/user_settings.h"
#include "postazione_uccisa.h"
#include "quote.h"

namespace vordan::percorsi {
namespace {

enum class Ordine { ClientPoiServer, ServerPoiClient };

const DocumentoDigitato DocumentoInterrotto{
    .tipo = "3", .data = "12112001", .descrizione = "Noleggio proiettore", .fornitore = "Ferri Ada",
    .codFisc = "FRRDAA80A41V501K", .imponibile = "80", .iva = "0", .quietanza = "13112001"};

class PostazioneUccisa : public PercorsoConQuote, public ::testing::WithParamInterface<Ordine> {
 public:
  // What the dossier's export file carries: the documents with shares on the dossier or
  // at the head office, and those shares.
  Righe delFile() {
    Righe r = documentiEsportati(*this);
    for (const Righe& altre : {quoteEsportate(*this), quoteSedeEsportate(*this)})
      r.insert(r.end(), altre.begin(), altre.end());
    return r;
  }


  // The program closed here, `lavoro` run by another process started on the folder (as a
  // SERVER), which dies in it; asserts that it did die there.
  void uccisaNelMezzo(const std::function<void()>& lavoro) {
    esci();
    const bool uccisa = uccisoDurante([&] {
      if (!secondoAvvio()) return;
      lavoro();
    });
    ASSERT_TRUE(uccisa) << "the other workstation was not killed in the middle of its work";
  }

  // The kill at the database's flush inside the next transaction that writes into it.
  static void uccidiAlloScaricoDellaBaseDati() {
    uccidiAlloScaricoSe([](const fs::path& file) { return file.filename() == "Quinterell.mdb"; });
  }

  // The starts after the killed workstation, in the order of the parameter: the data must
  // be `attesi`. Then the program is left running as the SERVER, for the road again.
  void avviiDopo(const Righe& attesi, Righe (PostazioneUccisa::*dati)() = &PostazioneUccisa::conti) {
    const std::vector<std::string> lasciati = avanziDiLavoro(demo());
    const bool importSospeso = fs::exists(NomeSegnoImport(baseDati().string()));
    const bool clientPrima = GetParam() == Ordine::ClientPoiServer;
    for (int passo = 0; passo < 2; ++passo) {
      if ((passo == 0) == clientPrima) {
        SCOPED_TRACE("CLIENT start");
        impostaPostazione(*this, "Multiutenza", "CLIENT");
        // A CLIENT before the SERVER stops on a half-done import before the database's checks.
        if (secondoAvvio(!(importSospeso && clientPrima))) {
          EXPECT_FALSE(importSospeso && clientPrima) << "a CLIENT opened a half-imported database";
          EXPECT_EQ((this->*dati)(), attesi);
          EXPECT_EQ(valore("PRAGMA quick_check"), "ok");
        } else {
          ASSERT_FALSE(notizie().empty()) << "the CLIENT stopped without saying why";
        }
        // The import's safety copy and mark wait for the SERVER, which alone puts the copy
        // back. (A dead writer's temporaries, extraction folder or copy are no one's work:
        // any start that holds the database may sweep them.)
        if (importSospeso && clientPrima) {
          EXPECT_TRUE(fs::exists(NomeSegnoImport(baseDati().string())));
          EXPECT_TRUE(fs::exists(NomeCopiaImport(baseDati().string())));
        }
      } else {
        SCOPED_TRACE("SERVER start");
        impostaPostazione(*this, "StandAlone", "SERVER");
        ASSERT_TRUE(secondoAvvio()) << ::testing::PrintToString(notizie());
        EXPECT_EQ((this->*dati)(), attesi);
        EXPECT_EQ(valore("PRAGMA quick_check"), "ok");
        // What the start left in the program's and the database's folder (the demo
        // folder), the program closed again.
        esci();
        EXPECT_EQ(avanziDiLavoro(demo()), std::vector<std::string>{})
            << "left by the killed workstation: " << ::testing::PrintToString(lasciati);
      }
    }
    impostaPostazione(*this, "StandAlone", "SERVER");
    ASSERT_TRUE(secondoAvvio()) << ::testing::PrintToString(notizie());
  }
};

// The ordinary import of the dossier's own export into the emptied accounts: killed at its
// first commit into the database, after its safety copy and its mark are there.
TEST_P(PostazioneUccisa, AnImportKilledAtItsFirstCommitIsUndoneByTheServer) {
  const Righe pieni = delFile();
  const fs::path file = esporta(*this, uscita());
  ASSERT_NO_FATAL_FAILURE(svuotaTutto(*this));
  const Righe vuoti = conti();
  ASSERT_NE(vuoti, pieni);
  const fs::path segno = NomeSegnoImport(baseDati().string());
  ASSERT_NO_FATAL_FAILURE(uccisaNelMezzo([&] {
    uccidiAlloScaricoSe([&](const fs::path& f) { return f.filename() == "Quinterell.mdb" && fs::exists(segno); });
    importa(*this, file, false);
  }));
  ASSERT_TRUE(fs::exists(segno));

  ASSERT_NO_FATAL_FAILURE(avviiDopo(vuoti));
  // The killed import had written its log.
  ASSERT_NO_FATAL_FAILURE(importa(*this, file, false, {.logEsistente = true}));
  EXPECT_EQ(delFile(), pieni) << ::testing::PrintToString(notizie());
}

// The same import killed while it writes its safety copy, before its mark: the database
// has not been touched, and the copy's temporary file goes at the next start.
TEST_P(PostazioneUccisa, AnImportKilledInItsSafetyCopyLeavesTheDatabaseAsItWas) {
  const Righe pieni = delFile();
  const fs::path file = esporta(*this, uscita());
  ASSERT_NO_FATAL_FAILURE(svuotaTutto(*this));
  const Righe vuoti = conti();
  const std::string copia = "." + fs::path(NomeCopiaImport(baseDati().string())).filename().string() + ".tmp";
  ASSERT_NO_FATAL_FAILURE(uccisaNelMezzo([&] {
    uccidiAlloScaricoSe([&](const fs::path& f) { return f.filename().string().rfind(copia, 0) == 0; });
    importa(*this, file, false);
  }));
  ASSERT_FALSE(fs::exists(NomeSegnoImport(baseDati().string())));

  ASSERT_NO_FATAL_FAILURE(avviiDopo(vuoti));
  // The killed import had written its log.
  ASSERT_NO_FATAL_FAILURE(importa(*this, file, false, {.logEsistente = true}));
  EXPECT_EQ(delFile(), pieni) << ::testing::PrintToString(notizie());
}

// The same import killed once its outcome is decided, at its closing message: nothing is
// left to undo, and the rows are those of the file.
TEST_P(PostazioneUccisa, AnImportKilledAtItsClosingMessageKeepsWhatItImported) {
  const Righe pieni = delFile();
  const fs::path file = esporta(*this, uscita());
  ASSERT_NO_FATAL_FAILURE(svuotaTutto(*this));
  const fs::path segno = NomeSegnoImport(baseDati().string());
  ASSERT_NO_FATAL_FAILURE(uccisaNelMezzo([&] {
    bool inCorso = false;
    uccidiAlloScaricoSe([&](const fs::path&) {
      inCorso = inCorso || fs::exists(segno);
      return false;
    });
    auto annota = rt.onMessage;
    rt.onMessage = [&inCorso, &segno, annota](const forms::RecordedMessage& m) {
      if (inCorso && !fs::exists(segno)) uccidiOra();
      annota(m);
    };
    importa(*this, file, false);
  }));

  ASSERT_NO_FATAL_FAILURE(avviiDopo(pieni, &PostazioneUccisa::delFile));
}

// A restore killed once it has extracted the archive and kept the database in place,
// before the rename that puts the restored one there.
TEST_P(PostazioneUccisa, ARestoreKilledBeforeItsRenameLeavesTheDatabaseInPlace) {
  const Righe salvati = conti();
  const fs::path archivio = demo() / "copie" / "copia.zip";
  ASSERT_NO_FATAL_FAILURE(salvaBackup(*this, archivio));
  ASSERT_TRUE(fs::exists(archivio)) << ::testing::PrintToString(notizie());
  ASSERT_NO_FATAL_FAILURE(svuotaTutto(*this));
  const Righe vuoti = conti();
  ASSERT_NO_FATAL_FAILURE(uccisaNelMezzo([&] {
    maintenance::impostaPassoRecupero([](std::string_view passo) {
      if (passo == "recupero:copia") uccidiOra();
    });
    recuperaBackup(*this, archivio);
  }));

  ASSERT_NO_FATAL_FAILURE(avviiDopo(vuoti));
  rt.clearRecord();
  ASSERT_NO_FATAL_FAILURE(recuperaBackup(*this, archivio));
  EXPECT_TRUE(mostrato("Recupero eseguito con successo")) << ::testing::PrintToString(notizie());
  EXPECT_EQ(conti(), salvati);
}

// A restore killed just after its rename, the restored database in place, before it has
// put the replaced one under its lasting name or removed its extraction folder.
TEST_P(PostazioneUccisa, ARestoreKilledAfterItsRenameLeavesTheRestoredDatabase) {
  const Righe salvati = conti();
  const fs::path archivio = demo() / "copie" / "copia.zip";
  ASSERT_NO_FATAL_FAILURE(salvaBackup(*this, archivio));
  ASSERT_NO_FATAL_FAILURE(svuotaTutto(*this));
  const fs::path inCorso = maintenance::CopiaInCorso(baseDati());
  ASSERT_NO_FATAL_FAILURE(uccisaNelMezzo([&] {
    // The flush of the database's folder that follows the rename.
    const fs::path cartella = fs::canonical(demo());
    uccidiAlloScaricoSe([&](const fs::path& f) { return f == cartella && fs::exists(inCorso); });
    recuperaBackup(*this, archivio);
  }));
  ASSERT_TRUE(fs::exists(inCorso));

  ASSERT_NO_FATAL_FAILURE(avviiDopo(salvati));
}

// The emptying killed in its transaction, its dated copy taken.
TEST_P(PostazioneUccisa, AnEmptyingKilledInItsTransactionLeavesEveryDocument) {
  const Righe pieni = conti();
  ASSERT_NO_FATAL_FAILURE(uccisaNelMezzo([&] {
    uccidiAlloScaricoSe([&](const fs::path& f) {
      if (f.filename() != "Quinterell.mdb") return false;
      for (const auto& voce : fs::directory_iterator(demo()))
        if (voce.path().filename().string().rfind("VordanBU", 0) == 0) return true;
      return false;
    });
    svuotaTutto(*this);
  }));

  ASSERT_NO_FATAL_FAILURE(avviiDopo(pieni));
  rt.clearRecord();
  ASSERT_NO_FATAL_FAILURE(svuotaTutto(*this));
  EXPECT_TRUE(mostrato("Svuotamento effettuato.")) << ::testing::PrintToString(notizie());
  EXPECT_EQ(valore("SELECT count(*) FROM ElencoGiustif WHERE ProgrGiustificativo <> '000000'"), "0");
}

// The emptying killed while it writes its dated copy, before anything is deleted.
TEST_P(PostazioneUccisa, AnEmptyingKilledInItsCopyLeavesEveryDocument) {
  const Righe pieni = conti();
  ASSERT_NO_FATAL_FAILURE(uccisaNelMezzo([&] {
    uccidiAlloScaricoSe([](const fs::path& f) { return f.filename().string().rfind(".VordanBU", 0) == 0; });
    svuotaTutto(*this);
  }));

  ASSERT_NO_FATAL_FAILURE(avviiDopo(pieni));
  rt.clearRecord();
  ASSERT_NO_FATAL_FAILURE(svuotaTutto(*this));
  EXPECT_TRUE(mostrato("Svuotamento effettuato.")) << ::testing::PrintToString(notizie());
}

// The export killed while its file is being written, in a folder the user chose: the start
// cannot know that folder, and the next export takes a new number, so a new name. That
// export removes what the killed one left there.
TEST_P(PostazioneUccisa, AnExportKilledWhileWritingLeavesNoHalfFile) {
  const Righe conti0 = conti();
  ASSERT_NO_FATAL_FAILURE(uccisaNelMezzo([&] {
    uccidiAlloScaricoSe([&](const fs::path& f) { return f.parent_path() == uscita(); });
    esporta(*this, uscita());
  }));
  ASSERT_EQ(avanziDiLavoro(uscita()).size(), 1u);

  ASSERT_NO_FATAL_FAILURE(avviiDopo(conti0));
  const fs::path file = esporta(*this, uscita());
  ASSERT_TRUE(fs::exists(file)) << ::testing::PrintToString(notizie());
  std::vector<std::string> inUscita;
  for (const auto& voce : fs::directory_iterator(uscita())) inUscita.push_back(voce.path().filename().string());
  EXPECT_EQ(inUscita, std::vector<std::string>{file.filename().string()});
}

// A new document killed in its save's transaction.
TEST_P(PostazioneUccisa, ADocumentSaveKilledInItsTransactionLeavesNoPartOfIt) {
  const Righe prima = conti();
  ASSERT_NO_FATAL_FAILURE(uccisaNelMezzo([&] {
    inFinestra("CercaDaMain", [&](forms::Form& registro) {
      uccidiAlloScaricoDellaBaseDati();
      nuovoDocumento(*this, registro, DocumentoInterrotto);
    });
    premiComando("cmdGiustificativi");
  }));

  ASSERT_NO_FATAL_FAILURE(avviiDopo(prima));
  nuovoDocumentoDalRegistro(*this, DocumentoInterrotto);
  EXPECT_EQ(valore("SELECT count(*) FROM ElencoGiustif WHERE Descrizione = 'Noleggio proiettore'"), "1");
}

// A cost share killed in its save's transaction (the share and the document's remaining
// amount are written together).
TEST_P(PostazioneUccisa, AShareSaveKilledInItsTransactionLeavesNoPartOfIt) {
  nuovoDocumentoDalRegistro(*this, DocumentoInterrotto);
  const std::string progr =
      valore("SELECT ProgrGiustificativo FROM ElencoGiustif WHERE Descrizione = 'Noleggio proiettore'");
  ASSERT_FALSE(progr.empty());
  const long attivita = std::stol(valore(
      "SELECT min(IdAttivita) FROM Corsi WHERE NumPratica = '" + stato().gNumPratica + "'"));
  const Righe prima = conti();
  ASSERT_NO_FATAL_FAILURE(uccisaNelMezzo([&] {
    uccidiAlloScaricoDellaBaseDati();
    quotaSuAttivita(*this, progr, attivita, "30,00");
  }));

  ASSERT_NO_FATAL_FAILURE(avviiDopo(prima));
  ASSERT_NO_FATAL_FAILURE(quotaSuAttivita(*this, progr, attivita, "30,00"));
  EXPECT_EQ(valore("SELECT ImportoParzialeEuro FROM ElencoGiustif WHERE ProgrGiustificativo = '" + progr + "'"),
            "50");
}

INSTANTIATE_TEST_SUITE_P(Avvii, PostazioneUccisa,
                         ::testing::Values(Ordine::ClientPoiServer, Ordine::ServerPoiClient),
                         [](const auto& info) {
                           return info.param == Ordine::ClientPoiServer ? std::string("ClientThenServer")
                                                                        : std::string("ServerThenClient");
                         });

// A CLIENT that dies while connected leaves no lock behind: the SERVER then empties the
// database, imports, restores a backup and compacts, each needing the database alone.
class ClientUcciso : public Percorso {};

TEST_F(ClientUcciso, TheServersExclusiveCommandsWorkAfterIt) {
  ASSERT_NO_FATAL_FAILURE(primoAvvioConPraticaScelta(praticheDemo().front()));
  ASSERT_NO_FATAL_FAILURE(praticaConDocumentiEQuote(*this));
  const Righe documenti = documentiEsportati(*this);
  const fs::path file = esporta(*this, demo() / "uscita");
  const fs::path archivio = demo() / "copie" / "copia.zip";
  ASSERT_NO_FATAL_FAILURE(salvaBackup(*this, archivio));
  esci();

  impostaPostazione(*this, "Multiutenza", "CLIENT");
  ASSERT_TRUE(uccisoDurante([&] {
    if (secondoAvvio()) uccidiOra();
  })) << "the CLIENT did not start";

  impostaPostazione(*this, "StandAlone", "SERVER");
  ASSERT_TRUE(secondoAvvio()) << ::testing::PrintToString(notizie());
  rt.clearRecord();
  ASSERT_NO_FATAL_FAILURE(svuotaTutto(*this));
  EXPECT_TRUE(mostrato("Svuotamento effettuato.")) << ::testing::PrintToString(notizie());
  EXPECT_EQ(documentiEsportati(*this), Righe{});

  ASSERT_NO_FATAL_FAILURE(importa(*this, file, false));
  EXPECT_EQ(documentiEsportati(*this), documenti) << ::testing::PrintToString(notizie());

  ASSERT_NO_FATAL_FAILURE(svuotaTutto(*this));
  rt.clearRecord();
  ASSERT_NO_FATAL_FAILURE(recuperaBackup(*this, archivio));
  EXPECT_TRUE(mostrato("Recupero eseguito con successo")) << ::testing::PrintToString(notizie());
  EXPECT_EQ(documentiEsportati(*this), documenti);

  rt.clearRecord();
  settings::SaveSetting(AppImpostazioniUtente, SezioneImpostazioniUtente, "Data_Ultima_Compattazione", "01/01/90");
  compattaSenzaComando();
  EXPECT_FALSE(mostrato("Compattazione")) << ::testing::PrintToString(notizie());
  EXPECT_NE(settings::GetSetting(AppImpostazioniUtente, SezioneImpostazioniUtente, "Data_Ultima_Compattazione", ""),
            "01/01/90");
  esci();
  EXPECT_EQ(valore("PRAGMA quick_check"), "ok");
}

}  // namespace
}  // namespace vordan::percorsi
