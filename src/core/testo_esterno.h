#pragma once
// Text that came from outside the program (a server's reply, a line of a downloaded file)
// as a message shows it.
#include <cstddef>
#include <string>
#include <string_view>

namespace vordan {

// A box laid out a reply of a megabyte or two for most of a minute, and no one reads it
// there: the text is cut to its first CaratteriEsterniMostrati characters (whole letters,
// not bytes) or its first RigheEsterneMostrate lines, whichever comes first, and a last
// line says it was cut and how long it is. A shorter text is given as it came. A line ends
// at CR LF, CR or LF, as the box breaks it.
inline constexpr std::size_t CaratteriEsterniMostrati = 3000;
inline constexpr std::size_t RigheEsterneMostrate = 50;
std::string TestoEsternoMostrato(std::string_view testo);

}  // namespace vordan
