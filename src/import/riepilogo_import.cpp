/*
 * Manages the import log and the messages that close an import run. CalcolaPercorsoFileLog places
 * the log beside the import file, or in the program folder when the two lie on different file
 * systems. ApriFileLog must run first: it sets that path and replaces any earlier log with a new
 * header. Every later line, from the closing summary to the failure block and the undo notes, is
 * appended through ScriviRigaFileLog. The closing routines either restore the backup database
 * through Ripristina_DB_Backup or show the summary and offer the log in notepad. Each path makes
 * sure the restore happens before any failure to write the log is raised.
 */
#include "import/riepilogo_import.h"

#include <sys/stat.h>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <initializer_list>
#include <string_view>
#include <system_error>

#include "core/copie_sicurezza.h"
#include "core/errore_intercettato.h"
#include "core/esegui_e_attendi.h"
#include "import/contesto_import.h"
#include "import/copia_sicurezza_import.h"
#include "import/registro_import.h"
#include "platform/forms/runtime.h"
#include "platform/text/atomic_replace.h"
#include "platform/text/clock.h"
#include "platform/text/crlf.h"
#include "platform/text/format.h"
#include "platform/text/runtime_error.h"
#include "platform/text/textfile.h"

namespace vordan::import {

namespace fs = std::filesystem;

namespace {

using text::CRLF;

// Joins the pieces with CRLF and adds no line end after the last one, since ScriviRigaFileLog adds
// it. {"a", "", "b"} gives "a", CRLF, CRLF, "b"; an empty list gives "".
std::string righe(std::initializer_list<std::string> elenco) {
  std::string testo;
  bool prima = true;
  for (const auto& r : elenco) {
    if (!prima) testo += CRLF;
    testo += r;
    prima = false;
  }
  return testo;
}

std::string n(std::int64_t valore) { return std::to_string(valore); }

// Index 0 of the weekday table is Sunday, so weekday() is taken to count from 1 for Sunday, and
// month() from 1 for January. The result reads "<weekday> <dd> <month> - <yyyy>" in Italian.
std::string dataEstesa(const Date& d) {
  static const char* const giorni[] = {"domenica", "lunedì",  "martedì", "mercoledì",
                                       "giovedì",  "venerdì", "sabato"};
  static const char* const mesi[] = {"gennaio", "febbraio", "marzo",     "aprile",  "maggio",   "giugno",
                                     "luglio",  "agosto",   "settembre", "ottobre", "novembre", "dicembre"};
  return std::string(giorni[d.weekday() - 1]) + " " + text::Format(d, "dd") + " " + mesi[d.month() - 1] +
         " - " + text::Format(d, "yyyy");
}

std::string oraCorrente() { return text::Format(text::Now(), "hh:nn:ss"); }

// Whether the two folders lie on one file system: what the drive letter told on the desktop
// of old. A folder that cannot be read counts as elsewhere.
bool stessoFileSystem(const fs::path& a, const fs::path& b) {
  // Two folders share a file system when stat reports the same device for both; if either stat
  // fails, the answer is false.
  struct stat sa {}, sb {};
  if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev;
}

// Cuts at the last dot only: "a.b.txt" gives "a.b", and a name with no dot comes back whole.
std::string finoAllUltimoPunto(const std::string& nome) {
  const auto punto = nome.rfind('.');
  return punto == std::string::npos ? nome : nome.substr(0, punto);
}

// Appends to the log while a closing must go on whatever happens to it: the first failure
// is kept for the caller, after the database has been put back.
class ScritturaDifferita {
 public:
  // Keeps a reference, so the context must outlive this writer.
  explicit ScritturaDifferita(const ContestoImport& ctx) : ctx_(ctx) {}
  void scrivi(std::string_view testo) {
    try {
      ScriviRigaFileLog(ctx_, testo);
    } catch (...) {
      // Only the first failure is kept. Later lines are still attempted, so one failed write does
      // not silence the rest.
      if (!errore_) errore_ = std::current_exception();
    }
  }
  void sollevaSeFallita() const {
    if (errore_) std::rethrow_exception(errore_);
  }

 private:
  const ContestoImport& ctx_;
  std::exception_ptr errore_;
};

// True when the backup was put back; each outcome shows its own message, and a failed restore asks
// the user to call support.
bool ripristina(db::Connection& connessione, const std::string& percorsoDB) {
  if (Ripristina_DB_Backup(connessione, percorsoDB)) {
    // A database put back that does not open has told the user so.
    if (connessione.isOpen())
      forms::MsgBox("L'importazione è stata annullata correttamente." + FileRipristinatoDietroCollegamento(percorsoDB),
                    forms::Buttons::OK, forms::Icon::Information, "Importazione");
    return true;
  }
  forms::MsgBox(righe({"Errore durante l'annullamento dell'importazione.", "Contattare l'assistenza tecnica."}),
                forms::Buttons::OK, forms::Icon::Exclamation, "Importazione");
  return false;
}

// A line the log should hold but that must not stop the closing: a log that cannot take
// it has already been reported by the failure that brought the run here.
void scriviSePuoi(const ContestoImport& ctx, std::string_view testo) {
  try {
    // A failure here is fetched through erroreCorrente and dropped, so the caller's closing steps
    // still run.
    ScriviRigaFileLog(ctx, testo);
  } catch (...) {
    (void)erroreCorrente();
  }
}

// The undo of a run that failed unexpectedly, in its log.
void registraRipristino(const ContestoImport& ctx, bool riuscito) {
  // Records whether the undo succeeded, with the wording chosen by `riuscito`.
  scriviSePuoi(ctx, riuscito ? "La base dati è stata ripristinata com'era prima dell'importazione."
                             : "Non è stato possibile ripristinare la base dati com'era prima dell'importazione.");
}

std::string bloccoFallimento() {
  return righe({"", "L'importazione non è andata a buon fine",
                "Questa modalità di importazione non prevede la scrittura del dettaglio delle anomalie.", "",
                "Ora fine Elaborazione: " + oraCorrente()});
}

// The last line is the question that MessaggioChiusura answers with OK to open the log. The
// empty-line count is derived: 120 lines and 118 records give "Num. Righe Vuote : 2".
std::string riepilogo(const ContestoImport& c) {
  return righe({
      "Fine Elaborazione.", "Sintesi dell'esito dell'elaborazione:", " ",
      "Num. righe presenti nel file (con righe di intestazione): " + n(c.NumRigheFile),
      "Num. Record presenti nel file (senza righe di intestazione): " + n(c.NumRecordFile),
      "Num. Righe Vuote : " + n(c.NumRigheFile - c.NumRecordFile),
      "Num. righe elaborate: " + n(c.NumRigheElaborate), " ",
      "Num. Giust. presenti: " + n(c.NumGiustPresenti), "Num. Giust. importati: " + n(c.NumGiustAcquisiti),
      "Num. Giust. scartati: " + n(c.NumGiustScartati), " ",
      "Num. Note Acc. presenti: " + n(c.NumNoteAccPresenti),
      "Num. Note Acc. importati: " + n(c.NumNoteAccAcquisiti),
      "Num. Note Acc. scartati: " + n(c.NumNoteAccScartati), " ",
      "Num. Giust. C.I.F. presenti: " + n(c.NumGiustCIFPresenti),
      "Num. Giust. C.I.F. importati: " + n(c.NumGiustCIFAcquisiti),
      "Num. Giust. C.I.F. scartati: " + n(c.NumGiustCIFScartati), " ",
      "Num. Note Acc. C.I.F. presenti: " + n(c.NumNoteAccCIFPresenti),
      "Num. Note Acc. C.I.F. importati: " + n(c.NumNoteAccCIFAcquisiti),
      "Num. Note Acc. C.I.F. scartati: " + n(c.NumNoteAccCIFScartati), " ",
      "Num. QQPP presenti: " + n(c.NumQQPPPresenti), "Num. QQPP importati: " + n(c.NumQQPPAcquisiti),
      "Num. QQPParte scartati: " + n(c.NumQQPPScartati), " ",
      "Num. C.I.F. Sede presenti: " + n(c.NumCIFSedePresenti),
      "Numero C.I.F. Sede importati: " + n(c.NumCIFSedeAcquisiti),
      "Numero C.I.F. Sede scartati: " + n(c.NumCIFSedeScartati), " ",
      "Num. C.I.F. Sede neg. presenti: " + n(c.NumCIFSedeNegPresenti),
      "Numero C.I.F. Sede neg. importati: " + n(c.NumCIFSedeNegAcquisiti),
      "Numero C.I.F. Sede neg. scartati: " + n(c.NumCIFSedeNegScartati), " ",
      "visualizzare il file .log (" + c.NomeFileLog + " )?",
  });
}

}  // namespace

// `cartellaProgramma` is joined by plain concatenation below, so it must already end with a
// separator.
void CalcolaPercorsoFileLog(ContestoImport& ctx, const std::string& cartellaProgramma) {
  const fs::path importazione(ctx.PercorsoFileImport);
  const std::string nome = ctx.NomeFileImport.empty() ? importazione.filename().string() : ctx.NomeFileImport;
  ctx.NomeFileLog = finoAllUltimoPunto(nome) + ".log";
  // An import file that is itself named "x.log" would give "x.log" again, so the name becomes
  // "x.log.log" and the log never overwrites the import file.
  if (ctx.NomeFileLog == nome) ctx.NomeFileLog = nome + ".log";
  // A bare file name has no parent, so the current folder "." is compared instead.
  const fs::path cartellaImport = importazione.has_parent_path() ? importazione.parent_path() : fs::path(".");
  if (stessoFileSystem(cartellaImport, cartellaProgramma)) {
    ctx.PercorsoFileLog = (cartellaImport / ctx.NomeFileLog).string();
  } else {
    ctx.PercorsoFileLog = cartellaProgramma + ctx.NomeFileLog;
  }
}

// Under gFermaSuErrore the user must confirm first. Cancelling returns false before anything is
// written. The three headers differ only in wording and indentation.
bool ApriFileLog(ContestoImport& ctx, const std::string& cartellaProgramma) {
  CalcolaPercorsoFileLog(ctx, cartellaProgramma);
  std::error_code ec;
  // An error while checking leaves `esisteva` false, so the log is treated as new.
  const bool esisteva = fs::exists(ctx.PercorsoFileLog, ec);
  const std::string data = dataEstesa(text::Now());
  std::string intestazione;
  if (ctx.gFermaSuErrore) {
    const std::string domanda =
        esisteva ? righe({"Un file con lo stesso nome risulta già essere stato elaborato.",
                          "Confermando l'elaborazione il precedente file log", ctx.PercorsoFileLog,
                          "verrà sovrascritto.", "Procedere con l'elaborazione?"})
                 : righe({"Verrà ora creato il file: ", ctx.PercorsoFileLog,
                          "contenente le informazioni relative all'esito dell'acquisizione."});
    if (forms::MsgBox(domanda, forms::Buttons::OKCancel, esisteva ? forms::Icon::Question : forms::Icon::Information,
                      "File di log.") != forms::Answer::OK) {
      return false;
    }
    intestazione = righe({data, "", " ESITO DELLA IMPORTAZIONE DEL FILE: ", " " + ctx.PercorsoFileImport, "",
                          "Ora inizio elaborazione: " + oraCorrente(), ""});
  } else if (esisteva) {
    intestazione = righe({data, "", "        - ESITO DELLA IMPORTAZIONE DEL FILE: " + ctx.PercorsoFileImport, "",
                          "Ora inizio elaborazione: " + oraCorrente(), ""});
  } else {
    intestazione = righe({data, "", "- ESITO DELLA IMPORTAZIONE DEL FILE: ", "- " + ctx.PercorsoFileImport, "",
                          "Ora inizio elaborazione: " + oraCorrente(), ""});
  }
  // One replacement: an earlier log stays whole until the new header is on the disk.
  try {
    // The header is encoded in Windows-1252 and ends with CRLF, so later appended lines start on a
    // fresh line. Any earlier content of the log is dropped.
    const std::error_code scrittura =
        text::replaceFile(ctx.PercorsoFileLog, text::toWindows1252(intestazione + CRLF), text::Links::Replace);
    // Turns a returned error into an exception, so the single catch below reports both kinds of
    // failure the same way.
    if (scrittura) throw std::system_error(scrittura, ctx.PercorsoFileLog);
    return true;
  } catch (...) {
    const ErroreIntercettato errore = erroreCorrente();
    forms::MsgBox("ApriFileLog - " + std::to_string(errore.numero) + " - " + errore.descrizione,
                  forms::Buttons::OK, forms::Icon::Critical, "File di log.");
    return false;
  }
}

// No catch here: a log that cannot take the block raises to the caller.
void ChiudiFileLog(const ContestoImport& c) {
  std::string blocco = righe({
      "", "Numero righe presenti nel file (con righe di intestazione): " + n(c.NumRigheFile),
      "Numero record presenti nel file (senza righe di intestazione): " + n(c.NumRecordFile), "",
      "Numero di giustificativi presenti: " + n(c.NumGiustPresenti),
      "Numero di note di accredito presenti: " + n(c.NumNoteAccPresenti),
      "Numero di giustificativi CIF presenti: " + n(c.NumGiustCIFPresenti),
      "Numero di note di accredito CIF presenti: " + n(c.NumNoteAccCIFPresenti),
      "Numero di quote parte presenti: " + n(c.NumQQPPPresenti),
      "Numero di quote parte CIF sede/organismo: " + n(c.NumCIFSedePresenti),
      "Numero di quote parte CIF sede/organismo negativi: " + n(c.NumCIFSedeNegPresenti), "",
      "Numero righe elaborate: " + n(c.NumRigheElaborate), "",
      "Numero record Giustificativi acquisiti: " + n(c.NumGiustAcquisiti),
      "Numero record Giustificativi scartati: " + n(c.NumGiustScartati), "",
      "Numero record Note di Accredito acquisiti: " + n(c.NumNoteAccAcquisiti),
      "Numero record Note di Accredito scartati: " + n(c.NumNoteAccScartati), "",
      "Numero record Giustificativi CIF acquisiti: " + n(c.NumGiustCIFAcquisiti),
      "Numero record Giustificativi CIF scartati: " + n(c.NumGiustCIFScartati), "",
      "Numero record Note di Accredito CIF acquisiti: " + n(c.NumNoteAccCIFAcquisiti),
      "Numero record Note di Accredito CIF scartati: " + n(c.NumNoteAccCIFScartati), "",
      "Numero record Quote Parte acquisiti: " + n(c.NumQQPPAcquisiti),
      "Numero record Quote Parte scartate: " + n(c.NumQQPPScartati), "",
      "Numero record Cif SEDE acquisiti: " + n(c.NumCIFSedeAcquisiti),
      "Numero record Cif SEDE scartati: " + n(c.NumCIFSedeScartati), "",
      "Numero record Cif SEDE negativi acquisiti: " + n(c.NumCIFSedeNegAcquisiti),
      "Numero record Cif SEDE negativi scartati: " + n(c.NumCIFSedeNegScartati),
  });
  if (c.NumTipoPagPresenti > 0) {
    // The block so far ends without a line end. The first "" closes its last line and the second
    // leaves one blank line before the payment-type count.
    blocco += righe({"", "", "Numero record Tipologia Pagamento acquisiti: " + n(c.NumTipoPagAcquisiti) + " su " +
                                 n(c.NumTipoPagPresenti)});
  }
  blocco += righe({"", "", "Ora fine Elaborazione: " + oraCorrente()});
  // The whole summary is one append, so it lands in the log as a single write.
  ScriviRigaFileLog(c, blocco);
}

// Writes the same failure block that MessaggioChiusura_PF_BAD uses.
void ChiudiFileLog_PF_BAD(const ContestoImport& ctx) { ScriviRigaFileLog(ctx, bloccoFallimento()); }

// Failures are shown in a message and not raised, so a missing viewer never stops the closing. The
// message tells how to open the log by hand.
void VisLog(const std::string& percorso) {
  try {
    // The path as one argument: blanks in it reach the viewer whole.
    EseguiProgrammaEAttendi("notepad", {percorso});
  } catch (...) {
    const ErroreIntercettato errore = erroreCorrente();
    forms::MsgBox("VisLog - " + std::to_string(errore.numero) + " - " + errore.descrizione + CRLF +
                      "Impossibile visualizzare il file di log." + CRLF + CRLF +
                      "Sarà possibile visualizzarlo in un secondo tempo " +
                      "entrando in Gestione Risorse, cliccando con il tasto destro del mouse " + "sul file " +
                      percorso + ", selezionando Apri con... e NotePad dall'elenco " + "che comparirà a video.",
                  forms::Buttons::OK, forms::Icon::Critical, "IMPORTAZIONE DATI ESTERNI");
  }
}

// Every listed counter is a std::int64_t field set to 0; counters not named here keep their
// values.
void AzzeraContatoriImport(ContestoImport& c) {
  for (std::int64_t* contatore :
       {&c.NumRigheFile, &c.NumRecordFile, &c.NumGiustPresenti, &c.NumNoteAccPresenti, &c.NumGiustCIFPresenti,
        &c.NumNoteAccCIFPresenti, &c.NumQQPPPresenti, &c.NumCIFSedePresenti, &c.NumCIFSedeNegPresenti,
        &c.NumRigheElaborate, &c.NumGiustAcquisiti, &c.NumGiustScartati, &c.NumNoteAccAcquisiti,
        &c.NumNoteAccScartati, &c.NumGiustCIFAcquisiti, &c.NumGiustCIFScartati, &c.NumNoteAccCIFAcquisiti,
        &c.NumNoteAccCIFScartati, &c.NumQQPPAcquisiti, &c.NumQQPPScartati, &c.NumCIFSedeAcquisiti,
        &c.NumCIFSedeScartati}) {
    *contatore = 0;
  }
}

void MessaggioChiusura(ContestoImport& ctx, db::Connection& connessione, const std::string& percorsoDB,
                       const std::string& esito) {
  // A run the user stopped: the log lines are written first, then the database is restored.
  if (ctx.gMessaggioImport == BloccaImport) {
    // The database goes back even when the log cannot take its last lines.
    ScritturaDifferita log(ctx);
    const std::string asterischi(35, '*');
    log.scrivi(righe({"", asterischi, "Elaborazione annullata dall'utente,", "Nessun record importato.", asterischi,
                      ""}));
    log.scrivi(righe({"", "Ora fine Elaborazione: " + oraCorrente()}));
    forms::MsgBox(righe({"L'importazione è stata bloccata",
                         "Verrà ripristinata la situazione antecedente il tentativo di importazione."}),
                  forms::Buttons::OK, forms::Icon::Information, "Importazione annullata.");
    // The result is not needed here, because ripristina has already shown the outcome to the user.
    ripristina(connessione, percorsoDB);
    // A log failure is raised only after the restore, so it can never keep the database from going
    // back.
    log.sollevaSeFallita();
    return;
  }
  // An unexpected error: the database is restored and the outcome is noted in the log, with
  // nothing raised.
  if (ctx.ErroreImprevisto) {
    forms::MsgBox(righe({"Si sono verificati errori imprevisti.", "E' necessario ripristinare la situazione iniziale."}),
                  forms::Buttons::OK, forms::Icon::Critical, "Importazione fallita.");
    registraRipristino(ctx, ripristina(connessione, percorsoDB));
    return;
  }
  // OK on the summary opens the log; Cancel skips it and the closing goes on.
  if (forms::MsgBox(riepilogo(ctx), forms::Buttons::OKCancel, forms::Icon::None, esito) == forms::Answer::OK) {
    VisLog(ctx.PercorsoFileLog);
  }
  if (ctx.NumTipoPagPresenti > 0) {
    forms::MsgBox("Num. Record Tipo Pagamento acquisiti: " + n(ctx.NumTipoPagAcquisiti) + " su " +
                  n(ctx.NumTipoPagPresenti));
  }
  // The total of discarded records across all seven kinds. With 0, the run keeps its import
  // without asking.
  const std::int64_t scartati = ctx.NumGiustScartati + ctx.NumNoteAccScartati + ctx.NumGiustCIFScartati +
                                ctx.NumNoteAccCIFScartati + ctx.NumQQPPScartati + ctx.NumCIFSedeScartati +
                                ctx.NumCIFSedeNegScartati;
  if (scartati < 1) return;
  // Yes undoes the whole import, not only the discarded lines.
  if (forms::MsgBox(righe({"Sono state scartate " + n(scartati) + " righe.", "Si desidera annullare l'importazione?"}),
                    forms::Buttons::YesNo, forms::Icon::Information, "Importazione") == forms::Answer::Yes) {
    ripristina(connessione, percorsoDB);
  }
}

// NumOperazione is held as a floating value and is written as a whole number: 57.0 gives "57".
void ScriviErroreImprevisto(const ContestoImport& ctx, const std::string& passo, const ErroreIntercettato& errore) {
  scriviSePuoi(ctx, righe({"", "Errore imprevisto: " + passo + " - " + std::to_string(errore.numero) + " - " +
                                   errore.descrizione,
                           "operazione numero: " + std::to_string(static_cast<long long>(ctx.NumOperazione))}));
}

void MessaggioChiusura_PF_BAD(ContestoImport& ctx, db::Connection& connessione, const std::string& percorsoDB,
                              bool registraAnnullamento) {
  // The counters are zeroed first, before anything is written to the log.
  AzzeraContatoriImport(ctx);
  ScritturaDifferita log(ctx);
  log.scrivi(bloccoFallimento());
  // The log is shown before the restore, so the user sees the failure block while the database is
  // still the failed one.
  VisLog(ctx.PercorsoFileLog);
  // Here the backup is restored directly rather than through ripristina, so this routine picks its
  // own messages and notes the outcome only when `registraAnnullamento` is set.
  const bool ripristinata = Ripristina_DB_Backup(connessione, percorsoDB);
  if (registraAnnullamento) registraRipristino(ctx, ripristinata);
  if (ripristinata) {
    if (connessione.isOpen())
      forms::MsgBox("E' stata ripristinata la base dati precedente il tentativo di importazione." +
                        FileRipristinatoDietroCollegamento(percorsoDB),
                    forms::Buttons::OK, forms::Icon::Information, "Importazione 'su base dati vuota' fallita.");
  } else {
    forms::MsgBox(righe({"Errore durante l'annullamento dell'importazione.",
                         "E' necessario intervenire manualmente sulla base dati e ripristrinare quella precedente "
                         "all'importazione."}),
                  forms::Buttons::OK, forms::Icon::Exclamation, "Importazione 'su base dati vuota'");
  }
  // Raised last, after both the restore and its message.
  log.sollevaSeFallita();
}

}  // namespace vordan::import
