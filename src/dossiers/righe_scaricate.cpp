// Reading a downloaded file whole before its load starts, so that a bad line is found
// before any table is touched, and the filing of the file once the load is decided.
#include "dossiers/righe_scaricate.h"

#include <algorithm>
#include <charconv>

#include "core/errore_intercettato.h"
#include "core/record.h"
#include "core/resoconti.h"
#include "core/sposta_file.h"
#include "core/testo_esterno.h"
#include "dossiers/report_variazioni.h"
#include "platform/db/errors.h"
#include "platform/forms/runtime.h"
#include "platform/text/runtime_error.h"
#include "platform/text/textfile.h"
#include "platform/text/trim.h"

namespace vordan::dossiers {

namespace fs = std::filesystem;

namespace {

// The fields a parsed line holds: each is written between two "#", and a field cannot
// hold a "#" of its own.
std::size_t campiPresenti(std::string_view riga) {
  // "#a##b#" holds four "#", so it counts as two fields. An odd count rounds down, so a lone "#"
  // adds no field.
  return static_cast<std::size_t>(std::count(riga.begin(), riga.end(), '#')) / 2;
}

}  // namespace

void RilanciaConRiga(const RuntimeError& errore, const RigaScaricata& riga) {
  // The message becomes, for example, the description, CR LF, then "Riga 7: " and the shown text
  // of that line.
  throw RuntimeError(errore.number(), errore.description() + "\r\nRiga " +
                                          std::to_string(riga.numero) + ": " +
                                          TestoEsternoMostrato(riga.testo));
}

std::vector<RigaScaricata> LeggiRigheScaricate(const fs::path& file, std::size_t campiAttesi) {
  std::vector<RigaScaricata> righe;
  text::TextReader lettore(file);
  CampiRecord campi;
  // Blank lines are counted too, so the number is the line's place in the file and not its place
  // among the records.
  long numero = 0;
  while (!lettore.eof()) {
    const std::string letta = lettore.readLine();
    ++numero;
    const std::string_view ripulita = text::trimBlanks(letta);
    // A blank line (a file closed by an empty line) carries nothing.
    if (ripulita.empty()) continue;
    // The line is built before parsing so that a failure can name it.
    RigaScaricata riga{numero, std::string(ripulita), {}};
    try {
      ScomponiRecord(ripulita, campi);
      // The count comes from the "#" of the text, not from campi, which is reused from line to
      // line.
      if (campiPresenti(ripulita) < campiAttesi)
        throw db::makeError(db::errors::InvalidArgument, {},
                            "Campi attesi: " + std::to_string(campiAttesi) + ".");
    } catch (const RuntimeError& errore) {
      // RilanciaConRiga never returns, so a refused line never reaches the copy below.
      RilanciaConRiga(errore, riga);
    }
    // Only the first campiAttesi fields are kept; the check above guarantees the line has at least
    // that many.
    riga.campi.assign(campi.begin(), campi.begin() + static_cast<std::ptrdiff_t>(campiAttesi));
    righe.push_back(std::move(riga));
  }
  return righe;
}

std::int64_t NumeroIntero(std::string_view campo, std::string_view colonna) {
  std::string_view testo = text::trimBlanks(campo);
  // std::from_chars does not accept a leading "+". " +42 " gives 42, while "4x" fails because
  // parsing stops before the end, and a value beyond int64 fails as out of range.
  if (!testo.empty() && testo.front() == '+') testo.remove_prefix(1);
  std::int64_t valore = 0;
  const auto [fine, esito] = std::from_chars(testo.data(), testo.data() + testo.size(), valore);
  if (testo.empty() || esito != std::errc() || fine != testo.data() + testo.size())
    throw db::makeError(db::errors::ConversionError, std::string(colonna));
  return valore;
}

void SegnalaErroreCaricamento() {
  MostraErrore(erroreCorrente(), "Errore");
}

bool RiprovaCaricamento() {
  // Outside debug mode it answers false without showing anything, so a failed load is given up at
  // once.
  return ModalitaDebug() &&
         forms::MsgBox("resume", forms::Buttons::RetryCancel, forms::Icon::None, "Errore") ==
             forms::Answer::Retry;
}

void ArchiviaScartato(const fs::path& file, const std::string& nome) {
  try {
    SpostaFile(file, file.parent_path() / "CAR" / (nome + ".bad"), text::Links::Replace);
  } catch (const std::exception&) {
    SegnalaErroreCaricamento();
  }
}

bool ArchiviaCaricato(const fs::path& file, const std::string& nome) {
  try {
    SpostaFile(file, file.parent_path() / "CAR" / (nome + ".car"), text::Links::Replace);
    return true;
  } catch (const std::exception&) {
    SegnalaErroreCaricamento();
    return false;
  }
}

bool EseguiControlloFileScaricato(const fs::path& cartella,
                                  const ControlloFileScaricato& controllo) {
  // A file not found keeps its exact name, so the read below raises the missing-file failure and
  // the normal refusal path runs.
  const fs::path file =
      text::findFileNoCase(cartella, controllo.file).value_or(cartella / controllo.file);
  std::string elenco;
  for (;;) {
    try {
      // Each attempt rereads the file from the start. applica runs only once every line has
      // passed, and a failure inside applica is retried the same way.
      elenco = controllo.applica(LeggiRigheScaricate(file, controllo.campiAttesi));
      break;
    } catch (const std::exception&) {
      SegnalaErroreCaricamento();
    }
    if (!RiprovaCaricamento()) {
      ArchiviaScartato(file, controllo.archivio);
      return false;
    }
  }
  // The report is written and the user warned even when the filing fails; only the return value
  // carries that failure.
  const bool archiviato = ArchiviaCaricato(file, controllo.archivio);
  try {
    ScriviFileVariazioni(cartella, controllo.nomeReport, elenco);
  } catch (const std::exception&) {
    SegnalaErroreCaricamento();
  }
  if (!elenco.empty()) controllo.avvisa(elenco);
  return archiviato;
}

}  // namespace vordan::dossiers
