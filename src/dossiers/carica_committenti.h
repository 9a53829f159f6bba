#pragma once
// The client companies of one dossier, as the client-company service delivers
// them: four files in the program folder (CorsiCodPercorso.txt,
// AziendeCorsi.txt, Caratteristiche.txt, Verbali.txt), of which only
// AziendeCorsi.txt is read, into the table AziendeCorsi; and the mark in
// ScaricoAziendeCorsi that says the dossier's client companies are loaded.
//
// The load of AziendeCorsi.txt is one transaction: the dossier's rows are
// deleted and the file's lines added together, so a file that fails leaves the
// table as it was.
#include <filesystem>
#include <string>
#include <string_view>

namespace vordan::db {
class Connection;
}

namespace vordan::dossiers {

// The dossier whose client companies are loaded: the key that the activities
// loader left (number, management year, directive code).
struct PraticaCommittenti {
  std::string numPratica;
  std::string annGest;
  int codDiret = 0;
};

// Where the download form shows the load: its two status labels and its
// progress bar.
class AvanzamentoCommittenti {
 public:
  virtual ~AvanzamentoCommittenti() = default;
  virtual void mostraInformazione(std::string_view testo) = 0;  // LblInf
  virtual void mostraStato(std::string_view testo) = 0;         // LblInf2, redrawn at once
  virtual int massimoBarra() const = 0;                         // PrgBar
  virtual int valoreBarra() const = 0;
  virtual void impostaBarra(int valore) = 0;
};

// The outcome of one load of AziendeCorsi.txt; on failure the trapped error.
struct EsitoAziendeCorsi {
  bool riuscito = true;
  long numeroErrore = 0;
  std::string descrizione;
  explicit operator bool() const { return riuscito; }
};

// Replaces the client companies of `numPratica` (every activity, every year)
// with the lines of `file`. Blank lines carry no company and are skipped. Any
// failure (a value its column refuses, a duplicate key, the file) is trapped:
// the table is left as it was and the error is answered.
EsitoAziendeCorsi AggAziendeCorsi(db::Connection &connessione, const std::filesystem::path &file,
                                  std::string_view numPratica,
                                  AvanzamentoCommittenti *avanzamento = nullptr);

// Checks that the four files lie in `cartella` (names without regard to case)
// and loads AziendeCorsi.txt. A missing file: false, nothing said, nothing
// moved. A failed load: the message, the four files moved into BAD as .bad,
// false. A load that succeeded: AziendeCorsi.txt moved to
// CARICATI/AziendeCorsi.car, the other three deleted, true. File actions that
// fail raise to the caller.
bool CaricaAziendeCommittenti(db::Connection &connessione, const std::filesystem::path &cartella,
                              const PraticaCommittenti &pratica,
                              AvanzamentoCommittenti *avanzamento = nullptr);

// Records (caricati) or clears the mark of the dossier in ScaricoAziendeCorsi.
void AllineaScaricoAziendeCorsi(db::Connection &connessione, const PraticaCommittenti &pratica,
                                bool caricati);

// What the download does once the service's bundle is split: loads the files
// and records or clears the mark with the outcome, which it answers.
bool CaricaCommittentiScaricati(db::Connection &connessione, const std::filesystem::path &cartella,
                                const PraticaCommittenti &pratica,
                                AvanzamentoCommittenti *avanzamento = nullptr);

}  // namespace vordan::dossiers
