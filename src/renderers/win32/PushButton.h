#pragma once
// A push button of the model shown as a real BUTTON child of its form's window.
#include <windows.h>

#include <string>

#include "renderers/win32/FontCache.h"
#include "renderers/win32/GdiObjects.h"
#include "forms/Control.h"

namespace cofrix::renderers::win32 {

class PushButton {
 public:
  PushButton(HWND parent, forms::Control& control, int id);

  HWND window() const { return window_.get(); }
  forms::Control& control() const { return control_; }

  // Brings place, font, caption, visibility and enabled state in line with the model.
  void Sync(int dpi, FontCache& fonts);

 private:
  forms::Control& control_;
  UniqueWindow window_;
  RECT placed_{};
  HFONT font_ = nullptr;
  std::wstring caption_;
  bool shown_ = true;
  bool enabled_ = true;
};

}  // namespace cofrix::renderers::win32
