#include "maintenance/riepilogo_quote.h"

#include <array>
#include <exception>
#include <string_view>
#include <vector>

#include "cif/documento_cif.h"
#include "cif/quote_cif.h"
#include "core/errore_intercettato.h"
#include "database/indici_ricerca.h"
#include "platform/db/distinct_tuples.h"
#include "platform/db/connection.h"
#include "platform/db/quote_name.h"

namespace vordan::maintenance {

namespace {

constexpr const char* Riepilogo = "RiepilogoQuoteAvvio";
constexpr const char* Valido = "RiepilogoQuoteAvvioValido";
// The shares' columns the summary judges, as a TEMP table of their distinct values holds
// them (the same collations, so each value compares as on the shares).
constexpr const char* Tuple = "RiepilogoQuoteAvvioTuple";
constexpr const char* ColonneTuple =
    " (IdAttivita INTEGER, CodVoceSpesa TEXT COLLATE NOCASE,"
    " RevisoreRichiesto TEXT COLLATE NOCASE, ConsuntivoStampato TEXT COLLATE NOCASE,"
    " TXconR1 INTEGER, ProgrGiustificativo TEXT COLLATE NOCASE,"
    " AnnualitaCif TEXT COLLATE NOCASE)";

constexpr std::array<std::string_view, 3> ScrittureQuote = {"INSERT", "UPDATE", "DELETE"};
// The summary's own tables and triggers: all of them, or it no longer holds.
constexpr long long Oggetti = 2 + static_cast<long long>(ScrittureQuote.size());

std::string triggerRiepilogo(std::string_view scrittura) {
  return std::string(Riepilogo) + "_" + std::string(scrittura);
}

Variant versioneDati(db::Connection& connessione) {
  return connessione.scalar("PRAGMA data_version");
}

bool riepilogoValido(db::Connection& connessione) {
  const Variant oggetti = connessione.scalar(
      "SELECT count(*) FROM sqlite_temp_master WHERE name = ?1 OR name = ?2 OR"
      " (type = 'trigger' AND tbl_name = 'GiustifCorsi' AND name GLOB ?3)",
      {std::string(Riepilogo), std::string(Valido), std::string(Riepilogo) + "_*"});
  if (oggetti.asInteger() != Oggetti) return false;
  const Variant versione =
      connessione.scalar(std::string("SELECT DataVersion FROM temp.") + Valido);
  return !versione.isNull() && versione.asInteger() == versioneDati(connessione).asInteger();
}

void scartaRiepilogo(db::Connection& connessione) {
  for (std::string_view scrittura : ScrittureQuote)
    connessione.execute("DROP TRIGGER IF EXISTS temp." + triggerRiepilogo(scrittura));
  connessione.execute(std::string("DROP TABLE IF EXISTS temp.") + Valido);
  connessione.execute(std::string("DROP TABLE IF EXISTS temp.") + Riepilogo);
  connessione.execute(std::string("DROP TABLE IF EXISTS temp.") + Tuple);
}

// The distinct values of the shares, gathered along indexes without reading every share:
// each distinct combination of activity, lock flags and item along the activity's look-up
// index (with a document that is not the CIF pool's), then the CIF pool's shares
// themselves, which are few, along the key (one seek per operator). Each share's judgement
// is the same on these rows as on the share, so the summary is the one a read of every
// share gives. The name of the table to summarise; empty when those indexes are not there
// (a database before the look-up index step).
std::string tupleDagliIndici(db::Connection& connessione) {
  if (!database::EsisteIndice(connessione, "GiustifCorsi", database::IndiceQuoteAttivita))
    return {};
  const std::string chiave = cif::chiaveQuoteOperatoreDocumento(connessione);
  if (chiave.empty()) return {};
  connessione.execute(std::string("DROP TABLE IF EXISTS temp.") + Tuple);
  connessione.execute(std::string("CREATE TEMP TABLE ") + Tuple + ColonneTuple);
  const database::IndiceRicerca& perAttivita =
      database::indiceRicerca("GiustifCorsi", database::IndiceQuoteAttivita);
  std::string colonne, parametri;
  for (std::size_t i = 0; i < perAttivita.colonne.size(); ++i) {
    colonne += (i ? ", " : "") + perAttivita.colonne[i];
    parametri += (i ? ", ?" : "?") + std::to_string(i + 1);
  }
  auto scrivi = connessione.prepare(std::string("INSERT INTO temp.") + Tuple + " (" + colonne +
                                    ", ProgrGiustificativo, AnnualitaCif) VALUES (" + parametri +
                                    ", '', '')");
  db::forEachDistinctTuple(connessione, "GiustifCorsi", database::nomeIndiceSql(perAttivita),
                perAttivita.colonne,
                [&](const std::vector<Variant>& valori) { scrivi.execute(valori); });
  auto cif = connessione.prepare(
      std::string("INSERT INTO temp.") + Tuple +
      " SELECT IdAttivita, CodVoceSpesa, RevisoreRichiesto, ConsuntivoStampato, TXconR1,"
      " ProgrGiustificativo, AnnualitaCif FROM main.GiustifCorsi INDEXED BY " +
      db::quoteName(chiave) + " WHERE GrupOpe IS ?1 AND Operatore IS ?2 AND ProgrGiustificativo = ?3");
  db::forEachDistinctTuple(connessione, "GiustifCorsi", chiave, {"GrupOpe", "Operatore"},
                [&](const std::vector<Variant>& operatore) {
                  cif.execute({operatore[0], operatore[1], cif::ProgrDocumentoCIF});
                });
  return std::string("temp.") + Tuple;
}

// One read of the shares, or of their distinct values where the look-up indexes are there
// (a database before the step that makes them is read whole). The flags are judged on the
// shares' own columns (their collation included); the distinct combinations are few, so
// grouping them sorts a handful of rows, not every share.
void leggiRiepilogo(db::Connection& connessione) {
  scartaRiepilogo(connessione);
  const Variant versione = versioneDati(connessione);
  connessione.execute(std::string("CREATE TEMP TABLE ") + Riepilogo +
                      " (IdAttivita INTEGER, CodVoceSpesa TEXT COLLATE NOCASE,"
                      " RevisoreRichiesto TEXT COLLATE NOCASE,"
                      " ConsuntivoStampato TEXT COLLATE NOCASE, TXconR1 INTEGER,"
                      " FlagMancanti INTEGER, CIFAnnualita INTEGER, CIFForfait INTEGER)");
  std::string quote = tupleDagliIndici(connessione);
  if (quote.empty()) quote = "main.GiustifCorsi";
  connessione.execute(
      std::string("INSERT INTO temp.") + Riepilogo +
          " SELECT IdAttivita, CodVoceSpesa, CASE WHEN max(r) THEN 'S' END,"
          " CASE WHEN max(c) THEN 'S' END, max(t), max(m), max(a), max(f) FROM"
          " (SELECT DISTINCT IdAttivita, CodVoceSpesa, RevisoreRichiesto = 'S' AS r,"
          " ConsuntivoStampato = 'S' AS c, TXconR1 <> 0 AS t, (" +
          CondizioneFlagBloccoMancanti +
          ") AS m, ProgrGiustificativo = ?1 AND AnnualitaCif <> ?2 AS a,"
          " ProgrGiustificativo = ?1 AND AnnualitaCif = ?2 AS f FROM " + quote + ")"
          " GROUP BY IdAttivita, CodVoceSpesa",
      {cif::ProgrDocumentoCIF, cif::AnnualitaForfait});
  connessione.execute(std::string("DROP TABLE IF EXISTS temp.") + Tuple);
  connessione.execute(std::string("CREATE TEMP TABLE ") + Valido + " (DataVersion INTEGER)");
  connessione.execute(std::string("INSERT INTO temp.") + Valido + " VALUES (?1)", {versione});
  for (std::string_view scrittura : ScrittureQuote)
    connessione.execute("CREATE TEMP TRIGGER " + triggerRiepilogo(scrittura) + " AFTER " +
                        std::string(scrittura) + " ON main.GiustifCorsi BEGIN DELETE FROM " +
                        Valido + "; END");
}

// The summary, read when it does not hold; false when it cannot be made.
bool riepilogoPronto(db::Connection& connessione) {
  try {
    if (!riepilogoValido(connessione)) leggiRiepilogo(connessione);
    return true;
  } catch (const std::exception&) {
    erroreCorrente();  // the checks read the shares themselves
    try {
      scartaRiepilogo(connessione);
    } catch (const std::exception&) {
      erroreCorrente();
    }
    return false;
  }
}

// Whether a row of the summary meets `condizione` (its parameters `valori`); the summary
// already made.
bool rigaNelRiepilogo(db::Connection& connessione, std::string_view condizione,
                      const std::vector<Variant>& valori = {}) {
  return !connessione
              .scalar(std::string("SELECT 1 FROM temp.") + Riepilogo + " WHERE " +
                          std::string(condizione) + " LIMIT 1",
                      valori)
              .isNull();
}

bool esisteNelRiepilogo(db::Connection& connessione, std::string_view condizione) {
  if (!riepilogoPronto(connessione)) return true;
  return rigaNelRiepilogo(connessione, condizione);
}

}  // namespace

std::string TabellaQuoteControlli(db::Connection& connessione) {
  return riepilogoPronto(connessione) ? std::string("temp.") + Riepilogo
                                      : std::string("GiustifCorsi");
}

bool QuoteConFlagBloccoMancanti(db::Connection& connessione) {
  return esisteNelRiepilogo(connessione, "FlagMancanti");
}

bool QuoteCIFFuoriVoce(db::Connection& connessione) {
  return esisteNelRiepilogo(connessione,
                "(CIFAnnualita OR CIFForfait) AND CodVoceSpesa <> 'q' AND CodVoceSpesa <> 'e'");
}

bool QuoteCIFAnnualita(db::Connection& connessione) {
  return esisteNelRiepilogo(connessione, "CIFAnnualita");
}

bool QuoteCIFPratica(db::Connection& connessione, const std::string& numPratica, bool forfait) {
  if (!riepilogoPronto(connessione))
    return forfait ? EsisteCIFForfaitPratica(numPratica) : EsisteCIFAnnualitaPratica(numPratica);
  return rigaNelRiepilogo(
      connessione, std::string("IdAttivita IN (SELECT IdAttivita FROM Corsi WHERE NumPratica = ?1) AND ") +
                       (forfait ? "CIFForfait" : "CIFAnnualita"),
      {numPratica});
}

void ScartaRiepilogoQuote(db::Connection& connessione) { scartaRiepilogo(connessione); }

}  // namespace vordan::maintenance
