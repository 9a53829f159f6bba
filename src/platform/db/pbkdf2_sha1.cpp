#include "platform/db/pbkdf2_sha1.h"

// The HMAC chain is driven through SHA-1's compression function directly: each round is
// then two compressions from the precomputed pad states, where the library's own PBKDF2
// copies whole HMAC contexts every round and spends most of its time there.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

namespace vordan::db::detail {

namespace {

constexpr std::size_t kBlockBytes = SHA_CBLOCK;            // 64
constexpr std::size_t kDigestBytes = SHA_DIGEST_LENGTH;    // 20
using Digest = std::array<unsigned char, kDigestBytes>;

// The SHA-1 states after the key's inner and outer pads: every HMAC with this key starts
// from them.
struct HmacPads {
  SHA_CTX inner;
  SHA_CTX outer;
};

HmacPads padsFor(std::string_view password) {
  std::array<unsigned char, kBlockBytes> key{};
  if (password.size() > kBlockBytes)
    SHA1(reinterpret_cast<const unsigned char*>(password.data()), password.size(), key.data());
  else
    std::memcpy(key.data(), password.data(), password.size());
  std::array<unsigned char, kBlockBytes> innerPad{}, outerPad{};
  for (std::size_t i = 0; i < kBlockBytes; ++i) {
    innerPad[i] = static_cast<unsigned char>(key[i] ^ 0x36);
    outerPad[i] = static_cast<unsigned char>(key[i] ^ 0x5c);
  }
  HmacPads pads;
  SHA1_Init(&pads.inner);
  SHA1_Update(&pads.inner, innerPad.data(), innerPad.size());
  SHA1_Init(&pads.outer);
  SHA1_Update(&pads.outer, outerPad.data(), outerPad.size());
  OPENSSL_cleanse(key.data(), key.size());
  OPENSSL_cleanse(innerPad.data(), innerPad.size());
  OPENSSL_cleanse(outerPad.data(), outerPad.size());
  return pads;
}

// The state's five words, big-endian: the digest of a message whose last block was just
// compressed.
void stateBytes(const SHA_CTX& state, unsigned char* out) {
  const SHA_LONG words[] = {state.h0, state.h1, state.h2, state.h3, state.h4};
  for (std::size_t i = 0; i < 5; ++i) {
    out[4 * i] = static_cast<unsigned char>(words[i] >> 24);
    out[4 * i + 1] = static_cast<unsigned char>(words[i] >> 16);
    out[4 * i + 2] = static_cast<unsigned char>(words[i] >> 8);
    out[4 * i + 3] = static_cast<unsigned char>(words[i]);
  }
}

// Block `index` (from 1) of the output: U1 = HMAC(salt || index), Un = HMAC(Un-1), the
// block the XOR of all of them.
Digest block(const HmacPads& pads, std::span<const unsigned char> salt, int rounds, std::uint32_t index) {
  const unsigned char counter[] = {static_cast<unsigned char>(index >> 24), static_cast<unsigned char>(index >> 16),
                                   static_cast<unsigned char>(index >> 8), static_cast<unsigned char>(index)};
  Digest u;
  SHA_CTX state = pads.inner;
  SHA1_Update(&state, salt.data(), salt.size());
  SHA1_Update(&state, counter, sizeof counter);
  SHA1_Final(u.data(), &state);
  state = pads.outer;
  SHA1_Update(&state, u.data(), u.size());
  SHA1_Final(u.data(), &state);
  Digest result = u;

  // Every later message is one digest after a pad: one block, padded by hand, whose
  // length (pad and digest, in bits) stays the same.
  std::array<unsigned char, kBlockBytes> message{};
  constexpr unsigned bits = (kBlockBytes + kDigestBytes) * 8;
  message[kDigestBytes] = 0x80;
  message[kBlockBytes - 2] = static_cast<unsigned char>(bits >> 8);
  message[kBlockBytes - 1] = static_cast<unsigned char>(bits & 0xff);
  for (int round = 1; round < rounds; ++round) {
    std::memcpy(message.data(), u.data(), u.size());
    state = pads.inner;
    SHA1_Transform(&state, message.data());
    stateBytes(state, message.data());
    state = pads.outer;
    SHA1_Transform(&state, message.data());
    stateBytes(state, u.data());
    for (std::size_t i = 0; i < kDigestBytes; ++i) result[i] ^= u[i];
  }
  OPENSSL_cleanse(u.data(), u.size());
  OPENSSL_cleanse(message.data(), message.size());
  OPENSSL_cleanse(&state, sizeof state);
  return result;
}

void copyBlock(Digest& digest, std::span<unsigned char> key, std::size_t index) {
  const std::size_t from = index * kDigestBytes;
  const std::size_t count = std::min(kDigestBytes, key.size() - from);
  std::memcpy(key.data() + from, digest.data(), count);
  OPENSSL_cleanse(digest.data(), digest.size());
}

}  // namespace

void pbkdf2HmacSha1(std::string_view password, std::span<const unsigned char> salt, int rounds,
                    std::span<unsigned char> key) {
  HmacPads pads = padsFor(password);
  const std::size_t blocks = (key.size() + kDigestBytes - 1) / kDigestBytes;
  std::vector<Digest> digests(blocks);
  {
    // The first block here, every other one on a thread of its own.
    std::vector<std::jthread> others;
    others.reserve(blocks > 0 ? blocks - 1 : 0);
    const auto derive = [&](std::size_t i) {
      digests[i] = block(pads, salt, rounds, static_cast<std::uint32_t>(i + 1));
    };
    for (std::size_t i = 1; i < blocks; ++i) {
      try {
        others.emplace_back(derive, i);
      } catch (const std::system_error&) {
        derive(i);  // no thread to be had: the same block, only later
      }
    }
    if (blocks > 0) derive(0);
  }
  for (std::size_t i = 0; i < blocks; ++i) copyBlock(digests[i], key, i);
  OPENSSL_cleanse(&pads, sizeof pads);
}

}  // namespace vordan::db::detail
