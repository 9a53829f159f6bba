#pragma once
// Where a request goes: the service addresses of the settings file, and the service path
// that the request messages name.
#include <string>
#include <string_view>

namespace vordan {

// The part of the address after the first "/" at or after its 8th character; the whole
// address when there is none. For "http://host/path" that is "path"; for
// "https://host/path" it is "host/path" (the 8th character is the second slash), which the
// messages show as the service's name all the same.
std::string PercorsoServizio(std::string_view url);

// The key of that section of the settings file ("" when missing).
std::string LeggiIndirizzo(const std::string& sezione, const std::string& chiave);

// Step one of every request: the key's address into gServizioURL, its path into
// gPercorsoServizio. Answers the address.
std::string LeggiIndirizzoServizio(const std::string& sezione, const std::string& chiave);

}  // namespace vordan
