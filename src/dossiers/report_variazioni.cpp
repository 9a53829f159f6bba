// The variation reports: the lists read from the database, the files replaced in one step.
#include "dossiers/report_variazioni.h"

#include <optional>
#include <system_error>

#include "core/conversioni.h"
#include "core/record.h"
#include "dossiers/righe_scaricate.h"
#include "dossiers/variazioni_partner.h"
#include "platform/db/connection.h"
#include "platform/db/structure.h"
#include "platform/text/crlf.h"
#include "platform/text/runtime_error.h"
#include "platform/text/textfile.h"

namespace vordan::dossiers {

namespace fs = std::filesystem;

namespace {

// The two headings have as many fields, in the same order, as the column lists their readers pass
// to elenco.
constexpr const char* kIntestazionePartner =
    "Pratica - Progr. Giustificativo - Descrizione - Num. Fattura - Data - Riferimento - "
    "Partner Cod. Fiscale - Partner Denominazione";
constexpr const char* kIntestazioneDeleghe =
    "Identificativo attivita - Voce di Spesa - Sotto Voce di spesa";

// The rows of `lettura`, each the listed columns joined by " - " (Null as nothing, a date
// as dd/mm/yyyy), after the heading and an empty line; "" without rows.
std::string elenco(db::Statement& lettura, const char* intestazione,
                   std::initializer_list<int> colonne) {
  // Each row is preceded by CR LF, so the text below the heading starts with an empty line. For
  // two rows the result is "heading", CR LF, CR LF, "row1", CR LF, "row2", with no CR LF at the
  // end.
  std::string testo;
  while (lettura.step()) {
    testo += text::CRLF;
    bool primo = true;
    for (int colonna : colonne) {
      if (!primo) testo += " - ";
      primo = false;
      testo += ConvertiInTesto(lettura.column(colonna), "str");
    }
  }
  // With no rows the heading is left out too, and the "" it returns is what makes
  // ScriviFileVariazioni remove the report.
  if (testo.empty()) return testo;
  return intestazione + std::string(text::CRLF) + testo;
}

}  // namespace

std::string NomeReportVariazioniPartner(const std::string& numPratica) {
  return "VariazioniPartner" + SostituisciBarre(numPratica) + ".txt";
}

std::string NomeReportVariazioniDeleghe(const std::string& numPratica) {
  return "VariazioniDeleghe" + SostituisciBarre(numPratica) + ".txt";
}

// The listing runs in whatever transaction the caller holds, and any database failure propagates.
std::string TestoVariazioniPartner(db::Connection& connessione, const std::string& numPratica) {
  // One row per document, type and dossier; the order is the dossier's, then the document's.
  std::string sql =
      "SELECT DISTINCT q.ProgrGiustificativo, q.TipoGiustif, q.Descr, q.NumFattura, q.Data, "
      "q.Riferimento, q.PartnerCodFiscale, q.PartnerDenom, q.NumPratica "
      "FROM CorsiPartnerDaControllare c INNER JOIN QryRiepilogo q "
      "ON c.IdAttivita = q.IdAttivita AND c.CodFiscale = q.PartnerCodFiscale";
  // An empty dossier number drops the filter, so every dossier is listed; ?1 then does not exist
  // and must not be bound.
  if (!numPratica.empty()) sql += " WHERE q.NumPratica = ?1";
  sql += " ORDER BY q.NumPratica, q.ProgrGiustificativo, q.TipoGiustif";
  db::Statement lettura = connessione.prepare(sql);
  if (!numPratica.empty()) lettura.bind(1, Variant(numPratica));
  // NumPratica (column 8) comes first, and TipoGiustif (column 1) is never printed: it only keeps
  // DISTINCT rows apart and takes part in the ordering.
  return elenco(lettura, kIntestazionePartner, {8, 0, 2, 3, 4, 5, 6, 7});
}

std::string TestoVariazioniDeleghe(db::Connection& connessione, const std::string& numPratica) {
  db::Statement lettura = connessione.prepare(
      "SELECT IdAttivita, CodVoceSpesa, CodSottoVoceSpesa FROM GiustifCorsi WHERE " +
      std::string(CondizioneQuoteSenzaDelega) +
      " ORDER BY IdAttivita, CodVoceSpesa, CodSottoVoceSpesa");
  // CondizioneQuoteSenzaDelega always holds ?1, so it is bound even when the dossier number is
  // empty.
  lettura.bind(1, Variant(numPratica));
  return elenco(lettura, kIntestazioneDeleghe, {0, 1, 2});
}

void ScriviFileVariazioni(const fs::path& cartella, const std::string& nome,
                          const std::string& testo) {
  // The old file is looked up before writing; searched afterwards without regard to case, the
  // lookup could return the new file itself.
  const std::optional<fs::path> vecchio = text::findFileNoCase(cartella, nome);
  const fs::path percorso = cartella / nome;
  std::error_code ec;
  if (testo.empty()) {
    // remove answers false both for a file already gone (ec clear) and for a real failure (ec
    // set), and only the second raises.
    if (vecchio && !fs::remove(*vecchio, ec) && ec) raise(errors::PermissionDenied);
    return;
  }
  // The new report takes the name the message gives; an old one spelt in another case
  // goes only once the new one is whole.
  text::writeAllText(percorso, testo + text::CRLF);
  // Where names ignore case, the old file may be the very file just written; the equivalence test
  // keeps that file from being deleted. A failure to remove here is ignored.
  if (vecchio && !fs::equivalent(*vecchio, percorso, ec)) fs::remove(*vecchio, ec);
}

std::string ScriviVariazioniPartner(db::Connection& connessione, const fs::path& cartella,
                                    const std::string& numPratica) {
  std::string testo;
  try {
    // This check comes before any file is touched, so a first download leaves an existing report
    // as it is.
    if (!db::tableExists(connessione, "CorsiPartnerDaControllare")) return "";
  } catch (const std::exception&) {
    SegnalaErroreCaricamento();
    return "";
  }
  try {
    db::Transaction transazione(connessione);
    VerificaPartnerDaControllare(connessione, "");
    // The commit is reached only when the re-check returns. A failure goes to the handler below,
    // which reports it and lets the listing run on the data as it stands.
    transazione.commit();
  } catch (const std::exception&) {
    SegnalaErroreCaricamento();
  }
  try {
    testo = TestoVariazioniPartner(connessione, numPratica);
  } catch (const std::exception&) {
    SegnalaErroreCaricamento();
    return "";
  }
  try {
    ScriviFileVariazioni(cartella, NomeReportVariazioniPartner(numPratica), testo);
  } catch (const std::exception&) {
    SegnalaErroreCaricamento();
  }
  // The list is answered even when the file step failed, so the caller can still show it.
  return testo;
}

// Unlike the partner report, there is no table check and no re-check: the listing reads
// GiustifCorsi and CorsiVociDelega directly.
std::string ScriviVariazioniDeleghe(db::Connection& connessione, const fs::path& cartella,
                                    const std::string& numPratica) {
  std::string testo;
  try {
    testo = TestoVariazioniDeleghe(connessione, numPratica);
  } catch (const std::exception&) {
    SegnalaErroreCaricamento();
    return "";
  }
  try {
    ScriviFileVariazioni(cartella, NomeReportVariazioniDeleghe(numPratica), testo);
  } catch (const std::exception&) {
    SegnalaErroreCaricamento();
  }
  return testo;
}

}  // namespace vordan::dossiers
