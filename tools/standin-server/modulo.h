#pragma once
// The body of a form-encoded request, as the administration's services read it.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace standin {

// Names and values as bytes: a "%XX" becomes the byte XX (a Windows-1252 character, never
// UTF-8), a "+" a blank. A "%" not followed by two hexadecimal digits stays as it is, so a
// peer that sends a value unencoded loses nothing but its "+" signs.
std::string decodificaValore(std::string_view testo);

// Parameters of a body "a=1&b=2". A leading "?" is dropped: the direct requests of the test
// servers start their body with "?vuoto=vuoto&...". The first of two equal names wins.
class Modulo {
 public:
  static Modulo leggi(std::string_view corpo);

  // The value without blanks at its ends, "" when the name is missing.
  std::string valore(const std::string& nome) const;
  std::optional<std::string> valoreSePresente(const std::string& nome) const;

 private:
  std::map<std::string, std::string> valori_;
};

// A bridge body: the target service's full address, "?", the target's own parameters.
struct RichiestaPonte {
  std::string percorso;   // the path of the target address ("/fp/.../listapratiche.jsp")
  std::string parametri;  // what follows the first "?", "" when there is none
};
RichiestaPonte leggiCorpoPonte(std::string_view corpo);

// The last part of a path, lower-cased: the services are told apart by it, so the test
// servers' folders ("TM5800A", "TM5800B") reach the same handlers.
std::string nomeServizioDalPercorso(std::string_view percorso);

}  // namespace standin
