#pragma once
// The save of a cost share by activity, and the two writes every cost-share save shares:
// the document's remaining amount and the share row. Every save runs in one transaction
// that re-reads the document's remaining amount inside it: an amount above what is stored
// now (another workstation took part of the document) is refused and nothing is written.
#include <optional>
#include <string>

#include "core/resoconti.h"

#include "shares/esito_quota.h"

namespace vordan::db {
class Connection;
}

namespace vordan::shares {

inline constexpr const char* ModoInserzione = "Inserzione";
inline constexpr const char* ModoInserzioneCIF = "InserzioneCIF";
inline constexpr const char* ModoInserzioneCIFForfait = "InserzioneCIF a Forfait";
inline constexpr const char* ModoModifica = "Modifica";
inline constexpr const char* ModoNavigazione = "Navigazione";

inline constexpr const char* GiustificativoCIF = "000000";
inline constexpr const char* AnnualitaForfait = "0000";
inline constexpr const char* AnnualitaOrdinaria = "9999";

// What the form by activity holds when Save is pressed.
struct DatiQuotaAttivita {
  std::string modoForm;             // ModoForm
  std::string progrGiustificativo;  // txtProgrGiustificativo ("000000" in the CIF modes)
  std::string codTipoGiustif;       // txtCodTipoGiustif ("4": credit note)
  std::string flagCif;              // txtFlagCif (the document's CostoIndirettoFunzionamento)
  std::string codGiustificativo;    // txtCodGiustificativo (the share being modified)
  std::string importoLire;          // txt_importo
  std::string importoEuro;          // txt_importoEuro
  std::string quotaRimanenteEuro;   // txt_QuotaRimanenteEuro, as shown
  double importoPrecedenteEuro = 0; // ImportoPrecedenteEuro (Modifica)
  bool qpDelegata = false;          // ChkQPdelegata ticked
  long idAttivita = 0;              // gIdAttivita
  std::string progrAttivita;        // gProgrAttivita
  std::string annoInizio;           // gAnnoInizio
  int progrAccorp = 0;              // gProgrAccorp
  std::string codVoce;              // CodVoce
  std::string codSottoVoce;         // CodSottoVoce
  std::string testoVoce;            // text of CmbVocediSpesa
  std::string testoSottoVoce;       // text of cmbSottoVocediSpesa
  std::string annualitaCIF;         // gAnnualitaCIF
  bool modoForfait = false;         // optCIFsi selected and gAnnualitaCIF "0000"
  bool vocePilotaCombo = true;      // CmbVocediSpesa enabled (focus target of a duplicate)
  std::string grupOpe;              // gGrupOpe
  std::string operatore;            // gOperatore
  int codDiret = 0;                 // gCodDiret
  std::string annGest;              // gAnnGest
  std::string valuta = "EURO";      // gValuta: which amount box takes the focus
};

// Checks and writes the share (Save of the form by activity). Refusals show their message
// (OK, critical icon) before answering; a share to rewrite that another workstation deleted
// shows the three-line conflict message and answers Conflitto. The CIF pool of the selected
// year is recomputed in the same transaction.
EsitoQuota SalvaQuotaAttivita(db::Connection& conn, const DatiQuotaAttivita& dati);

// ---- Pieces shared with the save by document and the deletes ----------------------------

// A document row: operator, number and, for "000000", the CIF year (the pool of a year is
// found by number and year alone, whoever the operator; ordinary documents by operator and
// number).
struct ChiaveDocumento {
  std::string grupOpe;
  std::string operatore;
  std::string progrGiustificativo;
  std::string annualitaCif;  // used only for "000000"
};

// The stored remaining amount (ImportoParzialeEuro, Null as 0); nullopt without a row.
std::optional<double> LeggiRimanenzaEuro(db::Connection& conn, const ChiaveDocumento& doc);

// How a new remaining amount becomes stored figures.
enum class LireRimanenza {
  ArrotondateUnita,  // euro kept unrounded, lire = euro x 1936.27 to units; below 0 -> 0
  EuroAlCentesimo,   // the give-back of a delete: euro to cents, lire unrounded
};
// Adds `deltaEuro` (negative to take, positive to give back) to the stored remaining amount
// of `doc`, inside the caller's transaction. A result below 0 is stored as 0 (for
// ArrotondateUnita the test is made on the result rounded to cents). False without a row.
bool RettificaRimanenza(db::Connection& conn, const ChiaveDocumento& doc, double deltaEuro,
                        LireRimanenza modo = LireRimanenza::ArrotondateUnita);

// One GiustifCorsi row as a save writes it.
struct RigaQuota {
  long codGiustificativo = 0;  // 0: insert; otherwise the row to rewrite
  std::string grupOpe;
  std::string operatore;
  std::string progrGiustificativo;
  std::string annualitaCif;  // written on insert; on rewrite only when `scriviAnnualita`
  bool scriviAnnualita = false;
  long idAttivita = 0;
  std::string codVoce;
  std::string codSottoVoce;
  double quotaParte = 0;      // lire
  double quotaParteEuro = 0;  // euro
  bool qpDelegata = false;
  bool azzeraRiconosciuto = true;  // rewrite: RiconosciutoQuotaParte back to Null
  // An insert writes RiconosciutoQuotaParte and TotDocumentiCif Null; a rewrite keeps
  // TotDocumentiCif.
};
// Inserts or rewrites the share inside the caller's transaction; its CodGiustificativo.
// nullopt when the row to rewrite no longer exists.
std::optional<long> ScriviQuota(db::Connection& conn, const RigaQuota& riga);

// The stored euro amount of a share; nullopt when the row no longer exists.
std::optional<double> LeggiImportoQuotaEuro(db::Connection& conn, long codGiustificativo);

// The activity still exists in Corsi.
bool EsisteAttivita(db::Connection& conn, long idAttivita);
// A credit note's invoice share on the activity, item and sub-item (nothing when the
// invoice has none there). The note and its invoice are the operator's own.
std::optional<double> QuotaFatturaDellaNota(db::Connection& conn, const std::string& grupOpe,
                                            const std::string& operatore, long idAttivita,
                                            const std::string& codVoce,
                                            const std::string& codSottoVoce,
                                            const std::string& progrNota);

// An amount box's text as a number in the Italian format ("1.234,50"); nullopt when it is
// empty or no number.
std::optional<double> ImportoDaTesto(const std::string& testo);

// Below zero once rounded to the cent: an amount that exceeds what is left by less than
// half a cent is no excess.
bool NegativoAlCentesimo(double valore);

// What is left of the CIF pool of `annualita` (the pool row found with its year),
// recomputed inside the save's transaction so that the shares other workstations saved
// meanwhile count.
double DisponibilitaCIF(db::Connection& conn, const std::string& annualita);

}  // namespace vordan::shares
