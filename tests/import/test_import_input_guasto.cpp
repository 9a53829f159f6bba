// The ordinary import meets a world that is not as it should be: a file of a dossier this
// database does not hold or of another directive, a file cut in the middle of a line, a
// database another workstation is writing, a disk that fills during a commit, a log that
// cannot be written; and a run killed in the middle of a commit. Each time the user is told
// what went wrong and the stored data stay as they were.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "import_da_export.h"
#include "core/connessioni.h"
#include "core/errore_intercettato.h"
#include "core/stato_globale.h"
#include "import/contesto_import.h"
#include "import/import_interrotto.h"
#include "import/run_import.h"
#include "platform/db/connection.h"
#include "platform/forms/scripted_runtime.h"
#include "testo_contiene.h"
#include "platform/text/clock.h"
#include "processo_ucciso.h"
#include "transmission/crea_file.h"

namespace vordan::testing {
namespace {

namespace fs = std::filesystem;
using import::ContestoImport;
using import::EsitoImport;


class InputGuasto : public ImportDaExport {
 protected:
  void SetUp() override {
    ImportDaExport::SetUp();
    // The receiving operator's database: the dossier without its documents and shares.
    file = esportaESvuota();
  }

  import::CorsaImport corsa(const std::string& percorso) const {
    import::CorsaImport c;
    c.file = percorso;
    c.fermaSuErrore = false;
    c.chiediSovrascrittura = false;
    c.percorsoDB = stato().gPercorsoDB;
    c.cartellaProgramma = stato().gCartellaProgramma;
    return c;
  }

  // Every stored row of every table but the staging ones (a run empties those when it
  // starts), in a fixed order: what an import may change.
  static std::string dump() {
    std::string testo;
    for (const auto& t : righe("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"
                               " AND name NOT LIKE '%_PROVVI' ORDER BY name")) {
      testo += "== " + t[0] + "\n";
      for (const auto& r : righe("SELECT * FROM \"" + t[0] + "\" ORDER BY rowid")) {
        for (const auto& v : r) testo += v + "|";
        testo += "\n";
      }
    }
    return testo;
  }

  std::string messaggi() const {
    std::string m;
    for (const auto& x : rt.messages) m += x.title + ": " + x.text + "\n";
    return m;
  }

  // The file under another name, in the same folder.
  std::string rinomina(const std::string& da, const std::string& a) const {
    std::string nome = fs::path(file).filename().string();
    const auto pos = nome.find(da);
    EXPECT_NE(pos, std::string::npos) << nome;
    if (pos != std::string::npos) nome.replace(pos, da.size(), a);
    const std::string nuovo = (fs::path(file).parent_path() / nome).string();
    fs::copy_file(file, nuovo, fs::copy_options::overwrite_existing);
    return nuovo;
  }

  // The file under another name with `quante` more invoices after its first one, each of
  // its own number: more rows than the pages a database of this size has free can hold.
  std::string conFattureInPiu(int quante) const {
    const std::string intero = readBytes(file);
    const std::size_t inizio = intero.find("#B#");
    const std::size_t fine = intero.find("\r\n", inizio) + 2;
    const std::string riga = intero.substr(inizio, fine - 2 - inizio);
    std::vector<std::string> campi;
    for (std::size_t da = 0;;) {
      const std::size_t a = riga.find("#,#", da);
      campi.push_back(riga.substr(da, a == std::string::npos ? std::string::npos : a - da));
      if (a == std::string::npos) break;
      da = a + 3;
    }
    std::string aggiunte;
    for (int k = 0; k < quante; ++k) {
      campi[3] = std::to_string(900000 + k);  // the number in the file
      campi[5] = "FP/" + std::to_string(k);   // the invoice's number
      for (std::size_t i = 0; i < campi.size(); ++i) aggiunte += (i == 0 ? "" : "#,#") + campi[i];
      aggiunte += "\r\n";
    }
    const std::string nuovo = rinomina("_1.A", "_4.A");
    writeBytes(nuovo, intero.substr(0, fine) + aggiunte + intero.substr(fine));
    return nuovo;
  }

  // From the first operation of `passo` on, the database may grow no more: its next page
  // is refused as a full disk would refuse it. The engine lifts the limit when the
  // connection is opened again (the undo reopens it). No page is free when the run starts.
  void discoPienoDa(ContestoImport& c, const std::string& passo) {
    esegui("VACUUM");
    c.Ridisegna = [passo](const ContestoImport& x) {
      if (x.PassoCorrente == passo) connessione().execute("PRAGMA max_page_count = 1");
    };
  }

  std::string file;
};

// ---------------------------------------------------------------------------------------
// Faults of the input and of the world around the run.

TEST_F(InputGuasto, OgniGuastoSiSpiegaELaBaseDatiRestaComEra) {
  struct Caso {
    const char* nome;
    // Makes the fault; answers the file to import. `ctx` is the run's context.
    std::function<std::string(ContestoImport&)> guasta;
    EsitoImport esito;
    std::string nelLog;            // a line the log must hold; "" when no log can be written
    std::string nelMessaggio;      // a part of what the user is shown (title: text)
    std::function<void()> ripara;  // undoes the fault after the run; may be empty
  };
  // A refused file: the reason is in the log, which the closing summary offers to open.
  const std::string Rifiutato = "Importazione fallita: Fine Elaborazione.\r\nSintesi dell'esito";
  const std::string Inizio = "Ora inizio elaborazione: 09:05:07";
  db::Connection altra;
  rlimit limitePrima{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limitePrima), 0);
  const std::vector<Caso> casi = {
      {"pratica altrui assente",
       [&](ContestoImport&) { return rinomina("_12-2008_", "_77-2031_"); },
       EsitoImport::Fallita, "Numero di pratica non valido - 77-2031", Rifiutato, nullptr},
      {"pratica di un'altra direttiva",
       [&](ContestoImport&) {
         esegui("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, ProgrAttivita, AnnoInizio, ProgrAccorp, CodDiret,"
                " AnnGest, NumPratica) VALUES (900, 'A', 1234, '9', '2008', 1, 61, '2008', '13/2008')");
         return rinomina("_12-2008_", "_13-2008_");
       },
       EsitoImport::Fallita, "La pratica non corrisponde alla direttiva", Rifiutato,
       [] { esegui("DELETE FROM Corsi WHERE IdAttivita = 900"); }},
      {"file tagliato a metà riga",
       [&](ContestoImport&) {
         const std::string intero = readBytes(file);
         std::size_t fine = 0;
         for (int i = 0; i < 3; ++i) fine = intero.find("\r\n", fine) + 2;
         const std::string tagliato = rinomina("_1.A", "_2.A");
         writeBytes(tagliato, intero.substr(0, fine + (intero.find("\r\n", fine) - fine) / 2));
         return tagliato;
       },
       EsitoImport::Fallita, "il separatore dei campi non \xe8 sempre ','", Rifiutato, nullptr},
      {"file tagliato a fine riga",
       [&](ContestoImport&) {
         const std::string intero = readBytes(file);
         std::size_t fine = 0;
         for (int i = 0; i < 3; ++i) fine = intero.find("\r\n", fine) + 2;
         const std::string tagliato = rinomina("_1.A", "_3.A");
         writeBytes(tagliato, intero.substr(0, fine));
         return tagliato;
       },
       EsitoImport::Fallita, "incompleto: manca il record di chiusura #Z#,#EOF#.", Rifiutato, nullptr},
      {"base dati occupata da un'altra postazione",
       [&](ContestoImport&) {
         altra.open(stato().gPercorsoDB, PasswordBaseDati);
         altra.execute("BEGIN IMMEDIATE");
         altra.execute("UPDATE Operatore SET Denominazione = 'altra' WHERE GrupOpe = 'A'");
         return file;
       },
       EsitoImport::Fallita, Inizio,
       "file già in uso.\nCopia di sicurezza DB: La copia di sicurezza della base dati non è riuscita.\r\n"
       "E' necessario effettuare una copia della base dati 'manualmente'.\r\nSi dispone già di un backup dei dati?",
       [&] {
         altra.execute("ROLLBACK");
         altra.close();
       }},
      {"disco pieno durante il commit",
       [&](ContestoImport& c) {
         c.Ridisegna = [&](const ContestoImport& x) {
           if (x.PassoCorrente != "Carica_Dati_su_Definitivo_Giustificativi") return;
           std::signal(SIGXFSZ, SIG_IGN);
           rlimit limite = limitePrima;
           limite.rlim_cur = 4096;
           setrlimit(RLIMIT_FSIZE, &limite);
         };
         // The user makes room before answering the error: the safety copy can go back.
         rt.onMessage = [&](const forms::RecordedMessage&) { setrlimit(RLIMIT_FSIZE, &limitePrima); };
         return file;
       },
       EsitoImport::Fallita, Inizio, "Carica_Dati_su_Definitivo_Giustificativi - ",
       [&] {
         setrlimit(RLIMIT_FSIZE, &limitePrima);
         rt.onMessage = nullptr;
       }},
      // The database meets a full disk as it stages the rows, and as it commits them: the
      // user reads it in the program's words, and the database goes back.
      {"disco pieno durante il caricamento",
       [&](ContestoImport& c) {
         discoPienoDa(c, "Carica_Dati_In_Appoggio_Giustificativi");
         return conFattureInPiu(300);
       },
       EsitoImport::Fallita, "La base dati \xe8 stata ripristinata com'era prima dell'importazione.",
       "Vordan: Carica_Dati_In_Appoggio_Giustificativi - 61 - Disco pieno (riga ", nullptr},
      {"disco pieno durante il commit dei giustificativi",
       [&](ContestoImport& c) {
         discoPienoDa(c, "Carica_Dati_su_Definitivo_Giustificativi");
         return conFattureInPiu(300);
       },
       EsitoImport::Fallita, "Errore imprevisto: Carica_Dati_su_Definitivo_Giustificativi - 61 - Disco pieno\r\n",
       "Vordan: Carica_Dati_su_Definitivo_Giustificativi - 61 - Disco pieno\r\nImpossibile continuare "
       "l'operazione.\nImportazione fallita.: Si sono verificati errori imprevisti.\r\nE' necessario ripristinare "
       "la situazione iniziale.\nImportazione: L'importazione è stata annullata correttamente.\n",
       nullptr},
      {"log non scrivibile",
       [&](ContestoImport&) {
         fs::remove(fs::path(file).replace_extension(".log"));
         fs::create_directory(fs::path(file).replace_extension(".log"));
         return file;
       },
       EsitoImport::NonAvviata, "", "File di log.: ApriFileLog - ",
       [&] { fs::remove(fs::path(file).replace_extension(".log")); }},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    const std::string prima = dump();
    ContestoImport c;
    const std::string percorso = caso.guasta(c);
    rt.clearRecord();
    const EsitoImport esito = import::ImportaDatiEsterni(c, connessione(), corsa(percorso));
    if (caso.ripara) caso.ripara();
    const std::string log = fs::is_regular_file(c.PercorsoFileLog) ? readBytes(c.PercorsoFileLog) : "";
    EXPECT_EQ(esito, caso.esito) << messaggi();
    EXPECT_FALSE(rt.hourglass());
    if (!caso.nelLog.empty()) {
      EXPECT_TRUE(contiene(log, caso.nelLog)) << log;
    }
    if (!caso.nelMessaggio.empty()) {
      EXPECT_TRUE(contiene(messaggi(), caso.nelMessaggio)) << messaggi();
    }
    connessione().close();
    connessione().open(stato().gPercorsoDB, PasswordBaseDati);
    EXPECT_EQ(dump(), prima);
  }
}

// ---------------------------------------------------------------------------------------
// A run killed in the middle of a commit.

class CrolloImport : public InputGuasto {
 protected:
  void SetUp() override {
    InputGuasto::SetUp();
    prima = dump();
    connessione().close();
    bytesPrima = readBytes(stato().gPercorsoDB);
    connessione().open(stato().gPercorsoDB, PasswordBaseDati);
    // The database after a whole run, then the one before put back.
    risposte();
    ContestoImport c;
    EXPECT_EQ(import::ImportaDatiEsterni(c, connessione(), corsa(file)), EsitoImport::Terminata) << messaggi();
    dopo = dump();
    ASSERT_NE(dopo, prima);
    // A run that ended leaves no mark: the next start keeps what it imported.
    ASSERT_FALSE(fs::exists(import::NomeSegnoImport(stato().gPercorsoDB)));
    connessione().close();
    fs::remove(stato().gPercorsoDB + "_IMPORT");
    writeBytes(stato().gPercorsoDB, bytesPrima);
    connessione().open(stato().gPercorsoDB, PasswordBaseDati);
    ASSERT_EQ(dump(), prima);
  }

  void risposte() {
    rt.queueAnswer(forms::Answer::OK);      // the flat-rate CIF notice
    rt.queueAnswer(forms::Answer::Cancel);  // the summary: the log is not shown
    rt.queueAnswer(forms::Answer::No);      // rows were rejected: the import is kept
  }

  // A child process runs the import and is killed when the commits have written their
  // `operazione`-th document; then the database is opened as the next start opens it (a
  // half-written commit is rolled back then). The run's safety copy wants the database to
  // itself: this process lets go of it while the child works.
  // The child may reach the database through another path (`via`, a link to it).
  void crollaAl(int operazione, const std::string& via = {}) {
    rt.clearRecord();
    connessione().close();
    const bool ucciso = uccisoDurante([&] {
      if (!via.empty()) stato().gPercorsoDB = via;
      connessione().open(stato().gPercorsoDB, PasswordBaseDati);
      risposte();
      ContestoImport c;
      int operazioni = 0;
      c.Ridisegna = [&](const ContestoImport& x) {
        if (x.PassoCorrente == "Carica_Dati_su_Definitivo_Giustificativi" && ++operazioni == operazione)
          uccidiOra();
      };
      try {
        import::ImportaDatiEsterni(c, connessione(), corsa(file));
      } catch (...) {
      }
      std::fprintf(stderr, "%s\n", messaggi().c_str());  // why the point was never reached
    });
    // As the next start does before it opens the database.
    rt.clearRecord();
    giornale = fs::exists(stato().gPercorsoDB + "-journal");
    ripristinata = import::RipristinaImportInterrotto(stato().gPercorsoDB);
    connessione().open(stato().gPercorsoDB, PasswordBaseDati);
    ASSERT_TRUE(ucciso);
  }

  void primaODopoEIntegra() {
    const std::string ora = dump();
    EXPECT_TRUE(ora == prima || ora == dopo) << ora;
    EXPECT_EQ(righe("PRAGMA integrity_check"), (database::prova::Righe{{"ok"}}));
  }

  // A child process runs the import and stops when the commits have written their
  // `operazione`-th document, the run live (the database held, its mark and copy beside
  // it), until it is told to go on to its end or is killed there.
  class ImportInPausa {
   public:
    ImportInPausa(CrolloImport& prova, int operazione) {
      if (::pipe(versoPadre_) != 0 || ::pipe(versoFiglio_) != 0) throw std::runtime_error("pipe");
      prova.rt.clearRecord();
      connessione().close();
      figlio_ = fork();
      if (figlio_ == 0) corri(prova, operazione);
      char segnale = 0;
      if (::read(versoPadre_[0], &segnale, 1) != 1) throw std::runtime_error("the run never paused");
    }
    ~ImportInPausa() {
      if (figlio_ > 0) uccidi();
      for (int fd : {versoPadre_[0], versoPadre_[1], versoFiglio_[0], versoFiglio_[1]}) ::close(fd);
    }
    ImportInPausa(const ImportInPausa&) = delete;
    ImportInPausa& operator=(const ImportInPausa&) = delete;
    // The run goes on to its end; its wait status.
    int riprendi() { return finisci('c'); }
    // The run is killed where it stands; its wait status.
    int uccidi() { return finisci('k'); }

   private:
    [[noreturn]] void corri(CrolloImport& prova, int operazione) {
      connessione().open(stato().gPercorsoDB, PasswordBaseDati);
      prova.risposte();
      ContestoImport c;
      int operazioni = 0;
      c.Ridisegna = [&](const ContestoImport& x) {
        if (x.PassoCorrente != "Carica_Dati_su_Definitivo_Giustificativi" || ++operazioni != operazione) return;
        char segnale = 'x';
        if (::write(versoPadre_[1], &segnale, 1) != 1 || ::read(versoFiglio_[0], &segnale, 1) != 1) _exit(5);
        if (segnale == 'k') ::kill(::getpid(), SIGKILL);
      };
      EsitoImport esito = EsitoImport::NonAvviata;
      try {
        esito = import::ImportaDatiEsterni(c, connessione(), prova.corsa(prova.file));
      } catch (...) {
      }
      _exit(esito == EsitoImport::Terminata ? 0 : 4);
    }
    int finisci(char come) {
      int esito = 0;
      if (::write(versoFiglio_[1], &come, 1) != 1) throw std::runtime_error("the run is gone");
      ::waitpid(figlio_, &esito, 0);
      figlio_ = -1;
      return esito;
    }
    int versoPadre_[2]{-1, -1}, versoFiglio_[2]{-1, -1};
    pid_t figlio_ = -1;
  };

  std::string prima, dopo, bytesPrima;
  bool ripristinata = false;
  bool giornale = false;  // the killed transaction left its rollback journal
};

// Killed while the first commit (the documents, one written) is open: nothing of the run
// is stored.
TEST_F(CrolloImport, NelPrimoCommitLaBaseDatiRestaComEra) {
  crollaAl(1);
  primaODopoEIntegra();
  EXPECT_EQ(dump(), prima);
}

// Killed while the CIF documents' commit is open, the first commit's document already
// stored: the next start finds the run's mark and puts the safety copy back, with the
// journal of the killed transaction thrown away rather than played over the copy.
TEST_F(CrolloImport, NelSecondoCommitLaBaseDatiTornaComEra) {
  crollaAl(2);
  primaODopoEIntegra();
  EXPECT_EQ(dump(), prima);
  EXPECT_TRUE(giornale);
  EXPECT_TRUE(ripristinata);
  EXPECT_EQ(messaggi(),
            "DICHIARAZIONE DI SPESA: Un'importazione dei dati si è interrotta prima di terminare.\r\n"
            "La base dati è stata ripristinata com'era prima dell'importazione.\n");
  EXPECT_FALSE(fs::exists(import::NomeSegnoImport(stato().gPercorsoDB)));
  EXPECT_FALSE(fs::exists(stato().gPercorsoDB + "_IMPORT"));
}

// The run reached the database through a link, the next start through its own path: the
// mark and the copy are those of the file both lead to, and the copy goes back over it.
TEST_F(CrolloImport, LaPartenzaDaUnAltroPercorsoTrovaIlSegno) {
  const std::string reale = stato().gPercorsoDB;
  const std::string collegamento = (fs::path(reale).parent_path() / "Collegamento.mdb").string();
  fs::create_symlink(reale, collegamento);
  crollaAl(2, collegamento);
  EXPECT_TRUE(ripristinata);
  EXPECT_EQ(dump(), prima);
  EXPECT_TRUE(fs::is_symlink(collegamento));
  EXPECT_FALSE(fs::exists(import::NomeSegnoImport(reale)));
  EXPECT_FALSE(fs::exists(collegamento + "_IMPORT.in_corso"));
}

// The mark cannot be written beside the database (here a folder holds its name; a full
// disk does the same): a kill during the run would leave a half import that no start
// undoes, so the run does not start, and says why.
TEST_F(CrolloImport, SenzaIlSuoSegnoLImportNonParte) {
  const std::string segno = import::NomeSegnoImport(stato().gPercorsoDB);
  fs::create_directory(segno);
  rt.clearRecord();
  ContestoImport c;
  const EsitoImport esito = import::ImportaDatiEsterni(c, connessione(), corsa(file));
  fs::remove(segno);
  EXPECT_EQ(esito, EsitoImport::NonAvviata) << messaggi();
  EXPECT_TRUE(contiene(messaggi(), "DICHIARAZIONE DI SPESA: Non è stato possibile scrivere accanto alla base dati "
                                   "il segno dell'importazione in corso:\r\n75 - "))
      << messaggi();
  EXPECT_TRUE(contiene(messaggi(), "l'importazione non viene eseguita e la base dati resta com'era.")) << messaggi();
  EXPECT_TRUE(contiene(readBytes(c.PercorsoFileLog), "SegnoImportInCorso - 75 - ")) << readBytes(c.PercorsoFileLog);
  EXPECT_FALSE(rt.hourglass());
  EXPECT_TRUE(connessione().isOpen());
  EXPECT_EQ(dump(), prima);
}

// A second start (a double launch, a workstation starting) while a run is between two
// commits finds the run's mark and copy, but the run holds the database: everything is
// left alone, and the run ends with its rows stored.
TEST_F(CrolloImport, UnSecondoAvvioLasciaStareUnImportVivo) {
  ImportInPausa vivo(*this, 2);
  // The run is between its first and its second document.
  EXPECT_TRUE(fs::exists(import::NomeSegnoImport(stato().gPercorsoDB)));
  EXPECT_TRUE(fs::exists(stato().gPercorsoDB + "_IMPORT"));
  const bool ripristinataQui = import::RipristinaImportInterrotto(stato().gPercorsoDB);
  const std::string detto = messaggi();
  const int esito = vivo.riprendi();
  connessione().open(stato().gPercorsoDB, PasswordBaseDati);
  EXPECT_FALSE(ripristinataQui);
  EXPECT_EQ(detto, "");
  ASSERT_TRUE(WIFEXITED(esito));
  EXPECT_EQ(WEXITSTATUS(esito), 0);
  EXPECT_EQ(dump(), dopo);
  EXPECT_FALSE(fs::exists(import::NomeSegnoImport(stato().gPercorsoDB)));
}

// The run dies after the start looked for its mark (it was live then) and before the start
// opens the database: the opening, holding the lock, looks again and refuses the half
// import; the SERVER's next start puts the copy back.
TEST_F(CrolloImport, UnImportMortoDopoLoSguardoDellAvvioFermaLApertura) {
  const std::string tipo = stato().gTipoInstallazione;
  stato().gTipoInstallazione = "Multiutenza";
  ImportInPausa vivo(*this, 2);
  const bool ripristinataQui = import::RipristinaImportInterrotto(stato().gPercorsoDB);
  const int esito = vivo.uccidi();
  const bool terminato = terminaProgramma([] { ConnettiDB("ADO"); });
  const bool aperta = connessione().isOpen();
  const std::string detto = messaggi();
  stato().gTipoInstallazione = tipo;
  EXPECT_FALSE(ripristinataQui);
  EXPECT_TRUE(WIFSIGNALED(esito));
  EXPECT_TRUE(terminato);
  EXPECT_FALSE(aperta);
  EXPECT_TRUE(contiene(detto, "DICHIARAZIONE DI SPESA: Un'importazione dei dati si è interrotta prima di "
                              "terminare e la base dati deve essere ripristinata"))
      << detto;
  EXPECT_TRUE(import::RipristinaImportInterrotto(stato().gPercorsoDB));
  connessione().open(stato().gPercorsoDB, PasswordBaseDati);
  EXPECT_EQ(dump(), prima);
}

// The program dies while the closing summary of a finished run is on screen: the import
// stands, the next start has nothing to undo.
TEST_F(CrolloImport, MortoSulRiepilogoLImportResta) {
  rt.clearRecord();
  connessione().close();
  ASSERT_TRUE(uccisoDurante([&] {
    connessione().open(stato().gPercorsoDB, PasswordBaseDati);
    risposte();
    rt.onMessage = [](const forms::RecordedMessage& m) {
      if (m.title == "Importazione terminata.") uccidiOra();
    };
    ContestoImport c;
    import::ImportaDatiEsterni(c, connessione(), corsa(file));
  }));
  rt.clearRecord();
  EXPECT_FALSE(import::RipristinaImportInterrotto(stato().gPercorsoDB));
  connessione().open(stato().gPercorsoDB, PasswordBaseDati);
  EXPECT_EQ(dump(), dopo);
  EXPECT_EQ(messaggi(), "");
}

// A CLIENT workstation never puts a copy back: the run's mark and copy wait for its SERVER,
// and the CLIENT's start ends there rather than work on the half-imported database.
TEST_F(CrolloImport, UnClientNonRipristina) {
  const std::string segno = import::NomeSegnoImport(stato().gPercorsoDB);
  connessione().close();
  fs::copy_file(stato().gPercorsoDB, stato().gPercorsoDB + "_IMPORT", fs::copy_options::overwrite_existing);
  writeBytes(segno, "Importazione in corso\r\n");
  const std::string ruolo = stato().gRuoloPostazione;
  stato().gRuoloPostazione = "CLIENT";
  rt.clearRecord();
  EXPECT_THROW(import::RipristinaImportInterrotto(stato().gPercorsoDB), forms::EndProgram);
  stato().gRuoloPostazione = ruolo;
  EXPECT_TRUE(fs::exists(segno));
  EXPECT_TRUE(fs::exists(stato().gPercorsoDB + "_IMPORT"));
  EXPECT_TRUE(contiene(messaggi(), "DICHIARAZIONE DI SPESA: Un'importazione dei dati si è interrotta prima di "
                                   "terminare e la base dati deve essere ripristinata"))
      << messaggi();
  // A mark without its copy leaves nothing to undo: the CLIENT goes on and leaves the mark.
  const std::string copia = stato().gPercorsoDB + "_IMPORT";
  fs::rename(copia, copia + ".altrove");
  stato().gRuoloPostazione = "CLIENT";
  rt.clearRecord();
  const bool ripristinata = import::RipristinaImportInterrotto(stato().gPercorsoDB);
  stato().gRuoloPostazione = ruolo;
  EXPECT_FALSE(ripristinata);
  EXPECT_TRUE(fs::exists(segno));
  EXPECT_EQ(messaggi(), "");
  fs::rename(copia + ".altrove", copia);
  // Its SERVER does.
  EXPECT_TRUE(import::RipristinaImportInterrotto(stato().gPercorsoDB));
  EXPECT_FALSE(fs::exists(segno));
  connessione().open(stato().gPercorsoDB, PasswordBaseDati);
}

// Under "Multiutenza" a CLIENT cannot connect while a run may still be undone: from the
// safety copy to the outcome the SERVER holds the database alone.
TEST_F(CrolloImport, DuranteLImportNessunClientSiConnette) {
  const std::string tipo = stato().gTipoInstallazione;
  stato().gTipoInstallazione = "Multiutenza";
  connessione().close();
  connessione().open(stato().gPercorsoDB, PasswordBaseDati, db::Mode::Exclusive);  // the command's guard
  int tentativi = 0, riusciti = 0;
  const auto provaClient = [&] {
    ++tentativi;
    db::Connection client;
    try {
      client.open(stato().gPercorsoDB, PasswordBaseDati);
      ++riusciti;
    } catch (...) {
      (void)erroreCorrente();
    }
  };
  ContestoImport c;
  c.Ridisegna = [&](const ContestoImport& x) {
    if (x.PassoCorrente == "Carica_Dati_su_Definitivo_Giustificativi") provaClient();
  };
  rt.onMessage = [&](const forms::RecordedMessage& m) {
    if (m.title == "Importazione terminata." || m.title == "Importazione") provaClient();
  };
  rt.clearRecord();
  risposte();
  const EsitoImport esito = import::ImportaDatiEsterni(c, connessione(), corsa(file));
  rt.onMessage = nullptr;
  stato().gTipoInstallazione = tipo;
  EXPECT_EQ(esito, EsitoImport::Terminata) << messaggi();
  EXPECT_GE(tentativi, 3);
  EXPECT_EQ(riusciti, 0);
}

// A mark whose copy is gone (the run had put it back itself) asks for nothing and goes.
TEST_F(CrolloImport, UnSegnoSenzaCopiaVieneSoloTolto) {
  const std::string segno = import::NomeSegnoImport(stato().gPercorsoDB);
  writeBytes(segno, "Importazione in corso\r\n");
  rt.clearRecord();
  connessione().close();  // as at start-up, before the database is opened
  EXPECT_FALSE(import::RipristinaImportInterrotto(stato().gPercorsoDB));
  connessione().open(stato().gPercorsoDB, PasswordBaseDati);
  EXPECT_FALSE(fs::exists(segno));
  EXPECT_EQ(messaggi(), "");
  EXPECT_EQ(dump(), prima);
}

}  // namespace
}  // namespace vordan::testing
