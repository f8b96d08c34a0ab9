#pragma once
// A renderer for a terminal, in the words a person knows the windows by. A window that
// waits for the user asks for its focused text box by name ("Digite a senha: "), echoing a
// "*" for each character of a password; Esc there, or an empty line where the window has
// buttons, leads to the window's menu: its buttons, links, choices (the chosen one marked)
// and text boxes by name and number, and Esc for the way out its picture offers. Message
// boxes print their lines and take their buttons as a typed choice; a window that shows
// progress on its own is drawn as a text bar, with its "OK" at the end. The clock is the
// real one. The terminal takes keys without echo while a window or message waits for the
// user, is as the user had it at every other moment, and is given back at once on Ctrl-C,
// SIGTERM or SIGHUP, which end the input.
#include <optional>
#include <string>
#include <vector>

#include "forms/Control.h"
#include "forms/Renderer.h"
#include "renderers/tty/LineEditor.h"
#include "renderers/tty/Terminal.h"

namespace cofrix::renderers::tty {

class TtyRenderer final : public forms::Renderer {
 public:
  // The descriptors stay the caller's.
  TtyRenderer(int input, int output);
  ~TtyRenderer() override;
  TtyRenderer(const TtyRenderer&) = delete;
  TtyRenderer& operator=(const TtyRenderer&) = delete;

  void OpenWindow(forms::Form& form, bool modal) override;
  void CloseWindow(forms::Form& form) override;
  forms::MessageAnswer ShowMessage(const forms::MessageRequest& request) override;
  void ProcessPending(forms::InputSink& sink) override;
  forms::WaitOutcome WaitForInput(forms::Form* modal, std::optional<double> deadline,
                                  forms::InputSink& sink) override;
  // A terminal's window does not move.
  void DragWindow(forms::Form&) override {}
  // The hourglass is a line saying that the program is working; its end shows no more.
  void SetScreenPointer(forms::ScreenPointer pointer) override;
  double Seconds() override;
  int Dpi() override { return 96; }
  forms::PixelSize ScreenSize() override { return {1024, 768}; }

 private:
  struct Bar {
    forms::Form* form;
    std::wstring drawn;  // the bar as last drawn
  };
  struct Asking {
    forms::Form* form = nullptr;
    forms::Control* box = nullptr;        // the text box asked for; none: the menu
    std::vector<forms::Control*> menu;  // what the menu's numbers stand for
  };

  void Write(const std::wstring& text);
  void Ask(forms::Form& form);
  void AskForBox(forms::Form& form, forms::Control& box);
  void ShowMenu(forms::Form& form);
  Typed ReadKeys(std::optional<double> deadline);
  void AnswerBox(forms::Form& form, forms::Control& box, const Typed& typed,
                 forms::InputSink& sink);
  void AnswerMenu(forms::Form& form, const Asking& menu, const Typed& typed,
                  forms::InputSink& sink);
  void LeaveByEscape(forms::Form& form, forms::InputSink& sink);
  void DrawBars();
  void GiveBackUnlessAsking();

  int output_;
  Terminal terminal_;
  LineEditor editor_;
  Asking asking_;
  // The window whose menu the user asked for, though a text box has its focus.
  forms::Form* menuWanted_ = nullptr;
  std::vector<Bar> bars_;
  std::vector<forms::Form*> modalWindows_;  // open, each waiting for the user in turn
};

}  // namespace cofrix::renderers::tty
