#include "forms/Answers.h"

#include <gtest/gtest.h>

namespace cofrix::forms {
namespace {

struct LineCase {
  const wchar_t* line;
  Answer::Kind kind;
  std::wstring text;
  std::wstring control;
  int index;
};

class AnswerLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(AnswerLines, AreUnderstood) {
  const LineCase& c = GetParam();
  auto answer = ParseAnswerLine(c.line);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->kind, c.kind);
  EXPECT_EQ(answer->text, c.text);
  EXPECT_EQ(answer->control.name, c.control);
  EXPECT_EQ(answer->control.index, c.index);
  EXPECT_EQ(answer->line, c.line);
}

using K = Answer::Kind;
INSTANTIATE_TEST_SUITE_P(
    Table, AnswerLines,
    ::testing::Values(LineCase{L"enter", K::Enter, L"", L"", 0},
                      LineCase{L"esc", K::Escape, L"", L"", 0},
                      LineCase{L"ok", K::Ok, L"", L"", 0},
                      LineCase{L"yes", K::Yes, L"", L"", 0},
                      LineCase{L"no", K::No, L"", L"", 0},
                      LineCase{L"type Segredo", K::Type, L"Segredo", L"", 0},
                      // Blanks around a password are part of it.
                      LineCase{L"type  com espaços ", K::Type, L" com espaços ", L"", 0},
                      LineCase{L"type ", K::Type, L"", L"", 0},
                      LineCase{L"click Image1", K::Click, L"", L"Image1", 0},
                      LineCase{L"click Image1(3)", K::Click, L"", L"Image1", 3},
                      LineCase{L"click Label_5", K::Click, L"", L"Label_5", 0}));

class BadAnswerLines : public ::testing::TestWithParam<const wchar_t*> {};

TEST_P(BadAnswerLines, AreRefused) { EXPECT_FALSE(ParseAnswerLine(GetParam()).has_value()); }

INSTANTIATE_TEST_SUITE_P(Table, BadAnswerLines,
                         ::testing::Values(L"", L"Enter", L"enter ", L" ok", L"type", L"typed x",
                                           L"click", L"click ", L"click Image1(0)",
                                           L"click Image1(", L"click Image1()",
                                           L"click Image1(3) ", L"click 1Image",
                                           L"click Image 1", L"click Image1(-1)",
                                           L"click Image1(03)", L"cancel"));

TEST(AnswerScript, SplitsLinesSkipsEmptyOnesAndTakesCrLf) {
  AnswerScript script = ParseAnswerScript(L"type abc \r\n\r\nclick Image1(2)\nenter\n");
  EXPECT_EQ(script.badLine, 0u);
  ASSERT_EQ(script.answers.size(), 3u);
  EXPECT_EQ(script.answers[0].text, L"abc ");
  EXPECT_EQ(script.answers[1].control.index, 2);
  EXPECT_EQ(script.answers[2].kind, Answer::Kind::Enter);
}

TEST(AnswerScript, WithABadLineIsRefusedAsAWhole) {
  AnswerScript script = ParseAnswerScript(L"type abc\n\nclick Image1\npress OK\nenter");
  EXPECT_EQ(script.badLine, 4u);
  EXPECT_EQ(script.badText, L"press OK");
  EXPECT_TRUE(script.answers.empty());
}

}  // namespace
}  // namespace cofrix::forms
