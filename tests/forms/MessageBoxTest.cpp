#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "forms/Desktop.h"
#include "forms/HeadlessRenderer.h"

namespace cofrix::forms {
namespace {

using Kind = TranscriptRecord::Kind;

struct AnswerCase {
  const wchar_t* script;
  MessageButtons buttons;
  MessageAnswer expected;
  size_t errors;  // answers the box could not take
};

class MessageBoxAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(MessageBoxAnswers, TakeTheFirstFittingAnswerOrTheDefault) {
  const AnswerCase& c = GetParam();
  HeadlessRenderer renderer;
  Desktop desktop(renderer);
  ASSERT_TRUE(renderer.Feed(c.script));
  MessageBoxes& messages = desktop;
  EXPECT_EQ(messages.Show(L"Texto", c.buttons), c.expected);
  EXPECT_EQ(renderer.transcript().size(), c.errors + 1);
  EXPECT_EQ(renderer.transcript().back().kind, Kind::Message);
  EXPECT_EQ(renderer.answersLeft(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MessageBoxAnswers,
    ::testing::Values(AnswerCase{L"ok", MessageButtons::Ok, MessageAnswer::Ok, 0},
                      AnswerCase{L"", MessageButtons::Ok, MessageAnswer::Ok, 0},
                      AnswerCase{L"enter", MessageButtons::Ok, MessageAnswer::Ok, 0},
                      AnswerCase{L"esc", MessageButtons::Ok, MessageAnswer::Ok, 0},
                      AnswerCase{L"no\nok", MessageButtons::Ok, MessageAnswer::Ok, 1},
                      AnswerCase{L"no", MessageButtons::YesNo, MessageAnswer::No, 0},
                      AnswerCase{L"yes", MessageButtons::YesNo, MessageAnswer::Yes, 0},
                      AnswerCase{L"", MessageButtons::YesNo, MessageAnswer::Yes, 0},
                      AnswerCase{L"enter", MessageButtons::YesNo, MessageAnswer::Yes, 0},
                      // Escape cannot close a box without a Cancel button.
                      AnswerCase{L"esc\nok\nno", MessageButtons::YesNo, MessageAnswer::No, 2},
                      AnswerCase{L"type abc\nclick Image1", MessageButtons::YesNo,
                                 MessageAnswer::Yes, 2}));

TEST(MessageBoxTranscript, RecordsTheBoxAsOneJsonLineWithTheApplicationTitle) {
  HeadlessRenderer renderer;
  std::vector<std::string> lines;
  renderer.SetTranscriptWriter([&](const std::string& line) {
    lines.push_back(line);
    return true;
  });
  Desktop desktop(renderer);
  renderer.Feed(L"ok");
  desktop.Show(L"Não foi possível proteger\r\rC:\\Dados \"x\"\r\rA pasta não existe");
  desktop.Show(L"Senha cadastrada ccom sucesso.\r\n\r\nAnote a nova senha em lugar seguro",
               MessageButtons::Ok, MessageIcon::Exclamation);

  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0],
            "{\"event\":\"message\",\"time_ms\":0,\"caption\":\"Cofrix\",\"text\":"
            "\"N\xC3\xA3o foi poss\xC3\xADvel proteger\\r\\rC:\\\\Dados \\\"x\\\"\\r\\rA pasta "
            "n\xC3\xA3o existe\",\"buttons\":\"ok\",\"icon\":\"none\",\"answer\":\"ok\"}");
  EXPECT_NE(lines[1].find("\"icon\":\"exclamation\""), std::string::npos);
  EXPECT_NE(lines[1].find("\\r\\n\\r\\n"), std::string::npos);
  EXPECT_EQ(renderer.transcript()[1].caption, L"Cofrix");
}

struct SplitCase {
  const wchar_t* text;
  std::vector<std::wstring> lines;
};

class MessageLines : public ::testing::TestWithParam<SplitCase> {};

TEST_P(MessageLines, BreakAtEachCarriageReturnAndAtEachCrLfPair) {
  EXPECT_EQ(SplitMessageLines(GetParam().text), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MessageLines,
    ::testing::Values(SplitCase{L"Senha incorreta!", {L"Senha incorreta!"}},
                      SplitCase{L"a\rb", {L"a", L"b"}},
                      SplitCase{L"a\r\rb", {L"a", L"", L"b"}},
                      SplitCase{L"a\r\n\r\nb", {L"a", L"", L"b"}},
                      SplitCase{L"a\nb", {L"a\nb"}},
                      SplitCase{L"a\r", {L"a", L""}}));

}  // namespace
}  // namespace cofrix::forms
