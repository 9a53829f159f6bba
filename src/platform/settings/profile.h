#pragma once
// The private-profile functions on a settings file
// (Windows-1252, CR LF; LF-only and CR-only lines are read too, and a UTF-8 byte-order
// mark before the first line is skipped and kept): section and key names
// match without regard to case and with blanks around them ignored; when a section occurs
// twice the first one is read and written, and likewise a key within it. The file's
// layout is described in profile_layout.h.
#include <filesystem>
#include <string>
#include <string_view>

namespace vordan::settings {

// The value of the key, or `defaultValue` (without its trailing blanks) when the file,
// the section or the key is missing. A value between matching double or single quotes
// comes back without them. The value is read into a buffer of `size` characters, so at
// most size - 1 come back (none when size < 1), and a NUL in it ends it.
std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue,
                                    const std::filesystem::path& file, int size = 255);

// Replaces the first matching key's line in place as "Key=value" (keeping the file's
// spelling of the key); adds "key=value" after the section's last non-blank line; or adds
// "[section]" and "key=value" at the end of the file, creating it when missing. Every
// other byte of the file stays as it was; characters that Windows-1252 cannot hold are
// written as "?". The file is replaced through a temporary file in its folder and a rename,
// so it is never left half-written. False, with the file untouched, when it cannot be
// written (missing folder, read-only file or folder) and when the names or the value would
// change the file's layout: a line end or NUL anywhere, an empty section or key, a "]" in
// the section, a "=" in the key, or a key starting with ";" or "[".
bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::filesystem::path& file);

}  // namespace vordan::settings
