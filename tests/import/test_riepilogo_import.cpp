// The import's safety copy put back, its log (header, rejected rows, closing blocks) and the
// closing of a run. The expected logs in golden/ are written out by hand, as the user reads
// them; "@FILE@" stands for the import file's path, which the temporary folder decides.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base_dati_core.h"
#include "core/connessioni.h"
#include "core/stato_globale.h"
#include "import/contesto_import.h"
#include "import/controllo_preliminare.h"
#include "import/copia_sicurezza_import.h"
#include "import/registro_import.h"
#include "import/riepilogo_import.h"
#include "import/scarti_import.h"
#include "platform/db/connection.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/scripted_runtime.h"
#include "platform/text/clock.h"
#include "prova_import.h"

#include <QPlainTextEdit>

namespace vordan::testing {
namespace {

namespace fs = std::filesystem;
using forms::Answer;
using forms::Buttons;
using forms::Icon;
using import::ContestoImport;

// Points the global database path at the open connection's file and sets the installation to
// StandAlone. Fixes the clock so log headers and closing times repeat exactly. Writes a one-line
// "#Z#" import file whose name the log's name is derived from.
class RiepilogoImport : public ConBaseDati {
 protected:
  void SetUp() override {
    ConBaseDati::SetUp();
    stato().gPercorsoDB = connessione().path().string();
    stato().gTipoInstallazione = "StandAlone";
    text::setClock([] { return *Date::fromParts(2025, 3, 3, 9, 5, 7); });
    ctx.PercorsoFileImport = (cartella.path() / "Vordan_77_5_2008_12-2004_3.A12").string();
    ctx.NomeFileImport = "Vordan_77_5_2008_12-2004_3.A12";
    writeBytes(ctx.PercorsoFileImport, "#Z#\r\n");
  }
  void TearDown() override {
    // An empty function gives the clock back to real time, so later tests do not see the fixed
    // one.
    text::setClock({});
    ConBaseDati::TearDown();
  }
  std::string db() const { return stato().gPercorsoDB; }
  // The safety copy sits beside the database: its path with "_IMPORT" appended.
  std::string copia() const { return db() + "_IMPORT"; }
  std::string cartellaProgramma() const { return stato().gCartellaProgramma; }
  // Counts documents by fetching every row, which is enough for the few rows these tests write.
  long documenti() { return static_cast<long>(righe("SELECT * FROM ElencoGiustif").size()); }
  void nuovoDocumento(const char* numero) {
    esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, TipoGiustif,"
           " CostoIndirettoFunzionamento, Descrizione, ImportoTotaleEuro) VALUES ('A', 1, ?1, '9999', 1, 'N',"
           " 'doc', 100)",
           {Variant(numero)});
  }
  // An ASSERT inside a helper returns only from the helper. The calling test goes on, so a failed
  // copy also shows up as later mismatches.
  void copiaDiSicurezza() { ASSERT_TRUE(import::Crea_DB_Backup(connessione(), db())); }

  ContestoImport ctx;
};

// ---------------------------------------------------------------------------------------
// The safety copy put back.

TEST_F(RiepilogoImport, IlRipristinoRimetteLaCopiaEUnSecondoNonTrovaNulla) {
  // One document before the copy and one after, so a working restore shows as the count going from
  // 2 back to 1.
  nuovoDocumento("000001");
  copiaDiSicurezza();
  nuovoDocumento("000002");
  ASSERT_EQ(documenti(), 2);

  EXPECT_TRUE(import::Ripristina_DB_Backup(connessione(), db()));
  EXPECT_TRUE(connessione().isOpen());
  EXPECT_EQ(documenti(), 1);
  EXPECT_FALSE(fs::exists(copia()));  // the copy became the database
  EXPECT_TRUE(rt.messages.empty());

  // A second undo in the same run finds no copy: the database stays as it is.
  nuovoDocumento("000003");
  // Restoring a second time finds no copy, so it answers false and shows a message with no icon.
  EXPECT_FALSE(import::Ripristina_DB_Backup(connessione(), db()));
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text, "La base dati di BaqckUp non è presente. Non è possibile ripristinarla.");
  EXPECT_EQ(rt.messages[0].icon, Icon::None);
  EXPECT_TRUE(connessione().isOpen());
  // The third document, added after the first restore, is still there, so a missing copy leaves
  // the database as it is.
  EXPECT_EQ(documenti(), 2);
}

TEST_F(RiepilogoImport, UnRipristinoNonRiuscitoLasciaIntegraLaBaseDati) {
  // The copy holds no documents. 000009 is added after it, so a restore that worked would leave 0.
  copiaDiSicurezza();
  nuovoDocumento("000009");
  // Closed before reading, so the raw bytes compared later are the file as written; it is reopened
  // once the permissions are set.
  connessione().close();
  const std::string prima = readBytes(db());
  const std::string copiaPrima = readBytes(copia());
  // A database file that may not be replaced: the rename is refused.
  fs::permissions(db(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  ApriConnessione(connessione(), ProviderJet, false);

  // The failure shows a critical message titled "DICHIARAZIONE DI SPESA", whose text begins with
  // the routine's name.
  EXPECT_FALSE(import::Ripristina_DB_Backup(connessione(), db()));
  ASSERT_FALSE(rt.messages.empty());
  EXPECT_EQ(rt.messages[0].title, "DICHIARAZIONE DI SPESA");
  EXPECT_EQ(rt.messages[0].icon, Icon::Critical);
  EXPECT_EQ(rt.messages[0].text.rfind("Ripristina_DB_Backup - ", 0), 0u);

  // Closed again and given back its write permission before the bytes are compared, so the check
  // reads the file the failed restore left.
  connessione().close();
  fs::permissions(db(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(readBytes(db()), prima);
  EXPECT_EQ(readBytes(copia()), copiaPrima);  // still there for another try
  ApriConnessione(connessione(), ProviderJet, true);
  // One document, 000009: the database is the one from before the attempt.
  EXPECT_EQ(documenti(), 1);
}

// ---------------------------------------------------------------------------------------
// The log: place and name, header forms, rejected rows, closing blocks.

TEST_F(RiepilogoImport, NomeEPostoDelLog) {
  struct Caso {
    const char* file;
    const char* log;
  };
  // The log takes the import file's name with its last extension replaced by ".log". "dati.tar.gz"
  // keeps ".tar", a name with no dot gets ".log" added, and "vecchio.log" becomes
  // "vecchio.log.log". So in these cases the log's path never equals the import file's.
  for (const Caso& c : std::vector<Caso>{{"Vordan_1_5_2008_12-2004_3.A12", "Vordan_1_5_2008_12-2004_3.log"},
                                          {"dati.tar.gz", "dati.tar.log"},
                                          {"senzapunto", "senzapunto.log"},
                                          {"vecchio.log", "vecchio.log.log"}}) {
    // The import file is placed in a folder whose name holds a space, and the log is expected in
    // that same folder.
    ctx.PercorsoFileImport = (cartella.path() / "in arrivo" / c.file).string();
    ctx.NomeFileImport = c.file;
    // The folder is created, but the import file itself is never written.
    fs::create_directories(cartella.path() / "in arrivo");
    import::CalcolaPercorsoFileLog(ctx, cartellaProgramma());
    EXPECT_EQ(ctx.NomeFileLog, c.log);
    EXPECT_EQ(ctx.PercorsoFileLog, (cartella.path() / "in arrivo" / c.log).string()) << c.file;
  }
  // No such file: its name is still read from the path.
  ctx.NomeFileImport = "";
  ctx.PercorsoFileImport = (cartella.path() / "manca.A12").string();
  import::CalcolaPercorsoFileLog(ctx, cartellaProgramma());
  EXPECT_EQ(ctx.NomeFileLog, "manca.log");

  // An import file on another file system: the log goes to the program folder.
  struct stat a {}, b {};
  // Runs only when /dev/shm and the program folder are on different devices; elsewhere this part
  // is skipped without a failure.
  if (::stat("/dev/shm", &a) == 0 && ::stat(cartellaProgramma().c_str(), &b) == 0 && a.st_dev != b.st_dev) {
    ctx.PercorsoFileImport = "/dev/shm/dati.A12";
    ctx.NomeFileImport = "dati.A12";
    import::CalcolaPercorsoFileLog(ctx, cartellaProgramma());
    // The program folder and the log name are joined with no separator added, so the folder path
    // ends with one.
    EXPECT_EQ(ctx.PercorsoFileLog, cartellaProgramma() + "dati.log");
  }
}

TEST_F(RiepilogoImport, LogDiUnaCorsaSenzaScarti) {
  // gFermaSuErrore is left false here, so ApriFileLog shows no notice before creating the log.
  ASSERT_TRUE(import::ApriFileLog(ctx, cartellaProgramma()));
  EXPECT_TRUE(rt.messages.empty());  // the option off asks nothing
  import::ScriviRigaFileLog(ctx, "Errore nel file: riga di prova");
  // The counters are set after the log is opened, and ChiudiFileLog writes the closing blocks from
  // their values.
  ctx.NumRigheFile = 12, ctx.NumRecordFile = 9, ctx.NumRigheElaborate = 9;
  ctx.NumGiustPresenti = 3, ctx.NumGiustAcquisiti = 3;
  ctx.NumNoteAccPresenti = 1, ctx.NumNoteAccAcquisiti = 1;
  ctx.NumGiustCIFPresenti = 2, ctx.NumGiustCIFAcquisiti = 2;
  ctx.NumQQPPPresenti = 2, ctx.NumQQPPAcquisiti = 2;
  ctx.NumCIFSedePresenti = 1, ctx.NumCIFSedeAcquisiti = 1;
  ctx.NumTipoPagPresenti = 4, ctx.NumTipoPagAcquisiti = 3;
  import::ChiudiFileLog(ctx);
  EXPECT_EQ(readBytes(ctx.PercorsoFileLog), golden("import_nuovo.log", ctx.PercorsoFileImport));
}

// The log's name is the program's: a link there to the settings or the database gives way to
// the log, and the file it led to keeps every byte.
TEST_F(RiepilogoImport, UnCollegamentoAlNomeDelLogLasciaComEraIlFileACuiPorta) {
  const fs::path impostazioni = cartella.path() / "Vordan.INI";
  // A settings file beside the log, to show that a link to it is not written through.
  writeBytes(impostazioni, "[Impostazioni]\r\n");
  // The same steps run once against the settings file and once against the database file.
  for (const fs::path& meta : {impostazioni, fs::path(db())}) {
    SCOPED_TRACE(meta.string());
    import::CalcolaPercorsoFileLog(ctx, cartellaProgramma());
    const fs::path log = ctx.PercorsoFileLog;
    // Whatever the previous round left at the log's path is removed first, since create_symlink
    // fails if the path already exists.
    fs::remove(log);
    fs::create_symlink(meta, log);
    // Both files are read before the run, so a write through the link to either one shows as a
    // difference below.
    const std::string primaImpostazioni = readBytes(impostazioni);
    const std::string primaBaseDati = readBytes(db());

    ASSERT_TRUE(import::ApriFileLog(ctx, cartellaProgramma()));
    import::ScriviRigaFileLog(ctx, "Errore nel file: riga di prova");
    import::ChiudiFileLog(ctx);

    EXPECT_EQ(readBytes(impostazioni), primaImpostazioni);
    EXPECT_EQ(readBytes(db()), primaBaseDati);
    // The link itself is gone, replaced by a regular file that holds the written line.
    EXPECT_FALSE(fs::is_symlink(log));
    EXPECT_NE(readBytes(log).find("Errore nel file: riga di prova\r\n"), std::string::npos);
  }
}

TEST_F(RiepilogoImport, LogSostituitoConLeRigheScartate) {
  // A log from an earlier run, under the same name the new log will take.
  writeBytes((cartella.path() / "Vordan_77_5_2008_12-2004_3.log"), "log di una corsa precedente\r\n");
  // Rows 12, 3, 7 and 9 carry errors and row 1 carries none. "riga vuota." and "Riga vuota."
  // differ only in case.
  esegui("INSERT INTO ElencoGiustif_PROVVI (NUM_RIGA, ERRORE) VALUES (12, 'NumFattura - Documento già presente è'),"
         " (3, '4- Data non valida'), (7, 'riga vuota.'), (9, 'Riga vuota.'), (1, NULL)");
  esegui("INSERT INTO NoteAccredito_PROVVI (NUM_RIGA, ERRORE) VALUES"
         " (5, 'Sovrascrittura: Non importato per scelta utente.')");
  ASSERT_TRUE(import::ApriFileLog(ctx, cartellaProgramma()));
  ctx.NumGiustScartati = 99;  // rebuilt by the writer
  import::Scrivi_File_Log_Giustificativi(ctx, connessione(), "N");
  import::Scrivi_File_Log_NoteAccredito(ctx, connessione());
  // Three of the four error rows count: 12, 3 and 7. Row 9, whose text is exactly "Riga vuota.",
  // does not, and row 1 with a NULL error is no rejection.
  EXPECT_EQ(ctx.NumGiustScartati, 3);
  EXPECT_EQ(ctx.NumNoteAccScartati, 1);
  // Every counter gets a value of its own, so each line of the golden log shows which field filled
  // it.
  ctx.NumRigheFile = 21, ctx.NumRecordFile = 20, ctx.NumRigheElaborate = 19;
  ctx.NumGiustPresenti = 1, ctx.NumNoteAccPresenti = 2, ctx.NumGiustCIFPresenti = 4;
  ctx.NumNoteAccCIFPresenti = 5, ctx.NumQQPPPresenti = 6, ctx.NumCIFSedePresenti = 7;
  ctx.NumCIFSedeNegPresenti = 8, ctx.NumGiustAcquisiti = 10, ctx.NumNoteAccAcquisiti = 11;
  ctx.NumGiustCIFAcquisiti = 13, ctx.NumGiustCIFScartati = 14, ctx.NumNoteAccCIFAcquisiti = 15;
  ctx.NumNoteAccCIFScartati = 16, ctx.NumQQPPAcquisiti = 17, ctx.NumQQPPScartati = 18;
  ctx.NumCIFSedeAcquisiti = 22, ctx.NumCIFSedeScartati = 23;
  ctx.NumCIFSedeNegAcquisiti = 24, ctx.NumCIFSedeNegScartati = 25;
  import::ChiudiFileLog(ctx);
  EXPECT_EQ(readBytes(ctx.PercorsoFileLog), golden("import_sostituito.log", ctx.PercorsoFileImport));
}

TEST_F(RiepilogoImport, BloccoDellUtenteChiudeIlLogERipristinaSenzaDomande) {
  copiaDiSicurezza();
  ctx.gFermaSuErrore = true;
  // With gFermaSuErrore on, opening the log first shows an OK/Cancel notice naming the log's full
  // path.
  ASSERT_TRUE(import::ApriFileLog(ctx, cartellaProgramma()));  // the notice, answered OK
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].title, "File di log.");
  EXPECT_EQ(rt.messages[0].buttons, Buttons::OKCancel);
  EXPECT_EQ(rt.messages[0].text, "Verrà ora creato il file: \r\n" + ctx.PercorsoFileLog +
                                     "\r\ncontenente le informazioni relative all'esito dell'acquisizione.");
  // One rejected share, written to the log so the golden file also holds a rejected row.
  esegui("INSERT INTO GiustifCorsi_PROVVI (NUM_RIGA, ERRORE) VALUES"
         " (4, 'QuotaParteEuro - Importo QP > imp disponibile')");
  import::Scrivi_File_Log_QQPP(ctx, connessione());
  // Added after the copy, so putting the copy back must remove it.
  nuovoDocumento("000007");
  // BloccaImport makes MessaggioChiusura treat the run as stopped by the user.
  ctx.gMessaggioImport = import::BloccaImport;
  // The notice from opening the log is dropped, so only the closing messages are counted.
  rt.clearRecord();

  import::MessaggioChiusura(ctx, connessione(), db(), "Importazione fallita");
  EXPECT_EQ(readBytes(ctx.PercorsoFileLog), golden("import_bloccato.log", ctx.PercorsoFileImport));
  // Two messages: the notice that the import was stopped and will be undone, then the
  // confirmation. No question comes in between.
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[0].title, "Importazione annullata.");
  EXPECT_EQ(rt.messages[0].text, "L'importazione è stata bloccata\r\n"
                                 "Verrà ripristinata la situazione antecedente il tentativo di importazione.");
  EXPECT_EQ(rt.messages[1].title, "Importazione");
  EXPECT_EQ(rt.messages[1].text, "L'importazione è stata annullata correttamente.");
  // No documents: 000007 went with the restore, and the connection is open again on the restored
  // file.
  EXPECT_EQ(documenti(), 0);
  EXPECT_TRUE(connessione().isOpen());
}

TEST_F(RiepilogoImport, ConLOpzioneAttivaAnnullareNonScriveNulla) {
  // The log path is computed without opening anything, so the file's absence can be checked.
  ctx.gFermaSuErrore = true;
  import::CalcolaPercorsoFileLog(ctx, cartellaProgramma());
  // No log yet: Cancel in the notice creates none.
  rt.queueAnswer(Answer::Cancel);
  // Cancel makes ApriFileLog answer false, and no file is created.
  EXPECT_FALSE(import::ApriFileLog(ctx, cartellaProgramma()));
  EXPECT_FALSE(fs::exists(ctx.PercorsoFileLog));

  // A log of the same name: Cancel keeps it, OK replaces it with the first header form.
  writeBytes(ctx.PercorsoFileLog, "vecchio\r\n");
  // With a file already at the log's path, the notice becomes the overwrite question, which names
  // that path.
  rt.queueAnswer(Answer::Cancel);
  EXPECT_FALSE(import::ApriFileLog(ctx, cartellaProgramma()));
  // After Cancel the old log keeps every byte.
  EXPECT_EQ(readBytes(ctx.PercorsoFileLog), "vecchio\r\n");
  EXPECT_EQ(rt.messages.back().text, "Un file con lo stesso nome risulta già essere stato elaborato.\r\n"
                                     "Confermando l'elaborazione il precedente file log\r\n" +
                                         ctx.PercorsoFileLog + "\r\nverrà sovrascritto.\r\n"
                                         "Procedere con l'elaborazione?");
  rt.queueAnswer(Answer::OK);
  EXPECT_TRUE(import::ApriFileLog(ctx, cartellaProgramma()));
  // OK replaces the old content with a new header built from the fixed clock: weekday and date, a
  // blank line, then " ESITO".
  EXPECT_EQ(readBytes(ctx.PercorsoFileLog).rfind("luned\xEC 03 marzo - 2025\r\n\r\n ESITO", 0), 0u);

  // A log that cannot be written: reported, and the run does not go on.
  ctx.gFermaSuErrore = false;
  // The import file gets a folder of its own, whose "dati.log" is made read-only so the log cannot
  // be opened for writing.
  ctx.PercorsoFileImport = (cartella.path() / "sola lettura" / "dati.A12").string();
  ctx.NomeFileImport = "dati.A12";
  fs::create_directory(cartella.path() / "sola lettura");
  writeBytes(cartella.path() / "sola lettura" / "dati.log", "vecchio\r\n");
  fs::permissions(cartella.path() / "sola lettura" / "dati.log", fs::perms::owner_read);
  // Earlier messages are dropped so the failure's single message can be counted.
  rt.clearRecord();
  // With the option off no notice comes first. The failure alone is shown, titled "File di log."
  // and beginning with the routine's name.
  EXPECT_FALSE(import::ApriFileLog(ctx, cartellaProgramma()));
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].title, "File di log.");
  EXPECT_EQ(rt.messages[0].text.rfind("ApriFileLog - ", 0), 0u);
  // The read-only file is left with its old bytes.
  EXPECT_EQ(readBytes(ctx.PercorsoFileLog), "vecchio\r\n");
}

TEST_F(RiepilogoImport, GliScrittoriContanoSoloIlLoroTipo) {
  // The log path is set directly, and no file exists there yet.
  ctx.PercorsoFileLog = (cartella.path() / "scarti.log").string();
  esegui("INSERT INTO ElencoGiustif_PROVVI (NUM_RIGA, ERRORE) VALUES (2, 'Riga vuota.'), (8, 'Riga vuota.')");
  esegui("INSERT INTO GiustifSede_PROVVI (NUM_RIGA, ERRORE) VALUES (6, 'CodVoceSpesa - Voce non valida')");
  std::vector<std::string> passi;
  // Ridisegna is called with the context as each writer runs, and passi keeps the step names it
  // reports.
  ctx.Ridisegna = [&passi](const ContestoImport& c) { passi.push_back(c.PassoCorrente); };
  // Both counters get values first, to show which writer resets which counter.
  ctx.NumGiustScartati = 5, ctx.NumGiustCIFScartati = 6;

  import::Scrivi_File_Log_Giustificativi(ctx, connessione(), "S");
  // With "S" only the CIF counter is rebuilt, to 0, because both rows hold exactly "Riga vuota.".
  // NumGiustScartati keeps its 5.
  EXPECT_EQ(ctx.NumGiustScartati, 5);
  EXPECT_EQ(ctx.NumGiustCIFScartati, 0);
  EXPECT_EQ(ctx.NumOperazione, 2);  // the empty lines are examined, not written
  // Nothing was written, so no log file exists yet.
  EXPECT_FALSE(fs::exists(ctx.PercorsoFileLog));
  // The first step name pairs the writer with the letter it was given.
  EXPECT_EQ(passi.front(), "Scrivi_File_Log_Giustificativi - S");

  import::Scrivi_File_Log_Giustificativi(ctx, connessione(), "X");
  // A letter other than "S" or "N" changes neither counter.
  EXPECT_EQ(ctx.NumGiustScartati, 5);
  EXPECT_EQ(ctx.NumGiustCIFScartati, 0);

  import::Scrivi_File_Log_cifSEDE(ctx, connessione());
  import::Scrivi_File_Log_cifSEDEnegativi(ctx, connessione());  // the same table, its own counter
  // Both writers read the same sede staging row 6, so each counts one rejection and each writes
  // the line, which appears twice.
  EXPECT_EQ(ctx.NumCIFSedeScartati, 1);
  EXPECT_EQ(ctx.NumCIFSedeNegScartati, 1);
  // Line form: "Num Riga/(-posizione):", the row number, a slash, " - ", the error text, then
  // CRLF.
  EXPECT_EQ(readBytes(ctx.PercorsoFileLog), "Num Riga/(-posizione):6/ - CodVoceSpesa - Voce non valida\r\n"
                                            "Num Riga/(-posizione):6/ - CodVoceSpesa - Voce non valida\r\n");
  EXPECT_EQ(passi.back(), "Scrivi_File_Log_cifSEDEnegativi");

  import::Scrivi_File_Log_NoteAccredito_CIF(ctx, connessione());
  // The CIF credit-note staging table has no rows here, so its counter is 0.
  EXPECT_EQ(ctx.NumNoteAccCIFScartati, 0);
}

// ---------------------------------------------------------------------------------------
// The closing summary.

TEST_F(RiepilogoImport, RiepilogoSenzaScartiMostraIlLogENonChiedeDiAnnullare) {
  // A log name with a space, holding a Latin-1 à and a CRLF line ending.
  ctx.PercorsoFileLog = (cartella.path() / "import log.log").string();
  ctx.NomeFileLog = "import log.log";
  writeBytes(ctx.PercorsoFileLog, "Annualit\xE0\r\n");
  // The empty-line count is derived: 10 lines in the file less 7 records gives the "Num. Righe
  // Vuote : 3" line below.
  ctx.NumRigheFile = 10, ctx.NumRecordFile = 7, ctx.NumRigheElaborate = 7;
  ctx.NumGiustPresenti = 7, ctx.NumGiustAcquisiti = 7;
  std::string mostrato;
  // Captures the text the viewer window holds when it opens.
  rt.onModal([&mostrato](forms::Form& f) {
    mostrato = forms::fromQt(f.control<QPlainTextEdit>("txtTesto")->toPlainText());
  });

  import::MessaggioChiusura(ctx, connessione(), db(), "Importazione terminata.");
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].title, "Importazione terminata.");
  // The summary is an OK/Cancel question; the viewer opening below shows the run took the OK
  // branch.
  EXPECT_EQ(rt.messages[0].buttons, Buttons::OKCancel);
  EXPECT_EQ(rt.messages[0].icon, Icon::None);
  EXPECT_EQ(rt.messages[0].text,
            "Fine Elaborazione.\r\nSintesi dell'esito dell'elaborazione:\r\n \r\n"
            "Num. righe presenti nel file (con righe di intestazione): 10\r\n"
            "Num. Record presenti nel file (senza righe di intestazione): 7\r\n"
            "Num. Righe Vuote : 3\r\nNum. righe elaborate: 7\r\n \r\n"
            "Num. Giust. presenti: 7\r\nNum. Giust. importati: 7\r\nNum. Giust. scartati: 0\r\n \r\n"
            "Num. Note Acc. presenti: 0\r\nNum. Note Acc. importati: 0\r\nNum. Note Acc. scartati: 0\r\n \r\n"
            "Num. Giust. C.I.F. presenti: 0\r\nNum. Giust. C.I.F. importati: 0\r\n"
            "Num. Giust. C.I.F. scartati: 0\r\n \r\n"
            "Num. Note Acc. C.I.F. presenti: 0\r\nNum. Note Acc. C.I.F. importati: 0\r\n"
            "Num. Note Acc. C.I.F. scartati: 0\r\n \r\n"
            "Num. QQPP presenti: 0\r\nNum. QQPP importati: 0\r\nNum. QQPParte scartati: 0\r\n \r\n"
            "Num. C.I.F. Sede presenti: 0\r\nNumero C.I.F. Sede importati: 0\r\n"
            "Numero C.I.F. Sede scartati: 0\r\n \r\n"
            "Num. C.I.F. Sede neg. presenti: 0\r\nNumero C.I.F. Sede neg. importati: 0\r\n"
            "Numero C.I.F. Sede neg. scartati: 0\r\n \r\n"
            "visualizzare il file .log (import log.log )?");
  // OK: the log in the program's viewer, the path with its blank whole.
  EXPECT_EQ(rt.modalForms, std::vector<std::string>{"frmVisualizzaTesto"});
  // The byte 0xE0 is read back as "à", and the CRLF as a single newline.
  EXPECT_EQ(mostrato, "Annualità\n");
  // No external command runs, because the log opens inside the program.
  EXPECT_TRUE(rt.commands.empty());
}

TEST_F(RiepilogoImport, ScartiSoloCIFAnnullaSenzaVedereIlLog) {
  copiaDiSicurezza();
  // A copy with no documents, then 000004 added, so an annulment shows as 0 documents.
  nuovoDocumento("000004");
  ctx.PercorsoFileLog = (cartella.path() / "import.log").string();
  // Only CIF credit notes are rejected, 2 of them; every other rejection counter stays 0.
  ctx.NumNoteAccCIFScartati = 2;
  ctx.NumTipoPagPresenti = 3, ctx.NumTipoPagAcquisiti = 1;
  // Answers in order: Cancel to the summary so the log is not shown, OK to the payment-type count,
  // Yes to the question whether to annul.
  rt.queueAnswer(Answer::Cancel);
  rt.queueAnswer(Answer::OK);
  rt.queueAnswer(Answer::Yes);

  import::MessaggioChiusura(ctx, connessione(), db(), "Importazione terminata.");
  EXPECT_TRUE(rt.modalForms.empty());
  // Four messages: the summary, the payment-type count, the annul question and its confirmation.
  ASSERT_EQ(rt.messages.size(), 4u);
  // The payment-type line reports acquired records against present ones, 1 of 3, under the default
  // title.
  EXPECT_EQ(rt.messages[1].text, "Num. Record Tipo Pagamento acquisiti: 1 su 3");
  EXPECT_EQ(rt.messages[1].title, forms::defaultTitle());
  EXPECT_EQ(rt.messages[2].title, "Importazione");
  EXPECT_EQ(rt.messages[2].buttons, Buttons::YesNo);
  EXPECT_EQ(rt.messages[2].icon, Icon::Information);
  // The count in the question is 2, the CIF credit-note rejections, the only ones set.
  EXPECT_EQ(rt.messages[2].text, "Sono state scartate 2 righe.\r\nSi desidera annullare l'importazione?");
  EXPECT_EQ(rt.messages[3].text, "L'importazione è stata annullata correttamente.");
  // The copy was put back, so 000004 is gone.
  EXPECT_EQ(documenti(), 0);

  // "No" keeps the import.
  copiaDiSicurezza();
  // A new copy is taken for the second round, because the first restore used up the old one.
  nuovoDocumento("000005");
  rt.clearRecord();
  rt.queueAnswer(Answer::Cancel);
  rt.queueAnswer(Answer::OK);
  rt.queueAnswer(Answer::No);
  import::MessaggioChiusura(ctx, connessione(), db(), "Importazione terminata.");
  // "No": three messages with no confirmation, the document stays and the safety copy is still
  // there.
  EXPECT_EQ(rt.messages.size(), 3u);
  EXPECT_EQ(documenti(), 1);
  EXPECT_TRUE(fs::exists(copia()));
}

TEST_F(RiepilogoImport, ErroreImprevistoRipristinaEUnRipristinoMancatoLoDice) {
  ctx.PercorsoFileLog = (cartella.path() / "import.log").string();
  // ErroreImprevisto makes MessaggioChiusura go straight to the undo without asking the user.
  ctx.ErroreImprevisto = true;
  import::MessaggioChiusura(ctx, connessione(), db(), "Importazione fallita");
  ASSERT_EQ(rt.messages.size(), 3u);  // no copy was taken
  // The title is the text passed in, with a period added.
  EXPECT_EQ(rt.messages[0].title, "Importazione fallita.");
  EXPECT_EQ(rt.messages[0].icon, Icon::Critical);
  EXPECT_EQ(rt.messages[0].text, "Si sono verificati errori imprevisti.\r\n"
                                 "E' necessario ripristinare la situazione iniziale.");
  // The last message, with the exclamation icon, says the undo failed.
  EXPECT_EQ(rt.messages[2].icon, Icon::Exclamation);
  EXPECT_EQ(rt.messages[2].text, "Errore durante l'annullamento dell'importazione.\r\n"
                                 "Contattare l'assistenza tecnica.");
  // The connection is open even after the failed undo.
  EXPECT_TRUE(connessione().isOpen());
}

TEST_F(RiepilogoImport, ImportSuBaseVuotaFallito) {
  copiaDiSicurezza();
  // A copy with no documents, then 000006, so the restore shows as 0 documents.
  nuovoDocumento("000006");
  ctx.PercorsoFileLog = (cartella.path() / "import.log").string();
  // An empty log for the closing text to be appended to.
  writeBytes(ctx.PercorsoFileLog, "");
  // Three counters are set, to show which of them the closing resets.
  ctx.NumGiustPresenti = 4, ctx.NumCIFSedeNegScartati = 2, ctx.NumTipoPagPresenti = 1;

  import::MessaggioChiusura_PF_BAD(ctx, connessione(), db());
  // NumGiustPresenti goes back to 0, while the sede-negative rejections and the payment-type count
  // keep their values.
  EXPECT_EQ(ctx.NumGiustPresenti, 0);
  EXPECT_EQ(ctx.NumCIFSedeNegScartati, 2);
  EXPECT_EQ(ctx.NumTipoPagPresenti, 1);
  // The appended block ends with the closing time from the fixed clock.
  EXPECT_EQ(readBytes(ctx.PercorsoFileLog),
            "\r\nL'importazione non \xE8 andata a buon fine\r\n"
            "Questa modalit\xE0 di importazione non prevede la scrittura del dettaglio delle anomalie.\r\n"
            "\r\nOra fine Elaborazione: 09:05:07\r\n");
  // The log is shown in the viewer, then one message titled for the failed empty-database import;
  // no question is asked.
  EXPECT_EQ(rt.modalForms, std::vector<std::string>{"frmVisualizzaTesto"});
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].title, "Importazione 'su base dati vuota' fallita.");
  // The copy was put back, so 000006 is gone.
  EXPECT_EQ(documenti(), 0);
}

TEST_F(RiepilogoImport, UnLogIllegibileVieneSegnalatoELaChiusuraProsegue) {
  import::VisLog((cartella.path() / "manca.log").string());
  // A missing log gives one message titled "IMPORTAZIONE DATI ESTERNI", with error number 53 after
  // the routine's name.
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].title, "IMPORTAZIONE DATI ESTERNI");
  EXPECT_EQ(rt.messages[0].text.rfind("VisLog - 53 - ", 0), 0u);
  // The same text also tells the user the log can be viewed later.
  EXPECT_NE(rt.messages[0].text.find("\r\nImpossibile visualizzare il file di log.\r\n\r\n"
                                     "Sarà possibile visualizzarlo in un secondo tempo entrando in Gestione"),
            std::string::npos);
  // No viewer opens for a file that cannot be read.
  EXPECT_TRUE(rt.modalForms.empty());
}

}  // namespace
}  // namespace vordan::testing
