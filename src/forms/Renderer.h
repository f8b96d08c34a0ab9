#pragma once
// What a backend does for the form model: it makes a window of a form, shows message
// boxes, turns the user's input into events for the model and keeps the clock. The model
// decides everything else (load order, modality, timers, focus).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/Messages.h"

namespace cofrix::forms {

class Form;

enum class MessageIcon { None, Exclamation };

// The pointer the program shows over all of its windows at once.
enum class ScreenPointer { Default, Hourglass };

struct MessageRequest {
  std::wstring caption;
  std::wstring text;                // as the program gave it
  std::vector<std::wstring> lines;  // the text split at each carriage return
  MessageButtons buttons = MessageButtons::Ok;
  MessageIcon icon = MessageIcon::None;
};

struct InputEvent {
  // Edit: a text box that edits itself (a native one) reports its whole text as the user
  // left it; the box takes the focus.
  enum class Kind { MouseDown, MouseUp, Click, Key, Type, Edit, Close };
  Kind kind = Kind::Click;
  std::wstring control;  // for the mouse and Edit: the control's name, "Image1(3)" in an array
  int key = 0;           // for a key: its key code
  std::wstring text;     // for typing: the characters typed into the focused text box
};

// The model's side of input: the renderer hands each event to it as it happens.
class InputSink {
 public:
  virtual ~InputSink() = default;
  virtual void Deliver(Form& form, const InputEvent& event) = 0;
};

enum class WaitOutcome {
  Delivered,   // some input was handled (or refused); look at the windows again
  Deadline,    // the deadline came first
  InputEnded,  // no input will ever come: the user is gone (a used-up script, a closed tty)
};

struct PixelSize {
  int width = 0;
  int height = 0;
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  virtual void OpenWindow(Form& form, bool modal) = 0;
  virtual void CloseWindow(Form& form) = 0;
  virtual MessageAnswer ShowMessage(const MessageRequest& request) = 0;

  // One pass over the input waiting now; never waits.
  virtual void ProcessPending(InputSink& sink) = 0;
  // Waits for input to the modal form (or, without one, to any window) until the deadline
  // on the clock below, when there is one.
  virtual WaitOutcome WaitForInput(Form* modal, std::optional<double> deadline,
                                   InputSink& sink) = 0;
  // Lets the user move a borderless form's window with the mouse button now held down,
  // as if its title bar had been grabbed; a renderer without movable windows does nothing.
  virtual void DragWindow(Form& form) = 0;
  // Shows the user that the program is busy (the hourglass), or that it is no longer.
  virtual void SetScreenPointer(ScreenPointer pointer) = 0;

  // Seconds on a clock that only moves forward.
  virtual double Seconds() = 0;
  virtual int Dpi() = 0;
  virtual PixelSize ScreenSize() = 0;
};

// Makes the renderer that shows windows to a person on this system; null when the system
// cannot give one (a Windows session that refuses windows).
using UserRendererFactory = std::function<std::unique_ptr<Renderer>()>;

}  // namespace cofrix::forms
