#pragma once
// The form model on real Win32 windows: one popup per form, painted from its pictures, with
// EDIT and BUTTON children for text boxes and push buttons; the user's input is queued as
// the windows receive it and handed to the model between messages; MessageBoxW for message
// boxes.
#include <windows.h>

#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "renderers/win32/FormWindow.h"
#include "renderers/win32/PictureResources.h"
#include "platform/win32/Win32Clock.h"
#include "forms/Renderer.h"

namespace cofrix::renderers::win32 {

class Win32Renderer final : public forms::Renderer {
 public:
  // Null when this session cannot have windows.
  static std::unique_ptr<Win32Renderer> Create();
  ~Win32Renderer() override;
  Win32Renderer(const Win32Renderer&) = delete;
  Win32Renderer& operator=(const Win32Renderer&) = delete;

  void OpenWindow(forms::Form& form, bool modal) override;
  void CloseWindow(forms::Form& form) override;
  forms::MessageAnswer ShowMessage(const forms::MessageRequest& request) override;
  void ProcessPending(forms::InputSink& sink) override;
  forms::WaitOutcome WaitForInput(forms::Form* modal, std::optional<double> deadline,
                               forms::InputSink& sink) override;
  void DragWindow(forms::Form& form) override;
  // The hourglass stands over every window of the program, its children included.
  void SetScreenPointer(forms::ScreenPointer pointer) override;
  double Seconds() override { return clock_.Seconds(); }
  int Dpi() override { return dpi_; }
  forms::PixelSize ScreenSize() override;

  // The window showing a form; null when it is not shown.
  HWND WindowOf(const forms::Form& form) const;

 private:
  struct Modal {
    forms::Form* form;
    std::vector<HWND> disabled;  // the windows it took the input from
  };

  Win32Renderer(HINSTANCE module, int dpi);
  FormWindow* Find(const forms::Form& form) const;
  FormWindow* FindRoot(HWND window) const;
  forms::Form* TopModal() const;
  HWND ActiveOwner() const;
  // Takes one message from the queue and handles it; false when there was none.
  bool PumpOne();
  // Hands the oldest event that may go now to the model; false when there is none.
  bool DeliverOne(forms::Form* modal, forms::InputSink& sink);
  void SyncWindows();

  HINSTANCE module_;
  int dpi_;
  bool comInitialised_;
  PictureResources pictures_;
  platform::win32::Win32Clock clock_;
  std::vector<std::unique_ptr<FormWindow>> windows_;
  std::vector<Modal> modals_;
  std::deque<std::pair<forms::Form*, forms::InputEvent>> queue_;
  forms::ScreenPointer screenPointer_ = forms::ScreenPointer::Default;
};

}  // namespace cofrix::renderers::win32
