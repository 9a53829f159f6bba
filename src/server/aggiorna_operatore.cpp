#include "server/aggiorna_operatore.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "core/caratteri_utf8.h"
#include "core/cartella_programma.h"
#include "core/connessioni.h"
#include "core/errore_intercettato.h"
#include "core/impostazioni_utente.h"
#include "core/sposta_file.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"
#include "platform/text/atomic_replace.h"
#include "platform/text/runtime_error.h"
#include "platform/text/textfile.h"
#include "platform/transfer/transfer_control.h"
#include "server/carica_operatore.h"
#include "server/classifica_risposta.h"
#include "server/controllo_trasferimento.h"
#include "server/frm_mail_agg_inst.h"
#include "server/installazione_operatore.h"
#include "server/pacchetto_scarico.h"
#include "server/stato_richiesta.h"

namespace vordan::server {

namespace {

namespace fs = std::filesystem;
using forms::Answer;
using forms::Buttons;
using forms::Icon;

constexpr const char* FileRisposta = "$tmpFiles.tx1";

bool soloPostazioneServer() {
  if (stato().gRuoloPostazione == "SERVER") return true;
  forms::MsgBox("Questa funzione è abilitata solo per la postazione 'SERVER'", Buttons::OK,
                Icon::Information, "Postazione 'CLIENT'.");
  return false;
}

bool nessunClientConnesso() {
  if (RiapriConnessioneEsclusiva()) return true;
  forms::MsgBox("Questa funzionalità è disponibile solo se non è connesso alcun 'CLIENT'.");
  ConnettiDB("ADO");
  return false;
}

bool collegamentoAttivato() {
  return forms::MsgBox("Attivazione collegamento con Internet.\r\n"
                       "Procedere solo dopo aver aperto la connessione \r\n"
                       "con il vostro Provider",
                       Buttons::OKCancel, Icon::Information,
                       "Attivazione collegamento") == Answer::OK;
}

// The exclusive hold is needed only while the rows are rewritten: a command that ends
// without an update gives the file back to the other workstations at once, rather than
// locking them out until this program is started again.
void ripristinaConnessioneOrdinaria() {
  connessione().close();
  ConnettiDB("ADO");
}

// The reply and a line end into the work file, in one replacement, converted piece by
// piece: the reply, which may be large, is held once, in the request's buffer.
void scriviRisposta(const fs::path& file, std::string_view risposta) {
  const std::error_code ec = text::replaceFileWith(file, [&](const fs::path& temporaneo) {
    constexpr std::size_t Pezzo = 64 * 1024;
    text::TextWriter scrittore(temporaneo);
    while (!risposta.empty()) {
      std::size_t lunghezza = std::min(Pezzo, risposta.size());
      while (lunghezza < risposta.size() && utf8::isContinuation(risposta[lunghezza])) ++lunghezza;
      scrittore.print(risposta.substr(0, lunghezza));
      risposta.remove_prefix(lunghezza);
    }
    scrittore.print("\r\n");
    scrittore.close();
    return std::error_code();
  }, text::Links::Replace);
  if (ec) SollevaErroreFile(ec, file);
}

void cancellaSePresente(const fs::path& file) {
  std::error_code ignorato;
  fs::remove(file, ignorato);
}

// The operator and its components are one update: when a loader refuses its file (it has
// said why), neither table keeps anything of the bundle and the answer is false.
bool caricaPacchetto(StatoRichiesta& richiesta) {
  const fs::path lavoro = fileNelProgramma(FileRisposta);
  scriviRisposta(lavoro, richiesta.risposta);
  richiesta.risposta = std::string();  // what stays of the reply is in the work file
  ScomponiPacchettoScarico(lavoro);
  const fs::path oper = fileNelProgramma("oper.txt");
  const fs::path compo = fileNelProgramma("compo.txt");
  bool caricato = false;
  {
    db::Transaction aggiornamento(connessione());
    caricato = CaricaOperatori(connessione(), oper, "Operatore") &&
               CaricaComponenti(connessione(), compo, "Componenti");
    if (caricato) aggiornamento.commit();
  }
  cancellaSePresente(lavoro);
  cancellaSePresente(oper);
  cancellaSePresente(compo);
  return caricato;
}

void concludiAggiornamento(FinestraAggiornamento& finestra, forms::ScopedHourglass& clessidra) {
  finestra.RipetiCaricamento();
  finestra.MostraOperatore();
  clessidra.off();
  finestra.NascondiAttesa();
  finestra.AbilitaComandi(true);
  const StatoGlobale& s = stato();
  const std::string operatore = s.gGrupOpe + "-" + s.gOperatore;
  forms::MsgBox("Aggiornamento per il " + operatore +
                    " completato.\r\nE' necessario riavviare l'applicativo.",
                Buttons::OK, Icon::Information, "Aggiornamento base dati per il " + operatore);
  finestra.Esci();
  forms::runTime().endProgram();
}

void segnalaAggiornamentoFallito() {
  const StatoGlobale& s = stato();
  forms::MsgBox("Aggiornamento per il " + s.gGrupOpe + "-" + s.gOperatore +
                    " non riuscito.\r\nI dati dell'operatore non sono stati modificati.",
                Buttons::OK, Icon::Exclamation, "Aggiornamento base dati");
}

void segnalaEsitoNegativo(const std::string& risposta, bool accettata) {
  if (accettata) {
    forms::MsgBox("Si sono verificati degli errori in fase di trasmissione.\r\n"
                  "Si consiglia di riprovare in un secondo momento.",
                  Buttons::OK, Icon::Critical, "Errore di trasmissione");
  } else if (ContienePaginaHtml(risposta, TestHtml::InizioTag)) {
    GestisciPaginaErrore(risposta);
  } else {
    forms::MsgBox("Il collegamento non è andato a buon fine.", Buttons::OK, Icon::Exclamation,
                  "Aggiornamento base dati");
  }
}

// From the waiting panel on: the request and what its reply leads to. A complete bundle
// that both loaders take ends the program; any other outcome is reported and the window
// is usable again.
void scaricaEdAggiorna(FinestraAggiornamento& finestra) {
  forms::ScopedHourglass clessidra;
  finestra.AbilitaComandi(false);
  finestra.MostraAttesa("Aggiornamento base dati in corso.\r\nAttendere...");
  const StatoGlobale& s = stato();
  const auto controllo = NuovoControlloTrasferimento();
  StatoRichiesta richiesta;
  RichiestaOperatore(*controllo, richiesta, {s.gGrupOpe, s.gOperatore, EMailSalvata()});

  const std::string& risposta = richiesta.risposta;
  const bool accettata = ClassificaRisposta(richiesta, MarcatoreErrore::Errore,
                                            TestHtml::InizioTag) == EsitoRisposta::Riuscita;
  const bool completa = accettata && TerminaConEOF(risposta);
  if (completa && caricaPacchetto(richiesta)) {
    concludiAggiornamento(finestra, clessidra);
    return;
  }
  clessidra.off();
  if (completa) {
    segnalaAggiornamentoFallito();
  } else {
    segnalaEsitoNegativo(risposta, accettata);
  }
  finestra.NascondiAttesa();
  finestra.AbilitaComandi(true);
  ripristinaConnessioneOrdinaria();
}

}  // namespace

void AggiornaDatiOperatore(FinestraAggiornamento& finestra) {
  bool esclusiva = false;
  try {
    if (!soloPostazioneServer() || !nessunClientConnesso()) return;
    esclusiva = true;
    if (!collegamentoAttivato() ||
        AssicuraIndirizzoEMail(DidascaliaAggiornaInst) != EsitoIndirizzoEMail::Valido) {
      ripristinaConnessioneOrdinaria();
      return;
    }
    scaricaEdAggiorna(finestra);
  } catch (const std::exception&) {
    const ErroreIntercettato errore = erroreCorrente();
    forms::runTime().setHourglass(false);
    MostraErrore(errore, "Errore imprevisto");
    finestra.NascondiAttesa();
    finestra.AbilitaComandi(true);
    if (esclusiva) {
      try {
        ripristinaConnessioneOrdinaria();
      } catch (const std::exception&) {
        // The file could not be opened again: the next command that needs it says so.
      }
    }
  }
}

}  // namespace vordan::server
