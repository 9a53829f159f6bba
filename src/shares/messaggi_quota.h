/*
 * Holds the shared format pattern, box titles and refusal texts, so that the cost-share saves show
 * identical wording. FormatoEuro asks for grouped thousands, at least one integer digit and two
 * decimals. The two Verifica titles differ only in the capital D.
 */
#pragma once
// The texts and figures both cost-share saves share: the rules are the same, and so are
// their messages.
#include "core/conversioni.h"

namespace vordan::shares {

inline constexpr const char* FormatoEuro = "###,##0.00";
inline constexpr const char* TitoloVerificaDati = "Verifica dati";
inline constexpr const char* TitoloCancella = "Cancella Quota Parte";
inline constexpr const char* TitoloVerificaDatiD = "Verifica Dati";
inline constexpr const char* MsgQuotaRimanente =
    "Non è possibile specificare un importo superiore a quello indicato alla voce Quota "
    "Rimanente.";
inline constexpr const char* MsgImportoMancante = "Attenzione manca l'importo della quota parte .";
inline constexpr const char* MsgImportoZero = "Attenzione l'importo della quota parte non può essere 0";
inline constexpr const char* MsgNotaSenzaFattura =
    "Attenzione non esiste una corrispondente quota parte della fattura di riferimento (su "
    "queste attività e sottovoce di spesa).";
inline constexpr const char* MsgNotaOltreFattura =
    "Attenzione l'importo della corrispondente fattura di riferimento (su queste attività e "
    "sottovoce di spesa) è inferiore.";
// The text stops at "Euro ", so the caller appends the maximum amount allowed.
inline constexpr const char* MsgSuperaCIF =
    "L'importo della quota parte supera la disponibilità residua dell'insieme dei Costi "
    "Indiretti di funzionamento\r\ncui il giustificativo appartiene. Non è possibile "
    "specificare un importo superiore ad Euro ";
// Shown when the chosen document has disappeared from the database in the meantime.
inline constexpr const char* MsgDocumentoAssente =
    "Il giustificativo selezionato non è più presente nella base dati: è stato eliminato "
    "da un altro utente. Annullare l'operazione e scegliere di nuovo il giustificativo.";

}  // namespace vordan::shares
