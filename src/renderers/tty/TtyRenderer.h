#pragma once
// A renderer for a terminal. A window that waits for the user asks in text: the focused
// text box as one line (without echo for a password box), otherwise a numbered menu of the
// window's clickable pictures. Message boxes print their lines and take their buttons as
// a typed choice; a window that shows progress on its own is drawn as a text bar. The
// clock is the real one.
#include <optional>
#include <string>
#include <vector>

#include "forms/Renderer.h"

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
    int drawn = -1;  // the cells filled when last drawn
  };

  void Write(const std::wstring& text);
  void Ask(forms::Form& form);
  void StopAsking();
  // A whole line when one arrives before the deadline; nullopt on the deadline, and
  // ended_ set when input has ended.
  std::optional<std::string> ReadLine(std::optional<double> deadline);
  void Answer(forms::Form& form, const std::string& line, forms::InputSink& sink);
  void DrawBars();
  void SetEcho(bool on);

  int input_;
  int output_;
  std::string buffered_;
  bool ended_ = false;
  forms::Form* asking_ = nullptr;
  std::vector<std::wstring> menu_;  // the control names the numbers of the menu stand for
  bool echoOff_ = false;
  std::vector<Bar> bars_;
};

}  // namespace cofrix::renderers::tty
