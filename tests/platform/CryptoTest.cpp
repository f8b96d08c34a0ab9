#include "platform/Crypto.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace cofrix::platform {
namespace {

std::string Hex(const std::vector<uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (uint8_t byte : bytes) {
    text.push_back(kDigits[byte >> 4]);
    text.push_back(kDigits[byte & 0xF]);
  }
  return text;
}

std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

struct Pbkdf2Case {
  const char* password;
  const char* salt;
  uint32_t iterations;
  size_t length;
  const char* key;
};

// Published PBKDF2-HMAC-SHA256 vectors (RFC 7914, section 11, and the SHA-256 companions of
// RFC 6070's vectors).
TEST(Crypto, Pbkdf2HmacSha256GivesThePublishedKeys) {
  const Pbkdf2Case cases[] = {
      {"passwd", "salt", 1, 64,
       "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
       "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
      {"Password", "NaCl", 80000, 64,
       "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
       "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d"},
      {"password", "salt", 4096, 32,
       "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 40,
       "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9"},
  };
  for (const Pbkdf2Case& c : cases) {
    SCOPED_TRACE(c.password);
    auto key = Pbkdf2HmacSha256(c.password, Bytes(c.salt), c.iterations, c.length);
    ASSERT_TRUE(key);
    EXPECT_EQ(Hex(*key), c.key);
  }
}

TEST(Crypto, RandomBytesFillsTheBufferAfresh) {
  std::array<uint8_t, 32> first{};
  std::array<uint8_t, 32> second{};
  ASSERT_TRUE(RandomBytes(first));
  ASSERT_TRUE(RandomBytes(second));
  EXPECT_NE(first, second);
  EXPECT_NE(first, (std::array<uint8_t, 32>{}));
  // 16 zero bytes at the end of a random draw would mean the tail was never written.
  EXPECT_NE(std::count(first.begin() + 16, first.end(), 0), 16);
}

}  // namespace
}  // namespace cofrix::platform
