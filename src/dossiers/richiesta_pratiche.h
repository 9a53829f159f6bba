#pragma once
// The requests of the two dossier lists (own dossiers, dossiers of another lead operator):
// where they go, their bodies, the list lines they show, the dossier number a line gives,
// and what a reply means. No widgets: the windows call these and show the outcome.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/record.h"
#include "dossiers/tabelle_scarico.h"
#include "server/classifica_risposta.h"

namespace vordan::dossiers {

// The service a request names in its body and the bridge it is posted to.
struct IndirizziRichiesta {
  std::string servizio;
  std::string ponte;
};

// The list service of the window for server `lettera` ('P' production, 'A'..'C' a test
// server), with gServizioURL and gPercorsoServizio set. The own list reads its bridge from
// the section of its service and names the test address as read; the list of another lead
// operator reads its bridge from CONNESSIONE always, and names the address already given
// the test server's letter.
IndirizziRichiesta IndirizziLista(ModuloScarico modulo, char lettera);

// The dossier data service (CONNESSIONE, or scaricoTEST under a test server) for both
// windows, with gServizioURL and gPercorsoServizio set (the path as read).
IndirizziRichiesta IndirizziScarico(char lettera);

// The list request's body: the service, "?gruppo=", "&codice=", "&morna_id=" and the token.
std::string CorpoListaPratiche(std::string_view servizio, const std::string& gruppo,
                               const std::string& codice, const std::string& token);

struct DatiScarico {
  std::string gruppo;
  std::string codice;
  std::string email;
  std::string pratica;
  std::string token;  // "" from a test server for the own dossiers
};

// The dossier request's body: gruppo, codice, email, pratica, vers (the program's version
// digits run together, 365 for 3.6.5) and morna_id, in that order.
std::string CorpoDatiPratiche(std::string_view servizio, const DatiScarico& dati);

// The line a dossier takes in the list: field 0 with blanks in front up to 2 characters,
// " - ", field 1, " - ", field 2.
std::string RigaListaPratiche(const CampiRecord& campi);

// The list lines of a list reply, through the work file tmpFiles.txt of `cartella` (written,
// read back line by line, deleted). "EOF" and empty lines give none; a line that is no
// record line gives whatever fields it yields.
std::vector<std::string> RigheListaPratiche(const std::filesystem::path& cartella,
                                            const std::string& risposta);

// The dossier number of a list line: its text after the second " - ", whatever the
// width of the directive code before it.
std::string NumeroPraticaDaRiga(std::string_view riga);

// A download reply without its length prefix: everything up to and including the first "#"
// goes; a reply without "#" stays whole.
std::string TogliPrefissoLunghezza(std::string_view risposta);

// A download reply that came whole: it holds a "#" (an empty reply, or a page of text,
// holds no record), and when it begins with its announced length (digits, then "#") it
// holds at least that many bytes. Split, a reply cut on its way (or framed short of its
// body) would load part of a dossier, and one without records nothing, as if loaded.
bool RispostaScaricoIntera(std::string_view risposta);

// A list reply: "ERRORE" anywhere, or "<h"/"<H", is not good.
EsitoRisposta ClassificaRispostaLista(const StatoRichiesta& richiesta);
// A dossier reply: for the own dossiers "ERRORE:" (a bare "ERRORE" passes); for another lead
// operator's "ERRORE" anywhere. "<h"/"<H" is a page in both.
EsitoRisposta ClassificaRispostaScarico(const StatoRichiesta& richiesta, ModuloScarico modulo);

// What the windows show for a reply that is not good: the error page (saved to
// ErrServer.html and opened), the connection message after a transfer error, else the
// reply from its first "ERRORE" under "AGGIORNAMENTO DB". A transfer that ended without a
// complete reply and without an error text (certificate refused, reply lost) gets the
// connection message.
void SegnalaRispostaNonValida(const StatoRichiesta& richiesta, EsitoRisposta esito);

}  // namespace vordan::dossiers
