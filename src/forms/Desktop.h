#pragma once
// The forms of one running program on one renderer: loading and unloading, modal and
// modeless display, the event loop with its timers, and the message boxes.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clock.h"
#include "forms/Form.h"
#include "forms/Messages.h"
#include "forms/Renderer.h"

namespace cofrix::forms {

// The application title, every message box's caption.
inline constexpr wchar_t kApplicationTitle[] = L"Cofrix";

// Lines of a message: a carriage return ends a line, and so does a CR LF pair.
std::vector<std::wstring> SplitMessageLines(std::wstring_view text);

class Desktop final : public MessageBoxes, private InputSink {
 public:
  explicit Desktop(Renderer& renderer);
  // A desktop outlives every form made on it: a form refers to its desktop to its end, so a
  // desktop that goes first ends the process, naming the form, rather than leave the form
  // to call into freed memory.
  ~Desktop() override;
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  // Runs Load once; a form that unloads itself in Load stays unloaded.
  void Load(Form& form);
  void Show(Form& form, Modality modality);
  void Unload(Form& form);
  bool IsLoaded(const Form& form) const;
  bool IsShown(const Form& form) const;

  // From a mouse-down handler: the form's window follows the mouse until the button is up.
  void DragWindow(Form& form);

  // The pointer over every window of the program, whichever is under the mouse.
  void SetScreenPointer(ScreenPointer pointer);
  ScreenPointer screenPointer() const { return screenPointer_; }

  // One pass over pending input and due timers.
  void DoEvents();
  // The program's event loop: returns when every form is unloaded.
  void RunUntilAllClosed();

  MessageAnswer Show(const std::wstring& text,
                     MessageButtons buttons = MessageButtons::Ok) override;
  MessageAnswer Show(const std::wstring& text, MessageButtons buttons, MessageIcon icon);

  double Seconds() { return renderer_.Seconds(); }
  // Twips per pixel at the renderer's DPI: 15 at 96 DPI, 12 at 120.
  float TwipsPerPixel() { return 1440.0f / static_cast<float>(renderer_.Dpi()); }
  float ScreenWidth();
  float ScreenHeight();

  // The renderer's clock and this event pump, for the parts that wait with events.
  platform::Clock& clock() { return clock_; }
  platform::EventPump& events() { return pump_; }

  // Called by a form as it is made, and as it is destroyed: no event reaches it afterwards.
  void Adopt(Form& form);
  void Forget(Form& form);

 private:
  class DesktopClock final : public platform::Clock {
   public:
    explicit DesktopClock(Desktop& desktop) : desktop_(desktop) {}
    double Seconds() override { return desktop_.Seconds(); }

   private:
    Desktop& desktop_;
  };
  class DesktopPump final : public platform::EventPump {
   public:
    explicit DesktopPump(Desktop& desktop) : desktop_(desktop) {}
    void ProcessPendingEvents() override { desktop_.DoEvents(); }

   private:
    Desktop& desktop_;
  };

  struct Entry {
    Form* form;
    bool loading = true;
    bool shown = false;
    bool activatePending = false;
    bool unloading = false;
  };

  std::optional<size_t> IndexOf(const Form& form) const;
  Entry* Find(const Form& form);
  void OpenWindow(Form& form, bool modal);
  void Activate(Form& form);
  void Place(Form& form);
  void RunModal(Form& form);
  void FireDueTimers();
  std::optional<double> NextTimerDue() const;
  void Deliver(Form& form, const InputEvent& event) override;
  void PressKey(Form& form, int key);

  Renderer& renderer_;
  DesktopClock clock_{*this};
  DesktopPump pump_{*this};
  std::vector<Form*> forms_;    // every form made on this desktop and not yet destroyed
  std::vector<Entry> loaded_;   // in load order
  std::vector<Form*> modal_;    // the modal stack, innermost last
  ScreenPointer screenPointer_ = ScreenPointer::Default;
};

}  // namespace cofrix::forms
