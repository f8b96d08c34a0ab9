#include "platform/posix/FindPattern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace cofrix::platform::posix {
namespace {

struct PatternCase {
  const wchar_t* pattern;
  const wchar_t* name;
  bool matches;
};

// The rules Windows applies beyond plain wildcards; Wine's matcher differs on some of them,
// so they are checked here rather than in the tests both systems run.
TEST(FindPattern, FollowsTheWindowsRulesForDotsAndQuestionMarks) {
  const PatternCase cases[] = {
      {L"*.*", L"README", true},
      {L"*.*", L".profile", true},
      {L"*.*", L"a.b.c", true},
      {L"README.*", L"README", true},
      {L"README.*", L"README.md", true},
      {L"README.*", L"README2", false},
      {L"*.txt", L"a.b.txt", true},
      {L"*.txt", L"a.txt.bak", false},
      {L"*.txt", L"txt", false},
      // "?" may match nothing at a dot or at the end of the name, never a dot itself.
      {L"a?", L"a", true},
      {L"a?", L"ab", true},
      {L"a?", L"abc", false},
      {L"a??.txt", L"a.txt", true},
      {L"a?c", L"a.c", false},
      {L"name.", L"name", true},
      {L"*\u00A0.*", L"Fotos\u00A0", true},
      {L"*\u00A0.*", L"Fotos\u00A0\u00A0", true},
      {L"*\u00A0.*", L"Fotos\u00A0.{00021401}", true},
      {L"*\u00A0.*", L"Fotos\u00A0x", false},
      {L"*\u00A0.*", L"Fotos", false},
      {L"DESKTOP.INI", L"desktop.ini", true},
      {L"V\u00CDDEOS", L"v\u00EDdeos", true},
      {L"desktop.ini", L"desktop.in", false},
      {L"desktop.ini", L"desktop.ini.bak", false},
      {L"*", L".profile", true},
      {L"*", L"a.b", true},
      {L"", L"a", false},
  };
  for (const PatternCase& c : cases) {
    const FindPattern pattern(c.pattern);
    const std::wstring name = c.name;
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.pattern)) + " against " +
                 testing::PrintToString(name));
    EXPECT_EQ(pattern.Matches(name), c.matches);
    // The quick answer for ASCII names never turns a match away.
    if (std::all_of(name.begin(), name.end(), [](wchar_t ch) { return ch < 0x80; })) {
      EXPECT_TRUE(pattern.MayMatchAscii(std::string(name.begin(), name.end())) || !c.matches);
    }
  }
}

TEST(FindPattern, TurnsAwayASCIINamesThatCannotMatchWithoutConvertingThem) {
  EXPECT_FALSE(FindPattern(L"*\u00A0.*").MayMatchAscii("Fotos.txt"));
  EXPECT_FALSE(FindPattern(L"Desktop.ini").MayMatchAscii("desktop.inx"));
  EXPECT_FALSE(FindPattern(L"Desktop.ini").MayMatchAscii("desktop.ini.bak"));
  EXPECT_TRUE(FindPattern(L"Desktop.ini").MayMatchAscii("DESKTOP.INI"));
  EXPECT_TRUE(FindPattern(L"*.txt").MayMatchAscii("a.doc"));  // left to Matches
}

}  // namespace
}  // namespace cofrix::platform::posix
