#include "import/controllo_appoggio.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cif/documenti_cif.h"
#include "core/conversioni.h"
#include "core/errore_intercettato.h"
#include "import/caricamento_appoggio.h"
#include "import/contesto_import.h"
#include "import/controlli_documenti.h"
#include "import/errore_import.h"
#include "platform/db/connection.h"
#include "platform/db/quote_name.h"
#include "platform/db/recordset.h"
#include "platform/db/statement.h"
#include "platform/db/structure.h"
#include "platform/forms/runtime.h"

namespace vordan::import {

namespace {

// A failure the check cannot go on from: the import fails, the program goes on.
void segnalaErrore(ContestoImport& ctx, const std::string& nome) {
  const ErroreIntercettato errore = ErroreCorrenteImport();
  forms::MsgBox(nome + " - " + std::to_string(errore.numero) + " - " + errore.descrizione +
                    "\r\nImpossibile continuare l'operazione.",
                forms::Buttons::OK, forms::Icon::Critical, "Vordan");
  ctx.ErroreImprevisto = true;
}

// Whether the rows, read in the order they lie (by row id), are in file order already:
// every NUM_RIGA a number above the one before. A number missing or repeated, or a text,
// could sort otherwise, and then the rows are read again sorted. The loaders stage the rows
// in file order, so the walk rarely pays to sort every column it reads of every row. The
// recordset is left on its first row.
bool inOrdineDiFile(db::Recordset& righe) {
  const int numero = righe.fieldIndex("NUM_RIGA");
  std::optional<double> prima;
  for (; !righe.eof(); righe.moveNext()) {
    const Variant valore = righe.field(numero);
    // Numbers compare as the engine compares them; a whole number too large for a double
    // to tell from the next one reads as a repeat, so it is sorted.
    if (!(valore.isInteger() || valore.isDouble()) || (prima && valore.number() <= *prima)) return false;
    prima = valore.number();
  }
  if (righe.recordCount() > 0) righe.moveFirst();
  return true;
}

}  // namespace

void SegnalaErroreControllo(ContestoImport& ctx, const std::string& nome) { segnalaErrore(ctx, nome); }

// How the walk writes into the rows of one staging table: an UPDATE of the row id per set
// of columns, prepared once, each value bound as its column's type stores it. The values
// of the rows that pass are put aside and written a block of rows at a time, by one
// UPDATE over a list of row ids and values: a statement per row costs more than the
// row's own change. What is put aside is written before any other write, so the rows
// are written in the order they were visited.
class ScritturaAppoggio {
 public:
  ScritturaAppoggio(db::Connection& connessione, std::string tabella, const db::Recordset& righe)
      : connessione_(connessione), tabella_(std::move(tabella)), righe_(righe), rowid_(righe.fieldIndex("rowid")) {
    const std::vector<db::ColumnDef> colonne = db::listColumns(connessione_, tabella_);
    for (int i = 0; i < righe_.fieldCount(); ++i) {
      const std::string nome = righe_.fieldName(i);
      const auto colonna = std::find_if(colonne.begin(), colonne.end(),
                                        [&nome](const db::ColumnDef& c) { return db::sameName(c.name, nome); });
      tipi_.push_back(colonna == colonne.end() ? std::nullopt : std::optional<db::JetType>(colonna->type));
    }
  }

  // A check asks for the same few fields on every row, by the same names: each name is
  // looked up (without regard to case) once per walk.
  int indice(std::string_view nome) {
    const auto noto = indici_.find(nome);
    if (noto != indici_.end()) return noto->second;
    const int indice = righe_.fieldIndex(nome);
    indici_.emplace(std::string(nome), indice);
    return indice;
  }
  Variant valore(int indice) const { return righe_.field(indice); }

  // Sets a value kept for the row, to be written with the others.
  static void imposta(std::vector<std::pair<int, Variant>>& valori, int indice, Variant valore) {
    const auto stesso = std::find_if(valori.begin(), valori.end(), [indice](const auto& v) { return v.first == indice; });
    if (stesso != valori.end())
      stesso->second = std::move(valore);
    else
      valori.emplace_back(indice, std::move(valore));
  }

  // The values `riga` keeps, written into its staged row at once by one UPDATE.
  void scrivi(RigaInControllo& riga) {
    svuota();
    if (riga.inSospeso_.empty()) return;
    Colonne& colonne = colonneDi(riga.inSospeso_);
    std::vector<Variant> valori;
    accoda(valori, riga);
    esegui(colonne.perRiga, colonne, valori, 0);
    tieni(riga);
  }

  // The values `riga` keeps, put aside to be written with those of the rows after it.
  void rimanda(RigaInControllo& riga) {
    if (riga.inSospeso_.empty()) return;
    Colonne& colonne = colonneDi(riga.inSospeso_);
    accoda(colonne.inAttesa, riga);
    tieni(riga);
    if (colonne.inAttesa.size() >= colonne.larghezza() * std::max<std::size_t>(colonne.righePerBlocco(), 1))
      scriviInAttesa(colonne);
  }

  // Writes what is put aside: before every other write, and before the work is committed.
  void svuota() {
    for (auto& [chiave, colonne] : colonne_) scriviInAttesa(colonne);
  }

  // The walk moves on: nothing set on the row in hand is kept.
  static void prossima(RigaInControllo& riga) {
    riga.scritti_.clear();
    riga.inSospeso_.clear();
  }

 private:
  // A block's UPDATE finds each row's values by walking its list of row ids: a short
  // block keeps that walk cheap, and its values within the engine's 999 parameters.
  static constexpr std::size_t kRighePerBlocco = 64;
  static constexpr std::size_t kParametri = 999;

  // One set of columns written together: the UPDATE of one row and that of a block of
  // rows, and the row ids and values put aside (the row id first, then a value per column).
  struct Colonne {
    std::vector<int> indici;
    std::optional<db::Statement> perRiga, perBlocco;
    std::vector<Variant> inAttesa;
    std::size_t larghezza() const { return indici.size() + 1; }
    // Fewer than two: every row by its own UPDATE.
    std::size_t righePerBlocco() const { return std::min(kRighePerBlocco, kParametri / larghezza()); }
  };

  Colonne& colonneDi(std::vector<std::pair<int, Variant>>& valori) {
    std::sort(valori.begin(), valori.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The rows of a walk mostly set the same columns: the set of the row before is found
    // again without composing its key.
    if (ultime_ && ultime_->indici.size() == valori.size() &&
        std::equal(valori.begin(), valori.end(), ultime_->indici.begin(),
                   [](const auto& v, int indice) { return v.first == indice; }))
      return *ultime_;
    std::string chiave;
    for (const auto& v : valori) chiave += std::to_string(v.first) + ",";
    auto trovate = colonne_.find(chiave);
    if (trovate == colonne_.end()) {
      trovate = colonne_.emplace(chiave, Colonne{}).first;
      for (const auto& v : valori) trovate->second.indici.push_back(v.first);
    }
    ultime_ = &trovate->second;
    return *ultime_;
  }

  // The row id, then the values in the order of the columns.
  void accoda(std::vector<Variant>& destinazione, const RigaInControllo& riga) const {
    destinazione.push_back(righe_.field(rowid_));
    for (const auto& v : riga.inSospeso_) destinazione.push_back(v.second);
  }

  // The values written are the row's own from now on.
  static void tieni(RigaInControllo& riga) {
    for (auto& v : riga.inSospeso_) imposta(riga.scritti_, v.first, std::move(v.second));
    riga.inSospeso_.clear();
  }

  void scriviInAttesa(Colonne& colonne) {
    const std::size_t larghezza = colonne.larghezza();
    const std::size_t righe = colonne.righePerBlocco();
    std::size_t inizio = 0;
    if (righe > 1)
      for (; colonne.inAttesa.size() - inizio >= larghezza * righe; inizio += larghezza * righe)
        esegui(colonne.perBlocco, colonne, colonne.inAttesa, inizio, righe);
    for (; inizio < colonne.inAttesa.size(); inizio += larghezza)
      esegui(colonne.perRiga, colonne, colonne.inAttesa, inizio);
    colonne.inAttesa.clear();
  }

  // The UPDATE of `righe` rows whose row ids and values start at valori[inizio].
  void esegui(std::optional<db::Statement>& preparata, const Colonne& colonne, const std::vector<Variant>& valori,
              std::size_t inizio, std::size_t righe = 1) {
    const std::size_t n = colonne.indici.size();
    if (!preparata) preparata.emplace(connessione_.prepare(sqlAggiorna(colonne, righe)));
    db::Statement& aggiorna = *preparata;
    aggiorna.reset();
    int parametro = 0;
    for (std::size_t r = 0; r < righe; ++r) {
      const std::size_t base = inizio + r * (n + 1);
      aggiorna.bind(++parametro, valori[base]);
      for (std::size_t i = 0; i < n; ++i) {
        const auto& tipo = tipi_[static_cast<std::size_t>(colonne.indici[i])];
        if (tipo)
          aggiorna.bind(++parametro, valori[base + 1 + i], *tipo);
        else
          aggiorna.bind(++parametro, valori[base + 1 + i]);
      }
    }
    while (aggiorna.step()) {
    }
    aggiorna.reset();
  }

  // One row: SET the columns WHERE its row id. A block: each column SET to the value
  // listed with the row's id, WHERE the row id is one of the block's.
  std::string sqlAggiorna(const Colonne& colonne, std::size_t righe) const {
    const std::size_t n = colonne.indici.size();
    // The parameter of the row id (posto 0) or of a value of the block's riga-th row.
    const auto numero = [n](std::size_t riga, std::size_t posto) {
      return "?" + std::to_string(riga * (n + 1) + posto + 1);
    };
    std::string sql = "UPDATE " + db::quoteName(tabella_) + " SET ";
    if (righe == 1) {
      for (std::size_t i = 0; i < n; ++i)
        sql += (i ? ", " : "") + db::quoteName(righe_.fieldName(colonne.indici[i])) + " = " + numero(0, i + 1);
      return sql + " WHERE rowid = " + numero(0, 0);
    }
    for (std::size_t i = 0; i < n; ++i) {
      sql += (i ? ", " : "") + db::quoteName(righe_.fieldName(colonne.indici[i])) + " = CASE rowid";
      for (std::size_t r = 0; r < righe; ++r) sql += " WHEN " + numero(r, 0) + " THEN " + numero(r, i + 1);
      sql += " END";
    }
    sql += " WHERE rowid IN (";
    for (std::size_t r = 0; r < righe; ++r) sql += (r ? ", " : "") + numero(r, 0);
    return sql + ")";
  }

  db::Connection& connessione_;
  std::string tabella_;
  const db::Recordset& righe_;
  int rowid_;
  std::vector<std::optional<db::JetType>> tipi_;  // per field
  std::map<std::string, Colonne> colonne_;        // by the fields set
  Colonne* ultime_ = nullptr;                     // the set of the last row written
  // Field indexes by the names asked, as they were written.
  struct HashNome {
    using is_transparent = void;
    std::size_t operator()(std::string_view nome) const { return std::hash<std::string_view>{}(nome); }
  };
  std::unordered_map<std::string, int, HashNome, std::equal_to<>> indici_;
};

Variant RigaInControllo::field(std::string_view nome) const {
  const int indice = scrittura_.indice(nome);
  for (const auto* valori : {&inSospeso_, &scritti_})
    for (const auto& v : *valori)
      if (v.first == indice) return v.second;
  return scrittura_.valore(indice);
}

void RigaInControllo::setField(std::string_view nome, const Variant& valore) {
  ScritturaAppoggio::imposta(inSospeso_, scrittura_.indice(nome), valore.isEmpty() ? Variant(Null{}) : valore);
}

void RigaInControllo::update() { scrittura_.scrivi(*this); }

bool ControllaRigheAppoggio(ContestoImport& ctx, db::Connection& connessione, std::string_view tabella,
                            const ControlloRiga& controllo, const OpzioniControllo& opzioni) {
  const std::string nomeTabella(tabella);
  // The row id finds each row again at once when it is written (the staging tables have
  // no key).
  std::string elenco = "*";
  if (!opzioni.colonne.empty()) {
    elenco = "NUM_RIGA, ERRORE";
    for (const std::string& colonna : opzioni.colonne) elenco += ", " + db::quoteName(colonna);
  }
  std::string sql = "SELECT rowid, " + elenco + " FROM " + nomeTabella + " WHERE ERRORE IS NULL";
  if (!opzioni.condizione.empty()) sql += " AND (" + opzioni.condizione + ")";
  db::Recordset righe;
  // The markings are written in one transaction for speed; it is committed before every
  // prompt, so no write lock is held while the user reads it, and at every end, so the
  // rows marked before a block or a failure stay marked.
  std::optional<db::Transaction> lavoro;
  std::optional<ScritturaAppoggio> scrittura;
  try {
    lavoro.emplace(connessione);
    righe.open(connessione, sql + " ORDER BY rowid");
    if (!inOrdineDiFile(righe)) {
      righe.close();
      righe.open(connessione, sql + " ORDER BY NUM_RIGA");
    }
    scrittura.emplace(connessione, nomeTabella, righe);
    RigaInControllo riga(righe, *scrittura);
    while (!righe.eof()) {
      const std::optional<Scarto> scarto = controllo(riga);
      if (scarto)
        riga.setField("ERRORE", opzioni.silenzioso || scarto->colonna.empty()
                                    ? scarto->messaggio
                                    : scarto->colonna + " - " + scarto->messaggio);
      // What the check found stays, also on a row it refuses; a refused row is written at
      // once, the others with the rows after them.
      if (scarto)
        riga.update();
      else
        scrittura->rimanda(riga);
      if (scarto && ctx.gFermaSuErrore && !opzioni.silenzioso) {
        const std::string chiave =
            opzioni.chiave ? opzioni.chiave(riga) : ConvertiInTesto(riga.field("ProgrGiustificativo_UT"), "str");
        lavoro->commit();
        lavoro.reset();
        MostraErroreRiga(ctx, ConvertiInTesto(riga.field("NUM_RIGA"), "str"), chiave, scarto->messaggio);
        lavoro.emplace(connessione);
      }
      if (!opzioni.silenzioso && ctx.gMessaggioImport == BloccaImport) {
        scrittura->svuota();
        righe.close();
        lavoro->commit();
        return false;
      }
      ScritturaAppoggio::prossima(riga);
      righe.moveNext();
      if (opzioni.progresso) AvanzaOperazione(ctx, opzioni.nome);
    }
    scrittura->svuota();
    righe.close();
    lavoro->commit();
    return true;
  } catch (...) {
    // The values the rows before the failure passed with stay, as their marks do.
    try {
      if (scrittura) scrittura->svuota();
    } catch (...) {
      (void)erroreCorrente();
    }
    try {
      if (righe.isOpen()) righe.close();
      if (lavoro) lavoro->commit();
    } catch (...) {
      (void)erroreCorrente();
    }
    segnalaErrore(ctx, opzioni.nome);
    return false;
  }
}

bool Controlla_Dati_In_Appoggio_GiustCIF_Part1(ContestoImport& ctx, db::Connection& connessione) {
  try {
    std::vector<std::string> anni;
    {
      db::Recordset annualita;
      annualita.open(connessione, "SELECT DISTINCT AnnualitaCIF FROM GiustifSede");
      for (; !annualita.eof(); annualita.moveNext())
        anni.push_back(ConvertiInTesto(annualita.field("AnnualitaCIF"), "str"));
    }
    // The pools must be current before a CIF document is compared with them.
    for (const std::string& anno : anni) RicalcolaCIFSede(anno);
  } catch (...) {
    segnalaErrore(ctx, "Controlla_Dati_In_Appoggio_GiustCIF_Part1");
    return false;
  }
  return Controlla_Dati_In_Appoggio_Giust_Part1(ctx, connessione);
}

bool Controlla_Dati_In_Appoggio_GiustCIF_Part2(ContestoImport& ctx, db::Connection& connessione) {
  return Controlla_Dati_In_Appoggio_Giust_Part2(ctx, connessione);
}

bool Controlla_Dati_In_Appoggio_GiustCIF_Part3(ContestoImport& ctx, db::Connection& connessione) {
  return Controlla_Dati_In_Appoggio_Giust_Part3(ctx, connessione);
}

}  // namespace vordan::import
