#pragma once
// What a request makes of its reply after the wait loop: success, an HTML error page, or a
// failure the requesting window reports in its own way; and the messages shared by the
// windows.
#include <string>
#include <string_view>

#include "server/stato_richiesta.h"

namespace vordan {

// The error marker of a request: one of three texts searched in the reply as received, or
// "ERRORE" searched in the upper-cased reply.
enum class MarcatoreErrore { ERRORE, ERRORE_DuePunti, Errore, ERRORE_Maiuscolo };
// The HTML test: "<h" or "<H" in the reply as received, or "<HTML>" in the upper-cased
// reply.
enum class TestHtml { InizioTag, HtmlMaiuscolo };

enum class EsitoRisposta { Riuscita, PaginaHtml, Fallita };

bool ContienePaginaHtml(std::string_view risposta, TestHtml test);
bool ContieneMarcatore(std::string_view risposta, MarcatoreErrore marcatore);

// Successful when the transfer completed, no page is found and no marker; a page wins over
// a marker.
EsitoRisposta ClassificaRisposta(const StatoRichiesta& stato, MarcatoreErrore marcatore,
                                 TestHtml test);

// The HTML error page: with `conMessaggio`, the message naming the server and the service
// first; then the page is written to ErrServer.html of the program folder (replacing the
// last one) and opened with the system's default program.
void GestisciPaginaErrore(const std::string& risposta, bool conMessaggio = true);

// "Errore di connessione al server ..." (the download windows, after a connection error).
void MessaggioConnessioneFallita();
// "Operazione non riuscita (servizio: ...)" with the server's text, cut as every outside
// text in a message (core/testo_esterno.h).
void MessaggioErroreServer(const std::string& risposta);

}  // namespace vordan
