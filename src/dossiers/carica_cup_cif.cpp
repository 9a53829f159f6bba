// The CUP-code and CIF-choice loaders: each file in one transaction, the failure reported
// after the rollback, so the message always speaks of tables left as they were.
#include "dossiers/carica_cup_cif.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/cartella_programma.h"
#include "core/conversioni.h"
#include "core/errore_intercettato.h"
#include "core/record.h"
#include "core/sposta_file.h"
#include "dossiers/righe_scaricate.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/forms/runtime.h"
#include "platform/text/runtime_error.h"
#include "platform/text/textfile.h"
#include "platform/text/trim.h"

namespace vordan::dossiers {

namespace fs = std::filesystem;

namespace {

// One line of the file: its number (from 1), its trimmed text and its fields.
struct RecordLetto {
  long numero = 0;
  std::string testo;
  CampiRecord campi;
};

// A failure on a line raised again naming it, so that the file can be put right.
template <class Passo>
void sullaRiga(const RecordLetto& record, Passo passo) {
  try {
    passo();
  } catch (const RuntimeError& errore) {
    RilanciaConRiga(errore, RigaScaricata{record.numero, record.testo, {}});
  }
}

// Every line of the file, trimmed and parsed; a missing file raises 53.
std::vector<RecordLetto> leggiRecord(const fs::path& file) {
  std::vector<RecordLetto> record;
  text::TextReader lettore(file);
  while (!lettore.eof()) {
    RecordLetto& letto = record.emplace_back();
    letto.numero = static_cast<long>(record.size());
    letto.testo = std::string(text::trimBlanks(lettore.readLine()));
    sullaRiga(letto, [&] { ScomponiRecord(letto.testo, letto.campi); });
  }
  return record;
}

// The activity key of a line: a whole number, blanks around allowed. Anything else cannot
// name an activity, and is refused rather than read as a condition of its own.
std::int64_t chiaveAttivita(std::string_view campo) {
  std::string_view testo = text::trimBlanks(campo);
  if (!testo.empty() && testo.front() == '+') testo.remove_prefix(1);
  std::int64_t valore = 0;
  const auto [fine, esito] = std::from_chars(testo.data(), testo.data() + testo.size(), valore);
  if (testo.empty() || esito != std::errc() || fine != testo.data() + testo.size())
    throw db::makeError(db::errors::InvalidArgument, {},
                        "Criterio non valido: IdAttivita=" + std::string(campo));
  return valore;
}

void scriviCodiciCUP(db::Connection& connessione, const std::vector<RecordLetto>& record) {
  db::Transaction transazione(connessione);
  // The database converts the operation id as a Long and refuses what does not fit the
  // columns (an empty id, a CUP code longer than 15 characters).
  auto aggiorna = connessione.prepare(
      "UPDATE Corsi SET IdOperazione = ?2, denOperazione = ?3, CodiceCUP = ?4 "
      "WHERE IdAttivita = ?1");
  for (const RecordLetto& letto : record) {
    sullaRiga(letto, [&] {
      const CampiRecord& campi = letto.campi;
      aggiorna.reset();
      aggiorna.bind(1, Variant(chiaveAttivita(campi[0])));
      aggiorna.bind(2, Variant(campi[2]), db::JetType::Long);
      aggiorna.bind(3, Variant(campi[3]));
      aggiorna.bind(4, Variant(campi[4]));
      while (aggiorna.step()) {
      }
    });
  }
  transazione.commit();
}

// The row the choice is kept in: the first operator by key.
struct RigaOperatore {
  Variant gruppo, operatore;
  std::string scelta;  // Null reads as ""
};

RigaOperatore primaRigaOperatore(db::Connection& connessione) {
  auto lettura = connessione.prepare(
      "SELECT GrupOpe, Operatore, ForfaitCIF FROM Operatore ORDER BY GrupOpe, Operatore");
  if (!lettura.step()) throw db::makeError(db::errors::NoCurrentRecord);
  return {lettura.column(0), lettura.column(1), ConvertiInTesto(lettura.column(2), "str")};
}

// Applies the choices in turn to the first row of Operatore; the number of lines whose
// choice differs from the stored one. The row is read only when a line carries a choice,
// so a file without one never needs an operator.
int applicaSceltaCIF(db::Connection& connessione, const std::vector<RecordLetto>& record) {
  db::Transaction transazione(connessione);
  std::optional<RigaOperatore> riga;
  int incoerenze = 0;
  for (const RecordLetto& letto : record) {
    const std::string& scelta = letto.campi[2];
    if (scelta.empty()) continue;
    sullaRiga(letto, [&] {
      if (!riga) riga = primaRigaOperatore(connessione);
      if (riga->scelta.empty()) {
        connessione.execute(
            "UPDATE Operatore SET ForfaitCIF = ?1 WHERE GrupOpe = ?2 AND Operatore = ?3",
            {scelta, riga->gruppo, riga->operatore});
        riga->scelta = scelta;
      } else if (scelta != riga->scelta) {
        ++incoerenze;
      }
    });
  }
  transazione.commit();
  return incoerenze;
}

void avvisaIncoerenza() {
  forms::MsgBox(
      "ATTENZIONE: è stata riscontrata incoerenza tra il valore della scelta effattuata in "
      "merito alla modalità di gestione a Forfait dei costi indiretti di funzionamento.\r\n"
      "Contattare l'assistenza tecnica riportando questo messaggio.)",
      forms::Buttons::OK, forms::Icon::Information,
      "Incoerenza nelle impostazioni di gestione CIF.");
}

// A failed move to the reject name is reported too: the download goes on regardless.
void scarta(const fs::path& file, const fs::path& cartellaCar) {
  try {
    SpostaFile(file, cartellaCar / "OperForfaitCIF.bad", text::Links::Replace);
  } catch (const std::exception&) {
    SegnalaErroreCaricamento();
  }
}

}  // namespace

bool CaricaCodiceCUP(db::Connection& connessione, const fs::path& file) {
  try {
    scriviCodiciCUP(connessione, leggiRecord(file));
    std::error_code ec;
    if (!fs::remove(file, ec) && ec) raise(errors::PermissionDenied);
    return true;
  } catch (const std::exception&) {
    SegnalaErroreCaricamento();
    return false;
  }
}

namespace {

// The lines the loader applies: all of them, or the first only (a file without any line
// then fails as a read past its end).
std::vector<RecordLetto> righeSceltaCIF(const fs::path& file, RigheSceltaCIF righe) {
  std::vector<RecordLetto> record = leggiRecord(file);
  if (righe == RigheSceltaCIF::Prima) {
    if (record.empty()) raise(errors::InputPastEndOfFile);
    record.resize(1);
  }
  return record;
}

}  // namespace

bool CaricaOperForfaitCIF(db::Connection& connessione, const fs::path& file, RigheSceltaCIF righe) {
  const fs::path cartellaCar = file.parent_path() / "CAR";
  int incoerenze = 0;
  try {
    incoerenze = applicaSceltaCIF(connessione, righeSceltaCIF(file, righe));
  } catch (const std::exception&) {
    SegnalaErroreCaricamento();
    scarta(file, cartellaCar);
    return false;
  }
  for (int i = 0; i < incoerenze; ++i) avvisaIncoerenza();
  try {
    SpostaFile(file, cartellaCar / "OperForfaitCIF.car", text::Links::Replace);
    return true;
  } catch (const std::exception&) {
    SegnalaErroreCaricamento();
    scarta(file, cartellaCar);
    return false;
  }
}

bool CaricaCodiceCUP(db::Connection& connessione) {
  return CaricaCodiceCUP(connessione, fileNelProgramma("CodiceCUP.txt"));
}

bool CaricaOperForfaitCIF(db::Connection& connessione) {
  return CaricaOperForfaitCIF(connessione, fileNelProgramma("OperForfaitCIF.txt"));
}

}  // namespace vordan::dossiers
