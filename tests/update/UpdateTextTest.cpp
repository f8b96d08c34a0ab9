#include "update/UpdateText.h"

#include <gtest/gtest.h>

#include <string>

namespace cofrix::update {
namespace {

struct FieldCase {
  std::wstring text;
  std::wstring delimiter;
  int n;
  std::wstring expected;
};

TEST(DelimitedField, TakesTheNthFieldAsIfTheTextWereFramedByTheDelimiter) {
  const FieldCase cases[] = {
      {L"a!*!b!*!c", L"!*!", 2, L"b"},
      {L"a!*!b!*!c", L"!*!", 1, L"a"},
      {L"a!*!b!*!c", L"!*!", 3, L"c"},
      {L"!*!Link!*!free!*!1.6.0!*!https://x/setup.exe!*!\r\n", L"!*!", 1, L"Link"},
      {L"!*!Link!*!free!*!1.6.0!*!https://x/setup.exe!*!\r\n", L"!*!", 4,
       L"https://x/setup.exe"},
      {L"1.5.0", L".", 3, L"0"},
      {L"1.6", L".", 3, L""},
      {L"", L".", 1, L""},
      {L"a..b", L".", 2, L""},
      {L"a..b", L".", 3, L"b"},
      // Overlapping delimiters: the next search starts after the whole delimiter found.
      {L"x!!!y", L"!!", 2, L"!y"},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "field " << c.n);
    EXPECT_EQ(DelimitedField(c.text, c.delimiter, c.n), c.expected);
  }
}

TEST(ReplaceAll, ReplacesUntilNoOccurrenceIsLeft) {
  EXPECT_EQ(ReplaceAll(L"Meu Programa Novo", L" ", L"%20"), L"Meu%20Programa%20Novo");
  EXPECT_EQ(ReplaceAll(L"Meu Programa Novo", L" ", L""), L"MeuProgramaNovo");
  EXPECT_EQ(ReplaceAll(L"Cofrix", L" ", L"%20"), L"Cofrix");
  // Searching again from the start finds occurrences that a replacement forms.
  EXPECT_EQ(ReplaceAll(L"aaab", L"ab", L"b"), L"b");
  // A replacement holding the searched text would never end: nothing is replaced.
  EXPECT_EQ(ReplaceAll(L"a b", L" ", L"  "), L"a b");
}

struct VersionCase {
  std::wstring local;
  std::wstring remote;
  bool remoteIsHigher;
};

TEST(MaiorVersion, WeighsMajorMinorAndRevisionByHundredTenAndOne) {
  const VersionCase cases[] = {
      {L"1.5.0", L"1.6.0", true},
      {L"1.5.0", L"1.5.0", false},
      {L"1.5.0", L"1.4.9", false},
      {L"1.1.0", L"1.0.10", false},
      {L"1.0.10", L"1.1.0", false},
      {L"0.9.9", L"1.0.0", true},
      {L"1.5.0", L"1.6", true},
      {L"1.5.0", L"", false},
      {L"1.5.0", L"abc", false},
      {L"1.5.0", L"1.5.1beta", true},
      {L"1.5.0", L"2", true},
  };
  for (const VersionCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "remote version case " << (&c - cases));
    EXPECT_EQ(MaiorVersion(c.local, c.remote), c.remoteIsHigher);
  }
}

}  // namespace
}  // namespace cofrix::update
