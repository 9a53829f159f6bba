#pragma once
// The encryption key the engine derives from a password and a file's salt, derived here
// once per pair and handed to the engine as raw key data. Deriving it is deliberately slow
// (tens of milliseconds), and one start of the program opens the same file several times:
// the structure probe, the exclusive checks, the shared connection, a compaction's copy.
// A raw key that does not open a file is never trusted again: the caller falls back to the
// password, so a changed engine costs speed, never a database. That fallback would also
// hide a fault of the derivation here, so the test processes turn it into an error
// (refuseFallbackToPassword, below).
#include <filesystem>
#include <optional>
#include <string>

namespace vordan::db {

// Forgets every derived key: the next open of each file derives it again.
void forgetDerivedKeys();

namespace detail {

// The key text ("x'…'") for an existing file keyed with `password`, from the salt in its
// first bytes; nothing for a file too short to hold one, or once raw keys have failed.
std::optional<std::string> rawKeyForFile(const std::filesystem::path& path, const std::string& password);

// The key text ("x'…'", key and a fresh salt) for a new file that `password` will open.
std::optional<std::string> rawKeyForNewFile(const std::string& password);

// A raw key did not open `path`, which the password then opened: the engine derives keys
// in another way, so every later open keeps to the password. Once
// refuseFallbackToPassword(true) has been called (the tests' environment does it before
// main(); the program never does) the key derived here is taken to be wrong: throws a
// DbError instead, so the tests fail.
void rawKeysRefused(const std::filesystem::path& path);

// Whether a raw key that a file refuses is an error (true) or falls back to the password.
void refuseFallbackToPassword(bool refuse);
bool fallbackToPasswordRefused();

}  // namespace detail
}  // namespace vordan::db
