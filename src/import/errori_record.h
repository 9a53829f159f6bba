#pragma once
// The messages of the errors found on a record line of documents (B) or of cost shares
// (C): attendance, hours, cost centres, the site where the documents are kept. No step of
// the import shows them.
#include <cstdint>
#include <string>
#include <string_view>

namespace vordan::import {

// "RIGA: #B#," + the row + CR LF + "Err. " + code + ": " + the code's message + LF CR CR LF;
// a code without a message of kind B gets "ERRORE SCONOSCIUTO.".
std::string DescrizioneErroreRecordB(std::string_view riga, std::int16_t codice);

// The same for a record C ("RIGA: #C#,") with the messages of kind C.
std::string DescrizioneErroreRecordC(std::string_view riga, std::int16_t codice);

}  // namespace vordan::import
