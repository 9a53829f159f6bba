#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/db/pbkdf2_sha1.h"

namespace vordan::db::testing {
namespace {

using namespace std::string_view_literals;

std::string hexOf(const std::vector<unsigned char>& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (unsigned char b : bytes) {
    text += digits[b >> 4];
    text += digits[b & 0x0f];
  }
  return text;
}

std::string saltOfBytes(unsigned char first) {
  std::string salt;
  for (unsigned char i = 0; i < 16; ++i) salt += static_cast<char>(first + i);
  return salt;
}

// Known answers: the published vectors for HMAC-SHA1, and keys an independent
// implementation gave for what they leave out (an empty password, one longer than the hash
// block, output blocks cut short, the file key's own length and rounds).
TEST(Pbkdf2HmacSha1, GivesTheStandardsKeys) {
  struct Caso {
    std::string password;
    std::string salt;
    int rounds;
    std::string_view expected;
  };
  const Caso casi[] = {
      {"password", "salt", 1, "0c60c80f961f0e71f3a9b524af6012062fe037a6"},
      {"password", "salt", 2, "ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957"},
      {"password", "salt", 4096, "4b007901b765489abead49d926f721d065a429c1"},
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
       "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
      {std::string("pass\0word"sv), std::string("sa\0lt"sv), 4096, "56fa6aa75548099dcc37d7f03425e0c3"},
      {"", saltOfBytes(0), 3, "bfcf135b6b298352c6423ed3403c0c4a064307885fa45301845efbecde3cbe78"},
      {std::string(65, 'x'), saltOfBytes(0), 5,
       "6aa8ca146874d1e8f0e650a29d827e47003dc9a3c46bdab1f351284f345cf343dcf89a3bb9845835ff"},
      {"Chiave-di-prova", saltOfBytes(100), 64000,
       "a63c7338532cffe5e950347728ac7fa074373724650de0283f0681206b8696e2"},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.password + " / " + std::to_string(caso.rounds));
    std::vector<unsigned char> key(caso.expected.size() / 2);
    const auto* salt = reinterpret_cast<const unsigned char*>(caso.salt.data());
    detail::pbkdf2HmacSha1(caso.password, {salt, caso.salt.size()}, caso.rounds, key);
    EXPECT_EQ(hexOf(key), caso.expected);
  }
}

// `size` bytes of every value, the pads' own bytes (0x36, 0x5c) among them.
std::string bytesFrom(std::size_t size, unsigned char seed) {
  std::string bytes;
  for (std::size_t i = 0; i < size; ++i) bytes += static_cast<char>((i * 37 + seed) & 0xff);
  return bytes;
}

// Against the library's own PBKDF2 across the edges where a hand-made one goes wrong: a
// password that fits the hash block exactly (64 bytes) or misses it by one either way, none
// at all, one hashed down; keys cut inside the first, second and third 20-byte block; one
// round and a few; salts empty, the file's 16 bytes, and long enough to push the block
// counter into a second hash block.
TEST(Pbkdf2HmacSha1, MatchesTheLibraryAcrossTheBlockEdges) {
  const std::size_t passwordSizes[] = {0, 1, 63, 64, 65, 200};
  const std::size_t saltSizes[] = {0, 16, 60};
  const std::size_t keySizes[] = {1, 19, 20, 21, 32, 40, 41, 59, 60};
  const int roundCounts[] = {1, 2, 3, 1000};
  for (const std::size_t passwordSize : passwordSizes) {
    const std::string password = bytesFrom(passwordSize, 11);
    for (const std::size_t saltSize : saltSizes) {
      const std::string saltText = bytesFrom(saltSize, 200);
      const auto* salt = reinterpret_cast<const unsigned char*>(saltText.data());
      for (const int rounds : roundCounts) {
        std::vector<unsigned char> expected(60);
        ASSERT_EQ(PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt,
                                    static_cast<int>(saltText.size()), rounds, EVP_sha1(),
                                    static_cast<int>(expected.size()), expected.data()),
                  1);
        for (const std::size_t keySize : keySizes) {
          SCOPED_TRACE("password " + std::to_string(passwordSize) + " salt " +
                       std::to_string(saltSize) + " rounds " + std::to_string(rounds) + " key " +
                       std::to_string(keySize));
          std::vector<unsigned char> key(keySize);
          detail::pbkdf2HmacSha1(password, {salt, saltText.size()}, rounds, key);
          // A key's first bytes are those of any longer one: every block stands alone.
          EXPECT_EQ(hexOf(key), hexOf({expected.begin(), expected.begin() + static_cast<long>(keySize)}));
        }
      }
    }
  }
}

}  // namespace
}  // namespace vordan::db::testing
