// The import runs end to end on a file written by our own export: another operator's
// dossier imported into this database, the rows committed and the log written; a run the
// user blocks, and one that fails, putting the database back byte for byte; the import
// into an empty database, all or nothing; and the window that starts them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "import_da_export.h"
#include "comandi_form.h"
#include "core/stato_globale.h"
#include "import/contesto_import.h"
#include "import/controllo_preliminare.h"
#include "import/frm_importa.h"
#include "import/importa_esporta.h"
#include "import/opzioni_import.h"
#include "import/run_import.h"
#include "platform/db/connection.h"
#include "platform/forms/controls.h"
#include "platform/forms/scripted_runtime.h"
#include "testo_contiene.h"
#include "platform/text/clock.h"
#include "transmission/crea_file.h"

namespace vordan::testing {
namespace {

namespace fs = std::filesystem;
using forms::Answer;
using import::ContestoImport;
using import::EsitoImport;

class RunImport : public ImportDaExport {
 protected:
  import::CorsaImport corsa(const std::string& file, bool fermaSuErrore = false) {
    import::CorsaImport c;
    c.file = file;
    c.fermaSuErrore = fermaSuErrore;
    c.chiediSovrascrittura = false;
    c.percorsoDB = stato().gPercorsoDB;
    c.cartellaProgramma = stato().gCartellaProgramma;
    c.vista.MostraBlocco = [this](int n) { blocchi.push_back(n); };
    return c;
  }

  std::string db() const { return stato().gPercorsoDB; }
  std::string copia() const { return db() + "_IMPORT"; }
  long conta(const char* tabella) {
    return static_cast<long>(connessione().scalar(std::string("SELECT count(*) FROM ") + tabella).number());
  }
  std::string bytesBaseDati() {
    connessione().close();
    const std::string b = readBytes(db());
    connessione().open(db(), PasswordBaseDati);
    return b;
  }
  std::vector<std::string> titoli() const {
    std::vector<std::string> t;
    for (const auto& m : rt.messages) t.push_back(m.title);
    return t;
  }
  std::string log() const { return readBytes(ctx.PercorsoFileLog); }

  // A dossier of one invoice and its share on the activity this database knows (records B
  // and C only), its file written and the database left without them.
  std::string fileUnaFatturaEUnaQuota() {
    esegui("DELETE FROM GiustifSede");
    esegui("DELETE FROM GiustifCorsi WHERE IdAttivita <> 100");
    esegui("DELETE FROM ElencoGiustif WHERE ProgrGiustificativo <> '000001'");
    // The item of the share, known to the directive's chart of accounts.
    esegui("INSERT INTO SottoVociSpesa (CodVoceSpesa, CodSottoVoceSpesa, Descrizione) VALUES ('b', 5, 'Docenza')");
    esegui("INSERT INTO VociSpesaDirettiva (CodVoceSpesa, CodDocumento, AnnoGestione, CostoIndirettoFunzionamento)"
           " VALUES ('b', '5', '2008', 'N')");
    return esportaESvuota(transmission::Layout::ProForma);
  }

  ContestoImport ctx;
  std::vector<int> blocchi;
};


// ---------------------------------------------------------------------------------------
// The ordinary run.

TEST_F(RunImport, ImportOrdinarioCommetteLeRigheEScriveIlLog) {
  const std::string file = esportaESvuota(transmission::Layout::Trasmissione);
  rt.queueAnswer(Answer::OK);      // the flat-rate CIF notice
  rt.queueAnswer(Answer::Cancel);  // the summary: the log is not shown
  rt.queueAnswer(Answer::No);      // rows were rejected: the import is kept

  EXPECT_EQ(import::ImportaDatiEsterni(ctx, connessione(), corsa(file)), EsitoImport::Terminata);

  EXPECT_EQ(blocchi, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 6, 7, 6, 7}));
  EXPECT_FALSE(rt.hourglass());
  ASSERT_FALSE(rt.messages.empty());
  EXPECT_EQ(rt.messages.back().text, "Sono state scartate 13 righe.\r\nSi desidera annullare l'importazione?");
  // The documents the loaders accepted are committed under this database's numbers, with
  // the shares the checks let through.
  EXPECT_EQ(ctx.NumGiustAcquisiti, 1);
  EXPECT_EQ(ctx.NumGiustCIFAcquisiti, 2);
  EXPECT_EQ(conta("ElencoGiustif WHERE ProgrGiustificativo <> '000000'"),
            ctx.NumGiustAcquisiti + ctx.NumGiustCIFAcquisiti + ctx.NumNoteAccAcquisiti +
                ctx.NumNoteAccCIFAcquisiti);
  EXPECT_EQ(conta("GiustifCorsi"), ctx.NumQQPPAcquisiti);
  EXPECT_EQ(conta("GiustifSede"), ctx.NumCIFSedeAcquisiti + ctx.NumCIFSedeNegAcquisiti);
  // Every staging table is left empty.
  for (const char* t : {"ElencoGiustif_PROVVI", "NoteAccredito_PROVVI", "GiustifSede_PROVVI", "GiustifCorsi_PROVVI"})
    EXPECT_EQ(conta(t), 0) << t;
  // The log: the rejected rows with their line, the counters, the end.
  const std::string testo = log();
  EXPECT_TRUE(contiene(testo, "Num Riga/(-posizione):4/ - 14- ImportoAltriOneri formato scorretto.")) << testo;
  EXPECT_TRUE(contiene(testo, "Num Riga/(-posizione):5/ - 12- Importo Imp.Tot assente o non corretto.")) << testo;
  EXPECT_TRUE(contiene(testo, "Numero di giustificativi presenti: 2")) << testo;
  EXPECT_TRUE(contiene(testo, "Numero record Giustificativi acquisiti: 1")) << testo;
  // This operator has none of the dossier's activities: every share is rejected and logged.
  EXPECT_TRUE(contiene(testo, "Num Riga/(-posizione):6/ - Quota parte su corso non presente\r\n")) << testo;
  EXPECT_TRUE(contiene(testo, "Numero record Quote Parte scartate: 7")) << testo;
  EXPECT_TRUE(contiene(testo, "Ora fine Elaborazione: ")) << testo;
  EXPECT_TRUE(fs::exists(copia()));
}

TEST_F(RunImport, SenzaFileScelto_NienteLogNeCopia) {
  EXPECT_EQ(import::ImportaDatiEsterni(ctx, connessione(), corsa(import::NessunFileScelto)),
            EsitoImport::NessunFile);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text, "Selezionare il file con i dati da importare.");
  EXPECT_EQ(rt.messages[0].title, "Importa Dati Esterni");
  EXPECT_TRUE(ctx.PercorsoFileLog.empty());
  EXPECT_FALSE(fs::exists(copia()));
}

// Blocked by the user, a loader failing on its own, and a commit failing with nothing to
// trap it: each run puts back the copy taken before its first change.
TEST_F(RunImport, BloccoEFallimentiRimettonoLaBaseDatiBytePerByte) {
  struct Caso {
    const char* nome;
    bool fermaSuErrore;
    const char* guasto;  // what breaks the run, done before it
    const char* titoloAtteso;
  };
  const std::vector<Caso> casi = {
      {"blocco", true, "", "Importazione annullata."},
      {"commit", false,
       "CREATE TRIGGER guasto BEFORE INSERT ON ElencoGiustif BEGIN SELECT RAISE(ABORT, 'guasto'); END",
       "Importazione fallita."},
      {"caricatore", false,
       "CREATE TRIGGER guasto BEFORE INSERT ON NoteAccredito_PROVVI BEGIN SELECT RAISE(ABORT, 'guasto'); END",
       "Importazione fallita."},
  };
  const std::string file = esportaESvuota(transmission::Layout::Trasmissione);
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    if (*caso.guasto) esegui(caso.guasto);
    ContestoImport c;
    std::string copiaPresa;
    // The prompt at the first rejected row: the user blocks the import.
    c.MostraOpzioniImport = [](ContestoImport& x) {
      import::RispondiOpzioni(x, import::PulsanteOpzioni::cmdPeBlocca);
    };
    // The copy as the run's own pre-flight took it: read when the run starts its records.
    c.Ridisegna = [&](const ContestoImport& x) {
      if (x.PassoCorrente == "PRIMO_CTRL_File" || !copiaPresa.empty() || !fs::exists(copia())) return;
      copiaPresa = readBytes(copia());
    };
    rt.clearRecord();
    const long documentiPrima = conta("ElencoGiustif");

    EXPECT_EQ(import::ImportaDatiEsterni(c, connessione(), corsa(file, caso.fermaSuErrore)), EsitoImport::Fallita);

    const std::vector<std::string> t = titoli();
    std::string messaggi;
    for (const auto& m : rt.messages) messaggi += m.title + ": " + m.text + "\n";
    EXPECT_NE(std::find(t.begin(), t.end(), caso.titoloAtteso), t.end()) << messaggi;
    ASSERT_FALSE(rt.messages.empty());
    EXPECT_EQ(rt.messages.back().text, "L'importazione è stata annullata correttamente.") << messaggi;
    EXPECT_FALSE(rt.hourglass());
    if (std::string_view(caso.nome) == "commit") {
      // The unexpected failure is in the log, not only on screen: where, what, and the undo.
      const std::string registro = readBytes(c.PercorsoFileLog);
      const auto errore = registro.find("\r\nErrore imprevisto: ");
      ASSERT_NE(errore, std::string::npos) << registro;
      EXPECT_NE(registro.find("guasto", errore), std::string::npos) << registro;
      const auto operazione = registro.find("\r\noperazione numero: ", errore);
      EXPECT_NE(operazione, std::string::npos) << registro;
      EXPECT_NE(registro.find("ripristinata com'era prima dell'importazione.\r\n", errore), std::string::npos)
          << registro;
    }
    ASSERT_FALSE(copiaPresa.empty());
    EXPECT_TRUE(bytesBaseDati() == copiaPresa);
    EXPECT_EQ(conta("ElencoGiustif"), documentiPrima);
    EXPECT_FALSE(fs::exists(copia()));  // the copy became the database
    if (*caso.guasto) esegui("DROP TRIGGER guasto");
  }
}

// The payment types of the file are applied only when their loader read the file to its
// end: a loader that fails midway ends the run as a failure, the database put back and no
// payment type applied.
TEST_F(RunImport, TipiPagamentoNonApplicatiSeIlCaricamentoFallisce) {
  const std::string file = esportaESvuota(transmission::Layout::Trasmissione);
  // The payment type goes in before the end record.
  std::string contenuto = readBytes(file);
  const std::size_t fine = contenuto.rfind("#Z#,#EOF#");
  ASSERT_NE(fine, std::string::npos);
  const long rigaT = static_cast<long>(std::count(contenuto.begin(), contenuto.begin() + static_cast<long>(fine), '\n')) + 1;
  contenuto.insert(fine, "#T#,#A#,#1234#,#000001#,#5#,#Bonifico#\r\n");
  writeBytes(file, contenuto);
  // The payment types are handled under the flat-rate CIF management only.
  stato().gSceltaForfaitPratica = "S";
  // A trigger takes no bound value: the line number is written into it.
  esegui("CREATE TRIGGER guasto BEFORE INSERT ON ElencoGiustif_PROVVI WHEN NEW.NUM_RIGA = " + std::to_string(rigaT) +
         " BEGIN SELECT RAISE(ABORT, 'guasto'); END");
  const long documentiPrima = conta("ElencoGiustif");

  EXPECT_EQ(import::ImportaDatiEsterni(ctx, connessione(), corsa(file)), EsitoImport::Fallita);

  std::string messaggi;
  for (const auto& m : rt.messages) messaggi += m.title + ": " + m.text + "\n";
  const std::vector<std::string> t = titoli();
  EXPECT_NE(std::find(t.begin(), t.end(), "Importazione fallita."), t.end()) << messaggi;
  ASSERT_FALSE(rt.messages.empty());
  EXPECT_EQ(rt.messages.back().text, "L'importazione è stata annullata correttamente.") << messaggi;
  EXPECT_EQ(conta("ElencoGiustif"), documentiPrima);
  EXPECT_EQ(conta("ElencoGiustif WHERE CodPag = 5"), 0);
}

// ---------------------------------------------------------------------------------------
// The import into an empty database.

TEST_F(RunImport, BaseDatiConGiustificativiRifiutata) {
  // The dossier's documents are there.
  EXPECT_EQ(import::ImportaSuBaseDatiVuota(ctx, connessione(), corsa("qualunque")), EsitoImport::NonAvviata);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].title, "Importazione su 'base dati vuota'.");
  EXPECT_TRUE(contiene(rt.messages[0].text, "contiene invece giustificativi"));
  EXPECT_FALSE(fs::exists(copia()));
}

TEST_F(RunImport, BaseVuota_TuttoONiente) {
  const std::string file = fileUnaFatturaEUnaQuota();
  const long attivita = conta("Corsi");

  // A failure midway: the cost shares cannot be written, after the documents were.
  esegui("CREATE TRIGGER guasto BEFORE INSERT ON GiustifCorsi BEGIN SELECT RAISE(ABORT, 'guasto'); END");
  bool copiaPresa = false;
  ctx.Ridisegna = [&](const ContestoImport&) { copiaPresa = copiaPresa || fs::exists(copia()); };
  rt.queueAnswer(Answer::Yes);  // go on
  EXPECT_EQ(import::ImportaSuBaseDatiVuota(ctx, connessione(), corsa(file)), EsitoImport::Fallita);
  EXPECT_EQ(blocchi, (std::vector<int>{1, 2, 6, 7}));
  ASSERT_FALSE(rt.messages.empty());
  EXPECT_EQ(rt.messages.back().text, "E' stata ripristinata la base dati precedente il tentativo di importazione.");
  EXPECT_FALSE(rt.hourglass());
  // The invoice was appended before the shares failed: the copy took it away again (the
  // staging table emptied after the restore, the file is not byte for byte the copy).
  EXPECT_TRUE(copiaPresa);
  EXPECT_EQ(conta("ElencoGiustif"), 0);
  EXPECT_EQ(conta("Corsi"), attivita);

  // Without the fault the same file goes in whole.
  esegui("DROP TRIGGER guasto");
  rt.clearRecord();
  ContestoImport c;
  rt.queueAnswer(Answer::Yes);
  const EsitoImport esito = import::ImportaSuBaseDatiVuota(c, connessione(), corsa(file));
  std::string messaggi;
  for (const auto& m : rt.messages) messaggi += m.title + ": " + m.text + "\n";
  EXPECT_EQ(esito, EsitoImport::Terminata) << messaggi << log();
  EXPECT_EQ(rt.messages.back().title, "Importazione terminata.") << messaggi;
  EXPECT_EQ(c.NumGiustAcquisiti, 1);
  EXPECT_EQ(c.NumQQPPAcquisiti, 1);
  EXPECT_EQ(righe("SELECT e.NumFattura, q.IdAttivita, q.QuotaParteEuro FROM GiustifCorsi q JOIN ElencoGiustif e"
                  " ON e.ProgrGiustificativo = q.ProgrGiustificativo"),
            (database::prova::Righe{{"10/A", "100", "500.5"}}));
  for (const char* t : {"ElencoGiustif_PROVVI", "GiustifCorsi_PROVVI"}) EXPECT_EQ(conta(t), 0) << t;
}

// A file cut at a line boundary (its shares and end record lost) is refused whole by the
// all-or-nothing run too: nothing of it goes in, and nothing says it ended.
TEST_F(RunImport, BaseVuota_FileTroncatoRifiutato) {
  const std::string file = fileUnaFatturaEUnaQuota();
  const std::string intero = readBytes(file);
  const std::size_t quote = intero.find("\n#C#");
  ASSERT_NE(quote, std::string::npos) << intero;
  writeBytes(file, intero.substr(0, quote + 1));
  rt.queueAnswer(Answer::Yes);  // go on
  EXPECT_EQ(import::ImportaSuBaseDatiVuota(ctx, connessione(), corsa(file)), EsitoImport::Fallita);
  const std::vector<std::string> t = titoli();
  EXPECT_EQ(std::find(t.begin(), t.end(), "Importazione terminata."), t.end());
  EXPECT_TRUE(contiene(log(), "incompleto: manca il record di chiusura #Z#,#EOF#.")) << log();
  EXPECT_EQ(conta("ElencoGiustif"), 0);
  EXPECT_EQ(conta("GiustifCorsi"), 0);
}

// An unexpected failure of the all-or-nothing run is written to its log, with the undo.
TEST_F(RunImport, BaseVuota_ErroreImprevistoNelLog) {
  const std::string file = fileUnaFatturaEUnaQuota();
  esegui("CREATE TRIGGER guasto BEFORE INSERT ON ElencoGiustif BEGIN SELECT RAISE(ABORT, 'guasto'); END");
  rt.queueAnswer(Answer::Yes);  // go on
  EXPECT_EQ(import::ImportaSuBaseDatiVuota(ctx, connessione(), corsa(file)), EsitoImport::Fallita);
  const std::string registro = log();
  const auto errore = registro.find("\r\nErrore imprevisto: ");
  ASSERT_NE(errore, std::string::npos) << registro;
  EXPECT_NE(registro.find("guasto", errore), std::string::npos) << registro;
  EXPECT_NE(registro.find("\r\noperazione numero: ", errore), std::string::npos) << registro;
  EXPECT_NE(registro.find("ripristinata com'era prima dell'importazione.\r\n", errore), std::string::npos) << registro;
  EXPECT_EQ(conta("ElencoGiustif"), 0);
}

// A staged share whose activity or document this database does not have cannot go in with
// an empty key: the run fails and the database is put back, nothing appended.
TEST_F(RunImport, BaseVuota_QuotaSenzaAttivitaODocumentoRipristina) {
  struct Caso {
    const char* nome;
    const char* guasto;  // done after the file is written, undone after the run
    const char* rimedio;
  };
  const std::vector<Caso> casi = {
      {"attività sconosciuta", "UPDATE Corsi SET AnnoInizio = AnnoInizio + 50 WHERE IdAttivita = 100",
       "UPDATE Corsi SET AnnoInizio = AnnoInizio - 50 WHERE IdAttivita = 100"},
      // The invoice goes in under another origin number: the share's number finds no document.
      {"documento sconosciuto",
       "CREATE TRIGGER guasto AFTER INSERT ON ElencoGiustif BEGIN UPDATE ElencoGiustif"
       " SET ProgrGiustificativo_UT = 'X' WHERE ProgrGiustificativo = NEW.ProgrGiustificativo; END",
       "DROP TRIGGER guasto"},
  };
  const std::string file = fileUnaFatturaEUnaQuota();
  const long attivita = conta("Corsi");
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    esegui(caso.guasto);
    rt.clearRecord();
    ContestoImport c;
    rt.queueAnswer(Answer::Yes);  // go on
    const EsitoImport esito = import::ImportaSuBaseDatiVuota(c, connessione(), corsa(file));
    std::string messaggi;
    for (const auto& m : rt.messages) messaggi += m.title + ": " + m.text + "\n";
    EXPECT_EQ(esito, EsitoImport::Fallita) << messaggi;
    ASSERT_FALSE(rt.messages.empty());
    EXPECT_EQ(rt.messages.back().text, "E' stata ripristinata la base dati precedente il tentativo di importazione.")
        << messaggi;
    EXPECT_EQ(conta("ElencoGiustif"), 0);
    EXPECT_EQ(conta("GiustifCorsi"), 0);
    EXPECT_EQ(conta("Corsi"), attivita);
    esegui(caso.rimedio);
  }
}

// The pre-flight's copy fails (the database is in use elsewhere at that moment) and the user
// does not go on: the failed run's undo must not put back the copy an earlier import left,
// which would replace the database with an older one.
TEST_F(RunImport, CopiaNonRiuscitaNonRimetteQuellaDiUnImportPrecedente) {
  const std::string file = esportaESvuota(transmission::Layout::ProForma);
  ASSERT_TRUE(import::Crea_DB_Backup(connessione(), db()));  // an earlier import's copy
  attivita(300, "A1234-9", "P7");                            // work done since
  rt.clearRecord();

  // The copy cannot be read from where it is looked for; the path comes back before the
  // connection is reopened.
  const std::string percorso = db();
  ContestoImport c;
  c.Ridisegna = [&](const ContestoImport& x) {
    if (x.PassoCorrente == "PRIMO_CTRL_File") stato().gPercorsoDB = percorso + ".assente";
  };
  rt.onMessage = [&](const forms::RecordedMessage& m) {
    if (m.text.rfind("Crea_DB_Backup - ", 0) == 0) stato().gPercorsoDB = percorso;
  };
  // Go on, the notice, the log, the failed copy, and "no, I have no backup of my own".
  for (Answer a : {Answer::Yes, Answer::OK, Answer::OK, Answer::OK, Answer::No}) rt.queueAnswer(a);

  EXPECT_EQ(import::ImportaSuBaseDatiVuota(c, connessione(), corsa(file)), EsitoImport::Fallita);
  rt.onMessage = nullptr;

  const std::vector<std::string> t = titoli();
  EXPECT_NE(std::find(t.begin(), t.end(), "Copia di sicurezza DB"), t.end());
  EXPECT_EQ(conta("Corsi WHERE IdAttivita = 300"), 1);
  EXPECT_FALSE(fs::exists(copia()));
}

// ---------------------------------------------------------------------------------------
// The window.

TEST_F(RunImport, FinestraControlliEImportDelFileScelto) {
  const std::string file = esportaESvuota(transmission::Layout::Trasmissione);
  rt.queueOpenFile(file);          // the dialog the first activation opens
  rt.queueAnswer(Answer::OK);      // the flat-rate CIF notice
  rt.queueAnswer(Answer::OK);      // the log: stop at every error asks before writing it
  bool visto = false;
  rt.onModal([&](forms::Form& f) {
    visto = true;
    EXPECT_EQ(forms::fromQt(f.windowTitle()), "Importa Dati Esterni");
    EXPECT_EQ(forms::fromQt(f.control<QLineEdit>("TxtSelezFile")->text()), file);
    auto* chkErrMsg = f.control<QCheckBox>("chkErrMsg");
    auto* chkSovrascrittura = f.control<QCheckBox>("chkSovrascrittura");
    ASSERT_NE(chkErrMsg, nullptr);
    ASSERT_NE(chkSovrascrittura, nullptr);
    EXPECT_TRUE(chkErrMsg->isChecked());
    EXPECT_TRUE(chkSovrascrittura->isChecked());
    EXPECT_FALSE(chkSovrascrittura->isEnabled());
    EXPECT_FALSE(f.control<QCheckBox>("chkProgressivoUT")->isChecked());
    EXPECT_EQ(forms::fromQt(f.control<QLabel>("lblImportaProForma")->text()), "Importazione su base dati vuota.");
    EXPECT_EQ(forms::fromQt(f.control<QLabel>("Label9")->text()), "Importazione in corso, attendere...");
    for (const char* nome : {"cmdSelezFile", "cmdImport", "CmdImportaProForma", "cmdAiuto", "cmdEsci"})
      EXPECT_NE(f.control<QPushButton>(nome), nullptr) << nome;
    EXPECT_TRUE(f.control<QFrame>("Panel_Attesa")->isHidden());
    // Unchecked, the overwrite option may be changed and keeps its value.
    chkErrMsg->click();
    EXPECT_TRUE(chkSovrascrittura->isEnabled());
    EXPECT_TRUE(chkSovrascrittura->isChecked());
    chkErrMsg->click();

    // The per-row prompt: the user blocks at the first rejected row.
    rt.onModal([](forms::Form& prompt) {
      EXPECT_EQ(prompt.objectName().toStdString(), "frmOpzioniImport");
      prova::clicca(prompt, "cmdPeBlocca");
    });
    prova::clicca(f, "cmdImport");
    EXPECT_TRUE(f.control<QFrame>("Panel_Attesa")->isHidden());
    EXPECT_FALSE(f.control<QLabel>("lbl1")->isHidden());
    EXPECT_NE(forms::fromQt(f.control<QLabel>("lblnumriga")->text()), "op. num.");
    prova::clicca(f, "cmdEsci");
  });
  import::MostraImporta();
  EXPECT_TRUE(visto);
  EXPECT_EQ(rt.modalForms, (std::vector<std::string>{"Importa", "frmOpzioniImport"}));
  ASSERT_EQ(rt.openFileRequests.size(), 1u);
  EXPECT_EQ(rt.openFileRequests[0].title, "Seleziona il file contenente i dati da importare...");
  EXPECT_EQ(rt.messages.back().text, "L'importazione è stata annullata correttamente.");
  EXPECT_EQ(conta("ElencoGiustif"), 0);
}

// The closing of a failed run, as the user reads it: the summary of counts under the title
// "Importazione fallita", OK and Cancel, no icon, its last line the offer to see the log.
std::string riepilogoFallito(long righe, long record, const std::string& nomeLog) {
  const std::string r = std::to_string(righe), n = std::to_string(record), vuote = std::to_string(righe - record);
  return "Fine Elaborazione.\r\nSintesi dell'esito dell'elaborazione:\r\n \r\n"
         "Num. righe presenti nel file (con righe di intestazione): " + r + "\r\n"
         "Num. Record presenti nel file (senza righe di intestazione): " + n + "\r\n"
         "Num. Righe Vuote : " + vuote + "\r\n"
         "Num. righe elaborate: 0\r\n \r\n"
         "Num. Giust. presenti: 0\r\nNum. Giust. importati: 0\r\nNum. Giust. scartati: 0\r\n \r\n"
         "Num. Note Acc. presenti: 0\r\nNum. Note Acc. importati: 0\r\nNum. Note Acc. scartati: 0\r\n \r\n"
         "Num. Giust. C.I.F. presenti: 0\r\nNum. Giust. C.I.F. importati: 0\r\nNum. Giust. C.I.F. scartati: 0\r\n"
         " \r\n"
         "Num. Note Acc. C.I.F. presenti: 0\r\nNum. Note Acc. C.I.F. importati: 0\r\n"
         "Num. Note Acc. C.I.F. scartati: 0\r\n \r\n"
         "Num. QQPP presenti: 0\r\nNum. QQPP importati: 0\r\nNum. QQPParte scartati: 0\r\n \r\n"
         "Num. C.I.F. Sede presenti: 0\r\nNumero C.I.F. Sede importati: 0\r\nNumero C.I.F. Sede scartati: 0\r\n"
         " \r\n"
         "Num. C.I.F. Sede neg. presenti: 0\r\nNumero C.I.F. Sede neg. importati: 0\r\n"
         "Numero C.I.F. Sede neg. scartati: 0\r\n \r\n"
         "visualizzare il file .log (" + nomeLog + " )?";
}

// A file the pre-flight refuses (one that is no transmission file, one cut short) fails
// before any record is read. It closes as every failed run does, with the summary; its
// OK opens the log, which says why the file was refused.
TEST_F(RunImport, FinestraFileRifiutatoChiudeConIlRiepilogo) {
  struct Caso {
    const char* nome;
    std::string file;
    long righe, record;  // as the pre-flight counted them
    const char* motivo;  // in the log shown
  };
  const std::string esportato = esportaESvuota(transmission::Layout::Trasmissione);
  const std::string intero = readBytes(esportato);
  std::string nome = fs::path(esportato).filename().string();
  ASSERT_NE(nome.find("_1.A"), std::string::npos) << nome;
  nome.replace(nome.find("_1.A"), 4, "_2.A");
  const std::string tagliato = (fs::path(esportato).parent_path() / nome).string();
  writeBytes(tagliato, intero.substr(0, intero.find("\r\n", intero.find("#B#")) + 2));
  const std::string estraneo = (fs::path(esportato).parent_path() / "Estratto conto marzo.txt").string();
  writeBytes(estraneo, "Saldo al 31/03: 1.250,00\r\n");
  const std::vector<Caso> casi = {
      {"non un file di trasmissione", estraneo, 0, 0, "Il nome del file deve rispettare il seguente formato:"},
      {"file tagliato", tagliato, 3, 1, "incompleto: manca il record di chiusura #Z#,#EOF#."},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    rt.clearRecord();
    rt.queueOpenFile(caso.file);
    std::string mostrato;
    rt.onModal([&](forms::Form& f) {
      rt.onModal([&](forms::Form& visore) {
        EXPECT_EQ(visore.objectName().toStdString(), "frmVisualizzaTesto");
        mostrato = forms::fromQt(visore.control<QPlainTextEdit>("txtTesto")->toPlainText());
      });
      prova::clicca(f, "cmdImport");
      prova::clicca(f, "cmdEsci");
    });
    import::MostraImporta();
    std::string messaggi;
    for (const auto& m : rt.messages) messaggi += m.title + ": " + m.text + "\n";
    ASSERT_FALSE(rt.messages.empty());
    const forms::RecordedMessage& chiusura = rt.messages.back();
    EXPECT_EQ(chiusura.title, "Importazione fallita");
    EXPECT_EQ(chiusura.buttons, forms::Buttons::OKCancel);
    EXPECT_EQ(chiusura.icon, forms::Icon::None);
    EXPECT_EQ(chiusura.text, riepilogoFallito(caso.righe, caso.record,
                                              fs::path(caso.file).replace_extension(".log").filename().string()))
        << messaggi;
    // OK, the box's first button, opened the log.
    EXPECT_EQ(rt.modalForms, (std::vector<std::string>{"Importa", "frmVisualizzaTesto"})) << messaggi;
    EXPECT_TRUE(contiene(mostrato, caso.motivo)) << mostrato;
  }
}

// A refused file after a run that rejected rows, in the same window: its summary counts
// nothing of that run, and asks neither about payment types nor about undoing an import
// that never took place.
TEST_F(RunImport, FileRifiutatoNonContaLaCorsaPrecedente) {
  const std::string estraneo = (fs::path(esportaESvuota(transmission::Layout::Trasmissione)).parent_path() /
                                "Estratto conto marzo.txt")
                                   .string();
  writeBytes(estraneo, "Saldo al 31/03: 1.250,00\r\n");
  ctx.NumCIFSedeScartati = 2;
  ctx.NumCIFSedeNegScartati = 1;
  ctx.NumGiustCIFScartati = 3;
  ctx.NumTipoPagPresenti = 4;
  rt.queueAnswer(Answer::OK);      // the flat-rate CIF notice
  rt.queueAnswer(Answer::OK);      // the log's creation
  rt.queueAnswer(Answer::Cancel);  // the summary: the log is not shown
  EXPECT_EQ(import::ImportaDatiEsterni(ctx, connessione(), corsa(estraneo, true)), EsitoImport::Fallita);
  ASSERT_FALSE(rt.messages.empty());
  EXPECT_EQ(rt.messages.back().text, riepilogoFallito(0, 0, "Estratto conto marzo.log"));
  EXPECT_EQ(titoli(), (std::vector<std::string>{"Gestione delle quote parte CIF nella modalità 'a FORFAIT'",
                                                "File di log.", "Importazione fallita"}));
}

}  // namespace
}  // namespace vordan::testing
