#include "password/ModEncode.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Text.h"

namespace cofrix::password {
namespace {

struct CipherCase {
  std::wstring plain;
  std::wstring key;
  std::string encodedAnsi;
};

// Vectors worked out by hand from the cipher's arithmetic, over Windows-1252 codes; the
// third reaches a byte the code page leaves undefined (0x81).
const CipherCase kCipherCases[] = {
    {L"abc", L"", "def"},
    {L"Senha1", L"Cfxkey", "\x9c\x15\x96\xfb" "Z\xa3"},
    {L"ação é", L"Cfxkey", "\xaa\x97\x0c\x03\x19\\"},
    {L"SenhaSecreta", L"Abc", "\xa0\x15\x81\xbc\x18m\xc0!\x93\xc7" "9\x89"},
};

TEST(ModEncode, EncodesAndDecodesKnownVectors) {
  for (const auto& c : kCipherCases) {
    SCOPED_TRACE(platform::WideToUtf8(c.plain));
    std::wstring encoded = platform::AnsiToWide(c.encodedAnsi);
    EXPECT_EQ(KeyedEncode(c.plain, c.key), encoded);
    EXPECT_EQ(KeyedDecode(encoded, c.key), c.plain);
  }
}

// The running value starts from the length modulo 255 (not 256).
TEST(ModEncode, LengthOf255StartsFromZeroAnd256FromOne) {
  EXPECT_EQ(KeyedEncode(std::wstring(255, L'a'), L""), std::wstring(255, L'a'));
  EXPECT_EQ(KeyedEncode(std::wstring(256, L'a'), L""), std::wstring(256, L'b'));
  EXPECT_EQ(KeyedDecode(std::wstring(256, L'b'), L""), std::wstring(256, L'a'));
}

TEST(ModEncode, EveryAnsiCharacterKeepsLengthAvoidsNulAndComesBack) {
  std::string bytes;
  for (int code = 1; code < 255; ++code) bytes.push_back(static_cast<char>(code));
  std::wstring plain = platform::AnsiToWide(bytes);
  for (const std::wstring key : {L"Cfxkey", L"Abc", L"zzzzzz"}) {
    SCOPED_TRACE(platform::WideToUtf8(key));
    std::wstring encoded = KeyedEncode(plain, key);
    ASSERT_EQ(encoded.size(), plain.size());
    EXPECT_EQ(encoded.find(L'\0'), std::wstring::npos);
    EXPECT_EQ(KeyedDecode(encoded, key), plain);
  }
}

TEST(ModEncode, Code255ComesBackAsNul) {
  std::wstring plain = platform::AnsiToWide("x\xff");
  std::wstring encoded = KeyedEncode(plain, L"Cfxkey");
  EXPECT_EQ(encoded.find(L'\0'), std::wstring::npos);
  EXPECT_EQ(KeyedDecode(encoded, L"Cfxkey"), std::wstring(L"x") + L'\0');
}

TEST(ModEncode, CharacterOutsideTheCodePageComesBackAsReplacement) {
  EXPECT_EQ(KeyedDecode(KeyedEncode(L"a\u4E2Db", L"Cfxkey"), L"Cfxkey"), L"a?b");
}

TEST(ModEncode, EmptyTextStaysEmpty) {
  EXPECT_EQ(KeyedEncode(L"", L"Cfxkey"), L"");
  EXPECT_EQ(KeyedDecode(L"", L"Cfxkey"), L"");
}

}  // namespace
}  // namespace cofrix::password
