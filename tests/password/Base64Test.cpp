#include "password/Base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cofrix::password {
namespace {

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// RFC 4648's own test vectors.
TEST(Base64, EncodesAndDecodesTheStandardVectors) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (auto [plain, encoded] : cases) {
    SCOPED_TRACE(plain);
    EXPECT_EQ(Base64Encode(Bytes(plain)), encoded);
    EXPECT_EQ(Base64Decode(encoded), Bytes(plain));
  }
  std::vector<uint8_t> high = {0xFB, 0xFF, 0xBF};
  EXPECT_EQ(Base64Encode(high), "+/+/");
  EXPECT_EQ(Base64Decode("+/+/"), high);
}

TEST(Base64, RejectsEverythingButTheCanonicalForm) {
  for (const char* text : {"Zg", "Zg=", "Zh==", "Zm9=", "Zg==Zg==", "Z===", "Zm 9v", "Zm9v\n",
                           "Zm-v", "=m9v", "Zm=v"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(Base64Decode(text).has_value());
  }
}

}  // namespace
}  // namespace cofrix::password
