/*
 * Turns a password and a file's salt into the engine's raw key text, and caches each derived key
 * per (password, salt) pair in a process-wide map under a mutex. rawKeyForFile reads the salt from
 * the head of the file, and rawKeyForNewFile draws a random one. Both go through keyFor, which
 * derives a key only on a cache miss. rawKeysRefused either throws, when the tests refuse the
 * fallback, or sets a shared flag and empties the cache; once the flag is set, both key functions
 * return nothing.
 */
#include "platform/db/derived_key.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <string_view>
#include <utility>

#include "platform/db/errors.h"
#include "platform/db/pbkdf2_sha1.h"

namespace vordan::db {

namespace {

// The engine's own derivation: PBKDF2 with HMAC-SHA1, 64,000 rounds, a 32-byte key from the
// 16-byte salt that opens the file.
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
constexpr int kRounds = 64000;

using Salt = std::array<unsigned char, kSaltBytes>;

struct Cache {
  std::mutex mutex;
  std::map<std::pair<std::string, Salt>, std::string> keys;  // (password, salt) → key text
};

Cache& cache() {
  static Cache c;
  return c;
}

// While true, both key functions return nothing, so callers keep to the password. Nothing here
// clears it.
std::atomic<bool> refused{false};

// Each byte becomes two lower-case digits, high nibble first: 0x3c becomes "3c", so a 32-byte key
// gives 64 characters.
std::string hex(const unsigned char* bytes, std::size_t size) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 0x0f];
  }
  return text;
}

std::string derive(const std::string& password, const Salt& salt) {
  std::array<unsigned char, kKeyBytes> key{};
  detail::pbkdf2HmacSha1(password, salt, kRounds, key);
  std::string text = hex(key.data(), key.size());
  // Wipes the binary key from the stack, so only its hex text leaves this function.
  OPENSSL_cleanse(key.data(), key.size());
  return text;
}

std::optional<std::string> keyFor(const std::string& password, const Salt& salt) {
  Cache& c = cache();
  {
    std::lock_guard<std::mutex> lock(c.mutex);
    const auto found = c.keys.find({password, salt});
    if (found != c.keys.end()) return found->second;
  }
  // Derived outside the lock: another thread's open of another file does not wait for it.
  std::string key = derive(password, salt);
  std::lock_guard<std::mutex> lock(c.mutex);
  // If another thread stored the same pair meanwhile, emplace keeps that key and returns it.
  return c.keys.emplace(std::make_pair(password, salt), std::move(key)).first->second;
}

}  // namespace

void forgetDerivedKeys() {
  Cache& c = cache();
  std::lock_guard<std::mutex> lock(c.mutex);
  c.keys.clear();
}

namespace detail {

std::optional<std::string> rawKeyForFile(const std::filesystem::path& path, const std::string& password) {
  if (password.empty() || refused) return std::nullopt;
  Salt salt{};
  std::ifstream file(path, std::ios::binary);
  // A missing file, or one shorter than the salt, fails the read, so no raw key is offered.
  if (!file.read(reinterpret_cast<char*>(salt.data()), kSaltBytes)) return std::nullopt;
  const std::optional<std::string> key = keyFor(password, salt);
  if (!key) return std::nullopt;
  return "x'" + *key + "'";
}

std::optional<std::string> rawKeyForNewFile(const std::string& password) {
  if (password.empty() || refused) return std::nullopt;
  Salt salt{};
  if (RAND_bytes(salt.data(), kSaltBytes) != 1) return std::nullopt;
  const std::optional<std::string> key = keyFor(password, salt);
  if (!key) return std::nullopt;
  // The salt's 32 hex digits follow the key's 64 inside the quotes.
  return "x'" + *key + hex(salt.data(), salt.size()) + "'";
}

namespace {

// Set before main() by the tests' environment, or by one test for its own case.
constinit bool fallbackRefused = false;

}  // namespace

void refuseFallbackToPassword(bool refuse) { fallbackRefused = refuse; }

bool fallbackToPasswordRefused() { return fallbackRefused; }

void rawKeysRefused(const std::filesystem::path& path) {
  if (fallbackRefused)
    throw DbError(errors::ProviderError,
                  "La chiave derivata non apre il file " + path.string() +
                      ", che la password apre: la derivazione della chiave è errata.");
  refused = true;
  forgetDerivedKeys();
}

}  // namespace detail
}  // namespace vordan::db
