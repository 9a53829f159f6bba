#pragma once
// PBKDF2 with HMAC-SHA1, the derivation that turns a password and a file's salt into the
// file's key. Each 20-byte block of the output is an independent chain of `rounds` HMACs,
// so a key of more than one block is derived with its chains stepped side by side, which
// the processor overlaps: a key of two blocks costs little more than one.
#include <cstddef>
#include <span>
#include <string_view>

namespace vordan::db::detail {

// Fills `key` (any length) from `password`, `salt` and `rounds` (at least 1); the same
// bytes as every other implementation of the standard gives.
void pbkdf2HmacSha1(std::string_view password, std::span<const unsigned char> salt, int rounds,
                    std::span<unsigned char> key);

}  // namespace vordan::db::detail
