#pragma once
// The operator installation apart from its windows: the request to the operator service,
// what the reply is judged to be, the reply saved and split into oper.txt and compo.txt,
// and the list lines the confirmation shows of those two files.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vordan {
namespace transfer {
class TransferControl;
}
struct StatoRichiesta;
}  // namespace vordan

namespace vordan::server {

// The whole reply as received, kept in the program folder until the user confirms.
inline constexpr const char* FileRispostaOperatore = "$tmpDenOp.tx1";
inline constexpr const char* FileOperatori = "oper.txt";
inline constexpr const char* FileComponenti = "compo.txt";

// The help topic of the operator selection and of its confirmation.
inline constexpr long ArgomentoAiutoInstallazione = 15000;

// What the user typed, as typed (the request sends the values untrimmed).
struct DatiRichiestaOperatore {
  std::string gruppo;
  std::string codice;
  std::string email;
};

// Whether group or code, blanks trimmed, is empty: then nothing may be sent.
bool DatiOperatoreIncompleti(const DatiRichiestaOperatore& dati);

// The body: gruppo, codice, email and tipo=Vordan, in this order.
std::string CorpoRichiestaOperatore(const DatiRichiestaOperatore& dati);

// Sends the request to the address OPERATORE of CONNESSIONE and waits for its end, the
// window's handler (the variant of the installation) bound to the control meanwhile. The
// reply buffer is emptied first; the request runs under the settings' time limit.
// `attesaAnnullabile` is the window's (GestoreTrasferimento::attesaAnnullabile).
void RichiestaOperatore(transfer::TransferControl& controllo, StatoRichiesta& richiesta,
                        const DatiRichiestaOperatore& dati,
                        std::function<void(bool inAttesa)> attesaAnnullabile = {});

enum class EsitoRispostaOperatore {
  Accettata,   // a complete bundle
  Troncata,    // accepted, but not ending with CR LF "EOF": the transfer lost its end
  PaginaHtml,  // the server's error page
  Rifiutata,   // a connection error, or "ERRORE" in any case: the reply is the message
};

// Accepted when the transfer completed, holds no "<h"/"<H" and no "ERRORE" in the
// upper-cased reply; a page wins over the marker.
EsitoRispostaOperatore ValutaRispostaOperatore(const StatoRichiesta& richiesta);

// Whether the reply, trailing blanks removed, ends with CR LF followed by "EOF".
bool TerminaConEOF(std::string_view risposta);

// Writes the reply, followed by one line end, to $tmpDenOp.tx1 (replacing it) and splits it
// into the program folder. The oper.txt and compo.txt of an earlier attempt are removed
// first, so what is there afterwards came from this reply. Answers whether both files are
// there; when one is missing, the other is removed too, so no half pair is left behind.
bool SalvaEScomponiRispostaOperatore(const std::string& risposta);

// The line of the operator list for a line of oper.txt: group and code run together,
// blanks up to a code of 6 characters (none for a longer one), 3 blanks, the type, 7
// blanks and the whole name.
std::string RigaListaOperatore(std::string_view riga);
// The line of the component list for a line of compo.txt: component, type, name,
// municipality code and address joined by " - ".
std::string RigaListaComponente(std::string_view riga);

// The list lines of the program folder's oper.txt and compo.txt.
std::vector<std::string> RigheListaOperatori();
std::vector<std::string> RigheListaComponenti();

// Removes the program folder's file of that name (found without regard to case); a file
// that is not there, or cannot be removed, is left as it is without a word.
void RimuoviFileSeEsiste(const std::string& nome);

}  // namespace vordan::server
