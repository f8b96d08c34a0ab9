// The headless renderer's script of answers, read from a file anyone can write: a script is
// taken whole or refused at its first bad line, and each answer reads back from its own line
// as the same answer.
#include "forms/Answers.h"
#include "support/Fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cofrix;
  using namespace cofrix::fuzz;
  const std::wstring text = Wide({reinterpret_cast<const char*>(data), size});
  const forms::AnswerScript script = forms::ParseAnswerScript(text);
  const size_t lines = std::count(text.begin(), text.end(), L'\n') + 1;
  if (script.badLine != 0) {
    FUZZ_CHECK(script.answers.empty());
    FUZZ_CHECK(script.badLine <= lines);
    FUZZ_CHECK(!forms::ParseAnswerLine(script.badText));
    return 0;
  }
  FUZZ_CHECK(script.answers.size() <= lines);
  for (const forms::Answer& answer : script.answers) {
    FUZZ_CHECK(answer.line.find(L'\n') == std::wstring::npos);
    FUZZ_CHECK(!answer.line.empty());
    const auto again = forms::ParseAnswerLine(answer.line);
    FUZZ_CHECK(again && again->kind == answer.kind && again->text == answer.text);
    if (answer.kind == forms::Answer::Kind::Click) {
      const forms::ControlName& control = answer.control;
      FUZZ_CHECK(again->control.name == control.name && again->control.index == control.index);
      const auto named = forms::ParseControlName(control.Text());
      FUZZ_CHECK(named && named->name == control.name && named->index == control.index);
    }
  }
  return 0;
}
