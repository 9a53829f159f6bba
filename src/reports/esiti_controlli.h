#pragma once
// The outcome of the offices' checks on a dossier's expense documents: the request to the
// administration's service GIUST_NON_AMMISSIBILI, what its reply means, and the load of the
// file GiustificativiControllati.tx1 that the reply bundle brings into the admissibility
// columns of ElencoGiustif (Ammissibile, AmmissibileNote, Verificato). The register of
// expense documents runs them from its hidden command; everything here is plain logic
// over a connection, a transfer control and a file.
#include <filesystem>
#include <functional>
#include <string>

#include "core/record.h"

namespace vordan {
namespace db {
class Connection;
}
namespace transfer {
class TransferControl;
}
struct StatoRichiesta;
}  // namespace vordan

namespace vordan::reports {

// The outcome texts of the download (the register tells the user from them).
inline constexpr const char* EsitoNessunCampione = "Nessun campione definito e valutato";
inline constexpr const char* EsitoCaricamentoFallito = "CaricamentoFallito";
inline constexpr const char* EsitoScaricoFallito = "ScaricoFallito";
inline constexpr const char* EsitoAcquisizioneFallita = "AcquisizioneFallita";
// "Caricamento Effettuato: il numero giustificativi NON-Ammissibili è pari a <n>".
std::string EsitoCaricamentoEffettuato(long variati);

// Work files of the program folder.
inline constexpr const char* FileRispostaEsiti = "tmpFiles.tx1";
inline constexpr const char* FileGiustificativiControllati = "GiustificativiControllati.tx1";
// Where the file goes after its load, under the program folder.
inline constexpr const char* FileEsitiCaricati = "CAR/GiustificativiControllati.CAR";
inline constexpr const char* FileEsitiScartati = "CAR/GiustificativiControllati.BAD";

// The request: where the POST goes and its body. In production the POST goes to the bridge
// (SERVIZIOPONTE of CONNESSIONE) with the service's address in front of the parameters;
// the test service (section scaricoTEST) is posted to directly.
struct RichiestaEsiti {
  std::string indirizzo;
  std::string corpo;
};

// Reads the addresses from the settings file and sets gServizioURL, gCorpoRichiesta and, in
// production, gPercorsoServizio. The service is asked by dossier alone: no operator, no
// identity token.
RichiestaEsiti ComponiRichiestaEsiti(const std::string& numPratica, bool prova);

enum class RispostaEsiti {
  NessunCampione,  // the offices have defined and evaluated no sample for the dossier
  Pacchetto,       // a reply bundle to split
  PaginaErrore,    // an HTML page from the server
  Errore,          // an error text, or a transfer that did not complete
};

// A reply is good when the transfer completed and it holds no HTML ("<h", "<H"), no
// "ERRORE:" in any letter case and no "ERRORE nel collegamento"; a good one holding
// "NESSUN PERIODO STAMPATO" says there is no sample.
RispostaEsiti ClassificaRispostaEsiti(const StatoRichiesta& stato);

// What the load made of the file.
struct CaricamentoEsiti {
  bool riuscito = false;
  long variati = 0;      // documents whose Ammissibile changed
  long esaminati = 0;    // record lines read
  long nonTrovati = 0;   // lines whose document is not in the database (skipped)
  std::string errore;    // why the load failed, for the user
};

// Whether the document numbered by field 0 is the one fields 1 to 6 describe (the
// register's LeggiDatiGiustificativo, bound to its connection).
using DocumentoConcorde = std::function<bool(const CampiRecord& campi)>;

// The next free document number (the register's CalcolaProssimoProgressivo, bound to its
// connection): the number of a developer's test document.
using ProssimoNumero = std::function<std::string()>;

// Loads the file `file` into ElencoGiustif in ONE transaction: for each record line the
// document is found by number when fields 1 to 6 agree with the stored one, otherwise by
// its type's logical key (1 and 4: invoice number, date, supplier tax code; 2:
// description, date, tax code, supplier; 3: description and date), the first row found
// getting the outcome (field 11, "S" stored as "N"), the note (field 12) and Verificato
// "S". Every value is bound. A line cut short, a date that is none, a refused write (a
// note longer than 255 characters) or a file that is missing or unreadable fails the whole
// load, `errore` then holding the run-time error's description: nothing is written, and the
// file goes to CAR/GiustificativiControllati.BAD (when it exists). After a load the file goes
// to CAR/GiustificativiControllati.CAR.
// A line of type 1 to 4 whose document is not found is skipped; under the command line
// "DEBUG" a test document of the current operator is added for it instead (numbered by
// `prossimo`, described by fields 1 to 6, 1000 euro, outcome columns unset), never counted.
CaricamentoEsiti CaricaGiustificativiControllati(db::Connection& c,
                                                  const std::filesystem::path& file,
                                                  const DocumentoConcorde& concorde,
                                                  const ProssimoNumero& prossimo);

// What the download uses of the requesting window: its transfer control (whose state
// changes the window's handler already receives), the reply that handler gathers, and the
// waiting panel with its progress bar.
struct FinestraEsiti {
  transfer::TransferControl& Inet;
  StatoRichiesta& risposta;
  std::function<void(bool visibile)> mostraAttesa;
  std::function<void(int valore)> barra;
};

// The whole download for the dossier: the request (under the command line "DEBUG" the
// test service may be chosen), the wait, the reply's classification with the server's
// error messages, the bundle split and the load (whose failure is told with its reason).
// Answers one of the outcome texts above.
std::string AcquisisciEsitiControlli(db::Connection& c, FinestraEsiti& finestra,
                                     const std::string& numPratica,
                                     const DocumentoConcorde& concorde,
                                     const ProssimoNumero& prossimo);

}  // namespace vordan::reports
