#include "principale/main_collegamenti.h"

#include <exception>

#include "core/errore_intercettato.h"
#include "core/modifica_schema.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"
#include "platform/text/format.h"
#include "platform/text/runtime_error.h"

namespace vordan {

using forms::Answer;
using forms::Buttons;
using forms::Icon;

const std::array<Collegamento, 4> Collegamenti = {{
    {"lblBrenvo", "Brenvo Valdrena - www.brenvo.it", " Brenvo Valdrena", "https://www.brenvo.it/"},
    {"lblMinistero", "Ministero del lavoro - www.lavoro.gov.it", " Ministero del lavoro",
     "https://www.lavoro.gov.it/"},
    {"lblRegione", "Regione Valdrena - www.regione.valdrena.it/formaz/",
     "la Regione Valdrena (formazione professionale)", "https://www.regione.valdrena.it/formaz/"},
    {"lblFSE", "Fondo sociale europeo - european-social-fund-plus.ec.europa.eu",
     " Fondo sociale europeo", "https://european-social-fund-plus.ec.europa.eu/"},
}};

void ApriCollegamento(const std::string& nome, const std::string& indirizzo) {
  const Answer risposta =
      forms::MsgBox("Collegamento alla pagina principale del" + nome + ".\r\nProcedere?",
                    Buttons::YesNo, Icon::Information, "Collegamento a " + indirizzo);
  if (risposta != Answer::Yes) return;
  try {
    // Inside the try: the pointer is back before the error's message shows.
    const forms::ScopedHourglass clessidra;
    if (!forms::runTime().shellOpen(indirizzo))
      throw RuntimeError(errors::PathFileAccess,
                         "Impossibile aprire " + indirizzo +
                             " con il programma predefinito del sistema.");
  } catch (const std::exception&) {
    MostraErrore(erroreCorrente(), "Errore di collegamento");
  }
}

std::string TestoOrologio(const Date& adesso) {
  std::string formato = LeggiFormatoDataSistema();
  if (formato.empty()) formato = "dd/mm/yyyy";
  return text::Format(adesso, formato) + " " + text::Format(adesso, "hh:mm");
}

}  // namespace vordan
