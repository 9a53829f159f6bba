#pragma once
// The body of a request: name=value pairs joined by "&", in the order the service expects.
// A value goes out with the same bytes it always had, except the few characters that would
// change the body's meaning or not survive the trip ("&", "=", "+", "%", "#", blanks,
// control characters, and the bytes from 0x80 up of its Windows-1252 form), which are
// percent-encoded. Names are program constants and go out as written.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vordan {

using ParametriRichiesta = std::vector<std::pair<std::string, std::string>>;

std::string CodificaValore(std::string_view valore);

// A direct request: "nome=valore&nome=valore...".
std::string CorpoRichiesta(const ParametriRichiesta& parametri);

// A request through the bridge service: the target service's address as read, "?", its
// parameters as a direct body, and, when a token is given, "&morna_id=" and the token last.
std::string CorpoPonte(std::string_view indirizzoServizio, const ParametriRichiesta& parametri,
                       const std::string* token = nullptr);

}  // namespace vordan
