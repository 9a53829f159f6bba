#pragma once
// A settings file's bytes (Windows-1252) seen as the private-profile functions see them.
// Reading finds a key's value; writing produces the new bytes, changing one line or
// adding lines and leaving every other byte as it was.
//
// The layout:
// - a UTF-8 byte-order mark (EF BB BF) at the very start is skipped, and kept on writes;
// - a line ends at CR LF, a lone LF or a lone CR; the last line may have no end;
// - blanks (space, tab, vertical tab, form feed, Ctrl-Z) around a line are ignored;
// - a line starting with "[" and holding a "]" begins a section; its name is the text
//   between "[" and the first "]", without blanks around it ("[ Sec ]" is "Sec");
// - in a section, a line holding "=" is a key, except one starting with ";" (a comment)
//   or with "["; the name is the text before the first "=", the value the text after it,
//   both without blanks around them; other lines, and lines before the first section,
//   are kept but never read;
// - names match without regard to case (ASCII and the accented Latin letters);
// - when a section name occurs twice only the first occurrence is read and written, and
//   the same holds for a key within that section.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vordan::settings::detail {

class ProfileLayout {
 public:
  explicit ProfileLayout(std::string_view bytes);

  // The value as it stands in the file (quotes included); nothing when the section or
  // the key is missing. `section` and `key` are Windows-1252 names without blanks around.
  std::optional<std::string_view> value(std::string_view section, std::string_view key) const;

  // The file's bytes with the key set to `value`: the key's line rewritten as
  // "Key=value" keeping the file's spelling of the key; a missing key added as
  // "key=value" CR LF after the section's last non-blank line; a missing section added at
  // the end of the file as "[section]" CR LF "key=value" CR LF, after a CR LF when the
  // file's last line has no line end.
  std::string withValue(std::string_view section, std::string_view key,
                        std::string_view value) const;

 private:
  struct Line {
    std::size_t begin;  // first byte of the line
    std::size_t end;    // one past the line's text, where its line end starts
    std::size_t next;   // one past its line end
  };
  struct Place {
    std::optional<std::size_t> header;  // the section's header line
    std::optional<std::size_t> key;     // the key's line
    std::size_t lastFilled = 0;         // the section's last non-blank line
  };

  std::string_view text(const Line& line) const;
  Place find(std::string_view section, std::string_view key) const;

  std::string_view bytes_;
  std::size_t start_ = 0;  // where the first line begins: after a byte-order mark
  std::vector<Line> lines_;
};

// Blanks around a name or a value are not part of it.
std::string_view trimBlanks(std::string_view text);
std::string_view trimTrailingBlanks(std::string_view text);

}  // namespace vordan::settings::detail
