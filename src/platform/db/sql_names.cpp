/*
 * Quotes SQL identifiers and literals, and compares, folds and hashes names by ASCII case only:
 * bytes outside A–Z and a–z, such as those of UTF-8 letters, are left as they are.
 */
#include "platform/db/sql_names.h"

#include "platform/db/quote_name.h"

namespace vordan::db::detail {

namespace {

// Each quote inside is doubled: a"b becomes "a""b".
std::string quoteWith(std::string_view text, char quote) {
  std::string out;
  out.reserve(text.size() + 2);
  out += quote;
  for (char c : text) {
    out += c;
    if (c == quote) out += quote;
  }
  out += quote;
  return out;
}

char lowerChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char upperChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string quoteIdent(std::string_view name) { return quoteWith(name, '"'); }
std::string quoteLiteral(std::string_view text) { return quoteWith(text, '\''); }

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lowerChar(a[i]) != lowerChar(b[i])) return false;
  return true;
}

std::string lowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = lowerChar(c);
  return out;
}

std::string upperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = upperChar(c);
  return out;
}

std::size_t NoCaseHash::operator()(std::string_view name) const {
  std::size_t hash = 14695981039346656037ULL;  // FNV-1a
  // FNV-1a runs over the lower-cased bytes, so two names that iequals calls equal always hash
  // alike, as NoCaseEqual needs.
  for (const char c : name) hash = (hash ^ static_cast<unsigned char>(lowerChar(c))) * 1099511628211ULL;
  return hash;
}

std::string_view trimmed(std::string_view text) {
  // Only space, tab, CR and LF are trimmed.
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace vordan::db::detail

namespace vordan::db {

// The public name for quoteIdent.
std::string quoteName(std::string_view name) { return detail::quoteIdent(name); }

}  // namespace vordan::db
