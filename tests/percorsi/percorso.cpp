#include "percorso.h"

#include <QComboBox>
#include <QListWidget>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <regex>
#include <stdexcept>

#include "comandi_form.h"
#include "core/cartella_programma.h"
#include "core/connessioni.h"
#include "core/errore_intercettato.h"
#include "core/frm_impostazioni.h"
#include "core/impostazioni_installazione.h"
#include "core/modifica_schema.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "principale/avvio.h"
#include "principale/main_finestra.h"
#include "principale/main_uscita.h"
#include "principale/mdi_main.h"

namespace vordan::percorsi {

namespace {

// How many times the same box, question or window may come with nothing scripted before the
// case stops there: a program that asks again after each Cancel would ask for ever.
constexpr long RipetizioniNonPreviste = 20;

// Collects each text found between a pair of `#`. A `#` that closes one field cannot open the
// next, so `"#A##B#"` gives `A` and `B`, while `"#A#B#"` gives only `A`.
std::vector<std::string> campiRiga(const std::string& riga) {
  std::vector<std::string> campi;
  std::smatch m;
  static const std::regex campo("#([^#]*)#");
  for (auto it = riga.cbegin(); std::regex_search(it, riga.cend(), m, campo); it = m.suffix().first)
    campi.push_back(m[1].str());
  return campi;
}

// A line with fewer than three fields is skipped, and a file that cannot be opened adds nothing.
void leggiLista(const fs::path& file, bool capofilaDiverso, std::vector<PraticaDemo>& pratiche) {
  std::ifstream in(file);
  std::string riga;
  while (std::getline(in, riga)) {
    const std::vector<std::string> campi = campiRiga(riga);
    if (campi.size() >= 3) pratiche.push_back({campi[0], campi[1], campi[2], capofilaDiverso});
  }
}

// The button a question takes when no answer was scripted for it: its first.
const char* primoPulsante(forms::Buttons pulsanti) {
  // Only the button sets listed here have a first button; `OK` falls through to the empty name.
  // `annotaDomanda` never reaches that case because it returns early for plain `OK` boxes.
  switch (pulsanti) {
    case forms::Buttons::YesNo:
    case forms::Buttons::YesNoCancel: return "Yes";
    case forms::Buttons::RetryCancel: return "Retry";
    case forms::Buttons::OKCancel: return "OK";
    case forms::Buttons::OK: break;
  }
  return "";
}

// `testo` on one line, that a report names each message whole.
std::string unaRiga(const std::string& testo) { return std::regex_replace(testo, std::regex("\r?\n"), " / "); }

// `testo` as one word of the shell, whatever it holds (a folder named "Dell'Agenzia").
std::string testoShell(const std::string& testo) {
  // Each single quote closes the quoted word, adds an escaped quote and reopens it: `Dell'Agenzia`
  // becomes `'Dell'\''Agenzia'`.
  std::string parola = "'";
  for (char c : testo) parola += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return parola + "'";
}

}  // namespace

fs::path fixtureDemo() { return fs::path(VORDAN_SORGENTI_PROVA) / "tools/standin-server/fixture/demo"; }

// Every character that is not a letter or digit becomes `_`, so directive `X1` with dossier
// `2001/5` gives `DX1_2001_5`.
std::string PraticaDemo::nome() const {
  std::string n = "D" + codDiret + "_" + numPratica;
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
}

std::vector<std::vector<std::string>> recordFixture(const PraticaDemo& pratica,
                                                    const std::string& file,
                                                    const std::string& sezione) {
  // A dossier's folder is its number with each `/` turned into `-`.
  std::string cartellaPratica = pratica.numPratica;
  for (char& c : cartellaPratica)
    if (c == '/') c = '-';
  std::ifstream in(fixtureDemo() / "pratiche" / cartellaPratica / file, std::ios::binary);
  std::vector<std::vector<std::string>> record;
  std::string riga;
  bool dentro = false;
  while (std::getline(in, riga)) {
    // A trailing `\r` is removed so that files with Windows line endings still match the section
    // header exactly.
    if (!riga.empty() && riga.back() == '\r') riga.pop_back();
    if (!dentro) {
      // Lines up to and including the one equal to `sezione` are skipped. If no line matches, the
      // result is empty.
      dentro = riga == sezione;
      continue;
    }
    // The section ends at an empty line, at `EOF`, or at the first line with no `#` in it.
    if (riga.empty() || riga == "EOF" || riga.find('#') == std::string::npos) break;
    record.push_back(campiRiga(riga));
  }
  return record;
}

void PrintTo(const PraticaDemo& pratica, std::ostream* os) { *os << pratica.nome(); }

std::vector<PraticaDemo> praticheDemo() {
  std::vector<PraticaDemo> pratiche;
  const fs::path operatore = fixtureDemo() / "operatori/A_1234";
  leggiLista(operatore / "listapratiche.txt", false, pratiche);
  // Dossiers from the second list are marked as having a different lead party, which changes the
  // download window used for them.
  leggiLista(operatore / "non_intest_listapratiche.txt", true, pratiche);
  return pratiche;
}

void scegliVoceSe(forms::Form& f, const char* nome, const std::function<bool(const QComboBox&, int)>& cercata) {
  auto* lista = f.control<QComboBox>(nome);
  ASSERT_NE(lista, nullptr) << nome;
  std::vector<std::string> voci;
  for (int i = 0; i < lista->count(); ++i) {
    // The first entry that matches is chosen. Entry texts are kept only so that a failure can list
    // them.
    if (cercata(*lista, i)) return prova::scegliVoce(f, nome, i);
    voci.push_back(lista->itemText(i).toStdString());
  }
  FAIL() << nome << ": no such entry among " << ::testing::PrintToString(voci);
}

void scegliVoce(forms::Form& f, const char* nome, const std::string& inizio) {
  scegliVoceSe(f, nome, [&inizio](const QComboBox& lista, int i) {
    // The match is on the start of the text, so an empty `inizio` chooses the first entry.
    return lista.itemText(i).toStdString().rfind(inizio, 0) == 0;
  });
}

void cliccaRigaDi(forms::Form& f, const char* nome, const std::vector<std::string>& chiavi,
                  const std::string& chiave) {
  const auto trovata = std::find(chiavi.begin(), chiavi.end(), chiave);
  ASSERT_NE(trovata, chiavi.end()) << nome << ": no row of " << chiave << " among " << ::testing::PrintToString(chiavi);
  // The row index is the key's position in `chiavi`; if a key appears twice, its first row is
  // clicked.
  prova::cliccaRiga(f, nome, static_cast<int>(trovata - chiavi.begin()));
}

void Percorso::SetUp() {
  ProgrammaDiProva::SetUp();
  // The folder as the demo script prepares it, by the script itself.
  const std::string comando = "cd " + testoShell(VORDAN_SORGENTI_PROVA) +
                              " && bash -c 'source scripts/demo.sh && prepara_cartella_demo "
                              "\"$0\" \"$1\"' " + testoShell(VORDAN_BUILD_PROVA) + " " +
                              testoShell(demo().string());
  ASSERT_EQ(std::system(comando.c_str()), 0) << comando;
  avviaStandin({});
  // The demo script runs the program under the Italian locale: its short dates.
  impostaFonteFormatoData([] { return std::string("%d/%m/%Y"); });
  registraDialoghiPrimaInstallazione();
  rt.runEventLoop = true;  // the requests really wait for the stand-in
  // Wires the run time's hooks to this fixture's scripts and records; they stay in place until
  // `TearDown` clears them.
  rt.onEveryModal = [this](forms::Form& f) { smista(f); };  // every modal form, however many
  rt.onMessage = [this](const forms::RecordedMessage& m) {
    // Input boxes are added to the record before this message, so the record keeps the real order
    // of events.
    annotaInput();
    eventi_.push_back(m.title + ": " + m.text);
    // An answer already queued is left for this message to use, and no scripted text answer is
    // taken.
    if (rt.answerQueued()) return;
    // The first scripted answer whose text appears anywhere in the message is used and then
    // removed, so each `rispondi` answers one message only.
    for (auto it = risposte_.begin(); it != risposte_.end(); ++it) {
      if (m.text.find(it->first) != std::string::npos) {
        rt.queueAnswer(it->second);
        risposte_.erase(it);
        return;
      }
    }
    // A message with no scripted answer is noted as unscripted, unless it offers only OK.
    annotaDomanda(m);
  };
  // Reports from the run time that something came with no script go to the same count, so they can
  // also end the case by repetition.
  rt.onUnscripted = [this](const std::string& descrizione) {
    annotaInput();
    annotaNonPrevisto(unaRiga(descrizione));
  };
  // Noted only: nothing may unwind through Qt's dispatch of the dialog's showing, and a print
  // cancelled is given up, not asked again.
  dialoghiSenzaUtente_.emplace([this](const std::string& descrizione) { nonPrevisti_.push_back(descrizione); });
}

void Percorso::avviaStandin(const std::vector<std::string>& altriArgomenti) {
  // The old server is released before a new one is built from the fixture and the extra arguments.
  server.reset();
  std::vector<std::string> argomenti{"--fixture", fixtureDemo().string()};
  argomenti.insert(argomenti.end(), altriArgomenti.begin(), altriArgomenti.end());
  server.emplace(argomenti);
  // Every service address at the stand-in's port, as the demo script points them.
  const fs::path ini = demo() / "Vordan.INI";
  const std::string testo = testing::readBytes(ini);
  testing::writeBytes(ini, std::regex_replace(testo, std::regex(R"(http://127\.0\.0\.1:[0-9]*/)"),
                                              server->indirizzo() + "/"));
}

void Percorso::annotaDomanda(const forms::RecordedMessage& m) {
  // Boxes with only OK are not noted; other questions are noted together with the button they
  // default to, for example `text -> Yes`.
  if (m.buttons == forms::Buttons::OK) return;
  annotaNonPrevisto(unaRiga(m.text) + " -> " + primoPulsante(m.buttons));
}

void Percorso::annotaNonPrevisto(const std::string& evento) {
  nonPrevisti_.push_back(evento);
  // Identical events are counted over the whole case, not only in a row. The twentieth occurrence
  // throws.
  if (std::count(nonPrevisti_.begin(), nonPrevisti_.end(), evento) < RipetizioniNonPreviste) return;
  // The program asks the same again after each unscripted answer: the road stops here, as
  // the program's end unwinds every loop, instead of at the test runner's time limit.
  ADD_FAILURE() << "the road met " << RipetizioniNonPreviste
                << " times what it did not script, and stops there: " << evento;
  throw forms::EndProgram{};
}

void Percorso::finestreLasciateAperte() {
  // The main frame and its main window stay to the end of every run; any other window
  // still open was opened beside them and never closed.
  for (const forms::Form* f : rt.activeForms()) {
    const std::string nome = f->objectName().toStdString();
    if (f->isLoaded() && nome != "MDI_Main" && nome != "Main")
      ADD_FAILURE() << "the window " << nome << " was left open";
  }
}

// Runs before anything is closed, while the scripts and records are still intact.
void Percorso::copioniNonUsati() {
  // A case that already failed leaves its later scripts unused: they would only hide the
  // first fault.
  if (HasFailure()) return;
  // A one-shot script is removed when it is used, so any one still queued was never shown. A
  // standing script left in place fails only if it never ran.
  for (const auto& [nome, copioni] : finestre_)
    for (const Copione& c : copioni)
      if (!c.ogniVolta || !c.usato) ADD_FAILURE() << "the window " << nome << " was scripted but never shown";
  for (const auto& [testo, risposta] : risposte_)
    ADD_FAILURE() << "an answer was scripted to \"" << testo << "\", a question never asked";
  // Answers queued directly on the run time that no box or dialog used are reported here.
  for (const std::string& risposta : rt.unusedAnswers())
    ADD_FAILURE() << "the answer " << risposta << " was queued for a box or dialog that never came";
  std::vector<std::string> detti;
  // Each distinct unscripted event is reported once, with how many times it occurred.
  for (const std::string& evento : nonPrevisti_) {
    if (std::find(detti.begin(), detti.end(), evento) != detti.end()) continue;
    detti.push_back(evento);
    const auto volte = std::count(nonPrevisti_.begin(), nonPrevisti_.end(), evento);
    ADD_FAILURE() << "the road met what it did not script: " << evento
                  << (volte > 1 ? " (" + std::to_string(volte) + " times)" : std::string());
  }
  finestreLasciateAperte();
  // What came, in order, to tell where the road and its script parted.
  if (!HasFailure()) return;
  std::cout << "The road met, in order:\n";
  // Each event is printed on one line and cut to 160 characters.
  for (const std::string& evento : eventi()) std::cout << "  " << unaRiga(evento).substr(0, 160) << '\n';
}

void Percorso::TearDown() {
  copioniNonUsati();
  // The hooks are removed before the main frame closes, so messages raised while closing are
  // neither answered by leftover scripts nor recorded.
  rt.onMessage = nullptr;
  rt.onUnscripted = nullptr;
  rt.onEveryModal = nullptr;
  dialoghiSenzaUtente_.reset();
  chiudiCornicePrincipale();
  if (stato().gConnessione) stato().gConnessione->close();
  if (stato().gDatabaseDAO) stato().gDatabaseDAO->close();
  impostaDialogoPrimaInstallazione(nullptr);
  impostaFonteFormatoData(nullptr);
  server.reset();
  ProgrammaDiProva::TearDown();
}

// Scripts for one window name run in the order they were added, one per appearance of that window.
void Percorso::inFinestra(const std::string& nome, std::function<void(forms::Form&)> azione) {
  finestre_[nome].push_back({std::move(azione)});
}

// A standing script handles every appearance of the window until `fineOgniFinestra` removes it.
// Scripts queued behind it for the same name are not reached until then.
void Percorso::inOgniFinestra(const std::string& nome, std::function<void(forms::Form&)> azione) {
  finestre_[nome].push_back({std::move(azione), true});
}

void Percorso::fineOgniFinestra(const std::string& nome) {
  auto it = finestre_.find(nome);
  // Only a standing script at the front of the queue can be ended; anything else fails without
  // removing a script.
  if (it == finestre_.end() || it->second.empty() || !it->second.front().ogniVolta) {
    ADD_FAILURE() << "no standing script for the window " << nome;
    return;
  }
  EXPECT_TRUE(it->second.front().usato) << "the window " << nome << " was scripted but never shown";
  it->second.pop_front();
}

Main& Percorso::principale() { return finestraPrincipale(cornicePrincipale()); }

void Percorso::premiComando(const char* pulsante) { prova::clicca(principale(), pulsante); }

// Answers are matched later by substring in `onMessage`, so `testo` can be any distinctive part of
// the message.
void Percorso::rispondi(const std::string& testo, forms::Answer risposta) {
  risposte_.emplace_back(testo, risposta);
}

// `inputVisti_` is the number of input boxes already copied into the event record.
void Percorso::annotaInput() {
  // An input box leaves no trace but in the record: it is noted before the next event.
  if (rt.inputs.size() < inputVisti_) inputVisti_ = 0;  // the record was cleared
  // Each input box is recorded as `? ` followed by its title, so it can be told apart from
  // messages and windows.
  for (; inputVisti_ < rt.inputs.size(); ++inputVisti_) eventi_.push_back("? " + rt.inputs[inputVisti_].title);
}

// Brings the record up to date with pending input boxes, then returns a copy of it.
std::vector<std::string> Percorso::eventi() {
  annotaInput();
  return eventi_;
}

void Percorso::smista(forms::Form& f) {
  annotaInput();
  eventi_.push_back("[" + f.objectName().toStdString() + "]");
  auto it = finestre_.find(f.objectName().toStdString());
  // A window with no script, or whose scripts are all used, is noted as unscripted and left to the
  // program's defaults.
  if (it == finestre_.end() || it->second.empty()) {
    annotaNonPrevisto(eventi_.back());
    return;
  }
  // A standing script is not removed. Its action is copied because the action itself can change
  // this window's queue while it runs.
  Copione& primo = it->second.front();
  if (primo.ogniVolta) {
    primo.usato = true;
    const auto azione = primo.azione;  // the script may add others to the same queue
    azione(f);
    return;
  }
  // A one-shot script is taken out before it runs, so a script it adds for the same window goes to
  // that window's next appearance.
  auto azione = std::move(primo.azione);
  it->second.pop_front();
  azione(f);
}

// Returns false when start-up ended the program by throwing `EndProgram`. Other exceptions pass
// through to the caller.
bool Percorso::avvia() {
  try {
    Avvio avvio;
    avvio.load();
    return true;
  } catch (const forms::EndProgram&) {
    return false;
  }
}

void Percorso::primoAvvio() {
  istruisciPrimoAvvio();
  ASSERT_TRUE(avvia()) << ::testing::PrintToString(notizie());
}

// These scripts are queued in the order the first start-up meets its windows; the input box is
// answered with `F` from the run time's queue.
void Percorso::istruisciPrimoAvvio() {
  inFinestra("frmInstOper", [](forms::Form& f) {
    prova::scrivi(f, "txtGrOpe", "A");
    prova::scrivi(f, "txtCodOpe", "1234");
    prova::clicca(f, "CmdConferma");
  });
  istruisciPrimoAvvioDopoOperatore();
}

void Percorso::istruisciPrimoAvvioDopoOperatore() {
  inFinestra("frmMailAggInst", [](forms::Form& f) {
    prova::scrivi(f, "txtEmail", "segreteria@valmora.it");
    prova::clicca(f, "imgConferma");
  });
  inFinestra("frmConferma", [](forms::Form& f) { prova::clicca(f, "CmdConferma"); });
  inFinestra("FrmnReg", [](forms::Form& f) { prova::clicca(f, "CmdnReg"); });
  rt.queueInput("F");
  istruisciControlloDatiCorsi();
  istruisciMenuScaricoLasciato();
}

void Percorso::istruisciMenuScaricoLasciato() {
  inFinestra("TipoScaricoPratica", [](forms::Form& f) { prova::clicca(f, "cmdEsci"); });
}

void Percorso::istruisciControlloDatiCorsi() {
  rispondi("verrà effettuata una verifica sulle pratiche presenti nella base dati", forms::Answer::Yes);
}

void Percorso::istruisciPosta() {
  inFinestra("FrmPwd", [](forms::Form& f) {
    prova::scrivi(f, "txtEmail", "segreteria@valmora.it");
    prova::clicca(f, "CmdConferma");
  });
}

void Percorso::scarica(const PraticaDemo& pratica) {
  istruisciScarico(pratica);
  premiComando("cmdRilascio");
}

// The download menu's button, and the list window used, depend on whether the dossier's lead party
// is different.
void Percorso::istruisciScarico(const PraticaDemo& pratica) {
  inFinestra("TipoScaricoPratica", [pratica](forms::Form& f) {
    prova::clicca(f, pratica.capofilaDiverso ? "CmdNonIntestatario" : "cmdIntestatario");
  });
  istruisciPosta();
  inFinestra(pratica.capofilaDiverso ? "FrmListPratNonIntest" : "FrmListPrat",
             [pratica](forms::Form& f) {
               auto* lista = f.control<QListWidget>("lstPratiche");
               ASSERT_NE(lista, nullptr);
               // "<directive> - <year> - <dossier>", the directive as the list aligns it.
               std::vector<std::string> voci;
               for (int i = 0; i < lista->count(); ++i) {
                 // Spaces are collapsed so that the padded directive in the list compares equal to
                 // `codDiret - annGest - numPratica`.
                 const std::string testo = lista->item(i)->text().simplified().toStdString();
                 voci.push_back(testo);
                 if (testo == pratica.codDiret + " - " + pratica.annGest + " - " + pratica.numPratica) {
                   ASSERT_NO_FATAL_FAILURE(prova::cliccaRiga(f, "lstPratiche", i));
                   // What no handler traps, the application shows, as its event dispatch does.
                   try {
                     prova::clicca(f, "CmdScar");
                   } catch (const forms::EndProgram&) {
                     throw;
                   } catch (const std::exception&) {
                     MostraErrore(erroreCorrente());
                   }
                   return;
                 }
               }
               FAIL() << pratica.numPratica << " not in " << ::testing::PrintToString(voci);
             });
}

void Percorso::primoAvvioConPratiche() {
  ASSERT_NO_FATAL_FAILURE(primoAvvio());
  // Every demo dossier is downloaded in list order, stopping at the first fatal failure.
  for (const PraticaDemo& p : praticheDemo()) ASSERT_NO_FATAL_FAILURE(scarica(p));
}

void Percorso::primoAvvioConPraticaScelta(const PraticaDemo& pratica) {
  ASSERT_NO_FATAL_FAILURE(primoAvvio());
  ASSERT_NO_FATAL_FAILURE(scarica(pratica));
  ASSERT_NO_FATAL_FAILURE(scegli(pratica));
}

// The year and dossier are matched by their entry text; the directive is matched by the data
// stored with its entry, which is its code.
void Percorso::scegli(const PraticaDemo& pratica) {
  inFinestra("Selezion", [pratica](forms::Form& f) {
    ASSERT_NO_FATAL_FAILURE(scegliVoceSe(f, "cmbAnnoGest", [&](const QComboBox& l, int i) {
      return l.itemText(i).toStdString() == pratica.annGest;
    }));
    ASSERT_NO_FATAL_FAILURE(scegliVoceSe(f, "cmbDirett", [&](const QComboBox& l, int i) {
      return l.itemData(i).toString().toStdString() == pratica.codDiret;
    }));
    ASSERT_NO_FATAL_FAILURE(scegliVoceSe(f, "cmbNumPratica", [&](const QComboBox& l, int i) {
      return l.itemText(i).toStdString() == pratica.numPratica;
    }));
    prova::clicca(f, "cmdConfer");
  });
  premiComando("cmdSelezion");
}

// `EndProgram` thrown while exiting is expected and swallowed; the main frame is closed in either
// case.
void Percorso::esci() {
  try {
    // The user's exit from the main window; a start-up that never reached it has ended the
    // program already, and only its closing steps are left.
    if (cornicePrincipaleMostrata() && principale().isLoaded())
      premiComando("cmdEsci");
    else
      UscitaDalProgramma();
  } catch (const forms::EndProgram&) {
  }
  chiudiCornicePrincipale();
}

bool Percorso::secondoAvvio(bool controlli) { return riavvia(controlli, ""); }

bool Percorso::avvioConRigaComando(const std::string& rigaComando) {
  // Only the `DEBUG` command line gets its extra start-up question answered.
  if (rigaComando == "DEBUG") rispondi("Vuoi BYPASSARE IL CONTROLLO CtrlCentraleForfaitSessione?", forms::Answer::Yes);
  return riavvia(true, rigaComando);
}

// After exiting, the global state is reset and the run time's record is cleared, which makes
// `annotaInput` start counting again from zero. The data check is answered again only when
// `controlli` is set.
bool Percorso::riavvia(bool controlli, const std::string& rigaComando) {
  esci();
  resetStato();
  stato().gRigaComando = rigaComando;
  impostaCartellaProgramma(demo());
  rt.clearRecord();
  if (controlli) istruisciControlloDatiCorsi();
  return avvia();
}

Righe Percorso::righe(const std::string& sql) {
  auto& c = stato().gConnessione;
  // Uses the program's connection while it is open; otherwise opens the database file in the demo
  // folder directly, for example after the program has exited.
  if (c && c->isOpen()) return database::prova::righe(*c, sql);
  db::Connection diretta;
  diretta.open(demo() / "Quinterell.mdb", PasswordBaseDati);
  return database::prova::righe(diretta, sql);
}

std::string Percorso::valore(const std::string& sql) {
  const Righe r = righe(sql);
  // Returns `""` when there are no rows or the first row has no columns.
  return r.empty() || r[0].empty() ? "" : r[0][0];
}

std::vector<std::string> Percorso::notizie() const {
  std::vector<std::string> testi;
  // Lists every message the run time recorded, including answered ones, as `title: text`.
  for (const auto& m : rt.messages) testi.push_back(m.title + ": " + m.text);
  return testi;
}

// The match is on the start of a message's text, not its title.
bool Percorso::mostrato(const std::string& inizioTesto) const {
  for (const auto& m : rt.messages)
    if (m.text.rfind(inizioTesto, 0) == 0) return true;
  return false;
}

}  // namespace vordan::percorsi
