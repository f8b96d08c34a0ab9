#include "forms/Answers.h"

namespace cofrix::forms {

namespace {

struct Keyword {
  std::wstring_view word;
  Answer::Kind kind;
};

constexpr Keyword kBareAnswers[] = {
    {L"enter", Answer::Kind::Enter}, {L"esc", Answer::Kind::Escape},
    {L"ok", Answer::Kind::Ok},       {L"yes", Answer::Kind::Yes},
    {L"no", Answer::Kind::No},
};

constexpr std::wstring_view kType = L"type ";
constexpr std::wstring_view kClick = L"click ";

}  // namespace

std::optional<Answer> ParseAnswerLine(std::wstring_view line) {
  Answer answer;
  answer.line = std::wstring(line);
  for (const Keyword& keyword : kBareAnswers) {
    if (line == keyword.word) {
      answer.kind = keyword.kind;
      return answer;
    }
  }
  if (line.starts_with(kType)) {
    answer.kind = Answer::Kind::Type;
    answer.text = std::wstring(line.substr(kType.size()));
    return answer;
  }
  if (line.starts_with(kClick)) {
    auto name = ParseControlName(line.substr(kClick.size()));
    if (!name) return std::nullopt;
    answer.kind = Answer::Kind::Click;
    answer.control = *name;
    return answer;
  }
  return std::nullopt;
}

AnswerScript ParseAnswerScript(std::wstring_view text) {
  AnswerScript script;
  size_t number = 0;
  while (!text.empty()) {
    size_t end = text.find(L'\n');
    std::wstring_view line = text.substr(0, end);
    text = end == std::wstring_view::npos ? std::wstring_view() : text.substr(end + 1);
    ++number;
    if (line.ends_with(L'\r')) line.remove_suffix(1);
    if (line.empty()) continue;
    auto answer = ParseAnswerLine(line);
    if (!answer) {
      script.answers.clear();
      script.badLine = number;
      script.badText = std::wstring(line);
      return script;
    }
    script.answers.push_back(std::move(*answer));
  }
  return script;
}

}  // namespace cofrix::forms
