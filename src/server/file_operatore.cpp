// One operator file into its table: the layout of each file, the values cut to their
// columns, the codes read as whole numbers, the whole file in one transaction.
#include "server/file_operatore.h"

#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "core/caratteri_utf8.h"
#include "core/record.h"
#include "database/tabelle_decodifica.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/text/textfile.h"
#include "platform/text/trim.h"
#include "platform/db/quote_name.h"

namespace vordan::server {

namespace fs = std::filesystem;

namespace {

// A column of a file's layout, in the order of the line's fields. Text columns carry their
// length in the table; a length of 0 marks a code, stored as a whole number.
struct ColonnaFile {
  std::string_view nome;
  int lunghezza;
};

struct Tracciato {
  std::vector<ColonnaFile> colonne;
  std::size_t colonneChiave;  // the first columns make the row's key
};

const Tracciato& tracciato(FileOperatore tipo) {
  static const Tracciato operatori{
      {{"GrupOpe", 1}, {"Operatore", 0}, {"Denominazione", 100}, {"TipoOper", 2}}, 2};
  static const Tracciato componenti{{{"GrupOpe", 1},
                                     {"Operatore", 0},
                                     {"Componente", 0},
                                     {"TipoCompo", 2},
                                     {"Denominazione", 100},
                                     {"CodComune", 6},
                                     {"Indirizzo", 50}},
                                    3};
  return tipo == FileOperatore::Operatori ? operatori : componenti;
}

// A code column takes a whole number, blanks around it allowed; anything else would be
// stored as text the rest of the program cannot compare with its codes.
long long codice(std::string_view campo, std::string_view colonna) {
  std::string_view testo = text::trimBlanks(campo);
  if (!testo.empty() && testo.front() == '+') testo.remove_prefix(1);
  long long valore = 0;
  const auto [fine, esito] = std::from_chars(testo.data(), testo.data() + testo.size(), valore);
  if (testo.empty() || esito != std::errc() || fine != testo.data() + testo.size())
    throw db::makeError(db::errors::ConversionError, std::string(colonna));
  return valore;
}

std::vector<Variant> valoriRiga(const Tracciato& t, const CampiRecord& campi) {
  std::vector<Variant> valori;
  for (std::size_t j = 0; j < t.colonne.size(); ++j) {
    const ColonnaFile& colonna = t.colonne[j];
    if (colonna.lunghezza == 0)
      valori.emplace_back(codice(campi[j], colonna.nome));
    else
      valori.emplace_back(std::string(text::trimBlanks(
          utf8::mid(campi[j], 0, static_cast<std::size_t>(colonna.lunghezza)))));
  }
  return valori;
}

// The statements of one load, prepared once: ?1..?n are the layout's columns in order.
class ScritturaOperatore {
 public:
  ScritturaOperatore(db::Connection& connessione, std::string_view tabella, const Tracciato& t,
                     ModoScrittura modo)
      : modo_(modo) {
    std::string elenco, segnaposti, assegnazioni, chiave;
    for (std::size_t j = 0; j < t.colonne.size(); ++j) {
      const std::string numero = "?" + std::to_string(j + 1);
      const std::string separatore = j == 0 ? "" : ", ";
      const std::string nome = db::quoteName(t.colonne[j].nome);
      elenco += separatore + nome;
      segnaposti += separatore + numero;
      assegnazioni += separatore + nome + " = " + numero;
      if (j < t.colonneChiave) chiave += (j == 0 ? "" : " AND ") + nome + " = " + numero;
    }
    const std::string nome = db::quoteName(tabella);
    inserisci_.emplace(connessione.prepare("INSERT INTO " + nome + " (" + elenco +
                                           ") VALUES (" + segnaposti + ")"));
    // The key columns are written too: a group found without regard to case takes the
    // file's spelling.
    if (modo_ == ModoScrittura::RiscritturaPerChiave)
      riscrivi_.emplace(connessione.prepare("UPDATE " + nome + " SET " + assegnazioni +
                                            " WHERE " + chiave));
  }

  void scrivi(const std::vector<Variant>& valori) {
    if (riscrivi_ && riscrivi_->execute(valori) > 0) return;
    inserisci_->execute(valori);
  }

 private:
  ModoScrittura modo_;
  std::optional<db::Statement> inserisci_, riscrivi_;
};

}  // namespace

long long CaricaFileOperatore(db::Connection& connessione, const fs::path& file,
                              std::string_view tabella, FileOperatore tipo, ModoScrittura modo,
                              database::AvanzamentoCaricamento* avanzamento) {
  const Tracciato& t = tracciato(tipo);
  db::Transaction transazione(connessione);
  ScritturaOperatore scrittura(connessione, tabella, t, modo);
  text::TextReader lettore(file);
  if (avanzamento) {
    avanzamento->mostraFile(file.string());
    avanzamento->mostraTabella(tabella);
    avanzamento->mostraRecord(0);
  }
  long long righe = 0;
  CampiRecord campi;
  while (!lettore.eof()) {
    ScomponiRecord(text::trimBlanks(lettore.readLine()), campi);
    scrittura.scrivi(valoriRiga(t, campi));
    ++righe;
    if (avanzamento) avanzamento->mostraRecord(righe);
  }
  transazione.commit();
  return righe;
}

}  // namespace vordan::server
