#pragma once
// The line end of the program's files and of its longer messages, as its peers write them.
namespace vordan::text {

inline constexpr const char* CRLF = "\r\n";

}  // namespace vordan::text
