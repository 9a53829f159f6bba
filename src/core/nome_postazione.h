#pragma once
// The workstation id: the computer name, or a name the user types when the computer
// name cannot be read. It marks this workstation's rows in shared tables.
#include <cstddef>
#include <string>

namespace vordan {

// The IdPostazione columns hold this many characters; a longer computer name is cut.
inline constexpr std::size_t LunghezzaIdPostazione = 50;
// A typed name is cut to this many characters.
inline constexpr std::size_t LunghezzaNomeDigitato = 20;

// The computer name (cut to LunghezzaIdPostazione); when it cannot be read, the error is
// shown and the name is asked through ChiediNomePostazione.
std::string LeggiNomePostazione();
// Asks the user for the name; an empty answer ends the program.
std::string ChiediNomePostazione();

}  // namespace vordan
