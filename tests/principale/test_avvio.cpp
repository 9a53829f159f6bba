// The start-up road, driven end to end through the scripted run time on a program folder
// and a database made by the program's own schema code.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "altra_postazione.h"
#include "comandi_form.h"
#include "../tools/standin/server_in_prova.h"
#include "core/connessioni.h"
#include "dossiers/tabelle_scarico.h"
#include "import/import_interrotto.h"
#include "platform/db/connection.h"
#include "principale/avvio.h"
#include "principale/mdi_main.h"
#include "platform/settings/computer_name.h"
#include "platform/text/atomic_replace.h"
#include "platform/text/textfile.h"
#include "server/controllo_trasferimento.h"
#include "server/pacchetto_scarico.h"
#include "processo_ucciso.h"
#include "programma_con_base_dati.h"

namespace vordan::testing {
namespace {
namespace fs = std::filesystem;
using forms::Answer;

// The fixture's helpers read the scripted run time's record (rt) and seed dossier P1 for operator
// A/123 under directive 5 of 2006.
class Avvio : public ProgrammaConBaseDati {
 protected:
  // True when the form name appears anywhere among the modeless forms recorded.
  bool mostrato(const std::string& forma) const {
    const auto& f = rt.modelessForms;
    return std::find(f.begin(), f.end(), forma) != f.end();
  }
  // rfind with position 0 matches only at the start of a message. For example, "Errore 3343"
  // matches "Errore 3343 ..." but not a text that holds it further on.
  bool contieneMessaggio(const std::string& inizio) const {
    return std::any_of(rt.messages.begin(), rt.messages.end(),
                       [&](const auto& m) { return m.text.rfind(inizio, 0) == 0; });
  }
  // The five keys name P1 of operator A/123, directive 5, year 2006. Type and role keep their
  // StandAlone and SERVER defaults.
  void salvaSelezione() {
    scriviINI("GrupOpe=A\r\nOperatore=123\r\nCodDiret=5\r\nAnnGest=2006\r\nNumPratica=P1\r\n");
  }
  // One activity (IdAttivita 1, course path 1) and one document '000001' with CIF year '9999'. The
  // quota rows point at both of them.
  void creaPratica() {
    esegui("INSERT INTO Direttiva (CodDiret, AnnGest, Descrizione) VALUES (5, '2006', 'D')");
    esegui(
        "INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, CodDiret, AnnGest, NumPratica, "
        "NumDetermina, DataDetermina, CodPercorso) "
        "VALUES (1, 'A', 123, 5, '2006', 'P1', 'D12', '01/02/2006', 1)");
    esegui(
        "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, "
        "TipoGiustif) VALUES ('A', 123, '000001', '9999', 1)");
  }
  // One share of document 000001 on activity 1 for item voce. The values bind in order to ?1, ?2
  // and ?3.
  void quota(const char* voce, int r1, const char* consuntivo) {
    esegui(
        "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
        "CodVoceSpesa, CodSottoVoceSpesa, AnnualitaCif, TXconR1, ConsuntivoStampato) "
        "VALUES ('A', 123, '000001', 1, ?1, 1, '9999', ?2, ?3)",
        {voce, r1, consuntivo});
  }
};

// The start must stop before it writes anything: the database bytes are compared before and after,
// and no VordanINI.OLD may appear.
TEST_F(Avvio, MissingSettingsFileEndsBeforeAnythingIsWritten) {
  fs::remove(cartella / "Vordan.INI");
  const auto prima = readBytes(percorsoBaseDati());
  EXPECT_FALSE(avvia());
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text,
            "Impossibile trovare il file Vordan.INI\r\nLa procedura verrà terminata.");
  EXPECT_EQ(rt.messages[0].title, "Errore di inizializzazione");
  EXPECT_EQ(rt.messages[0].icon, forms::Icon::Critical);
  EXPECT_FALSE(fs::exists(cartella / "VordanINI.OLD"));
  EXPECT_EQ(readBytes(percorsoBaseDati()), prima);
}

// A second operator B/9 with version 300 shows that the start writes its version on every
// installation row, not only on the current operator's row.
TEST_F(Avvio, ACurrentDatabaseReachesTheMainFrame) {
  esegui("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('B', 9, 'Altro')");
  esegui("INSERT INTO Installazione (GrupOpe, Operatore, NumInstall, Versione) "
         "VALUES ('B', 9, 78, 300)");
  // With a document in the register the road also makes the pool of the CIF year.
  esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, "
         "TipoGiustif) VALUES ('A', 123, '000001', '9999', 1)");

  // ASSERT stops here, because the later checks read state that only a completed start leaves.
  ASSERT_TRUE(avvia());
  EXPECT_TRUE(mostrato("SplashScreen"));
  EXPECT_TRUE(mostrato("MDI_Main"));
  EXPECT_TRUE(mostrato("Main"));
  EXPECT_EQ(stato().gPostazione, "POSTAZIONE1");
  EXPECT_EQ(stato().gGrupOpe, "A");
  EXPECT_TRUE(contieneMessaggio("E' necessario procedere con lo scarico di una pratica"));

  // Every installation row carries this version; the CIF documents exist.
  EXPECT_EQ(valore("SELECT group_concat(Versione) FROM Installazione").asString(), "365,365");
  // Two pool rows are expected across the years '2006', which the settings file names as
  // AnnualitaCIF, and '0000'.
  EXPECT_EQ(valore("SELECT count(*) FROM ElencoGiustif WHERE ProgrGiustificativo = '000000' "
                   "AND AnnualitaCif IN ('2006', '0000')")
                .asInteger(),
            2);
  EXPECT_FALSE(valore("SELECT Descrizione FROM ElencoGiustif WHERE AnnualitaCif = '0000'")
                   .isNull());
}

// An empty operator table is a new installation: closing its dialog without a download
// ends the start.
TEST_F(Avvio, AnEmptyOperatorTableEndsTheProgram) {
  // Both tables are emptied, so no operator and no installation row is left.
  esegui("DELETE FROM Installazione");
  esegui("DELETE FROM Operatore");
  EXPECT_FALSE(avvia());
  // No onModal handler is queued, so frmInstOper closes without a download. It is the only modal
  // form shown.
  EXPECT_EQ(rt.modalForms, std::vector<std::string>{"frmInstOper"});
  EXPECT_TRUE(contieneMessaggio("ATTENZIONE: la base dati è incompleta."));
  EXPECT_FALSE(mostrato("MDI_Main"));
}

// A new installation as the user makes it: an empty database, the operator downloaded from
// the stand-in administration and confirmed, the regime answered, the installation number
// fetched; the version check of the main window asks the stand-in too.
TEST_F(Avvio, ANewInstallationFromTheStandInServicesReachesTheMainFrame) {
  esegui("DELETE FROM Installazione");
  esegui("DELETE FROM Operatore");
  standin::prova::ServerInProva server({"--fixture", STANDIN_FIXTURE_DEMO});
  const std::string servizi = server.indirizzo() + "/fp/procedure/TM5800/";
  std::string ini = readBytes(cartella / "Vordan.INI");
  const std::string connessione = "[CONNESSIONE]\r\n";
  // The three service keys go right after the [CONNESSIONE] header, so they belong to that
  // section. The file's own NREG line stays after them.
  ini.insert(ini.find(connessione) + connessione.size(),
             "OPERATORE=" + servizi + "operatore.jsp\r\nNREG=" + servizi +
                 "nreg.jsp\r\nVERSIONE=" + servizi + "versione.jsp\r\n");
  writeBytes(cartella / "Vordan.INI", ini);
  impostaFabbricaControllo(nullptr);
  // This start runs the event loop, which the other tests leave off.
  rt.runEventLoop = true;
  // The handlers are used by the modal forms in the order they open: operator entry, e-mail,
  // confirmation, installation number. The check below compares exactly this order.
  rt.onModal([](forms::Form& f) {
    prova::scrivi(f, "txtGrOpe", "A");
    prova::scrivi(f, "txtCodOpe", "1234");
    prova::clicca(f, "CmdConferma");
  });
  rt.onModal([](forms::Form& f) {
    prova::scrivi(f, "txtEmail", "segreteria@valmora.it");
    prova::clicca(f, "imgConferma");
  });
  rt.onModal([](forms::Form& f) { prova::clicca(f, "CmdConferma"); });
  rt.onModal([](forms::Form& f) { prova::clicca(f, "CmdnReg"); });
  // The queued input answers the regime question; the database then holds 'F'.
  rt.queueInput("f");

  // On failure the messages shown are printed, to explain why the start ended.
  ASSERT_TRUE(avvia()) << ::testing::PrintToString(testiMessaggi());

  // Only the first four modal forms are compared; the start may open more after them.
  EXPECT_EQ(std::vector<std::string>(rt.modalForms.begin(), rt.modalForms.begin() + 4),
            (std::vector<std::string>{"frmInstOper", "frmMailAggInst", "frmConferma",
                                      "FrmnReg"}));
  EXPECT_TRUE(mostrato("MDI_Main"));
  EXPECT_TRUE(mostrato("Main"));
  EXPECT_EQ(stato().gGrupOpe, "A");
  EXPECT_EQ(stato().gOperatore, "1234");
  EXPECT_EQ(valore("SELECT RegimeContabile FROM Operatore").asString(), "F");
  EXPECT_EQ(valore("SELECT count(*) FROM Componenti").asInteger(), 3);
  EXPECT_EQ(valore("SELECT NumInstall || '/' || Versione FROM Installazione").asString(),
            "104527/365");
  // The temporary download files must not be left in the folder.
  for (const char* resto : {"oper.txt", "compo.txt", "$tmpDenOp.tx1"})
    EXPECT_FALSE(fs::exists(cartella / resto)) << resto;
}

// The reference tables of every demo dossier loaded as a download loads them: the next start
// finds the directive table complete and asks for no download.
TEST_F(Avvio, AStartAfterTheDemoDownloadsAsksForNoDownload) {
  {
    // The connection lives in this block, so it is closed before avvia, which ends when the
    // database is held elsewhere.
    db::Connection base;
    base.open(percorsoBaseDati(), PasswordBaseDati);
    for (const auto& pratica :
         fs::directory_iterator(fs::path(STANDIN_FIXTURE_DEMO) / "pratiche")) {
      SCOPED_TRACE(pratica.path().filename().string());
      // Every dossier's package is copied to the same name, overwriting the previous one.
      fs::copy_file(pratica.path() / "datipratiche.txt", cartella / "tmpFiles.tx1",
                    fs::copy_options::overwrite_existing);
      ScomponiPacchettoScarico(cartella / "tmpFiles.tx1");
      // SCOPED_TRACE names the dossier whose tables failed to load.
      ASSERT_TRUE(dossiers::InstallaAggiornaTabelleScarico(base, cartella.path(),
                                                           dossiers::ModuloScarico::Intestatario));
    }
  }
  // Precondition: the downloads really filled the directive table.
  ASSERT_GT(valore("SELECT count(*) FROM Direttiva").asInteger(), 0);

  ASSERT_TRUE(avvia());
  EXPECT_TRUE(mostrato("MDI_Main"));
  // No message may be the directive warning; both title and text are checked.
  for (const auto& m : rt.messages) {
    EXPECT_NE(m.title, "Tabella Direttiva NON aggiornata");
    EXPECT_EQ(m.text.find("Al fine di aggiornare la tabella delle Direttive"), std::string::npos)
        << m.title;
  }
}

// The operator row stays, so only the installation number is missing.
TEST_F(Avvio, AnOperatorWithoutInstallationNumberEndsTheProgram) {
  esegui("DELETE FROM Installazione");
  EXPECT_FALSE(avvia());
  EXPECT_TRUE(contieneMessaggio("ATTENZIONE: numero di installazione non trovato"));
}

// Two shares, both with ConsuntivoStampato 'S' (TXconR1 -1 and 0), could each raise a notice. Only
// one notice with either title may appear.
TEST_F(Avvio, ARestoredDossierShowsOnlyItsFirstLockNotice) {
  creaPratica();
  quota("a", -1, "S");
  quota("b", 0, "S");
  salvaSelezione();

  ASSERT_TRUE(avvia());
  int notizie = 0;
  for (const auto& m : rt.messages) {
    if (m.title == "Dati Consuntivo già Stampati." || m.title == "Revisore già richiesto.") {
      ++notizie;
      // Every counted notice must begin with the R1 text for P1.
      EXPECT_EQ(m.text.rfind("Per la pratica P1 è già avvenuta la stampa del Modello R1.", 0), 0u);
    }
  }
  EXPECT_EQ(notizie, 1);
  EXPECT_TRUE(stato().gR1Stampato);
  EXPECT_TRUE(stato().gConsuntivoStampato);
  // Once the saved dossier is restored, no download notice is given.
  EXPECT_FALSE(contieneMessaggio("E' necessario procedere con lo scarico"));
}

// The keys of the missing selection are rewritten empty, as the CodDiret= and NumPratica= lines
// show.
TEST_F(Avvio, ASavedSelectionNotInTheDatabaseEmptiesTheKeysAndEnds) {
  salvaSelezione();  // no dossier P1 in the database
  EXPECT_FALSE(avvia());
  EXPECT_TRUE(contieneMessaggio(
      "Si è verificato un errore nella impostazione dei criteri salvati in precedenza.\r\n"));
  const std::string ini = readBytes(cartella / "Vordan.INI");
  EXPECT_NE(ini.find("NumPratica=\r\n"), std::string::npos);
  EXPECT_NE(ini.find("CodDiret=\r\n"), std::string::npos);
}

// With the aggiorna.tab marker, rows of VociSpesa.txt update 'b' and add 'c', and 'a' stays. That
// makes three rows.
TEST_F(Avvio, ReferenceTablesAreUpdatedFromTheMarkedFiles) {
  esegui("INSERT INTO VociSpesa (CodVoceSpesa, Descrizione) VALUES ('a', 'vecchia a')");
  esegui("INSERT INTO VociSpesa (CodVoceSpesa, Descrizione) VALUES ('b', 'vecchia b')");
  writeBytes(cartella / "aggiorna.tab", "");
  // One row per line, each field between # signs, with CRLF endings.
  writeBytes(cartella / "VociSpesa.txt", "#b#,#nuova b#\r\n#c#,#nuova c#\r\n");

  ASSERT_TRUE(avvia());
  EXPECT_EQ(valore("SELECT Descrizione FROM VociSpesa WHERE CodVoceSpesa = 'b'").asString(),
            "nuova b");
  EXPECT_EQ(valore("SELECT Descrizione FROM VociSpesa WHERE CodVoceSpesa = 'a'").asString(),
            "vecchia a");
  EXPECT_EQ(valore("SELECT count(*) FROM VociSpesa").asInteger(), 3);
  // The marker and the data file leave the folder; the data file is kept under TabDecodCar.
  EXPECT_FALSE(fs::exists(cartella / "aggiorna.tab"));
  EXPECT_FALSE(fs::exists(cartella / "VociSpesa.txt"));
  EXPECT_TRUE(fs::exists(cartella / "TabDecodCar" / "VociSpesa.txt"));
  EXPECT_TRUE(mostrato("MDI_Main"));
}

// Both markers at once: nothing is loaded (0 rows) and all three files stay.
TEST_F(Avvio, BothMarkersChangeNothing) {
  writeBytes(cartella / "aggiorna.tab", "");
  writeBytes(cartella / "INSTALLA.TAB", "");
  writeBytes(cartella / "VociSpesa.txt", "#b#,#nuova b#\r\n");

  ASSERT_TRUE(avvia());
  EXPECT_TRUE(contieneMessaggio("Rilevata presenza di entrambi i files INSTALLA.TAB e AGGIORNA.TAB."));
  EXPECT_EQ(valore("SELECT count(*) FROM VociSpesa").asInteger(), 0);
  EXPECT_TRUE(fs::exists(cartella / "aggiorna.tab"));
  EXPECT_TRUE(fs::exists(cartella / "INSTALLA.TAB"));
  EXPECT_TRUE(fs::exists(cartella / "VociSpesa.txt"));
}

TEST_F(Avvio, AMissingOrForeignDatabaseFileIsReportedAndEnds) {
  struct Caso {
    const char* nome;
    std::string contenuto;  // empty: no file at all
    std::string inizioMessaggio;
  };
  // No file at all, and 4096 bytes of 'x' that no database opening accepts.
  const Caso casi[] = {
      {"missing", "", "File base dati non presente."},
      {"not a database", std::string(4096, 'x'), "Errore 3343"},
  };
  for (const auto& c : casi) {
    // The record is cleared for each case, so a message from the previous case cannot satisfy the
    // check.
    rt.clearRecord();
    fs::remove(percorsoBaseDati());
    if (!c.contenuto.empty()) writeBytes(percorsoBaseDati(), c.contenuto);
    EXPECT_FALSE(avvia()) << c.nome;
    EXPECT_TRUE(contieneMessaggio(c.inizioMessaggio)) << c.nome;
    // A file that is not a database is reported and left byte for byte as it was.
    if (!c.contenuto.empty()) {
      EXPECT_EQ(readBytes(percorsoBaseDati()), c.contenuto) << c.nome;
    }
  }
}

// What interrupted work left: the hidden temporary of a writer killed while it copied the
// database, the extraction folder of a restore cut off, and the database a restore
// replaced. A start that cannot open the restored database tells where the replaced one
// is and keeps it; a start that opens the database removes all of it.
TEST_F(Avvio, AStartClearsWhatInterruptedWorkLeft) {
  const fs::path baseDati = percorsoBaseDati();
  const fs::path sostituita = baseDati.string() + "_RECUPERO";
  // The writer is cut off after the half copy reaches its temporary, so the hidden temporary of
  // the _IMPORT file stays behind.
  ASSERT_TRUE(uccisoDurante([&] {
    (void)text::replaceFileWith(baseDati.string() + "_IMPORT", [](const fs::path& temporaneo) {
      writeBytes(temporaneo, "mezza copia");
      uccidiOra();
      return std::error_code();
    }, text::Links::Replace);
  }));
  // Counts the entries whose name starts with the hidden temporary's prefix; one is expected now
  // and none at the end.
  const auto abbandonati = [&] {
    int n = 0;
    for (const auto& voce : fs::directory_iterator(cartella.path()))
      if (voce.path().filename().string().rfind(".Quinterell.mdb_IMPORT.tmp", 0) == 0) ++n;
    return n;
  };
  ASSERT_EQ(abbandonati(), 1);
  fs::create_directory(cartella / "DBUnzip");
  writeBytes(cartella / "DBUnzip" / "Quinterell.mdb", "estratto a metà");

  // The real database is copied to _RECUPERO before the main file is overwritten with bytes that
  // cannot be opened.
  fs::copy_file(baseDati, sostituita);
  writeBytes(baseDati, std::string(4096, 'x'));
  EXPECT_FALSE(avvia());
  ASSERT_FALSE(rt.messages.empty());
  EXPECT_TRUE(contieneMessaggio("Errore 3343"));
  // The last message gives the full path of the kept _RECUPERO file.
  EXPECT_NE(rt.messages.back().text.find(
                "La base dati sostituita dall'ultimo recupero è conservata nel file:\r\n" +
                sostituita.string()),
            std::string::npos)
      << rt.messages.back().text;
  EXPECT_TRUE(fs::exists(sostituita));

  // On a multi-user installation the failure is the start's own error message.
  rt.clearRecord();
  // Multi-user: the last message starts with the error itself and still names the kept file.
  scriviINI("", "Multiutenza");
  EXPECT_FALSE(avvia());
  ASSERT_FALSE(rt.messages.empty());
  EXPECT_EQ(rt.messages.back().text.rfind("Errore 3343", 0), 0u);
  EXPECT_NE(rt.messages.back().text.find(sostituita.string()), std::string::npos);
  EXPECT_TRUE(fs::exists(sostituita));

  // The user puts it back: the start opens it and clears everything.
  scriviINI();
  // overwrite_existing is needed because the unreadable file is still in place.
  fs::copy_file(sostituita, baseDati, fs::copy_options::overwrite_existing);
  rt.clearRecord();
  ASSERT_TRUE(avvia());
  // A successful open removes all three leftovers: the _RECUPERO file, DBUnzip and the hidden
  // temporary.
  EXPECT_FALSE(fs::exists(sostituita));
  EXPECT_FALSE(fs::exists(cartella / "DBUnzip"));
  EXPECT_EQ(abbandonati(), 0);
}

// An import killed half-way leaves its mark and its safety copy beside a database holding
// part of the import. Whatever a start saved there would be thrown away when the copy goes
// back, so only the SERVER holding the database alone opens it, after putting the copy
// back; any other start ends without opening it, and one that finds the database held by
// a live import meets the refusal it always met.
TEST_F(Avvio, AnInterruptedImportKeepsEveryStartButTheServerAloneOut) {
  const std::string baseDati = percorsoBaseDati();
  // The mark's path comes from the import's own naming, so the start looks for the same file.
  const std::string segno = import::NomeSegnoImport(baseDati);
  const std::string copia = baseDati + "_IMPORT";
  // The safety copy is taken before operator 456 is inserted, so a restore removes 456.
  fs::copy_file(baseDati, copia);
  esegui("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('A', 456, 'Importato a metà')");
  writeBytes(segno, "Importazione in corso\r\n");
  // Snapshot: every refused start must leave these bytes unchanged.
  const std::string interrotta = readBytes(baseDati);

  const std::string daAnnullare =
      "Un'importazione dei dati si è interrotta prima di terminare e la base dati deve essere ripristinata "
      "com'era prima dell'importazione: fino ad allora non può essere utilizzata.\r\n\r\n"
      "Il ripristino viene eseguito all'avvio del programma sulla postazione SERVER, quando nessun'altra "
      "postazione è connessa alla base dati.\r\n"
      "Chiudere il programma su tutte le postazioni e avviarlo sulla postazione SERVER.";
  const std::string inUso =
      "Il file della base dati risulta essere già utilizzato da un altro applicativo.\r\n"
      "E' possibile che l'applicativo TM5800 sia in esecuzione.\r\n"
      "In tal caso occorre prima chiuderlo.";
  struct Caso {
    const char* nome;
    const char* tipo;
    const char* ruolo;
    std::optional<db::Mode> altra;
    std::string messaggio;
  };
  // Every case but the SERVER alone is refused. A holder in Exclusive mode gives the in-use
  // message instead.
  const Caso casi[] = {
      {"a CLIENT alone", "Multiutenza", "CLIENT", std::nullopt, daAnnullare},
      {"a CLIENT beside another CLIENT", "Multiutenza", "CLIENT", db::Mode::Shared, daAnnullare},
      {"the SERVER with a CLIENT connected", "Multiutenza", "SERVER", db::Mode::Shared, daAnnullare},
      {"a stand-alone start with another process connected", "StandAlone", "SERVER", db::Mode::Shared,
       daAnnullare},
      {"the SERVER while a live import holds the database", "Multiutenza", "SERVER", db::Mode::Exclusive,
       inUso},
      {"a CLIENT while a live import holds the database", "Multiutenza", "CLIENT", db::Mode::Exclusive, inUso},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    scriviINI("", caso.tipo, caso.ruolo);
    rt.clearRecord();
    // The other workstation holds the database in the case's mode during the start. It is reset
    // before the byte comparison and before the next case.
    std::optional<testing::AltraPostazione> altra;
    if (caso.altra) altra.emplace(baseDati, PasswordBaseDati, *caso.altra);
    EXPECT_FALSE(avvia());
    altra.reset();
    ASSERT_FALSE(rt.messages.empty());
    EXPECT_EQ(rt.messages.back().text, caso.messaggio);
    EXPECT_FALSE(mostrato("MDI_Main"));
    EXPECT_TRUE(readBytes(baseDati) == interrotta);
    EXPECT_TRUE(fs::exists(segno));
    EXPECT_TRUE(fs::exists(copia));
  }

  // The SERVER alone that cannot put the copy back (a folder stands where the killed run's
  // journal files are removed) says so and ends too.
  fs::create_directory(baseDati + "-wal");
  writeBytes(baseDati + "-wal/trattenuto", "x");
  scriviINI("", "Multiutenza", "SERVER");
  rt.clearRecord();
  EXPECT_FALSE(avvia());
  ASSERT_FALSE(rt.messages.empty());
  EXPECT_EQ(rt.messages.back().text.rfind("Un'importazione dei dati si è interrotta prima di terminare e non è "
                                          "stato possibile ripristinare la base dati",
                                          0),
            0u)
      << rt.messages.back().text;
  EXPECT_FALSE(mostrato("MDI_Main"));
  EXPECT_TRUE(readBytes(baseDati) == interrotta);
  EXPECT_TRUE(fs::exists(segno));
  // The folder goes, so the next start can put the copy back.
  fs::remove_all(baseDati + "-wal");

  // The SERVER alone puts the copy back and goes on with the database as it was.
  rt.clearRecord();
  // Type and role are still Multiutenza SERVER, and no one else is connected.
  ASSERT_TRUE(avvia());
  EXPECT_TRUE(contieneMessaggio("Un'importazione dei dati si è interrotta prima di terminare.\r\n"
                                "La base dati è stata ripristinata com'era prima dell'importazione."));
  EXPECT_TRUE(mostrato("MDI_Main"));
  // Operator 456 existed only in the half-done import and is gone after the restore.
  EXPECT_EQ(valore("SELECT count(*) FROM Operatore WHERE Operatore = 456").asInteger(), 0);
  EXPECT_FALSE(fs::exists(segno));
  EXPECT_FALSE(fs::exists(copia));
}

// The test's own connection stays open during a StandAlone start.
TEST_F(Avvio, AStandAloneDatabaseInUseElsewhereEnds) {
  db::Connection altra;
  altra.open(percorsoBaseDati(), PasswordBaseDati);
  EXPECT_FALSE(avvia());
  ASSERT_GE(rt.messages.size(), 2u);
  // The second-to-last message carries the multi-user title, and the last one gives the refusal.
  EXPECT_EQ(rt.messages[rt.messages.size() - 2].title, "Vordan - Multiutenza.");
  EXPECT_EQ(rt.messages.back().text,
            "Esistono altri utenti connessi alla base dati. Impossibile procedere");
  EXPECT_FALSE(mostrato("MDI_Main"));
}

TEST_F(Avvio, AnInvalidTypeResetsAndTheNextStartAsksOnlyTheType) {
  // A lowercase "standalone" is not accepted as a type.
  scriviINI("", "standalone");
  EXPECT_FALSE(avvia());
  EXPECT_TRUE(contieneMessaggio("E' stata rilevata una situazione anomala"));

  rt.clearRecord();
  // The handler fails the test if any other modal form opens.
  rt.onModal([](forms::Form& f) { EXPECT_EQ(f.objectName(), "Frm_Impostazioni"); });
  EXPECT_FALSE(avvia());
  EXPECT_EQ(rt.modalForms, std::vector<std::string>{"Frm_Impostazioni"});
}

TEST_F(Avvio, AnUnreadableComputerNameIsAskedAndAnEmptyAnswerEnds) {
  // An empty override makes the name unreadable, so the start asks for it. Two queued OK answers
  // handle the message boxes that follow.
  settings::setComputerNameOverride("");
  rt.queueInput("UNA_POSTAZIONE_CON_NOME_LUNGO");
  rt.queueAnswer(Answer::OK);
  rt.queueAnswer(Answer::OK);
  ASSERT_TRUE(avvia());
  // The answer is cut to its first 20 characters: "UNA_POSTAZIONE_CON_N".
  EXPECT_EQ(stato().gPostazione, "UNA_POSTAZIONE_CON_N");
  ASSERT_FALSE(rt.inputs.empty());
  EXPECT_EQ(rt.inputs[0].title, "ComputerName");

  // No input is queued, so the second start gets an empty answer and ends.
  rt.clearRecord();
  EXPECT_FALSE(avvia());
  EXPECT_TRUE(contieneMessaggio("E'necessario rieseguire il programma"));
}

TEST_F(Avvio, TheServiceAddressGivesTheServerWithOrWithoutAPath) {
  struct Caso {
    const char* nreg;
    const char* server;
  };
  // The server keeps scheme, host and port and drops the path. An address without a path stays as
  // it is.
  const Caso casi[] = {{"http://127.0.0.1:8765/fp/serVordan_NReg.jsp", "http://127.0.0.1:8765"},
                       {"http://127.0.0.1:8765", "http://127.0.0.1:8765"},
                       {"https://regione.example", "https://regione.example"}};
  const std::string originale = readBytes(cartella / "Vordan.INI");
  const std::string predefinito = "http://127.0.0.1:8765/fp/serVordan_NReg.jsp";
  for (const Caso& caso : casi) {
    std::string ini = originale;
    // Only the default NREG value is replaced, so the rest of the settings file stays the same.
    ini.replace(ini.find(predefinito), predefinito.size(), caso.nreg);
    writeBytes(cartella / "Vordan.INI", ini);
    // State and program folder are reset in each round, and the main frame is closed after each
    // start, so each round starts fresh.
    resetStato();
    impostaCartellaProgramma(cartella.path());
    ASSERT_TRUE(avvia()) << caso.nreg;
    EXPECT_EQ(stato().gIndirizzoServer, caso.server) << caso.nreg;
    chiudiCornicePrincipale();
  }
}

}  // namespace
}  // namespace vordan::testing
