#pragma once
// The headless renderer's script: what the user would have done, one answer a line.
//   type TEXT     TEXT (everything after the one blank, blanks kept) into the focused box
//   enter, esc    the keys
//   click NAME    a control by its name, "Image1(3)" for an element of an array
//   ok, yes, no   a message box's buttons
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/Control.h"

namespace cofrix::forms {

struct Answer {
  enum class Kind { Type, Enter, Escape, Click, Ok, Yes, No };
  Kind kind = Kind::Enter;
  std::wstring text;    // typed text
  ControlName control;  // clicked control
  std::wstring line;    // the line as written, for the transcript

  bool ForMessageBox() const { return kind == Kind::Ok || kind == Kind::Yes || kind == Kind::No; }
};

std::optional<Answer> ParseAnswerLine(std::wstring_view line);

// A script with a bad line is refused as a whole: answers that follow a line nobody
// understood would go to the wrong prompts.
struct AnswerScript {
  std::vector<Answer> answers;
  size_t badLine = 0;  // 1-based number of the first line not understood; 0 when none
  std::wstring badText;
};

// Lines end at LF or CR LF; empty lines are skipped.
AnswerScript ParseAnswerScript(std::wstring_view text);

}  // namespace cofrix::forms
