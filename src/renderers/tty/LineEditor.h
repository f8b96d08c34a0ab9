#pragma once
// One line typed at the terminal, as a text box takes it: it starts out holding what the
// box holds (shown, or one "*" a character for a password) and the first character typed
// replaces that, as typing over a selected field does; Backspace and Ctrl-U erase, Enter
// ends the line, Esc is a key of its own and Ctrl-D on an empty line ends the input. The
// editor echoes what it shows only on a terminal.
#include <functional>
#include <optional>
#include <string>

namespace cofrix::renderers::tty {

struct Typed {
  enum class Kind { Line, Escape, Deadline, Ended };
  Kind kind = Kind::Ended;
  std::string text;  // a line, or the line Esc left: its text in UTF-8
};

enum class Echo { Shown, Masked };

class LineEditor {
 public:
  // The descriptors stay the caller's; the interruption one becomes readable when the
  // user is gone. The clock gives the seconds the deadlines count on.
  LineEditor(int input, int output, int interruption, std::function<double()> clock);

  // A new line holding `current`, of at most maxCharacters characters (0: any).
  void Begin(std::string current, Echo echo, size_t maxCharacters, bool echoing);
  // Takes keys until the line ends, Esc is pressed, the deadline comes (the line is kept
  // for the next call) or the input ends.
  Typed Continue(std::optional<double> deadline);
  // Whether the input has ended for good: no key will come any more.
  bool Ended() const { return ended_; }

 private:
  enum class Read { Got, Deadline, Ended };
  Read ReadMore(std::optional<double> deadline);
  // Shows what typing changed, where the editor echoes; Write shows it in any case.
  void Show(const std::string& text);
  void Write(const std::string& text);
  Typed EndLine(Typed::Kind kind);
  void Append(const std::string& character);
  void EraseLast();
  void EraseAll();
  void DropShownCurrent();
  // The bytes of an escape sequence (an arrow key) after its Esc, or none: a lone Esc.
  std::optional<size_t> SequenceLength();

  int input_;
  int output_;
  int interruption_;
  std::function<double()> clock_;
  std::string pending_;  // bytes read and not yet taken
  bool ended_ = false;
  bool lastLineStands_ = false;  // the input ended cleanly, after a line without its end
  bool afterCarriageReturn_ = false;

  std::string line_;
  size_t characters_ = 0;
  size_t maxCharacters_ = 0;
  Echo echo_ = Echo::Shown;
  bool echoing_ = false;
  bool untouched_ = false;  // the line still holds what the box held, and typing replaces it
};

}  // namespace cofrix::renderers::tty
