#include "password/PasswordVerifier.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/Text.h"

namespace cofrix::password {
namespace {

constexpr std::array<uint8_t, 16> kSalt = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

// Worked out independently of our code (PBKDF2-HMAC-SHA256 of the UTF-8 bytes of
// "senha ação"). Both builds must produce and accept exactly this text, or a folder
// protected on one system would not open on the other.
const std::wstring kSharedVector =
    L"pbkdf2-sha256$600000$AAECAwQFBgcICQoLDA0ODw==$"
    L"Ld7mxFEoVk2DcnZ1vRfFeaa55nZbeq7nxAwpuFJszZk=";

// The same form with the smallest count we accept, for the cases that only vary the text.
const std::wstring kQuickVerifierOfAbc =
    L"pbkdf2-sha256$1000$AAECAwQFBgcICQoLDA0ODw==$0EOJLIgDEvPpyqjXh/AaOWDLfOGa+wEJPasi2gajFlA=";

TEST(PasswordVerifier, BothBuildsProduceAndAcceptTheSharedVector) {
  EXPECT_EQ(MakePasswordVerifier(L"Senha Ação", kSalt, 600000), kSharedVector);
  EXPECT_TRUE(VerifyPassword(L"SENHA AÇÃO", kSharedVector));
  // The typed text is lower-cased but never trimmed.
  EXPECT_FALSE(VerifyPassword(L"senha ação ", kSharedVector));
}

TEST(PasswordVerifier, FreshVerifiersUseTheirOwnSaltAndTheFullCount) {
  auto first = MakePasswordVerifier(L"Segredo");
  auto second = MakePasswordVerifier(L"Segredo");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->rfind(L"pbkdf2-sha256$600000$", 0), 0u) << platform::WideToUtf8(*first);
  // Same password, other salt: nothing tells two folders' passwords alike.
  EXPECT_NE(first->substr(0, 45), second->substr(0, 45));
}

TEST(PasswordVerifier, MatchesOnlyTheExactForm) {
  ASSERT_TRUE(VerifyPassword(L"ABC", kQuickVerifierOfAbc));
  const std::wstring salt = L"AAECAwQFBgcICQoLDA0ODw==";
  const std::wstring hash = L"0EOJLIgDEvPpyqjXh/AaOWDLfOGa+wEJPasi2gajFlA=";
  const std::wstring malformed[] = {
      L"",
      L"abc",
      L"pbkdf2-sha1$1000$" + salt + L"$" + hash,
      L"pbkdf2-sha256$999$" + salt + L"$" + hash,
      L"pbkdf2-sha256$10000001$" + salt + L"$" + hash,
      L"pbkdf2-sha256$4294967296$" + salt + L"$" + hash,
      L"pbkdf2-sha256$01000$" + salt + L"$" + hash,
      L"pbkdf2-sha256$+1000$" + salt + L"$" + hash,
      L"pbkdf2-sha256$1000x$" + salt + L"$" + hash,
      L"pbkdf2-sha256$1000$" + salt,
      L"pbkdf2-sha256$1000$" + salt + L"$" + hash + L"$",
      L"pbkdf2-sha256$1000$$" + salt + L"$" + hash,
      L"pbkdf2-sha256$1000$AAECAwQFBgcICQoLDA0O$" + hash,
      L"pbkdf2-sha256$1000$" + salt + L"$" + hash.substr(0, 40) + L"AA==",
      L"pbkdf2-sha256$1000$" + salt + L"$" + hash.substr(0, 43),
      L"pbkdf2-sha256$1000$" + salt + L"$" + hash + L" ",
      L" pbkdf2-sha256$1000$" + salt + L"$" + hash,
      L"pbkdf2-sha256$1000$" + salt + L"$" + hash.substr(0, 42) + L"E=",
      L"pbkdf2-sha256$1000$" + salt + L"$" + hash.substr(0, 42) + L"\u00C1=",
  };
  for (const auto& verifier : malformed) {
    SCOPED_TRACE(platform::WideToUtf8(verifier));
    EXPECT_FALSE(VerifyPassword(L"abc", verifier));
  }
}

}  // namespace
}  // namespace cofrix::password
