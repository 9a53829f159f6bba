/*
 * Writes one dossier's export file. It builds the dossier's work tables in a transaction, picks
 * the file name, asks before replacing an existing file, then writes every record into a temporary
 * file that replaces the target. The work tables are dropped whether the export succeeds, is
 * refused or fails, and each error is shown here, so the caller only receives the file name or "".
 * The two layouts differ only in which writers produce records B to H.
 */
#include "transmission/crea_file.h"

#include <cerrno>
#include <vector>

#include "core/errore_intercettato.h"
#include "platform/db/connection.h"
#include "platform/forms/runtime.h"
#include "platform/text/atomic_replace.h"
#include "platform/text/crlf.h"
#include "platform/text/textfile.h"
#include "platform/text/runtime_error.h"
#include "transmission/errore_export.h"
#include "transmission/file_export.h"
#include "transmission/nome_file.h"
#include "transmission/record_busta.h"
#include "transmission/record_documenti.h"
#include "transmission/record_note.h"
#include "transmission/record_quote.h"
#include "transmission/record_sede.h"
#include "transmission/tabelle_export.h"

namespace vordan::transmission {

namespace {

using text::CRLF;

// One line per work table with its record count, shown in developer mode.
std::string contoTabelle(db::Connection& conn) {
  std::string testo;
  for (const auto& [tabella, numero] : ConteggiExport(conn))
    testo += tabella + " - numero record = " + std::to_string(numero) + CRLF;
  return testo;
}

// Step 1: the work tables of the dossier, built whole or not at all.
void preparaTabelle(db::Connection& conn, const ChiavePratica& chiave, bool sviluppo) {
  std::vector<std::string> conteggi;
  {
    // The drop, the check, the creation and the de-duplication run in one transaction committed at
    // the end.
    db::Transaction tx(conn);
    // Tables left by an earlier run that failed to drop them go first.
    EliminaTabelleExport(conn);
    // A dossier with no Corsi row stops with ErroreExport before any table is made.
    if (conn.scalar("SELECT 1 FROM Corsi WHERE NumPratica = ?1 LIMIT 1", {chiave.numPratica})
            .isNull())
      throw ErroreExport(MsgPraticaAssente1 + chiave.numPratica + MsgPraticaAssente2,
                         "Esportazione", forms::Icon::Exclamation);
    CreaTabelleExport(conn, chiave.numPratica);
    // Counts are taken before and after EliminaDoppiExport, so the pair shows what the
    // de-duplication removed.
    if (sviluppo) conteggi.push_back(contoTabelle(conn));
    EliminaDoppiExport(conn);
    if (sviluppo) conteggi.push_back(contoTabelle(conn));
    tx.commit();
  }
  // The counts are shown only after the commit, so no message box waits inside the transaction.
  for (const auto& testo : conteggi) forms::MsgBox(testo);
}

void scriviRecord(db::Connection& conn, FileExport& file, const ChiavePratica& chiave,
                  const ContestoExport& contesto, Layout layout) {
  const bool completo = layout == Layout::Trasmissione;
  // Z, A and the closing record are the same in both layouts, while B to H use the _PF writers for
  // the pro-forma. Records are written in the order Z, A, B, D, C, E, F, G, H, end.
  ScriviRecordZ(file, chiave);
  ScriviRecordA(conn, file, chiave, contesto);
  completo ? ScriviRecordB(conn, file) : ScriviRecordB_PF(conn, file);
  completo ? ScriviRecordD(conn, file) : ScriviRecordD_PF(conn, file);
  completo ? ScriviRecordC(conn, file, contesto.direttivaMultiop)
           : ScriviRecordC_PF(conn, file, contesto.direttivaMultiop);
  completo ? ScriviRecordE(conn, file) : ScriviRecordE_PF(conn, file);
  completo ? ScriviRecordF(conn, file) : ScriviRecordF_PF(conn, file);
  completo ? ScriviRecordG(conn, file) : ScriviRecordG_PF(conn, file);
  completo ? ScriviRecordH(conn, file) : ScriviRecordH_PF(conn, file);
  ScriviRecordFine(file);
}


bool sovrascrittura(const std::filesystem::path& percorso) {
  std::error_code ec;
  // With no regular file at the path there is nothing to ask, so writing goes ahead.
  if (!std::filesystem::is_regular_file(percorso, ec)) return true;
  return forms::MsgBox(std::string("Esiste già un file ") + percorso.string() + " nella cartella " +
                           CRLF + CRLF + "sovrascriverlo?",
                       forms::Buttons::YesNo, forms::Icon::None, TitoloSovrascrittura) ==
         forms::Answer::Yes;
}

// An export killed while writing leaves its temporary file beside the name it was writing.
// The next export takes a new number, so a new name, and its own replacement never meets
// that file: the temporaries of earlier exports in the folder that no writer holds any
// more go first.
void rimuoviExportAbbandonati(const std::filesystem::path& cartella) {
  std::vector<std::string> destinazioni;
  std::error_code ec;
  // The error_code form makes an unreadable folder end the scan without throwing.
  for (std::filesystem::directory_iterator voce(cartella, ec), fine; !ec && voce != fine; voce.increment(ec)) {
    const std::string nome = voce->path().filename().string();
    const std::size_t segno = nome.rfind(".tmp");
    // A temporary is "." + target + ".tmp…". For example ".A.tmp" gives the target "A", and segno
    // < 2 rejects names with an empty target.
    if (nome.front() != '.' || segno == std::string::npos || segno < 2) continue;
    std::string destinazione = nome.substr(1, segno - 1);
    // Only targets that NomeDiFileExport accepts are cleaned. They are collected first and removed
    // after the scan, so the folder does not change while it is iterated.
    if (NomeDiFileExport(destinazione)) destinazioni.push_back(std::move(destinazione));
  }
  for (const std::string& destinazione : destinazioni) text::removeAbandonedTemporaries(cartella / destinazione);
}

// The tables go also after a failure; should dropping them fail too, the next run drops
// them before anything else.
void eliminaTabelleDopoErrore(db::Connection& conn) {
  try {
    // A closed connection has nothing to drop. Any std::exception is swallowed so that the
    // original error is still the one shown.
    if (conn.isOpen()) EliminaTabelleExport(conn);
  } catch (const std::exception&) {
  }
}

}  // namespace

std::string CreaFileExport(db::Connection& conn, const ChiavePratica& chiave,
                           const ContestoExport& contesto, const std::filesystem::path& cartella,
                           Layout layout) {
  try {
    preparaTabelle(conn, chiave, contesto.sviluppo);
    const NomeFileExport nome = NomeFile(conn, chiave, layout);
    const auto percorso = cartella / nome.nome;
    // If the user refuses the replacement, the tables are dropped and "" is returned with no
    // further message.
    if (!sovrascrittura(percorso)) {
      EliminaTabelleExport(conn);
      return {};
    }
    rimuoviExportAbbandonati(cartella);
    std::vector<std::string> avvisi;
    const std::error_code ec =
        text::replaceFileWith(percorso, [&](const std::filesystem::path& temporaneo) {
          FileExport file(temporaneo, nome.numInstall);
          scriviRecord(conn, file, chiave, contesto, layout);
          file.chiudi();
          avvisi = file.avvisi();
          return std::error_code();
        }, text::Links::Follow);
    // A failed replacement raises, which reaches the catch-all below, where the tables are dropped
    // and the error is shown.
    if (ec) text::raiseFileError(ec.value(), percorso, false);
    EliminaTabelleExport(conn);
    // Warnings about substituted characters are shown after the file is in place, and the export
    // still succeeds.
    if (!avvisi.empty()) {
      std::string testo = std::string(MsgCaratteriSostituiti) + CRLF;
      for (const auto& riga : avvisi) testo += riga + CRLF;
      forms::MsgBox(testo, forms::Buttons::OK, forms::Icon::Exclamation, "Esportazione");
    }
    return nome.nome;
  } catch (const ErroreExport& e) {
    eliminaTabelleDopoErrore(conn);
    forms::MsgBox(e.messaggio(), forms::Buttons::OK, e.icona(), e.titolo());
  } catch (...) {
    const ErroreIntercettato errore = erroreCorrente();
    eliminaTabelleDopoErrore(conn);
    forms::MsgBox(std::to_string(errore.numero) + " - " + errore.descrizione);
  }
  return {};
}

std::string CreaFileTrasmissione(db::Connection& conn, const ChiavePratica& chiave,
                                 const ContestoExport& contesto,
                                 const std::filesystem::path& cartella) {
  return CreaFileExport(conn, chiave, contesto, cartella, Layout::Trasmissione);
}

std::string CreaFileProForma(db::Connection& conn, const ChiavePratica& chiave,
                             const ContestoExport& contesto, const std::filesystem::path& cartella) {
  return CreaFileExport(conn, chiave, contesto, cartella, Layout::ProForma);
}

}  // namespace vordan::transmission
