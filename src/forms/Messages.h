#pragma once
// What the program's parts need from the window layer while they work: message boxes with
// the application title as caption, the progress window they finish or close, and the
// password prompt.
#include <string>

namespace cofrix::forms {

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
  // Shows the window without waiting.
  virtual void Show() = 0;
  virtual bool IsOpen() const = 0;
  // The request succeeded: the window completes its fill, shows so and closes itself in
  // its own time; nobody waits for it.
  virtual void Finish() = 0;
  // The request failed or was refused: the window goes at once.
  virtual void Close() = 0;
};

// The skins of the password prompt: its own (start-up), protect and unprotect.
enum class PromptSkin { Configure, Protect, Unprotect };

class PasswordPrompt {
 public:
  virtual ~PasswordPrompt() = default;
  // Shows the prompt modally with that skin; true when it accepted a password.
  virtual bool Show(PromptSkin skin) = 0;
};

}  // namespace cofrix::forms
