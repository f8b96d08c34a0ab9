#pragma once
// A push button of the model shown as a real BUTTON child of its form's window.
#include <windows.h>

#include <string>

#include "platform/win32/FontCache.h"
#include "platform/win32/GdiObjects.h"
#include "ui/Control.h"

namespace cofrix::platform::win32 {

class PushButton {
 public:
  PushButton(HWND parent, ui::Control& control, int id);

  HWND window() const { return window_.get(); }
  ui::Control& control() const { return control_; }

  // Brings place, font, caption, visibility and enabled state in line with the model.
  void Sync(int dpi, FontCache& fonts);

 private:
  ui::Control& control_;
  UniqueWindow window_;
  RECT placed_{};
  HFONT font_ = nullptr;
  std::wstring caption_;
  bool shown_ = true;
  bool enabled_ = true;
};

}  // namespace cofrix::platform::win32
