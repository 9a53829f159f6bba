#pragma once
// Checks of what the user typed into a date or an e-mail field. The bindings to a
// QLineEdit are in controlli_campo_qt.h.
#include <string>
#include <string_view>

namespace vordan {

// True when the text reads as a day/month/year date of the year 1900 or later; a text
// that reads only as a time, an incomplete mask or anything unreadable gives False.
bool ControllaData(std::string_view testo);

// The message of the first rule the address breaks, "" when it keeps them all (commas,
// blanks, "/", "..", one "@" followed by a name, a "." and a provider). An empty address
// gets the message of the missing "@".
std::string VerificaIndirizzoEMail(std::string_view indirizzo);

}  // namespace vordan
