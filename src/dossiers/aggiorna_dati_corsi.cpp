// The working list of the course-data refresh and the load of one dossier's reply.
#include "dossiers/aggiorna_dati_corsi.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <system_error>

#include "core/record.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/text/runtime_error.h"
#include "platform/text/textfile.h"
#include "platform/text/trim.h"

namespace vordan::dossiers {

namespace fs = std::filesystem;

namespace {

// Reads the whole file before anything is written, skipping blank lines, and splits each other
// line into fields with ScomponiRecord; a file of only blank lines gives an empty list.
std::vector<CampiRecord> leggiRighe(const fs::path& file) {
  std::vector<CampiRecord> righe;
  text::TextReader lettore(file);
  while (!lettore.eof()) {
    const std::string riga = lettore.readLine();
    const std::string_view ripulita = text::trimBlanks(riga);
    // A blank line (the end of a bundle's file) carries no activity.
    if (ripulita.empty()) continue;
    righe.emplace_back();
    ScomponiRecord(ripulita, righe.back());
  }
  return righe;
}

// A field that goes into a numeric column: a whole number, blanks around allowed.
// Anything else would have become part of the statement; here it fails the dossier.
std::int64_t numeroIntero(const std::string& campo, const char* colonna, const char* file) {
  std::string_view testo = text::trimBlanks(campo);
  // std::from_chars accepts a leading minus but not a plus, so one plus sign is dropped first: "
  // +42 " gives 42, while "", "+", "4x" and a number beyond 64 bits all throw.
  if (!testo.empty() && testo.front() == '+') testo.remove_prefix(1);
  std::int64_t valore = 0;
  const auto [fine, esito] = std::from_chars(testo.data(), testo.data() + testo.size(), valore);
  if (testo.empty() || esito != std::errc() || fine != testo.data() + testo.size())
    throw RuntimeError(errors::TypeMismatch, std::string("Il campo ") + colonna + " di " + file +
                                                 " non è un numero intero: \"" + campo + "\"");
  return valore;
}

// Field 0 selects the row, field 1 becomes CodPercorso as a whole number and field 2 is stored as
// text in TipoRapporto; an IdAttivita that Corsi lacks updates no row.
void scriviPercorsiRapporti(db::Connection& connessione, const std::vector<CampiRecord>& righe) {
  auto aggiorna = connessione.prepare(
      "UPDATE Corsi SET CodPercorso = ?2, TipoRapporto = ?3 WHERE IdAttivita = ?1");
  for (const CampiRecord& campi : righe) {
    aggiorna.execute({Variant(numeroIntero(campi[0], "IdAttivita", FilePercorsoRapporto)),
                      Variant(numeroIntero(campi[1], "CodPercorso", FilePercorsoRapporto)),
                      Variant(campi[2])});
  }
}

// Field 0 selects the row, field 4 is the CUP code, field 2 the operation number and field 3 its
// description; field 1 is not read.
void scriviCodiciCUP(db::Connection& connessione, const std::vector<CampiRecord>& righe) {
  auto aggiorna = connessione.prepare(
      "UPDATE Corsi SET CodiceCup = ?2, IdOperazione = ?3, denOperazione = ?4 "
      "WHERE IdAttivita = ?1");
  for (const CampiRecord& campi : righe) {
    aggiorna.execute({Variant(numeroIntero(campi[0], "IdAttivita", FileCodiceCUP)),
                      Variant(campi[4]),
                      Variant(numeroIntero(campi[2], "IdOperazione", FileCodiceCUP)),
                      Variant(campi[3])});
  }
}

}  // namespace

std::vector<std::string> PraticheDaAggiornare() {
  const StatoGlobale& s = stato();
  // The list without path code is used only when its first entry is non-empty, so a list opening
  // with "" falls back to the Corsi list; either copy stops at the first empty entry, so {"P1",
  // "P2", "", "P3"} gives P1 and P2.
  const bool senzaPercorso =
      !s.gPraticheSenzaPercorso.empty() && !s.gPraticheSenzaPercorso.front().empty();
  const std::vector<std::string>& elenco =
      senzaPercorso ? s.gPraticheSenzaPercorso : s.gPraticheCorsi;
  std::vector<std::string> pratiche;
  for (const std::string& pratica : elenco) {
    if (pratica.empty()) break;
    pratiche.push_back(pratica);
  }
  return pratiche;
}

bool CaricaDatiCorsiAggiornati(db::Connection& connessione, const fs::path& cartella) {
  const std::optional<fs::path> percorsi = text::findFileNoCase(cartella, FilePercorsoRapporto);
  const std::optional<fs::path> cup = text::findFileNoCase(cartella, FileCodiceCUP);
  if (!percorsi || !cup) return false;
  const std::vector<CampiRecord> righePercorsi = leggiRighe(*percorsi);
  const std::vector<CampiRecord> righeCUP = leggiRighe(*cup);
  {
    db::Transaction transazione(connessione);
    scriviPercorsiRapporti(connessione, righePercorsi);
    scriviCodiciCUP(connessione, righeCUP);
    transazione.commit();
  }
  // The files are removed only after the commit, so a throw from the writes leaves both in place.
  text::removeFile(*percorsi);
  text::removeFile(*cup);
  return true;
}

void RimuoviDatiCorsiPrecedenti(const fs::path& cartella) {
  // The lookup repeats until no name matches in any case, so two copies differing only in case are
  // both removed.
  for (const char* nome : {FilePercorsoRapporto, FileCodiceCUP})
    while (const auto vecchio = text::findFileNoCase(cartella, nome)) text::removeFile(*vecchio);
}

// Only rows whose TipoRapporto equals '' change; a Null type matches neither comparison, so it is
// not changed and does not mark its dossier. Dossier P with types 'AP' and '' gets 'ZZ' and 0 on
// the second row, while a dossier whose types are all '' is untouched.
void SegnaRapportiVuoti(db::Connection& connessione) {
  connessione.execute(
      "UPDATE Corsi SET TipoRapporto = 'ZZ', CodPercorso = 0 WHERE TipoRapporto = '' AND "
      "NumPratica IN (SELECT NumPratica FROM Corsi WHERE TipoRapporto <> '')");
}

}  // namespace vordan::dossiers
