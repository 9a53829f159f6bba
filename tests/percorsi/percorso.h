#pragma once
// The world of a road: a demo folder prepared as the demo script prepares it (the shipped
// empty database and the complete settings file), the stand-in administration with the
// demo fixture on a free loopback port, every service address of the folder pointed at it,
// and the user's part scripted by form and by message: a road says what it does in a
// window or answers to a question when it comes, whatever comes before it.
#include <QComboBox>
#include <QWidget>

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "../tools/standin/server_in_prova.h"
#include "base_dati_prova.h"
#include "cartella_temporanea.h"
#include "comandi_form.h"
#include "dialoghi_senza_utente.h"
#include "platform/forms/form.h"
#include "platform/text/variant.h"

namespace vordan {
class Main;
}

namespace vordan::percorsi {

namespace fs = std::filesystem;
using database::prova::Righe;

// A dossier the stand-in lists for the demo operator.
struct PraticaDemo {
  std::string codDiret;
  std::string annGest;
  std::string numPratica;  // "2001/0047"
  bool capofilaDiverso;    // listed among the dossiers of another lead operator
  std::string nome() const;  // a test name: "D9_2001_0047"
};

void PrintTo(const PraticaDemo& pratica, std::ostream* os);

// The dossiers of the demo fixture's two lists, own ones first, in the lists' order.
std::vector<PraticaDemo> praticheDemo();

// The folder of the demo fixture.
fs::path fixtureDemo();

// The records (their fields) of section `sezione` ("corsi.txt") of the fixture's reply
// `file` ("datipratiche.txt") for `pratica`: the lines after the section's name up to a
// blank line or the end.
std::vector<std::vector<std::string>> recordFixture(const PraticaDemo& pratica,
                                                    const std::string& file,
                                                    const std::string& sezione);

// What several roads meet, by a part of its text: the question that confirms a change of
// the operator's CIF mode in the dossier-choice window.
inline constexpr const char* DomandaVariazioneCif =
    "La scelta della modalità di gestione dei Costi Indiretti di funzionamento è stata variata";
// The demo dossier whose indirect costs are flat-rate.
inline constexpr const char* PraticaForfaitDemo = "2001/0203";

// Public: the helpers of the road groups drive the program through it.
class Percorso : public testing::ProgrammaDiProva {
 public:
  void SetUp() override;
  void TearDown() override;

  fs::path demo() const { return cartella.path(); }

  // --- The user's part.
  // Every script must be used: a window scripted that never shows, an answer scripted to a
  // question never asked, or an answer queued on the run time (an input box's, a file
  // dialog's) that nothing took, fails the case at its end. And the road must script all it
  // meets: a question, a window, an input box or a file, folder or printer dialog that comes
  // with nothing scripted for it fails the case too (the box is answered Cancel, the road goes
  // on); the same one met again and again with nothing scripted (the program asking anew after
  // each Cancel) fails the case at once and ends the program there. A window the road opens
  // beside the main window (the backup's) is the road's to close: one left open fails the case
  // at its end.
  // What the user does in the next showing of the modal form `nome`; a form that comes with
  // nothing scripted is closed as soon as it shows, and noted in nonPrevisti().
  void inFinestra(const std::string& nome, std::function<void(forms::Form&)> azione);
  // What the user does in every showing of `nome` from now on, however many the road's data
  // bring (an import's overwrite question, once per document); it must show at least once.
  void inOgniFinestra(const std::string& nome, std::function<void(forms::Form&)> azione);
  // The end of that standing script (it must have been used): what follows is scripted anew.
  void fineOgniFinestra(const std::string& nome);
  // The answer to the next message whose text holds `testo` (an answer queued on the run
  // time answers the next message whatever it says); a question (a message with more than one
  // button) that comes with no answer takes its first button, and is noted in nonPrevisti().
  void rispondi(const std::string& testo, forms::Answer risposta);
  // The questions, windows, input boxes and dialogs that came with nothing scripted for them
  // since the start of the case, each as "text -> button taken", "[form]" or the run time's
  // description of the box: any fails the case at its end.
  const std::vector<std::string>& nonPrevisti() const { return nonPrevisti_; }
  // The program's own print dialog (Qt's, where the program sees no printer) is no window of
  // the script: a road with a user for it (one that answers it as it comes) says so; with
  // none, one that opens is cancelled at once (the print given up) and noted in nonPrevisti().
  void conUtenteDellaStampa() { dialoghiSenzaUtente_->conUtente(true); }
  // The main window of the run.
  Main& principale();
  // The user clicks the main window's command `pulsante` (its button): a command hidden or
  // disabled at that moment fails the case, as no user could press it.
  void premiComando(const char* pulsante);

  // --- Roads shared by the tests.
  // The start-up road; true when it reached the main frame (the program then runs on).
  bool avvia();
  // What every start that reaches the database's checks asks: whether to check the dossiers'
  // course data now; the user says yes.
  void istruisciControlloDatiCorsi();
  // The download menu that a start on a database with no dossier opens, left with its Esci.
  void istruisciMenuScaricoLasciato();
  // The first start of the demo folder: the operator A/1234 installed from the stand-in
  // services; asserts that the main frame came.
  void primoAvvio();
  // The user's part of that first start, scripted, without starting.
  void istruisciPrimoAvvio();
  // Its part after the operator's window: the e-mail, the confirmation, the installation
  // number, the accounting regime, the course data check, and the download menu that an
  // empty database opens, left with its Esci.
  void istruisciPrimoAvvioDopoOperatore();
  // The e-mail window that a request to the administration opens: the demo's address
  // typed and confirmed.
  void istruisciPosta();
  // The download of `pratica` through the main window's download menu.
  void scarica(const PraticaDemo& pratica);
  // The user's part of that download, scripted, without pressing the command.
  void istruisciScarico(const PraticaDemo& pratica);
  // The first start and the download of every demo dossier.
  void primoAvvioConPratiche();
  // The choice of the working dossier through the main window's choice window.
  void scegli(const PraticaDemo& pratica);
  // The first start, the download of `pratica` and its choice as the working dossier.
  void primoAvvioConPraticaScelta(const PraticaDemo& pratica);
  // The end of the run through the main window's exit button, the windows gone.
  void esci();
  // Another run of the program on the same folder, as a new process starts it: the exit,
  // a fresh working state and record, then the start-up road with its course data check
  // answered (`controlli` false: a start that stops before the database's checks); true when
  // it reached the main frame.
  bool secondoAvvio(bool controlli = true);
  // The same, the program started with the command line `rigaComando` ("DEBUG", whose run
  // asks once whether to bypass the session's check of the CIF choice with the central
  // archive: the developer says yes, and the run asks the archive nothing).
  bool avvioConRigaComando(const std::string& rigaComando);

  // The stand-in (re)started with the demo fixture and `altriArgomenti`, and every service
  // address of the folder pointed at its port, as the demo script starts it.
  void avviaStandin(const std::vector<std::string>& altriArgomenti);

  // --- What the road left.
  // A query on the program's own connection (opened on the file while the program is not
  // running).
  Righe righe(const std::string& sql);
  std::string valore(const std::string& sql);
  // The messages shown since the last clearRecord, as "title: text".
  std::vector<std::string> notizie() const;
  bool mostrato(const std::string& inizioTesto) const;
  // Everything the user met since the start of the case, in order: "title: text" for a
  // message, "[form]" for a modal form, "? title" for an input box.
  std::vector<std::string> eventi();
  // The scripted run time, for the helpers of the road groups (file dialogs, inputs).
  forms::ScriptedRunTime& scriptato() { return rt; }

  std::optional<standin::prova::ServerInProva> server;

 private:
  struct Copione {
    std::function<void(forms::Form&)> azione;
    bool ogniVolta = false;
    bool usato = false;
  };
  void smista(forms::Form& f);
  void annotaInput();
  void annotaDomanda(const forms::RecordedMessage& m);
  void annotaNonPrevisto(const std::string& evento);
  void copioniNonUsati();
  void finestreLasciateAperte();
  bool riavvia(bool controlli, const std::string& rigaComando);
  std::vector<std::string> eventi_;
  std::size_t inputVisti_ = 0;
  std::map<std::string, std::deque<Copione>> finestre_;
  std::vector<std::pair<std::string, forms::Answer>> risposte_;
  std::vector<std::string> nonPrevisti_;
  std::optional<DialoghiSenzaUtente> dialoghiSenzaUtente_;
};

// The user types `testo` into the text box `nome`: enters it, types the keys, leaves it.
using prova::digita;
// The user picks the first entry of the list `nome` whose text starts with `inizio`.
void scegliVoce(forms::Form& f, const char* nome, const std::string& inizio);
// The user clicks the row of the grid `nome` that shows `chiave`, `chiavi` being what
// each shown row holds, in order (a picker's documents or courses).
void cliccaRigaDi(forms::Form& f, const char* nome, const std::vector<std::string>& chiavi,
                  const std::string& chiave);
// The user picks the first entry `cercata` accepts (the list and the entry's index).
void scegliVoceSe(forms::Form& f, const char* nome, const std::function<bool(const QComboBox&, int)>& cercata);

}  // namespace vordan::percorsi
