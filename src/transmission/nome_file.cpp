/*
 * Builds the name of a dossier's export file from the installation number and a per-dossier
 * counter kept in Trasmessi. NomeFile reads the installation number first and only then takes a
 * number. A missing installation therefore stops before any number is spent. Each number is read
 * and stored inside one transaction.
 */
#include "transmission/nome_file.h"

#include "core/record.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "transmission/riga_record.h"

namespace vordan::transmission {

namespace {
// The start of the two layouts' names, before the installation number.
constexpr std::string_view InizioNomeTrasmissione = "Vordan_";
// NomeDiFileExport recognizes a file of either layout by one of these two starts.
constexpr std::string_view InizioNomeProForma = "UT_Vordan_";
}  // namespace

std::string LeggiNumeroInstallazione(db::Connection& conn) {
  // Only the row with the lowest rowid is read. An empty table raises 3021 through
  // NoCurrentRecord.
  auto q = conn.prepare("SELECT NumInstall FROM Installazione ORDER BY rowid LIMIT 1");
  if (!q.step()) throw db::makeError(db::errors::NoCurrentRecord);
  const Variant numero = q.column(0);
  const std::string testo = TestoCampo(numero);
  // A NULL or empty value raises 94 instead of putting an empty part into the name.
  if (testo.empty()) raise(errors::InvalidUseOfNull);
  return testo;
}

long AvanzaNumeroTrasmissione(db::Connection& conn, const ChiavePratica& chiave) {
  constexpr const char* Condizione =
      " WHERE GrupOpe = ?1 AND Operatore = ?2 AND CodDiret = ?3 AND AnnGest = ?4"
      " AND NumPratica = ?5";
  db::Transaction tx(conn);
  // A missing row gives a null Variant, while a row whose NumTrasm is NULL gives 0 through ifnull.
  // That is how the insert and update cases below are told apart.
  const Variant ultimo = conn.scalar(
      std::string("SELECT ifnull(NumTrasm, 0) FROM Trasmessi") + Condizione + " LIMIT 1",
      {chiave.grupOpe, chiave.operatore, chiave.codDiret, chiave.annGest, chiave.numPratica});
  // No row: the dossier's first export.
  const long numero = (ultimo.isNull() ? 0L : static_cast<long>(ultimo.number())) + 1;
  if (ultimo.isNull())
    conn.execute("INSERT INTO Trasmessi (GrupOpe, Operatore, CodDiret, AnnGest, NumPratica,"
                 " NumTrasm) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                 {chiave.grupOpe, chiave.operatore, chiave.codDiret, chiave.annGest,
                  chiave.numPratica, numero});
  else
    conn.execute(std::string("UPDATE Trasmessi SET NumTrasm = ?6") + Condizione,
                 {chiave.grupOpe, chiave.operatore, chiave.codDiret, chiave.annGest,
                  chiave.numPratica, numero});
  tx.commit();
  return numero;
}

NomeFileExport NomeFile(db::Connection& conn, const ChiavePratica& chiave, Layout layout) {
  NomeFileExport r;
  r.numInstall = LeggiNumeroInstallazione(conn);
  const long numero = AvanzaNumeroTrasmissione(conn, chiave);
  // Example with installation 123, directive 5, year 2008, dossier text T, number 1, group "A" and
  // operator 1234: "Vordan_123_5_2008_" + SostituisciBarre(T) + "_1.A1234".
  r.nome = std::string(layout == Layout::Trasmissione ? InizioNomeTrasmissione : InizioNomeProForma) +
           r.numInstall + "_" + std::to_string(chiave.codDiret) + "_" + chiave.annGest + "_" +
           SostituisciBarre(chiave.numPratica) + "_" + std::to_string(numero) + "." +
           chiave.grupOpe + std::to_string(chiave.operatore);
  return r;
}

bool NomeDiFileExport(std::string_view nome) {
  return nome.starts_with(InizioNomeTrasmissione) || nome.starts_with(InizioNomeProForma);
}

NomeFileExport NomeFileTrasmissione(db::Connection& conn, const ChiavePratica& chiave) {
  return NomeFile(conn, chiave, Layout::Trasmissione);
}

NomeFileExport NomeFileProForma(db::Connection& conn, const ChiavePratica& chiave) {
  return NomeFile(conn, chiave, Layout::ProForma);
}

}  // namespace vordan::transmission
