#include "platform/Text.h"

#include <gtest/gtest.h>

namespace cofrix::platform {

TEST(Text, Utf8RoundTripKeepsAccentsAndNoBreakSpace) {
  std::wstring text = L"Vídeos\u00A0ação";
  EXPECT_EQ(WideToUtf8(text), "V\xC3\xAD" "deos\xC2\xA0" "a\xC3\xA7\xC3\xA3o");
  EXPECT_EQ(Utf8ToWide(WideToUtf8(text)), text);
}

// Both builds must agree on the ANSI code page: Windows-1252, as a Brazilian Windows has.
TEST(Text, AnsiIsWindows1252) {
  EXPECT_EQ(WideToAnsi(L"Não\u00A0€"), "N\xE3o\xA0\x80");
  EXPECT_EQ(AnsiToWide("Usu\xE1rio \x80"), L"Usuário €");
}

// Never with a look-alike the code page holds: a full-width quotation mark would end a
// quoted batch line, a full-width letter or a one-dot leader would name another file.
TEST(Text, AnsiReplacesWhatTheCodePageCannotHold) {
  EXPECT_EQ(WideToAnsi(L"a\u4E2Db"), "a?b");
  EXPECT_EQ(WideToAnsi(L"\"Ana\uFF02 & x\""), "\"Ana? & x\"");
  EXPECT_EQ(WideToAnsi(L"C:\\\uFF41\\b\u2024ini"), "C:\\?\\b?ini");
}

TEST(Text, EveryAnsiByteDecodesToOneCharacter) {
  std::string all;
  for (int byte = 1; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
  std::wstring wide = AnsiToWide(all);
  ASSERT_EQ(wide.size(), 255u);
  EXPECT_EQ(WideToAnsi(wide), all);
}

TEST(Text, CaseMappingKnowsAccentedLetters) {
  EXPECT_EQ(ToLower(L"VÍDEOS Ação"), L"vídeos ação");
  EXPECT_EQ(ToUpper(L"vídeos ação"), L"VÍDEOS AÇÃO");
}

}  // namespace cofrix::platform
