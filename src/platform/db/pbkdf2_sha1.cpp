#include "platform/db/pbkdf2_sha1.h"

// The HMAC chains are driven through SHA-1's compression function directly: each round is
// then two compressions from the precomputed pad states, where the library's own PBKDF2
// copies whole HMAC contexts every round and spends most of its time there.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace vordan::db::detail {

namespace {

constexpr std::size_t kBlockBytes = SHA_CBLOCK;          // 64
constexpr std::size_t kDigestBytes = SHA_DIGEST_LENGTH;  // 20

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

// The state's five words: a digest, as the words of the state after its last compression.
using Words = std::array<std::uint32_t, 5>;

Words wordsOf(const SHA_CTX& state) { return {state.h0, state.h1, state.h2, state.h3, state.h4}; }

void bytesOf(const Words& words, unsigned char* out) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    out[4 * i] = static_cast<unsigned char>(words[i] >> 24);
    out[4 * i + 1] = static_cast<unsigned char>(words[i] >> 16);
    out[4 * i + 2] = static_cast<unsigned char>(words[i] >> 8);
    out[4 * i + 3] = static_cast<unsigned char>(words[i]);
  }
}

// One block of the output under way: U1 = HMAC(salt || index), Un = HMAC(Un-1), the block
// the XOR of all of them. After the first, every message is one digest after a pad: one
// hash block, padded by hand, whose length (pad and digest, in bits) stays the same; each
// compression writes its digest straight into the message of the next.
struct Chain {
  std::array<unsigned char, kBlockBytes> message;
  Words sum;
  SHA_CTX state;

  void start(const HmacPads& pads, std::span<const unsigned char> salt, std::uint32_t index) {
    const unsigned char counter[] = {static_cast<unsigned char>(index >> 24), static_cast<unsigned char>(index >> 16),
                                     static_cast<unsigned char>(index >> 8), static_cast<unsigned char>(index)};
    message.fill(0);
    state = pads.inner;
    SHA1_Update(&state, salt.data(), salt.size());
    SHA1_Update(&state, counter, sizeof counter);
    SHA1_Final(message.data(), &state);
    state = pads.outer;
    SHA1_Update(&state, message.data(), kDigestBytes);
    SHA1_Final(message.data(), &state);
    for (std::size_t i = 0; i < sum.size(); ++i) {
      const unsigned char* word = message.data() + 4 * i;
      sum[i] = static_cast<std::uint32_t>(word[0]) << 24 | static_cast<std::uint32_t>(word[1]) << 16 |
               static_cast<std::uint32_t>(word[2]) << 8 | static_cast<std::uint32_t>(word[3]);
    }
    constexpr unsigned bits = (kBlockBytes + kDigestBytes) * 8;
    message[kDigestBytes] = 0x80;
    message[kBlockBytes - 2] = static_cast<unsigned char>(bits >> 8);
    message[kBlockBytes - 1] = static_cast<unsigned char>(bits & 0xff);
  }

  void innerHash(const HmacPads& pads) {
    state = pads.inner;
    SHA1_Transform(&state, message.data());
    bytesOf(wordsOf(state), message.data());
  }
  void outerHash(const HmacPads& pads) {
    state = pads.outer;
    SHA1_Transform(&state, message.data());
    const Words u = wordsOf(state);
    bytesOf(u, message.data());
    for (std::size_t i = 0; i < sum.size(); ++i) sum[i] ^= u[i];
  }
};

}  // namespace

void pbkdf2HmacSha1(std::string_view password, std::span<const unsigned char> salt, int rounds,
                    std::span<unsigned char> key) {
  HmacPads pads = padsFor(password);
  const std::size_t blocks = (key.size() + kDigestBytes - 1) / kDigestBytes;
  std::vector<Chain> chains(blocks);
  for (std::size_t i = 0; i < blocks; ++i) chains[i].start(pads, salt, static_cast<std::uint32_t>(i + 1));
  // Each chain's rounds depend on one another, the chains not: one step of every chain
  // after the other lets the processor overlap them, near the cost of one chain.
  for (int round = 1; round < rounds; ++round) {
    for (Chain& chain : chains) chain.innerHash(pads);
    for (Chain& chain : chains) chain.outerHash(pads);
  }
  for (std::size_t i = 0; i < blocks; ++i) {
    std::array<unsigned char, kDigestBytes> block;
    bytesOf(chains[i].sum, block.data());
    const std::size_t from = i * kDigestBytes;
    std::memcpy(key.data() + from, block.data(), std::min(kDigestBytes, key.size() - from));
    OPENSSL_cleanse(block.data(), block.size());
  }
  OPENSSL_cleanse(chains.data(), chains.size() * sizeof(Chain));
  OPENSSL_cleanse(&pads, sizeof pads);
}

}  // namespace vordan::db::detail
