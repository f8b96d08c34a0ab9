#pragma once
// What the program's parts need from the window layer while they work: message boxes with
// the application title as caption, and the progress window they may have to close.
#include <string>

namespace cofrix::ui {

enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // Lines inside the text are separated by a single carriage return.
  virtual MessageAnswer Show(const std::wstring& text,
                             MessageButtons buttons = MessageButtons::Ok) = 0;
};

class ProgressWindow {
 public:
  virtual ~ProgressWindow() = default;
  virtual bool IsOpen() const = 0;
  virtual void Close() = 0;
};

}  // namespace cofrix::ui
