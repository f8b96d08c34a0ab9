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

#include "platform/win32/FormWindow.h"
#include "platform/win32/PictureResources.h"
#include "platform/win32/Win32Clock.h"
#include "ui/Renderer.h"

namespace cofrix::platform::win32 {

class Win32Renderer final : public ui::Renderer {
 public:
  // Null when this session cannot have windows.
  static std::unique_ptr<Win32Renderer> Create();
  ~Win32Renderer() override;
  Win32Renderer(const Win32Renderer&) = delete;
  Win32Renderer& operator=(const Win32Renderer&) = delete;

  void OpenWindow(ui::Form& form, bool modal) override;
  void CloseWindow(ui::Form& form) override;
  ui::MessageAnswer ShowMessage(const ui::MessageRequest& request) override;
  void ProcessPending(ui::InputSink& sink) override;
  ui::WaitOutcome WaitForInput(ui::Form* modal, std::optional<double> deadline,
                               ui::InputSink& sink) override;
  void DragWindow(ui::Form& form) override;
  double Seconds() override { return clock_.Seconds(); }
  int Dpi() override { return dpi_; }
  ui::PixelSize ScreenSize() override;

  // The window showing a form; null when it is not shown.
  HWND WindowOf(const ui::Form& form) const;

 private:
  struct Modal {
    ui::Form* form;
    std::vector<HWND> disabled;  // the windows it took the input from
  };

  Win32Renderer(HINSTANCE module, int dpi);
  FormWindow* Find(const ui::Form& form) const;
  FormWindow* FindRoot(HWND window) const;
  ui::Form* TopModal() const;
  HWND ActiveOwner() const;
  // Takes one message from the queue and handles it; false when there was none.
  bool PumpOne();
  // Hands the oldest event that may go now to the model; false when there is none.
  bool DeliverOne(ui::Form* modal, ui::InputSink& sink);
  void SyncWindows();

  HINSTANCE module_;
  int dpi_;
  PictureResources pictures_;
  Win32Clock clock_;
  std::vector<std::unique_ptr<FormWindow>> windows_;
  std::vector<Modal> modals_;
  std::deque<std::pair<ui::Form*, ui::InputEvent>> queue_;
};

}  // namespace cofrix::platform::win32
