#pragma once
// The steps of a document's save that reach beyond its own fields: the locks of its cost
// shares, the numbering of new documents, the credit-note ceiling, the rules of the CIF
// flag, and the writing with its cascades and the CIF pool recomputed. The editor's save
// runs them in its chain; each refusal shows its message through the run time and tells
// the editor where the focus goes. Nothing here writes except ScriviDocumento.
#include <optional>
#include <string>
#include <string_view>

#include "documents/documento.h"

namespace vordan::db {
class Connection;
}

namespace vordan::documents {

// The outcome of a check: go on, or stop with the focus on the named control.
struct Passo {
  bool prosegui = true;
  std::string fuoco;
  static Passo avanti() { return {}; }
  static Passo fermo(std::string controllo) { return {false, std::move(controllo)}; }
};

// --- Locks (the document's own cost shares, whatever their operator).
enum class Blocco { Nessuno, Revisore, Bloccato };
// Nothing when the probe failed (the failure is shown).
std::optional<bool> GiustificativoConConsuntivo(db::Connection& c, const std::string& progr);
std::optional<bool> GiustificativoConRevisore(db::Connection& c, const std::string& progr);
// Probes both locks and tells the user: Bloccato (nothing may be saved, also when a probe
// failed) or Revisore (only the payment date will be written). A new document ("") has no
// shares and is free.
Blocco ProbaBlocchiDocumento(db::Connection& c, const std::string& progr);

// --- Numbering.
// True when the operator's highest number is "999999".
bool LimiteGiustificativiRaggiunto(db::Connection& c, const std::string& grupOpe, long operatore);
// The refusal of a new document once the range is full, whatever its CIF flag: a seventh
// digit cannot be stored in the six-character number.
Passo ControllaLimiteNumerazione(db::Connection& c, const std::string& grupOpe, long operatore);
// The operator's highest number (every CIF year, pool rows too) plus one, six digits.
std::string ProssimoNumeroGiustificativo(db::Connection& c, const std::string& grupOpe,
                                         long operatore);

// --- Credit notes.
// The other credit notes of the invoice `chiaveFattura` (of the note's operator) plus
// this one may not exceed the invoice's total; equality passes. `progrInModifica` is the
// note's own number when a stored note is changed ("" for a new one).
Passo ControllaTettoNotaAccredito(db::Connection& c, const Documento& nota,
                                  const std::string& chiaveFattura, double totaleFattura,
                                  const std::string& progrInModifica);

// --- Remaining amounts and the CIF flag.
// The lire total of the document's cost shares of its operator, unrounded (the euro totals
// are the shared CalcolaTotaleQuoteParte and CalcolaTotaleQuoteSede).
double QuoteParteLire(db::Connection& c, const Documento& d);

// What the cost shares already hold cannot be taken from the total: the total may not be
// below the shares (with the CIF flag ticked, the head-office shares count too).
Passo ControllaMinimoQuoteParte(db::Connection& c, const Documento& d);

// Paid CIF taxable amounts (less paid CIF credit notes), less the stored document's own
// total (an invoice's less its credit notes; a credit note's counted negative, since the
// pool already takes it away), less the operator's head-office shares.
double DisponibilitaCIFSenzaGiustificativo(db::Connection& c, const Documento& memorizzato);
bool EsistonoQuoteSede(db::Connection& c, const std::string& progr);

struct MarcheCIF {
  bool rimosso = false;
  bool aggiunto = false;
};
// The checks that depend on the CIF flag as ticked now, in the save's order. `memorizzato`
// is the stored row as the editor loaded it (null for a new document); `testoQuietanza`
// is the payment-date field's text. The marks for the cascades, or nothing on a refusal
// or a No (the focus in `fuoco`, "" when none moves).
std::optional<MarcheCIF> ControlliCaratteristicaCIF(db::Connection& c, const Documento& d,
                                                    const Documento* memorizzato,
                                                    std::string_view testoQuietanza,
                                                    std::string* fuoco = nullptr);

// Payment code "4" allows at most 1036.91 euro; code "5" needs the ALTRO text.
Passo ControllaModalitaPagamento(const Documento& d);

// --- Writing.
struct Salvataggio {
  Documento documento;                // as the editor holds it now
  const Documento* memorizzato = nullptr;  // the stored row as loaded; null: a new document
  bool modalitaRevisore = false;      // only the payment date is written
  MarcheCIF marche;
  std::string annualitaCIF;           // the selected CIF year, whose pool is recomputed
};
enum class EsitoScrittura { Scritto, Conflitto, Errore };
struct RisultatoScrittura {
  EsitoScrittura esito = EsitoScrittura::Errore;
  std::string progrGiustificativo;  // the number written (the new one for an added document)
};
// Writes the row (added with a new number, or changed with the remaining amounts
// recomputed), the cascades to the credit notes of a changed invoice and the CIF pool of
// `annualitaCIF`, all in one transaction: on any failure nothing stays written. A row that
// another workstation changed or deleted since it was loaded gives the conflict message
// (Conflitto: the editor closes without confirming); any other failure shows its number
// and description (Errore: the editor stays open).
RisultatoScrittura ScriviDocumento(db::Connection& c, const Salvataggio& s);

// The stored row, or nothing.
std::optional<Documento> LeggiDocumento(db::Connection& c, const std::string& grupOpe,
                                        long operatore, const std::string& progr,
                                        const std::string& annualitaCif = "9999");

}  // namespace vordan::documents
