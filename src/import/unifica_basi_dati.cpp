#include "import/unifica_basi_dati.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>
#include <vector>

#include "core/connessioni.h"
#include "core/errore_intercettato.h"
#include "import/errore_import.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/statement.h"
#include "platform/forms/runtime.h"
#include "platform/text/crlf.h"
#include "platform/text/variant.h"

namespace vordan::import {

namespace fs = std::filesystem;

namespace {

using text::CRLF;
constexpr const char* Fonte = "fonte";

// Quotes an identifier by doubling inner quotes, e.g. a"b becomes "a""b".
std::string nomeSql(const std::string& nome) {
  std::string r = "\"";
  for (char c : nome) r += c == '"' ? std::string("\"\"") : std::string(1, c);
  return r + "\"";
}

std::vector<std::string> colonne(db::Connection& conn, const std::string& schema,
                                 const std::string& tabella) {
  std::vector<std::string> nomi;
  // The schema is pasted unquoted, which only works because callers pass the fixed names "fonte"
  // and "main"; column 1 of table_info is the column name.
  db::Statement info(conn.session(), "PRAGMA " + schema + ".table_info(" + nomeSql(tabella) + ")");
  while (info.step()) nomi.push_back(info.column(1).asString());
  return nomi;
}

// The databases of the folder: its plain files, by name; the lock files and journals the
// engine leaves beside a database are not databases.
std::vector<fs::path> basiDaUnire(const fs::path& cartella) {
  std::vector<fs::path> file;
  std::error_code ec;
  // An error opening or advancing the iterator ends the loop quietly, so a missing folder yields
  // no sources and the merge reports completion with nothing merged.
  for (fs::directory_iterator it(cartella, ec), fine; !ec && it != fine; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string nome = it->path().filename().string();
    // Lowercased only for the suffix test; the path kept keeps its own case.
    std::transform(nome.begin(), nome.end(), nome.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (nome.ends_with(".ldb") || nome.ends_with("-journal")) continue;
    file.push_back(it->path());
  }
  std::sort(file.begin(), file.end());
  return file;
}

// Appends the rows of the source's table to the target's, column by position; with
// `pratica`, the target's first column takes the dossier number and the source's columns
// follow one place further on.
void accoda(db::Connection& conn, const std::string& tabella, const Variant* pratica,
            const std::string& condizione = {}, const std::vector<Variant>& parametri = {}) {
  const auto daFonte = colonne(conn, Fonte, tabella);
  const auto inDestinazione = colonne(conn, "main", tabella);
  // With a dossier, e.g. a source of 4 columns needs a target of at least 5, and the first 5
  // target columns are filled.
  const std::size_t scostamento = pratica ? 1 : 0;
  if (daFonte.empty() || inDestinazione.size() < daFonte.size() + scostamento)
    throw db::DbError(db::errors::ProviderError,
                      "La tabella " + tabella + " della base dati complessiva non ha le colonne "
                                                "della base dati da unire.");
  std::string elenco;
  for (std::size_t i = 0; i < daFonte.size() + scostamento; ++i)
    elenco += (i ? ", " : "") + nomeSql(inDestinazione[i]);
  std::vector<Variant> valori = parametri;
  std::string scelta = "SELECT ";
  if (pratica) {
    // Appended after the caller's parameters so its number follows theirs: with none it is ?1,
    // selected ahead of the source's columns.
    valori.push_back(*pratica);
    scelta += "?" + std::to_string(valori.size()) + ", ";
  }
  scelta += "* FROM " + std::string(Fonte) + "." + nomeSql(tabella) + condizione;
  db::Statement inserimento(conn.session(),
                            "INSERT INTO main." + nomeSql(tabella) + " (" + elenco + ") " + scelta);
  // Rows are inserted in one statement, so a table either gains all the selected rows or the
  // statement fails.
  inserimento.execute(valori);
}

// The dossier of the source: the one its summary lists. A source that lists several keeps
// the previous source's dossier, after a word to the developer.
Variant praticaDellaFonte(db::Connection& conn, const Variant& precedente) {
  db::Statement elenco(conn.session(),
                       "SELECT NumPratica FROM fonte.QryRiepilogo GROUP BY NumPratica");
  Variant ultima;
  long righe = 0;
  while (elenco.step()) {
    ultima = elenco.column(0);
    ++righe;
  }
  if (righe == 0)
    throw db::DbError(db::errors::ProviderError, "La base dati non contiene alcuna pratica.");
  if (righe >= 2) {
    forms::MsgBox("alt!");
    // For the first source the fallback is the empty string UnificaBasiDati starts with.
    return precedente;
  }
  return ultima;
}

Variant unisci(db::Connection& conn, const fs::path& fonte, const Variant& precedente) {
  // Done before the try, so a source that cannot be attached needs no detach.
  db::Statement(conn.session(), "ATTACH DATABASE ?1 AS fonte KEY ?2")
      .execute({fonte.string(), std::string(PasswordBaseDati)});
  try {
    const Variant pratica = praticaDellaFonte(conn, precedente);
    db::Transaction tx(conn);
    // Only Corsi is filtered by the dossier; the other three tables are copied whole.
    accoda(conn, "Corsi", nullptr, " WHERE NumPratica = ?1", {pratica});
    for (const char* tabella : {"ElencoGiustif", "GiustifCorsi", "GiustifSede"})
      accoda(conn, tabella, &pratica);
    // Committed only after all four tables are appended, so a failing table leaves none of this
    // source's rows committed.
    tx.commit();
    conn.execute("DETACH DATABASE fonte");
    return pratica;
  } catch (...) {
    try {
      // A failure of this detach is swallowed so that the original error is the one rethrown.
      conn.execute("DETACH DATABASE fonte");
    } catch (const std::exception&) {
    }
    throw;
  }
}

}  // namespace

void UnificaBasiDati(const fs::path& cartellaProgramma) {
  if (forms::MsgBox(DomandaUnificazione, forms::Buttons::YesNo, forms::Icon::None,
                    TitoloUnificazione) != forms::Answer::Yes)
    return;
  db::Connection destinazione;
  // Tracks the file in use, the target until it opens, then each source, so the error message
  // names the one that failed.
  fs::path corrente = cartellaProgramma / FileBaseDatiComplessiva;
  try {
    destinazione.open(corrente, "", db::Mode::Exclusive);
    Variant pratica = std::string();
    for (const fs::path& fonte : basiDaUnire(cartellaProgramma / CartellaBasiDatiDaUnire)) {
      corrente = fonte;
      // The returned dossier feeds the next source as its fallback.
      pratica = unisci(destinazione, fonte, pratica);
    }
    destinazione.close();
  } catch (...) {
    // Called inside the catch, where the exception in flight is the one described.
    const ErroreIntercettato errore = ErroreCorrenteImport();
    forms::MsgBox(corrente.string() + CRLF + std::to_string(errore.numero) + " - " +
                      errore.descrizione,
                  forms::Buttons::OK, forms::Icon::Critical, TitoloUnificazione);
    // Returns before the completion message, so it appears only when every source merged.
    return;
  }
  forms::MsgBox(MsgUnificazioneUltimata);
}

}  // namespace vordan::import
