#pragma once
// Databases and journals as faults leave them, for the cases of the import's safety copy:
// a hot journal of a transaction cut short, a database whose opening fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "core/connessioni.h"
#include "platform/db/connection.h"
#include "temp_folder.h"

namespace vordan::testing {

inline void aggiungiGiustificativo(db::Connection& connessione, int operatore, const std::string& numero,
                                   const std::string& descrizione) {
  connessione.execute(
      "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, TipoGiustif,"
      " CostoIndirettoFunzionamento, Descrizione, ImportoTotaleEuro) VALUES ('A', ?1, ?2, '9999', 1, 'N', ?3, 100)",
      {Variant(operatore), Variant(numero), Variant(descrizione)});
}

// A journal the engine would find hot: the rollback of a transaction cut short on a
// database of these bytes, whose playback writes that database's pages back.
inline std::string giornaleInterrotto(const std::string& byteBase, const std::filesystem::path& cartella) {
  const std::filesystem::path interrotta = cartella / "Interrotta.mdb";
  writeBytes(interrotta, byteBase);
  db::Connection aperta;
  aperta.open(interrotta, PasswordBaseDati);
  // A cache too small for the transaction makes the engine sync the journal and write the
  // database before the commit, as a commit cut short leaves them.
  aperta.execute("PRAGMA cache_size=2");
  db::Transaction transazione(aperta);
  for (int i = 1; i <= 50; ++i) aggiungiGiustificativo(aperta, 4, std::to_string(200000 + i), std::string(200, 'y'));
  const std::string giornale = readBytes(interrotta.string() + "-journal");
  EXPECT_GT(giornale.size(), 4096u);
  return giornale;
}

// These bytes with the first page whose loss the program's exclusive opening meets gone to
// zeros (a disk fault in the structure): a database that does not open. Nothing when every
// page can be lost and the database still opens.
inline std::optional<std::string> baseDatiCheNonSiApre(const std::string& byteSani,
                                                       const std::filesystem::path& cartella) {
  constexpr std::size_t Pagina = 4096;
  const std::filesystem::path prova = cartella / "NonSiApre.mdb";
  for (std::size_t inizio = 0; inizio + Pagina <= byteSani.size(); inizio += Pagina) {
    std::string byte = byteSani;
    byte.replace(inizio, Pagina, Pagina, '\0');
    writeBytes(prova, byte);
    try {
      db::Connection aperta;
      aperta.open(prova, PasswordBaseDati, db::Mode::Exclusive);
    } catch (...) {
      std::filesystem::remove(prova);
      return byte;
    }
  }
  std::filesystem::remove(prova);
  return std::nullopt;
}

}  // namespace vordan::testing
