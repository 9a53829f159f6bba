#pragma once
// Saving and deleting a head-office CIF share (GiustifSede row) of the window
// RendiconCIFsede. The rules and their messages live here, apart from the window: the
// window gathers what its boxes hold into DatiQuotaSede and acts on the answer (focus,
// mode, list refresh).
//
// Every save and delete is one transaction that re-reads what it checks: the pool's
// availability of the year (recomputed inside it), the document's stored remaining amount
// and, for a change or a delete, the stored share. A document or share that another
// workstation changed since the window showed it ends in the conflict message and nothing
// is written; a refusal shows its message and nothing is written.
//
// `conn` is the daily connection (connessione()): the pool is recomputed on it, inside the
// same transaction.
#include <functional>
#include <optional>
#include <string>

#include "core/resoconti.h"

namespace vordan::db {
class Connection;
}

namespace vordan::cif {

inline constexpr const char* ModoSedeInserzione = "Inserzione";
inline constexpr const char* ModoSedeModifica = "Modifica";
inline constexpr const char* ModoSedeNavigazione = "Navigazione";

// ---- Texts of the refusals (byte for byte) ---------------------------------------------
inline constexpr const char* TitoloVoceNonSelezionabile = "Voce di spesa non più selezionabile.";
inline constexpr const char* MsgSottovoce31Inserimento =  // R1
    "Non è possibile inserire quote parte a livello di sede organismo sulla sottovoce di "
    "spesa 31.";
inline constexpr const char* MsgSottovoce31Modifica =  // R2
    "A partire dalla versione 3.7.7. non è piu' possibile inserire quote parte a livello di "
    "sede organismo sulla sottovoce di spesa 31.";
inline constexpr const char* TitoloVerificaDatiSede = "Verifica dati";
inline constexpr const char* TitoloVerificaDatiSedeD = "Verifica Dati";
inline constexpr const char* TitoloSuperataDisponibilita = "Superata disponibilità insieme CIF.";
inline constexpr const char* MsgNotaSedeSenzaFattura =  // R4
    "Attenzione non esiste una corrispondente quota parte della fattura di riferimento (su "
    "queste attività e sottovoce di spesa).";
inline constexpr const char* MsgImportoSedeMancante =  // R6
    "Attenzione manca l'importo della quota parte .";
inline constexpr const char* MsgImportoSedeZero =  // R7
    "Attenzione l'importo della quota parte non può essere 0";
inline constexpr const char* MsgSedeQuotaRimanente =  // R9
    "Non è possibile specificare un importo superiore a quello indicato alla voce Quota "
    "Rimanente.";
inline constexpr const char* MsgConflittoSede = MsgConflittoSalvataggio;

// Delete texts.
inline constexpr const char* TitoloCancellaQuota = "Cancella Quota Parte";
inline constexpr const char* MsgNessunaQuotaDaCancellare =
    "Attenzione: nessuna quota parte da cancellare.";
inline constexpr const char* MsgEsisteQuotaNota =
    "Attenzione: sulla stessa sottovoce di spesa esiste una quota parte relativa alla Nota "
    "di Accredito.";
inline constexpr const char* TitoloImpossibileCancellare = "Impossibile cancellare";
inline constexpr const char* MsgCancellaPoolNegativo =
    "Eliminando questa QQPP la disponibilità dell'insieme CIF risulterebbe negativa";
inline constexpr const char* MsgConfermaCancellazione = "Confermi cancellazione ?";

// Messages whose figures are built from the values (R3, R5, R8, R10, R11, R12).
std::string MessaggioQuotaEsistente(const std::string& annualita, const std::string& testoVoce,
                                    const std::string& testoSottoVoce);           // R3
std::string MessaggioNotaOltreFattura(double quotaFatturaEuro);                   // R5
std::string MessaggioNotaOltrePool(double massimoEuro);                           // R8
std::string MessaggioOltreRimanenteLire(double massimoLire);                      // R10
std::string MessaggioOltreRimanenteEuro(double massimoEuro);                      // R11
std::string MessaggioRiduzioneOltrePool(double minimoEuro);                       // R12

// What the window holds when `cmd_salva` is pressed.
struct DatiQuotaSede {
  std::string modalita;              // Modalita: "Inserzione" or "Modifica"
  std::string codVoce;               // CodVoce ("e", "q", ...)
  std::string codSottoVoce;          // CodSottoVoce ("31", "5", ...)
  std::string codVoceIniziale;       // code of the item entry at IndiceVoceIniziale
  std::string codSottoVoceIniziale;  // code of the sub-item entry at IndiceSottoVoceIniziale
  std::string testoVoce;             // text of CmbVocediSpesa (R3)
  std::string testoSottoVoce;        // text of cmbSottoVocediSpesa (R3)
  bool voceAbilitata = true;         // CmbVocediSpesa enabled: R3's focus target
  double quotaIniziale = 0;          // QuotaIniziale (lire), Modifica
  double quotaInizialeEuro = 0;      // QuotaInizialeEuro, Modifica
  std::string progrGiustificativo;   // txtProgrGiustificativo
  std::string codTipoGiustif;        // txtCodTipoGiustif ("4": credit note)
  std::string importoEuro;           // txt_importoEuro, as shown ("1.234,50")
  std::string importoLire;           // txt_importo, as shown
  std::string quotaRimanenteEuro;    // txt_QuotaRimanenteEuro, as shown
  std::string quotaRimanente;        // txt_QuotaRimanente, as shown
  long contatore = 0;                // txtCodGiustificativo: the share being changed
  std::string grupOpe;               // gGrupOpe
  std::string operatore;             // gOperatore
  std::string annualitaCIF;          // gAnnualitaCIF
  std::string valuta = "EURO";       // gValuta
};

// What a save or delete answers the window.
struct EsitoQuotaSede {
  enum class Stato { Fatto, Rifiutato, Rinunciato, Conflitto };
  Stato stato = Stato::Fatto;
  long contatore = 0;        // Fatto: the saved share (a new one by its inserted id)
  std::string messaggio;     // Rifiutato: the message shown
  std::string titolo;        //            its title
  std::string controllo;     //            objectName taking the focus, "" when unchanged
  bool fatto() const { return stato == Stato::Fatto; }
};

// The save (cmd_salva): checks R1 to R12, writes the share and the document's remaining
// amount and recomputes the year's pool, all in one transaction. Refusals and the conflict
// message are shown (OK) before answering; no box is shown while the transaction is open.
EsitoQuotaSede SalvaQuotaSede(db::Connection& conn, const DatiQuotaSede& dati);

// The delete's check: a credit note that refers to the document (as its invoice) carries a
// head-office share of its own on the same item and sub-item. Deleting the invoice's share
// would leave that credit note's share without the one it was checked against.
bool EsisteQuotaNotaAccredito(db::Connection& conn, const std::string& grupOpe,
                              const std::string& operatore,
                              const std::string& progrGiustificativo,
                              const std::string& codVoce, const std::string& codSottoVoce);

// What the window holds when `Cmd_Cancella` is pressed.
struct DatiEliminaQuotaSede {
  std::string progrGiustificativo;  // txtProgrGiustificativo ("" when no share is shown)
  std::string codTipoGiustif;       // txtCodTipoGiustif
  std::string importoEuro;          // txt_importoEuro, as shown
  long contatore = 0;               // txtCodGiustificativo
  std::string codVoce;
  std::string codSottoVoce;
  std::string grupOpe;
  std::string operatore;
  std::string annualitaCIF;
};

// The delete (Cmd_Cancella): the checks and their messages, the question (`conferma`
// answers it; nullptr asks through the run time), then in one transaction the share's
// amount given back to its document, the row deleted and the pool recomputed. A share
// that is gone or whose amount changed since it was shown ends in the conflict message.
EsitoQuotaSede EliminaQuotaSede(db::Connection& conn, const DatiEliminaQuotaSede& dati,
                                const std::function<bool()>& conferma = nullptr);

}  // namespace vordan::cif
