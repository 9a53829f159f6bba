// Loading one decoding-table file into its table: the whole file in one transaction, every
// value a bound parameter, the failure reported with the record (the file's line), the
// table and the file, and the program ended.
#include "database/tabelle_decodifica.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "core/record.h"
#include "core/resoconti.h"
#include "platform/db/errors.h"
#include "platform/db/structure.h"
#include "platform/forms/runtime.h"
#include "platform/text/runtime_error.h"
#include "platform/text/textfile.h"
#include "platform/text/trim.h"
#include "platform/db/quote_name.h"

namespace vordan::database {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTitolo = "Installazione/Aggiornamento tabelle di decodifica";

bool eNull(std::string_view testo) {
  if (testo.size() != 4) return false;
  for (std::size_t i = 0; i < 4; ++i)
    if ((testo[i] & ~0x20) != "NULL"[i]) return false;
  return true;
}

std::optional<long long> numeroIntero(std::string_view testo) {
  testo = text::trimBlanks(testo);
  long long valore = 0;
  const auto [fine, esito] = std::from_chars(testo.data(), testo.data() + testo.size(), valore);
  if (testo.empty() || esito != std::errc() || fine != testo.data() + testo.size())
    return std::nullopt;
  return valore;
}

// A field as the column takes it. Text goes in as text and the database turns it into the
// column's number ("." as the decimal separator) or refuses it; a Yes/No column stores any
// whole number other than 0 as True (-1), as Jet did. The download trims the field after
// the test for "NULL".
Variant valoreCampo(std::string_view campo, db::JetType tipo, bool rifilato) {
  if (eNull(campo)) return Null{};
  const std::string testo(rifilato ? text::trimBlanks(campo) : campo);
  if (tipo == db::JetType::Boolean) {
    if (const auto numero = numeroIntero(testo)) return *numero != 0 ? -1 : 0;
  }
  return testo;
}

Variant valoreChiave(std::string_view campo, TipoChiave tipo, bool rifilato) {
  const std::string testo(rifilato ? text::trimBlanks(campo) : campo);
  if (tipo == TipoChiave::Numero) {
    if (const auto numero = numeroIntero(testo)) return *numero;
  }
  return testo;
}

// The statements of one table's load, prepared once for each number of fields written
// (the fixed ones, and as many optional ones as a line brings).
class ScritturaTabella {
 public:
  ScritturaTabella(db::Connection& connessione, const TabellaDecodifica& tabella,
                   ModoCaricamento modo, bool rifilato)
      : connessione_(connessione),
        tabella_(tabella),
        modo_(modo),
        rifilato_(rifilato),
        colonne_(db::listColumns(connessione, tabella.tabella)) {
    if (static_cast<int>(colonne_.size()) < tabella.numeroCampi)
      throw db::makeError(db::errors::ItemNotFound, tabella.tabella);
    if (modo_ == ModoCaricamento::Installazione) return;
    std::string condizione;
    for (std::size_t i = 0; i < tabella.chiavi.size(); ++i)
      condizione += (i == 0 ? "" : " AND ") + db::quoteName(tabella.chiavi[i].nome) + " = ?" +
                    std::to_string(i + 1);
    cerca_ = connessione.prepare("SELECT rowid FROM " + db::quoteName(tabella.tabella) +
                                 " WHERE " + condizione + " LIMIT 1");
  }

  void scrivi(const CampiRecord& campi) {
    const std::size_t scritti = campiScritti(campi);
    std::vector<Variant> valori;
    for (std::size_t j = 0; j < scritti; ++j)
      valori.push_back(valoreCampo(campi[j], colonne_[j].type, rifilato_));
    const std::optional<Variant> riga =
        modo_ == ModoCaricamento::Aggiornamento ? rigaConChiave(campi) : std::nullopt;
    Istruzioni& istruzioni = istruzioniPer(scritti);
    if (riga) {
      valori.push_back(*riga);
      istruzioni.aggiorna->execute(valori);
    } else {
      istruzioni.inserisci->execute(valori);
    }
  }

 private:
  struct Istruzioni {
    std::optional<db::Statement> inserisci, aggiorna;
  };

  // The fixed fields, and the optional ones up to the last that the line brings. A table
  // of an older structure, without the optional columns, takes the fixed ones only.
  std::size_t campiScritti(const CampiRecord& campi) const {
    std::size_t scritti = static_cast<std::size_t>(tabella_.numeroCampi);
    for (int k = 0; k < tabella_.campiFacoltativi; ++k) {
      const std::size_t j = static_cast<std::size_t>(tabella_.numeroCampi + k);
      if (j < colonne_.size() && !text::trimBlanks(campi[j]).empty()) scritti = j + 1;
    }
    return scritti;
  }

  Istruzioni& istruzioniPer(std::size_t scritti) {
    auto trovate = istruzioni_.find(scritti);
    if (trovate != istruzioni_.end()) return trovate->second;
    std::string elenco, segnaposti, assegnazioni;
    for (std::size_t j = 0; j < scritti; ++j) {
      const std::string numero = "?" + std::to_string(j + 1);
      const std::string separatore = j == 0 ? "" : ", ";
      elenco += separatore + db::quoteName(colonne_[j].name);
      segnaposti += separatore + numero;
      assegnazioni += separatore + db::quoteName(colonne_[j].name) + " = " + numero;
    }
    const std::string nome = db::quoteName(tabella_.tabella);
    Istruzioni nuove;
    nuove.inserisci = connessione_.prepare("INSERT INTO " + nome + " (" + elenco + ") VALUES (" +
                                           segnaposti + ")");
    if (modo_ == ModoCaricamento::Aggiornamento)
      nuove.aggiorna = connessione_.prepare("UPDATE " + nome + " SET " + assegnazioni +
                                            " WHERE rowid = ?" + std::to_string(scritti + 1));
    return istruzioni_.emplace(scritti, std::move(nuove)).first->second;
  }

  // The first row whose key matches the line's key fields.
  std::optional<Variant> rigaConChiave(const CampiRecord& campi) {
    std::vector<Variant> chiave;
    for (std::size_t i = 0; i < tabella_.chiavi.size(); ++i)
      chiave.push_back(valoreChiave(campi[i], tabella_.chiavi[i].tipo, rifilato_));
    cerca_->bindAll(chiave);
    std::optional<Variant> riga;
    if (cerca_->step()) riga = cerca_->column(0);
    cerca_->reset();
    return riga;
  }

  db::Connection& connessione_;
  const TabellaDecodifica& tabella_;
  ModoCaricamento modo_;
  bool rifilato_;
  std::vector<db::ColumnDef> colonne_;
  std::optional<db::Statement> cerca_;
  std::map<std::size_t, Istruzioni> istruzioni_;
};

bool rigaBianca(std::string_view riga) {
  return riga.find_first_not_of(" \t") == std::string_view::npos;
}

// The whole file into the table, or nothing. `riga` follows the file's lines, so that a
// failure can name the record it stopped at; blank lines carry no record and are skipped.
void caricaFile(db::Connection& connessione, const fs::path& file,
                const TabellaDecodifica& tabella, ModoCaricamento modo,
                const RegoleCaricamento& regole, AvanzamentoCaricamento& avanzamento,
                long long& riga) {
  riga = 0;
  long long registrati = 0;
  db::Transaction transazione(connessione);
  if (modo == ModoCaricamento::Installazione)
    connessione.execute("DELETE FROM " + db::quoteName(tabella.tabella));
  ScritturaTabella scrittura(connessione, tabella, modo, regole.campiRifilati);
  text::TextReader lettore(file);
  avanzamento.mostraFile(file.string());
  avanzamento.mostraTabella(tabella.tabella);
  avanzamento.mostraRecord(registrati);
  CampiRecord campi;
  while (!lettore.eof()) {
    ++riga;
    const std::string testo = lettore.readLine();
    if (rigaBianca(testo)) continue;
    ScomponiRecord(text::trimBlanks(testo), campi);
    scrittura.scrivi(campi);
    avanzamento.mostraRecord(++registrati);
  }
  transazione.commit();
}

// A file that cannot be opened for reading (no permission, a folder of that name).
struct FileIllegibile {
  RuntimeError errore;
};

// A file written in an encoding the loader does not read: its name for the message.
struct CodificaNonAmmessa {
  std::string codifica;
};

// The encoding a byte-order mark at the start of the file announces; nothing without one.
std::optional<std::string> codificaDichiarata(const fs::path& file) {
  char inizio[3] = {};
  std::ifstream in(file, std::ios::binary);
  in.read(inizio, sizeof inizio);
  const std::string_view letti(inizio, static_cast<std::size_t>(in.gcount()));
  if (letti.substr(0, 3) == "\xEF\xBB\xBF") return "UTF-8 (con indicatore BOM)";
  if (letti.substr(0, 2) == "\xFF\xFE") return "UTF-16 (little endian)";
  if (letti.substr(0, 2) == "\xFE\xFF") return "UTF-16 (big endian)";
  return std::nullopt;
}

// Before the table is touched: the file opens for reading and is not in another encoding,
// whose bytes would read as wrong fields (an error of size or of duplicate key, not of the
// file).
void controllaFile(const fs::path& file) {
  try {
    text::TextReader prova(file);
  } catch (const RuntimeError& errore) {
    throw FileIllegibile{errore};
  }
  if (auto codifica = codificaDichiarata(file)) throw CodificaNonAmmessa{std::move(*codifica)};
}

bool continuaConFileVuoto(const fs::path& file, const RegoleCaricamento& regole) {
  return forms::MsgBox("ATTENZIONE: il file " + file.string() +
                           " è vuoto. Continuare l'operazione di aggiornamento sulle altre "
                           "tabelle (scegliendo No il programma uscirà a Windows) ?",
                       forms::Buttons::YesNo,
                       regole.scarico ? forms::Icon::None : forms::Icon::Exclamation,
                       kTitolo) == forms::Answer::Yes;
}

// In a download the program goes on: the user learns what became of the table and that
// the load is not lost.
std::string esitoPerIlSeguito(std::string_view tabella, const RegoleCaricamento& regole) {
  if (!regole.scarico) return {};
  return "\r\nLa tabella " + std::string(tabella) +
         " non è stata modificata e il suo file è stato scartato: le tabelle di decodifica "
         "saranno aggiornate al prossimo scarico.";
}

void segnalaErrore(const RuntimeError& errore, std::string_view tabella, long long record,
                   const fs::path& file, const RegoleCaricamento& regole) {
  const std::string testo =
      regole.scarico
          ? "Errore " + std::to_string(errore.number()) + " --> " + errore.description() +
                "\r\ndurante l'aggiornamento della tabella " + std::string(tabella) +
                ", record " + std::to_string(record) + ".\n\rImpossibile continuare."
          : "Errore  " + std::to_string(errore.number()) + " --> " + errore.description() +
                "\n\rdurante l'aggiornamento della tabella " + std::string(tabella) +
                ", record " + std::to_string(record) + " del file " +
                file.filename().string() + ".\n\rImpossibile continuare.";
  forms::MsgBox(testo + esitoPerIlSeguito(tabella, regole), forms::Buttons::OK,
                forms::Icon::Critical, kTitolo);
}

void segnalaFileIllegibile(const RuntimeError& errore, std::string_view tabella,
                           const fs::path& file, const RegoleCaricamento& regole) {
  forms::MsgBox("Errore  " + std::to_string(errore.number()) + " --> " + errore.description() +
                    "\n\rdurante la lettura del file " + file.filename().string() +
                    " per l'aggiornamento della tabella " + std::string(tabella) +
                    ".\n\rImpossibile continuare." + esitoPerIlSeguito(tabella, regole),
                forms::Buttons::OK, forms::Icon::Critical, kTitolo);
}

void segnalaCodifica(std::string_view codifica, std::string_view tabella, const fs::path& file,
                     const RegoleCaricamento& regole) {
  forms::MsgBox("Il file " + file.filename().string() + " della tabella " + std::string(tabella) +
                    " è in codifica " + std::string(codifica) +
                    ": le tabelle di decodifica si caricano soltanto da file di testo in "
                    "codifica Windows-1252.\n\rImpossibile continuare." +
                    esitoPerIlSeguito(tabella, regole),
                forms::Buttons::OK, forms::Icon::Critical, kTitolo);
}

// The developer may have a failed table loaded again, as often as they like, or give up;
// anyone else sees the program end (start-up) or the load end (download).
bool ripetiCaricamento(std::string_view tabella, const RegoleCaricamento& regole) {
  if (!ModalitaDebug()) return false;
  if (regole.scarico)
    return forms::MsgBox("resume solo in debug", forms::Buttons::RetryCancel, forms::Icon::None,
                         kTitolo) == forms::Answer::Retry;
  return forms::MsgBox("Ripetere il caricamento della tabella " + std::string(tabella) + "?",
                       forms::Buttons::YesNo, forms::Icon::Question, kTitolo) ==
         forms::Answer::Yes;
}

}  // namespace

bool FileVuoto(const fs::path& file) {
  std::error_code ec;
  if (!fs::exists(file, ec)) return true;
  return text::TextReader(file).eof();
}

bool FileSenzaRecord(const fs::path& file) {
  if (FileVuoto(file)) return true;
  text::TextReader lettore(file);
  while (!lettore.eof())
    if (!rigaBianca(lettore.readLine())) return false;
  return true;
}

bool AggiornaTabella(db::Connection& connessione, const fs::path& file,
                     const TabellaDecodifica& descrizione, ModoCaricamento modo,
                     AvanzamentoCaricamento& avanzamento, const RegoleCaricamento& regole) {
  const std::string_view tabella = descrizione.tabella;
  std::error_code ec;
  if (!fs::exists(file, ec)) return true;
  bool vuotoChiesto = false;
  for (;;) {
    long long riga = 0;
    try {
      controllaFile(file);
      // Blank lines carry no record: a file of only blank lines would empty the table on
      // an install as surely as an empty one, so the user is asked the same question.
      if (!vuotoChiesto && FileSenzaRecord(file) && !continuaConFileVuoto(file, regole))
        forms::runTime().endProgram();
      vuotoChiesto = true;
      caricaFile(connessione, file, descrizione, modo, regole, avanzamento, riga);
      return true;
    } catch (const FileIllegibile& illegibile) {
      segnalaFileIllegibile(illegibile.errore, tabella, file, regole);
    } catch (const CodificaNonAmmessa& codifica) {
      segnalaCodifica(codifica.codifica, tabella, file, regole);
    } catch (const RuntimeError& errore) {
      // A failure before the first line (the table itself) is named as the first record.
      segnalaErrore(errore, tabella, std::max(riga, 1LL), file, regole);
    }
    if (ripetiCaricamento(tabella, regole)) continue;
    if (regole.scarico) return false;
    forms::runTime().endProgram();
  }
}

}  // namespace vordan::database
