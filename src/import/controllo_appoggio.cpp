#include "import/controllo_appoggio.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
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

}  // namespace

void SegnalaErroreControllo(ContestoImport& ctx, const std::string& nome) { segnalaErrore(ctx, nome); }

// How the walk writes into the rows of one staging table: an UPDATE of the row id per set
// of columns, prepared once, each value bound as its column's type stores it.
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

  int indice(std::string_view nome) const { return righe_.fieldIndex(nome); }
  Variant valore(int indice) const { return righe_.field(indice); }

  // Sets a value kept for the row, to be written with the others.
  static void imposta(std::vector<std::pair<int, Variant>>& valori, int indice, Variant valore) {
    const auto stesso = std::find_if(valori.begin(), valori.end(), [indice](const auto& v) { return v.first == indice; });
    if (stesso != valori.end())
      stesso->second = std::move(valore);
    else
      valori.emplace_back(indice, std::move(valore));
  }

  // The values `riga` keeps, written into its staged row by one UPDATE.
  void scrivi(RigaInControllo& riga) {
    std::vector<std::pair<int, Variant>>& valori = riga.inSospeso_;
    if (valori.empty()) return;
    std::sort(valori.begin(), valori.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string chiave;
    for (const auto& v : valori) chiave += std::to_string(v.first) + ",";
    auto preparata = aggiorna_.find(chiave);
    if (preparata == aggiorna_.end()) {
      std::string sql = "UPDATE " + db::quoteName(tabella_) + " SET ";
      for (std::size_t i = 0; i < valori.size(); ++i)
        sql += (i ? ", " : "") + db::quoteName(righe_.fieldName(valori[i].first)) + " = ?" + std::to_string(i + 1);
      sql += " WHERE rowid = ?" + std::to_string(valori.size() + 1);
      preparata = aggiorna_.emplace(chiave, connessione_.prepare(sql)).first;
    }
    db::Statement& aggiorna = preparata->second;
    aggiorna.reset();
    for (std::size_t i = 0; i < valori.size(); ++i) {
      const auto& tipo = tipi_[static_cast<std::size_t>(valori[i].first)];
      if (tipo)
        aggiorna.bind(static_cast<int>(i + 1), valori[i].second, *tipo);
      else
        aggiorna.bind(static_cast<int>(i + 1), valori[i].second);
    }
    aggiorna.bind(static_cast<int>(valori.size() + 1), righe_.field(rowid_));
    while (aggiorna.step()) {
    }
    aggiorna.reset();
    for (auto& v : valori) imposta(riga.scritti_, v.first, std::move(v.second));
    valori.clear();
  }

  // The walk moves on: nothing set on the row in hand is kept.
  static void prossima(RigaInControllo& riga) {
    riga.scritti_.clear();
    riga.inSospeso_.clear();
  }

 private:
  db::Connection& connessione_;
  std::string tabella_;
  const db::Recordset& righe_;
  int rowid_;
  std::vector<std::optional<db::JetType>> tipi_;  // per field
  std::map<std::string, db::Statement> aggiorna_;  // by the fields set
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
  std::string sql = "SELECT rowid, * FROM " + nomeTabella + " WHERE ERRORE IS NULL";
  if (!opzioni.condizione.empty()) sql += " AND (" + opzioni.condizione + ")";
  sql += " ORDER BY NUM_RIGA";
  db::Recordset righe;
  // The markings are written in one transaction for speed; it is committed before every
  // prompt, so no write lock is held while the user reads it, and at every end, so the
  // rows marked before a block or a failure stay marked.
  std::optional<db::Transaction> lavoro;
  try {
    lavoro.emplace(connessione);
    righe.open(connessione, sql);
    ScritturaAppoggio scrittura(connessione, nomeTabella, righe);
    RigaInControllo riga(righe, scrittura);
    while (!righe.eof()) {
      const std::optional<Scarto> scarto = controllo(riga);
      if (scarto)
        riga.setField("ERRORE", opzioni.silenzioso || scarto->colonna.empty()
                                    ? scarto->messaggio
                                    : scarto->colonna + " - " + scarto->messaggio);
      // What the check found stays, also on a row it refuses.
      riga.update();
      if (scarto && ctx.gFermaSuErrore && !opzioni.silenzioso) {
        const std::string chiave =
            opzioni.chiave ? opzioni.chiave(riga) : ConvertiInTesto(riga.field("ProgrGiustificativo_UT"), "str");
        lavoro->commit();
        lavoro.reset();
        MostraErroreRiga(ctx, ConvertiInTesto(riga.field("NUM_RIGA"), "str"), chiave, scarto->messaggio);
        lavoro.emplace(connessione);
      }
      if (!opzioni.silenzioso && ctx.gMessaggioImport == BloccaImport) {
        righe.close();
        lavoro->commit();
        return false;
      }
      ScritturaAppoggio::prossima(riga);
      righe.moveNext();
      if (opzioni.progresso) AvanzaOperazione(ctx, opzioni.nome);
    }
    righe.close();
    lavoro->commit();
    return true;
  } catch (...) {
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
