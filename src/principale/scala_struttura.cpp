#include "principale/scala_struttura.h"

#include <filesystem>
#include <optional>
#include <string>

#include "core/cartella_programma.h"
#include "core/completamento_ini.h"
#include "core/connessioni.h"
#include "core/copie_sicurezza.h"
#include "core/manutenzione_avvio.h"
#include "core/modifica_schema.h"
#include "core/resoconti.h"
#include "core/stato_globale.h"
#include "database/regime_contabile.h"
#include "database/struttura_260_310.h"
#include "database/struttura_310_334.h"
#include "database/indici_ricerca.h"
#include "database/struttura_34x_cup.h"
#include "database/tabelle_decodifica.h"
#include "maintenance/controlli_avvio.h"
#include "maintenance/controlli_sede_cif.h"
#include "maintenance/note_accredito.h"
#include "maintenance/segno_controlli.h"
#include "platform/db/connection.h"
#include "platform/db/page_cache.h"
#include "platform/db/structure.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"
#include "platform/text/atomic_replace.h"
#include "principale/avviso_partner.h"
#include "server/installa_aggiorna.h"

namespace vordan {
namespace fs = std::filesystem;
using forms::Buttons;
using forms::Icon;

namespace {

int dimensioneColonnaNellaBaseDati(std::string_view tabella, std::string_view colonna) {
  for (const db::ColumnDef& c : db::listColumns(connessione(), tabella))
    if (db::sameName(c.name, colonna)) return c.size;
  return 0;
}

// --- The two layers: the structure steps run on the exclusive structure connection, the
// rest of the start-up on the daily one; the two are never open together.

void passaAStruttura() {
  connessione().close();
  ConnettiDB("DAO");
}

void tornaAConnessione() {
  databaseDAO().close();
  ConnettiDB("ADO");
}

// --- The rows of the ladder.

enum class Ruolo { Server, NonClient };

bool superaRuolo(Ruolo ruolo) {
  const std::string& postazione = stato().gRuoloPostazione;
  return ruolo == Ruolo::Server ? postazione == "SERVER" : postazione != "CLIENT";
}

// The stop of a workstation that may not change the structure: generic, or naming the
// version the database lacks.
[[noreturn]] void fermaPerStruttura(const char* versione) {
  if (versione) {
    forms::MsgBox(std::string("La struttura della presente base dati non risulta essere "
                              "aggiornata alla versione ") +
                  versione + ".\r\nE' necessario avviare l'applicativo dalla postazione 'SERVER'");
  } else {
    forms::MsgBox(
        "La struttura della presente base dati non risulta essere aggiornata.\r\n"
        "E' necessario avviare l'applicativo sulla postazione 'SERVER'");
  }
  connessione().close();
  forms::runTime().endProgram();
}

struct Riga {
  Ruolo ruolo;
  const char* versioneStop;  // nullptr: the generic stop
  const char* prima;         // the messages around the step; nullptr: none
  const char* dopo;
};

// The action of a row whose probe found the structure missing: the role test, then the
// step on the structure connection between its messages. A step that failed has shown
// its message and left the database as it was: the program ends, and the next start
// finds the same probe and runs the step again.
void eseguiRiga(const Riga& riga, const PassiStruttura::Passo& passo,
                const std::function<void()>& primaDelPasso = {}) {
  if (!superaRuolo(riga.ruolo)) fermaPerStruttura(riga.versioneStop);
  // A step after the start-up checks changed data they had already looked at.
  maintenance::AnomaliaControlliAvvio();
  if (primaDelPasso) primaDelPasso();
  passaAStruttura();
  if (riga.prima) forms::MsgBox(riga.prima);
  if (!passo(databaseDAO())) {
    databaseDAO().close();  // rolls back whatever a step left open
    forms::runTime().endProgram();
  }
  if (riga.dopo) forms::MsgBox(riga.dopo);
  tornaAConnessione();
}

// The safety copy of the steps that take one, and the mark beside it while the upgrade it
// protects runs. A copy with its mark was taken before an upgrade that did not finish: it
// holds the database as it was before any step and is kept, rather than replaced with a
// database that is already half-way. A copy without the mark is an older one (an earlier
// upgrade that finished, the CIF filling of the main window) and is replaced by a copy of
// the database being upgraded now. Within one start the copy is taken once, before the
// first step that wants one.
void copiaDiSicurezzaPrimaDelPasso(bool& presa) {
  if (presa) return;
  presa = true;
  const std::string& percorso = stato().gPercorsoDB;
  const std::string copia = NomeCopiaVersione(percorso);
  const std::string segno = NomeSegnoAggiornamento(percorso);
  std::error_code ec;
  if (fs::exists(copia, ec) && fs::exists(segno, ec)) {
    forms::MsgBox("E' già presente una copia di back up della base dati (" + copia +
                  "), presa prima di un aggiornamento non concluso: viene conservata.");
    return;
  }
  // A mark without its copy says nothing any more; one left after a copy that fails now
  // would make the next start keep an older copy as this upgrade's.
  fs::remove(segno, ec);
  if (!Crea_DB_Backup(percorso)) return;  // its own message; the step goes on
  // Written once the copy is whole: a start that stops in between finds a copy without its
  // mark and takes it again from the database, which no step has changed yet. A mark that
  // cannot be written (the folder took the copy a moment ago) leaves a copy that a resumed
  // upgrade would take again.
  (void)text::replaceFile(segno, copia + "\r\n", text::Links::Replace);
}

// The upgrade those steps protect has finished: its copy is an ordinary one from now on.
void chiudiAggiornamentoConCopia() {
  std::error_code ec;
  fs::remove(NomeSegnoAggiornamento(stato().gPercorsoDB), ec);
}

bool manca(const PassiStruttura& passi, std::string_view campo, std::string_view tabella) {
  return !passi.esisteCampo(campo, tabella);
}

// Probed in the list's order, up to the first missing.
bool mancaIndiceRicerca(const PassiStruttura& passi) {
  for (const database::IndiceRicerca& indice : database::indiciRicerca())
    if (!passi.esisteIndice(indice.tabella, indice.nome)) return true;
  return false;
}

constexpr const char* Prima310 =
    "Verrà ora effettuato l'aggiornamento della struttura base dati alla versione 3.1.0.";

void verificaStruttura260(const PassiStruttura& passi) {
  if (passi.verificaStrutturaDB260(connessione())) return;
  if (stato().gRuoloPostazione != "SERVER") fermaPerStruttura(nullptr);
  if (!RiapriConnessioneEsclusiva()) forms::runTime().endProgram();
  eseguiRiga({Ruolo::Server, nullptr,
              "Verrà ora effettuato l'aggiornamento della struttura base dati alla versione 2.6.0.",
              "Aggiornamento alla versione 2.6.0. dati effettuato."},
             passi.aggiornaStrutturaDB260);
}

// The 3.1.0 queries and the credit-note check in one unit: a refusal of the check leaves
// the queries as they were, so the next start checks again.
bool creaQuery310(const PassiStruttura& passi, db::Connection& dao) {
  db::Transaction transazione(dao);
  if (!passi.creaQueryDB310(dao)) return false;
  passi.controllaNoteAccredito(dao);
  transazione.commit();
  return true;
}

// The regime completes the settings that go with it once the structure is committed.
bool aggiornaA320(const PassiStruttura& passi, db::Connection& dao) {
  if (!passi.aggiornaStrutturaDB320(dao)) return false;
  CompletaINIVersione320();
  return true;
}

void gradiniFinoA330(const PassiStruttura& passi) {
  if (manca(passi, "IdPostazione", "SubTotaliQP")) {
    eseguiRiga({Ruolo::NonClient, nullptr, Prima310, "Aggiornamento base dati effettuato."},
               [&](db::Connection& dao) {
                 // The step compacts the file and opens `dao` again after its commit.
                 return passi.aggiornaStrutturaDB310(dao, passi.controllaNoteAccredito);
               });
  } else if (manca(passi, "RiconosciutoQuotaParte", "GiustifCorsi")) {
    eseguiRiga({Ruolo::NonClient, nullptr, Prima310,
                "Aggiornamento della base dati alla versione 3.1.0. effettuato."},
               passi.aggiungiCampiDB310);
  }
  if (manca(passi, "CostoIndirettoFunzionamento", "QryRiepilogo")) {
    eseguiRiga({Ruolo::Server, nullptr, nullptr, nullptr},
               [&](db::Connection& dao) { return creaQuery310(passi, dao); });
  }
  if (manca(passi, "RegimeContabile", "Operatore")) {
    eseguiRiga({Ruolo::NonClient, "3.2.0",
                "Verrà ora effettuato l'aggiornamento della struttura della base dati alla "
                "versione 3.2.0.",
                "Aggiornamento della base dati alla versione 3.2.0. effettuato."},
               [&](db::Connection& dao) { return aggiornaA320(passi, dao); });
  }
  if (manca(passi, "RevisoreRichiesto", "GiustifCorsi")) {
    eseguiRiga({Ruolo::NonClient, "3.3.0",
                "Verrà ora effettuato l'aggiornamento della struttura della base dati alla "
                "versione 3.3.0.",
                nullptr},
               passi.aggiornaStrutturaDB330);
  }
}

void verificaStrutturaSulServer(const PassiStruttura& passi) {
  if (stato().gRuoloPostazione != "SERVER") return;
  passaAStruttura();
  if (!passi.verificaStrutturaDB(databaseDAO())) {
    // A repair that failed has shown its message and undone itself; the next start tries
    // it again rather than going on with the piece missing.
    databaseDAO().close();
    forms::runTime().endProgram();
  }
  tornaAConnessione();
}

void gradiniDirettiva(const PassiStruttura& passi) {
  const Riga riga{Ruolo::Server, nullptr, nullptr, nullptr};
  if (manca(passi, "DecurtazioneAllievi", "Direttiva"))
    eseguiRiga(riga, passi.aggiornaStrutturaDirettiva);
  if (manca(passi, "ObbligoFineCorso", "Direttiva"))
    eseguiRiga(riga, passi.aggiornaStrutturaSottoVoci);
  if (manca(passi, "FlagForfaitCIF", "Direttiva"))
    eseguiRiga(riga, passi.aggiornaStrutturaPartnerDelega);
}

// The wider codes of Corsi: only the SERVER, alone on the database, may make them.
void gradino332(const PassiStruttura& passi) {
  if (passi.dimensioneColonna("Corsi", "CodAsse") == 10) return;
  constexpr const char* NonAggiornata = "La struttura della presente base dati non risulta essere aggiornata.\r\n";
  constexpr const char* Chiusura =
      "La base dati non può essere utilizzata senza questi aggiornamenti, pertanto "
      "l'applicativo verrà chiuso.";
  if (stato().gRuoloPostazione != "SERVER") {
    forms::MsgBox(std::string(NonAggiornata) +
                  "E' necessario avviare l'applicativo sulla postazione 'SERVER'." + Chiusura);
    connessione().close();
    forms::runTime().endProgram();
  }
  if (!RiapriConnessioneEsclusiva()) {
    forms::MsgBox(std::string(NonAggiornata) +
                  "Affinchè la struttura possa essere aggiornata è necessario che nessuna "
                  "postazione 'CLIENT' sia connessa." +
                  Chiusura);
    forms::runTime().endProgram();
  }
  eseguiRiga({Ruolo::Server, nullptr,
              "Verrà ora effettuato l'aggiornamento della base dati alla versione 3.3.2.", nullptr},
             passi.aggiornaStrutturaDB332);
}

void gradino334(const PassiStruttura& passi) {
  if (!manca(passi, "ConsuntivoStampato", "GiustifCorsi")) return;
  eseguiRiga({Ruolo::NonClient, "3.3.4",
              "Verrà ora effettuato l'aggiornamento della struttura della base dati alla "
              "versione 3.3.4.",
              nullptr},
             passi.aggiornaStrutturaDB334);
}

// Answers whether the step ran.
bool gradino351(const PassiStruttura& passi) {
  if (passi.esisteTabella("ConvenzioneSceltaCIFAnnualita")) return false;
  eseguiRiga({Ruolo::NonClient, "3.5.1",
              "Verrà ora effettuato l'aggiornamento della struttura della base dati alla "
              "versione 3.5.1.",
              nullptr},
             passi.aggiornaStrutturaDB351);
  return true;
}

void gradiniDa353(const PassiStruttura& passi) {
  if (manca(passi, "Versione", "Installazione")) {
    eseguiRiga({Ruolo::NonClient, "3.5.3",
                "Verrà ora effettuato l'aggiornamento della struttura della base dati alla "
                "versione 3.5.3.",
                nullptr},
               passi.aggiornaStrutturaDB353);
  }
  const Riga riga{Ruolo::Server, nullptr, nullptr, nullptr};
  if (manca(passi, "Verificato", "ElencoGiustif")) eseguiRiga(riga, passi.aggiornaStrutturaDB355);
  // Both columns are probed, whichever is missing.
  const bool senzaPercorso = manca(passi, "CodPercorso", "Corsi");
  const bool senzaCertificato = manca(passi, "Certificato633", "Corsi");
  bool copiaPresa = false;
  const auto copia = [&copiaPresa] { copiaDiSicurezzaPrimaDelPasso(copiaPresa); };
  if (senzaPercorso || senzaCertificato) eseguiRiga(riga, passi.aggiornaStrutturaDB356, copia);
  if (manca(passi, "denOperazione", "Corsi")) eseguiRiga(riga, passi.aggiornaStrutturaCorsiCUP, copia);
  // Indexes only: they change no row, so the step takes no copy of its own.
  if (mancaIndiceRicerca(passi)) eseguiRiga(riga, passi.aggiornaStrutturaIndici);
  chiudiAggiornamentoConCopia();
}

// --- The stages between the rows.

bool esisteMarcatoreTabelle() {
  return fs::exists(fileNelProgramma(std::string(database::MarcatoreInstallazione))) ||
         fs::exists(fileNelProgramma(std::string(database::MarcatoreAggiornamento)));
}

// A marker file asks for the reference tables: only the SERVER loads them, alone on
// the database.
void caricaTabelleRiferimento(database::AvanzamentoCaricamento& avanzamento) {
  if (stato().gRuoloPostazione != "SERVER") return;
  if (!esisteMarcatoreTabelle()) return;
  if (!RiapriConnessioneEsclusiva()) {
    forms::MsgBox(
        "E' stata rilevata la presenza di file di dati da acquisire.\r\n"
        "Per poter procedere con l'aquisizione è necessario che alla base dati \r\n"
        "sia connessa la sola postazione SERVER.",
        Buttons::OK, Icon::Information, "Acquisizione dati");
    forms::runTime().endProgram();
  }
  passaAStruttura();
  database::InstallaAggiornaTabelleDecodifica(databaseDAO(), avanzamento);
  tornaAConnessione();
  EliminaDirettiveSenzaCorsi();
}

void avvisaTabellaDirettiveDaAggiornare(const char* ultimaRiga, const char* titolo) {
  forms::MsgBox(std::string("Al fine di aggiornare la tabella delle Direttive, occorre effettuare "
                            "lo scarico di una pratica (qualsiasi). \r\n"
                            "Effettuare tale operazione dalla postazione 'SERVER.\r\n") +
                    ultimaRiga,
                Buttons::OK, titolo ? Icon::Information : Icon::None, titolo ? titolo : "");
}

void controllaTabellaDirettive() {
  if (maintenance::ControllaTipoAttRendiconto(connessione())) return;
  avvisaTabellaDirettiveDaAggiornare(
      "Senza tale aggiornamento non sarà possibile utilizzare l'applicativo.", nullptr);
}

void verificaFormatoData() {
  const std::string formato = LeggiFormatoDataSistema();
  if (formato == "gg/MM/aaaa" || formato == "dd/MM/yyyy") return;
  forms::MsgBox("L'impostazione locale del formato della data ( '" + formato +
                    "' ) non corrsiponde allo standard 'gg/MM/aaaa'.\r\n"
                    "Accedere a Start/Impostazioni/Pannello di controllo/ Opzioni Internazionali "
                    "/ Data ed impostare il formato suggerito.\r\n"
                    "Non verrà garantito il corretto funzionamento dell'applicativo.",
                Buttons::OK, Icon::Information, "Verifica formato data di sistema.");
}

// An interrupted grouped print left the chart in its grouped form: it is put back from
// its saved copy, never from a copy that is missing or empty.
void ripristinaSottoVoci() {
  if (!maintenance::ControllaAssocVoceSpesa(connessione())) return;
  maintenance::AnomaliaControlliAvvio();
  if (!maintenance::CopiaSottoVociDisponibile(connessione())) {
    maintenance::AvvisaCopiaSottoVociNonDisponibile();
    return;
  }
  if (stato().gRuoloPostazione != "SERVER") {
    forms::MsgBox(
        "E' stata rilevata la presenza di record anomali nella tabella SottoVociSpesa .\r\n"
        "Per effettuare la correzione automatica è necessario avviare l'applicativo sulla "
        "postazione 'SERVER' in monoutenza.");
    connessione().close();
    forms::runTime().endProgram();
  }
  if (!RiapriConnessioneEsclusiva()) forms::runTime().endProgram();
  passaAStruttura();
  maintenance::RipristinaSottoVociSpesa();
  tornaAConnessione();
}

// The data checks are skipped while the mark of a clean start holds; the date format and
// the session flags are this start's own and always run.
void controlliAvvio() {
  StatoGlobale& s = stato();
  const bool controlli = maintenance::ControlliAvvioDaEseguire();
  s.gVersioneControllata = false;
  if (controlli) {
    maintenance::ControllaQuoteSedeZero(connessione());
    maintenance::ControllaPianoDeiConti2005(connessione());
    maintenance::ControllaSedeOrganismoAnomali(connessione());
  }
  if (controlli && AvvisaPartnerNonSelezionabili("")) maintenance::AnomaliaControlliAvvio();
  s.gControlloCIFSessione = false;
  verificaFormatoData();
  if (controlli) {
    ripristinaSottoVoci();
    maintenance::CorreggiPartnerDenomNull(connessione());
  }
}

void controllaCoerenzaQuoteCIF() {
  if (maintenance::ControllaAnomalieQuoteCIF().empty()) return;
  std::string cartella = stato().gCartellaProgramma;
  cartella.pop_back();
  forms::MsgBox(
      "E' stata rilevata una situazione anomala per le quote parte relative ai Costi Indiretti "
      "di funzionamento.\r\n"
      "Per le seguenti pratiche esistono quote parte non coerenti con la tipologia di gestione "
      "scelta.\r\nE' stato creato il file \r\n" +
          cartella + "/" + maintenance::FileAnomalieQuoteCIF + "\r\ncontenente tale elenco",
      Buttons::OK, Icon::Information, "Controllo coerenza pratiche e quote parte CIF.");
  forms::MsgBox(
      "E' possibile riavviare l'applicativo per tentare la correzione automatica\r\n"
      "Se il problema persiste contattare l'assitenza riportando questo messaggio.",
      Buttons::OK, Icon::Information, "Chiusura applicazione");
  forms::runTime().endProgram();
}

void controllaFlagForfait() {
  if (maintenance::ControllaFlagForfaitCIF(connessione())) return;
  avvisaTabellaDirettiveDaAggiornare(
      "Senza tale aggiornamento non è possibile garantire il corretto funzionamento "
      "dell'applicativo.",
      "Tabella Direttiva NON aggiornata");
}

void controllaDatiCorsi() {
  AggiornaTipoPor();
  const auto risposta = forms::MsgBox(
      "Confermando l'operazione, verrà effettuata una verifica sulle pratiche presenti nella "
      "base dati,\r\n al fine di accertare se è necessario procedere ad un loro aggiornamento.\r\n"
      "Il tempo necessario al controllo è proporzionale al numero di pratiche presenti.\r\n\r\n"
      "(Per alleggerire il controllo vengono escluse dallo stesso le pratiche appartenenti \r\n"
      "ad anni gestione anteriori al 2008 e quelle il cui rendiconto risulta già Trasmesso.\r\n"
      "(Nella scheda Impostazione Criteri, in fase di selezione di una pratica, l'applicativo \r\n"
      "informerà comunque sulla necessità di riscaricare la pratica selzionata).\r\n\r\n"
      "Procedere ora al controllo?",
      Buttons::YesNo, Icon::None, "Controllo Dati Corsi.");
  if (risposta != forms::Answer::Yes) return;

  std::string elenco;
  {
    forms::ScopedHourglass clessidra;
    elenco = ElencaPraticheSenzaPercorso();
  }
  if (elenco.empty()) {
    forms::MsgBox(
        "Controllo effettuato, non risultano pratiche da aggiornare a causa della nuova "
        "struttura della base dati.",
        Buttons::OK, Icon::Information);
    return;
  }
  forms::MsgBox(
      "E' necessario riscaricare le seguenti pratiche al fine di aggiornare i nuovi dati "
      "previsti dalla tabella Corsi (Codice Percorso).\r\n" +
          elenco +
          "Le pratiche in elenco non potranno essere gestite fino a quando non verranno "
          "aggornate.",
      Buttons::OK, Icon::Information, "Dati Corsi non completi");
  SalvaTestoSuFile("ElencoPraticheDaRiscaricare", "ResocontiVD", elenco,
                   "Contenente l'elenco delle pratiche che è necessario riscaricare \r\n"
                   "per poter acquisire i nuovi dati previsti nella tabella Corsi.");
}

}  // namespace

PassiStruttura::PassiStruttura()
    : esisteCampo([](std::string_view campo, std::string_view tabella) {
        return EsisteCampo(campo, tabella);
      }),
      esisteTabella([](std::string_view tabella) { return EsisteTabella(tabella); }),
      dimensioneColonna(dimensioneColonnaNellaBaseDati),
      esisteIndice([](std::string_view tabella, std::string_view indice) {
        return database::EsisteIndice(connessione(), tabella, indice);
      }),
      verificaStrutturaDB260(database::VerificaStrutturaDB260),
      aggiornaStrutturaDB260(database::AggiornaStrutturaDB260),
      aggiornaStrutturaDB310([](db::Connection& dao, const std::function<void(db::Connection&)>& note) {
        return database::AggiornaStrutturaDB310(dao, note);
      }),
      aggiungiCampiDB310(database::AggiungiCampiDB310),
      creaQueryDB310(database::CreaQueryDB310),
      aggiornaStrutturaDB320([](db::Connection& dao) {
        return database::AggiornaStrutturaDB320ConRegime(dao, server::ChiediRegimeContabile);
      }),
      aggiornaStrutturaDB330(database::AggiornaStrutturaDB330),
      aggiornaStrutturaDirettiva(database::AggiornaStrutturaDirettiva),
      aggiornaStrutturaSottoVoci(database::AggiornaStrutturaSottoVoci),
      aggiornaStrutturaPartnerDelega(database::AggiornaStrutturaPartnerDelega),
      aggiornaStrutturaDB332(database::AggiornaStrutturaDB332),
      aggiornaStrutturaDB334(database::AggiornaStrutturaDB334),
      aggiornaStrutturaDB351(database::AggiornaStrutturaDB351),
      aggiornaStrutturaDB353(database::AggiornaStrutturaDB353),
      aggiornaStrutturaDB355(database::AggiornaStrutturaDB355),
      aggiornaStrutturaDB356(database::AggiornaStrutturaDB356),
      aggiornaStrutturaCorsiCUP(database::AggiornaStrutturaCorsiCUP),
      aggiornaStrutturaIndici(database::AggiornaStrutturaIndici),
      verificaStrutturaDB(database::VerificaStrutturaDB),
      controllaNoteAccredito(maintenance::ControllaNoteAccredito) {}

void ScalaStruttura(database::AvanzamentoCaricamento& avanzamento, const PassiStruttura& passi) {
  verificaStruttura260(passi);
  gradiniFinoA330(passi);
  CompletaINIVersione320();
  database::LeggiRegimeContabile(connessione());
  verificaStrutturaSulServer(passi);
  gradiniDirettiva(passi);
  caricaTabelleRiferimento(avanzamento);
  controllaTabellaDirettive();
  gradino332(passi);
  gradino334(passi);
  maintenance::DecidiControlliAvvio(connessione());
  // The checks read the cost shares several times: a wide cache keeps them decrypted
  // between one read and the next.
  std::optional<db::WidePageCache> cache;
  if (maintenance::ControlliAvvioDaEseguire()) cache.emplace(connessione());
  controlliAvvio();
  // The CIF shares are checked against a choice table that was there before this start.
  if (!gradino351(passi) && maintenance::ControlliAvvioDaEseguire()) controllaCoerenzaQuoteCIF();
  controllaFlagForfait();
  gradiniDa353(passi);
  controllaDatiCorsi();
  if (!maintenance::ControlliAvvioDaEseguire()) return;
  maintenance::CorreggiVoceQuoteCIF(connessione());
  maintenance::CorreggiFlagCIF_4_2013(connessione());
}

}  // namespace vordan
