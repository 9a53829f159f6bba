/*
 * Gets the workstation's name. Normally this is the system's computer name, cut to
 * LunghezzaIdPostazione characters. When the system gives none, an error message is shown and the
 * user types a name, cut to LunghezzaNomeDigitato. An empty typed name ends the program.
 */
#include "core/nome_postazione.h"

#include "core/caratteri_utf8.h"
#include "platform/forms/runtime.h"
#include "platform/settings/computer_name.h"
#include "platform/text/runtime_error.h"

namespace vordan {

namespace {

// The error shown when the system gives no computer name.
constexpr long ErroreNomeIlleggibile = errors::InvalidProcedureCall;
constexpr const char* DescrizioneNomeIlleggibile = "Impossibile leggere il nome del computer";

std::string primiCaratteri(const std::string& testo, std::size_t quanti) {
  return std::string(utf8::mid(testo, 0, quanti));
}

}  // namespace

std::string LeggiNomePostazione() {
  const std::string nome = settings::ComputerName();
  if (!nome.empty()) return primiCaratteri(nome, LunghezzaIdPostazione);
  forms::MsgBox(std::to_string(ErroreNomeIlleggibile) + "  " + DescrizioneNomeIlleggibile);
  // Reached only when the system name is empty: the numbered message comes first, then
  // ChiediNomePostazione's own explanation and prompt.
  return ChiediNomePostazione();
}

std::string ChiediNomePostazione() {
  forms::MsgBox(
      "Si è verificato un errore mentre si cercava di risalire al nome di questa postazione.");
  const std::string risposta = forms::runTime().input(
      "E' necessario specificare manualmente il nome della macchina.\r\n"
      "Se non si conosce il nome del PC in alternativa è possibile digitare il proprio "
      "Cognome es: PC_Rossi \r\n"
      "La lunghezza massima è di 20 caratteri",
      "ComputerName", "");
  const std::string nome = primiCaratteri(risposta, LunghezzaNomeDigitato);
  // An empty answer is not asked for again: the user is told to restart, and the program is ended.
  if (nome.empty()) {
    forms::MsgBox("E'necessario rieseguire il programma e specificare un nome corretto");
    forms::runTime().endProgram();
  }
  return nome;
}

}  // namespace vordan
