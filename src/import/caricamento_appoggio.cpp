#include "import/caricamento_appoggio.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/errore_intercettato.h"
#include "core/record.h"
#include "core/resoconti.h"
#include "import/contesto_import.h"
#include "import/errore_import.h"
#include "import/opzioni_import.h"
#include "import/testo_import.h"
#include "platform/db/column_rules.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/quote_name.h"
#include "platform/db/statement.h"
#include "platform/db/structure.h"
#include "platform/forms/runtime.h"
#include "platform/text/case.h"
#include "platform/text/convert.h"
#include "platform/text/textfile.h"

namespace vordan::import {

// The staging row being loaded, written by one prepared INSERT of the columns it was given
// (kept per set of columns: a loader's rows take a handful of forms), each value bound as
// its column's type stores it, an Empty value as Null: what a recordset's addition writes,
// without reading every row back into memory.
class RigaNuova {
 public:
  RigaNuova(db::Connection& connessione, const std::string& tabella)
      : connessione_(connessione), tabella_(tabella), colonne_(db::listColumns(connessione, tabella)) {
    for (std::size_t i = 0; i < colonne_.size(); ++i) indici_.emplace(text::toUpper(colonne_[i].name), i);
  }

  // A new row, no column set.
  void nuova() {
    valori_.clear();
    valori_.resize(colonne_.size());
  }
  // The row in hand dropped unsaved.
  void scarta() { valori_.clear(); }

  // 3265 for a column the table lacks.
  void imposta(std::string_view colonna, const Variant& valore) {
    const auto trovata = indici_.find(text::toUpper(colonna));
    if (trovata == indici_.end()) throw db::makeError(db::errors::ItemNotFound, std::string(colonna));
    valori_[trovata->second] = valore.isEmpty() ? Variant(Null{}) : valore;
  }

  void salva() {
    // The set of columns given, one mark per column of the table.
    std::string chiave(valori_.size(), '0');
    impostate_.clear();
    for (std::size_t i = 0; i < valori_.size(); ++i) {
      if (!valori_[i]) continue;
      impostate_.push_back(i);
      chiave[i] = '1';
    }
    auto inserimento = inserimenti_.find(chiave);
    if (inserimento == inserimenti_.end()) {
      std::string nomi, segni;
      for (std::size_t k = 0; k < impostate_.size(); ++k) {
        nomi += (k ? ", " : "") + db::quoteName(colonne_[impostate_[k]].name);
        segni += (k ? ", ?" : "?") + std::to_string(k + 1);
      }
      const std::string sql = "INSERT INTO " + db::quoteName(tabella_) +
                              (impostate_.empty() ? " DEFAULT VALUES" : " (" + nomi + ") VALUES (" + segni + ")");
      inserimento = inserimenti_.emplace(chiave, connessione_.prepare(sql)).first;
    }
    db::Statement& s = inserimento->second;
    s.reset();
    for (std::size_t k = 0; k < impostate_.size(); ++k)
      s.bind(static_cast<int>(k + 1), *valori_[impostate_[k]], colonne_[impostate_[k]].type);
    while (s.step()) {
    }
    s.reset();
    scarta();
  }

 private:
  db::Connection& connessione_;
  std::string tabella_;
  std::vector<db::ColumnDef> colonne_;
  std::unordered_map<std::string, std::size_t> indici_;  // upper-case name
  std::vector<std::optional<Variant>> valori_;
  std::vector<std::size_t> impostate_;  // the columns of the row being saved
  std::unordered_map<std::string, db::Statement> inserimenti_;
};

namespace {

// Saves the row and counts it.
void salva(RigaNuova& riga, std::int64_t& salvate) {
  riga.salva();
  ++salvate;
}

}  // namespace

Variant DataDelCampo(std::string_view testo) {
  if (testo.empty()) return Variant(Null{});
  return Variant(text::CDate(Variant(std::string(testo))));
}

void Separa_Campi_Record(ContestoImport& ctx, std::string_view riga) {
  ScomponiRecord(riga, ctx.CampiRecordImport);
}

void MostraErroreRiga(ContestoImport& ctx, const std::string& riga, const std::string& chiave,
                      const std::string& messaggio) {
  ctx.gChiamanteSelCorsoQP = ModoMessaggiErrore;
  ctx.gMessaggioImport = "La riga " + riga + " con chiave " + chiave + "\r\n" +
                         "presenta il seguente errore:\r\n\r\n<<" + messaggio + ">>\r\n";
  if (ctx.MostraOpzioniImport) ctx.MostraOpzioniImport(ctx);
  if (ctx.Ridisegna) ctx.Ridisegna(ctx);
}

void RigaAppoggio::scrivi(std::string_view colonna, const Variant& valore) {
  riga_.imposta(colonna, valore);
}

bool RigaAppoggio::adatto(std::string_view colonna, const Variant& valore) {
  return regole_.accepts(colonna, valore);
}

bool RigaAppoggio::scrivi(std::string_view colonna, const Variant& valore, int posizione,
                          std::string_view messaggio, const std::string& chiave) {
  if (!adatto(colonna, valore)) {
    fallisce(posizione, messaggio, chiave);
    return false;
  }
  riga_.imposta(colonna, valore);
  return true;
}

void RigaAppoggio::fallisce(int posizione, std::string_view messaggio, const std::string& chiave) {
  const std::string testo(messaggio);
  riga_.imposta("ERRORE", std::to_string(posizione + 1) + "- " + testo);
  if (ctx_.gFermaSuErrore) MostraErroreRiga(ctx_, std::to_string(numero_), chiave, testo);
}

bool CaricaInAppoggio(ContestoImport& ctx, db::Connection& connessione, const Caricatore& caricatore,
                      std::string_view tipo) {
  std::int64_t numeroRiga = 0;
  std::int64_t salvate = 0;
  std::optional<text::TextReader> file;
  std::optional<db::Transaction> transazione;
  std::optional<db::ColumnRules> regole;
  std::optional<RigaNuova> riga;

  // The row in hand, never saved, is dropped.
  const auto scartaRigaInCorso = [&riga] {
    if (riga) riga->scarta();
  };

  // Runs one step of the load. A failure is reported; under "DEBUG", when the loader offers
  // it, the developer may run the step again (`riprendi` first takes back what the failed
  // attempt changed). False when the step failed and was given up: the load has then
  // ended, its rows before the failure kept, ctx.ErroreImprevisto set.
  const auto passo = [&](const std::function<void()>& lavoro,
                         const std::function<void()>& riprendi) -> bool {
    for (;;) {
      try {
        lavoro();
        return true;
      } catch (...) {
        const ErroreIntercettato errore = ErroreCorrenteImport();
        scartaRigaInCorso();
        std::string descrizione = errore.descrizione;
        if (numeroRiga > 0) descrizione += " (riga " + std::to_string(numeroRiga) + ")";
        const std::string testo = caricatore.nome + " - " + std::to_string(errore.numero) + " - " +
                                  descrizione + "\r\nImpossibile continuare l'operazione.";
        const bool chiede = caricatore.RiprendeInDebug && ModalitaDebug();
        if (chiede) {
          if (forms::MsgBox(testo, forms::Buttons::RetryCancel, forms::Icon::Critical, "Vordan") ==
              forms::Answer::Retry) {
            if (riprendi) riprendi();
            continue;
          }
        }
        // The rows saved before the failure stay, as the import's log and undo expect.
        try {
          riga.reset();
          if (transazione) transazione->commit();
        } catch (...) {
          (void)erroreCorrente();
        }
        file.reset();
        if (!chiede) {
          forms::MsgBox(testo, forms::Buttons::OK, forms::Icon::Critical, "Vordan");
        }
        ctx.ErroreImprevisto = true;
        return false;
      }
    }
  };

  const bool aperto = passo(
      [&] {
        if (!file) file.emplace(ctx.PercorsoFileImport);
        // One transaction for the run's rows, for speed; it is committed on every end, so
        // the rows saved before a block or a failure stay.
        if (!transazione) transazione.emplace(connessione);
        connessione.execute("DELETE FROM " + caricatore.tabella);
        if (!riga) riga.emplace(connessione, caricatore.tabella);
        if (!regole) regole.emplace(connessione, caricatore.tabella);
        if (caricatore.contatore != nullptr) ctx.*caricatore.contatore = 0;
      },
      {});
  if (!aperto) return false;

  for (;;) {
    bool fine = false;
    std::string letta;
    if (!passo(
            [&] {
              fine = file->eof();
              if (!fine) letta = file->readLine();
            },
            {})) {
      return false;
    }
    if (fine) break;
    ++numeroRiga;
    const std::string_view testo = TrimBlanks(letta);
    const std::int64_t contatorePrima =
        caricatore.contatore != nullptr ? ctx.*caricatore.contatore : 0;
    const std::int64_t salvatePrima = salvate;
    const bool elaborata = passo(
        [&] {
          if (testo.empty()) {
            riga->nuova();
            riga->imposta("NUM_RIGA", numeroRiga);
            riga->imposta("IMPORTABILE", false);
            riga->imposta("ERRORE", "Riga vuota.");
            salva(*riga, salvate);
            return;
          }
          Separa_Campi_Record(ctx, testo);
          if (ctx.CampiRecordImport[0] != tipo) {
            if (caricatore.AltroTipo) caricatore.AltroTipo(ctx);
            return;
          }
          if (caricatore.contatore != nullptr) ++(ctx.*caricatore.contatore);
          riga->nuova();
          riga->imposta("NUM_RIGA", numeroRiga);
          riga->imposta("IMPORTABILE", false);
          RigaAppoggio record(ctx, *riga, *regole, numeroRiga);
          if (caricatore.ScriviRecord) caricatore.ScriviRecord(ctx, record);
          salva(*riga, salvate);
        },
        [&] {
          if (caricatore.contatore != nullptr) ctx.*caricatore.contatore = contatorePrima;
          salvate = salvatePrima;
        });
    if (!elaborata) return false;
    bool bloccato = false;
    if (!passo(
            [&] {
              if (ctx.gMessaggioImport == BloccaImport) {
                bloccato = true;
                file.reset();
                riga.reset();
                transazione->commit();
                return;
              }
              AvanzaOperazione(ctx, caricatore.etichetta);
            },
            {})) {
      return false;
    }
    if (bloccato) return false;
  }

  const bool chiuso = passo(
      [&] {
        file.reset();
        riga.reset();
        transazione->commit();
      },
      {});
  if (!chiuso) return false;
  ctx.NumRigheElaborate += salvate;
  return true;
}

}  // namespace vordan::import
