#pragma once
// What the user would have seen, one record per window shown or closed, per message box,
// per change of the screen's pointer and per answer of the script that could not be used.
#include <string>

namespace cofrix::forms {

struct TranscriptRecord {
  enum class Kind { Show, Close, Message, Pointer, Error };
  Kind kind = Kind::Show;
  double seconds = 0;  // on the renderer's clock
  std::wstring form;     // show, close, error: the window's name
  std::wstring caption;  // show, close: the window's caption; message: the box's
  bool modal = false;    // show
  std::wstring text;     // message
  std::wstring buttons;  // message: "ok" or "yesno"
  std::wstring icon;     // message: "none" or "exclamation"
  std::wstring answer;   // message: "ok", "yes" or "no"; error: the script's line
  std::wstring reason;   // error
  std::wstring pointer;  // pointer: "hourglass" or "default"
};

// One JSON object without a line break; texts in UTF-8.
std::string ToJsonLine(const TranscriptRecord& record);

}  // namespace cofrix::forms
