#include "renderers/win32/PushButton.h"

#include "renderers/win32/FormGeometry.h"

namespace cofrix::renderers::win32 {

PushButton::PushButton(HWND parent, forms::Control& control, int id)
    : control_(control),
      window_(CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                              0, 0, 0, 0, parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              GetModuleHandleW(nullptr), nullptr)) {}

void PushButton::Sync(int dpi, FontCache& fonts) {
  HWND button = window_.get();
  if (button == nullptr) return;
  const RECT rect = ControlRect(control_, dpi);
  if (!EqualRect(&rect, &placed_)) {
    placed_ = rect;
    MoveWindow(button, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
               TRUE);
  }
  HFONT font = fonts.FontOf(control_, dpi);
  if (font != font_) {
    font_ = font;
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }
  if (control_.caption != caption_) {
    caption_ = control_.caption;
    SetWindowTextW(button, caption_.c_str());
  }
  if (control_.visible != shown_) {
    shown_ = control_.visible;
    ShowWindow(button, shown_ ? SW_SHOWNA : SW_HIDE);
  }
  if (control_.enabled() != enabled_) {
    enabled_ = control_.enabled();
    EnableWindow(button, enabled_ ? TRUE : FALSE);
  }
}

}  // namespace cofrix::renderers::win32
