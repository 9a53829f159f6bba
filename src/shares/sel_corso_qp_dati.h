#pragma once
// What the activity picker reads and checks, apart from its window: the dossier's admitted
// activities (only the partner's when the document has one), the search over them, the
// refusal of an activity already charged on every sub-item, and the values a confirmation
// writes into the document form.
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace vordan::db {
class Connection;
}

namespace vordan::shares {

// The grid's columns, in order (field names of Corsi).
inline constexpr std::array<const char*, 19> kColonneCorsiQP = {
    "IdAttivita", "TipoAttivita", "IdCorsoPadre", "IdCorsoPrincipale", "GrupOpe",
    "Operatore",  "ProgrAttivita", "AnnoInizio",  "ProgrAccorp",       "CodDiret",
    "AnnGest",    "Componente",   "DenCorso",    "CodAsse",           "CodMisura",
    "CodAzione",  "NumPratica",   "NumDetermina", "DataDetermina"};

// One activity as the grid shows it: each column's displayed text.
using RigaCorsoQP = std::array<std::string, kColonneCorsiQP.size()>;
int colonnaCorsoQP(const char* campo);  // the index of a field in kColonneCorsiQP

// The dossier's activities whose type is in the SQL list `tipiAttivita` ("( 'a', 'b' )"),
// only those registered for `partnerCodFiscale` when it is not empty; ordered by
// ProgrAttivita, AnnoInizio, ProgrAccorp.
std::vector<RigaCorsoQP> LeggiAttivitaQP(db::Connection& connessione, const std::string& numPratica,
                                         const std::string& tipiAttivita,
                                         const std::string& partnerCodFiscale);

// The rows (their indexes) whose `campo` contains `testo`, without regard to case. Every
// character of the text is taken as it is: "*", "%", "_" and quotes are no wildcards.
std::vector<int> RigheCheContengono(const std::vector<RigaCorsoQP>& righe, const char* campo,
                                    const std::string& testo);

// The search of "Trova...": the first of ProgrAttivita, AnnoInizio, DenCorso whose rows
// contain the text; nullopt when none does.
struct EsitoRicercaQP {
  std::string colonna;
  std::vector<int> righe;
};
std::optional<EsitoRicercaQP> CercaAttivitaQP(const std::vector<RigaCorsoQP>& righe,
                                              const std::string& testo);

// True when the document already has shares on the activity and they are as many as the
// rows of SottoVociSpesa (so no sub-item is left to charge).
bool AttivitaImputataSuOgniSottovoce(db::Connection& connessione, const std::string& grupOpe,
                                     long operatore, const std::string& progrGiustificativo,
                                     long idAttivita);

// The name of an operator's site; "" when it is unknown.
std::string LeggiDenominazioneComponente(db::Connection& connessione, const std::string& grupOpe,
                                         long operatore, const std::string& componente);

// The document's remaining amount as the two boxes show it, by the currency ("LIRE" or
// "EURO"); nullopt for another currency or a document that is no longer there.
struct RimanenzaTesti {
  std::string txt_QuotaRimanente;
  std::string txt_QuotaRimanenteEuro;
};
std::optional<RimanenzaTesti> LeggiRimanenzaDocumento(db::Connection& connessione,
                                                      const std::string& grupOpe, long operatore,
                                                      const std::string& progrGiustificativo,
                                                      const std::string& valuta);

// gOperatore as the number SQL compares; 0 for an empty or non-numeric text.
long numeroOperatore(const std::string& operatore);

}  // namespace vordan::shares
