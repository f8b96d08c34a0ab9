#include "platform/win32/FormGeometry.h"

#include <cmath>

namespace cofrix::platform::win32 {
namespace {

constexpr float kTwipsPerInch = 1440;

bool TakesMouse(ui::ControlKind kind) {
  return kind == ui::ControlKind::Image || kind == ui::ControlKind::Label ||
         kind == ui::ControlKind::PictureBox;
}

}  // namespace

int TwipsToPixels(float twips, int dpi) {
  return static_cast<int>(std::lround(twips * static_cast<float>(dpi) / kTwipsPerInch));
}

float PixelsToTwips(int pixels, int dpi) {
  return static_cast<float>(pixels) * kTwipsPerInch / static_cast<float>(dpi);
}

RECT WindowRect(const ui::Form& form, int dpi) {
  const int left = TwipsToPixels(form.left, dpi);
  const int top = TwipsToPixels(form.top, dpi);
  return RECT{left, top, left + TwipsToPixels(form.width, dpi),
              top + TwipsToPixels(form.height, dpi)};
}

RECT ControlRect(const ui::Control& control, int dpi) {
  const int left = TwipsToPixels(control.left, dpi);
  const int top = TwipsToPixels(control.top, dpi);
  return RECT{left, top, left + TwipsToPixels(control.width, dpi),
              top + TwipsToPixels(control.height, dpi)};
}

WindowStyles StylesFor(const ui::Form& form) {
  WindowStyles styles{WS_POPUP | WS_CLIPCHILDREN, 0};
  // The program's only windows with a border are tool windows with a close box.
  if (form.nonClientWidth > 0 || form.nonClientHeight > 0) {
    styles.style |= WS_CAPTION | WS_SYSMENU;
    styles.exStyle |= WS_EX_TOOLWINDOW;
  }
  // A popup without an owner would get a taskbar button; a tool window never does.
  if (!form.showInTaskbar) styles.exStyle |= WS_EX_TOOLWINDOW;
  if (form.topMost) styles.exStyle |= WS_EX_TOPMOST;
  return styles;
}

ui::Control* ControlAt(const ui::Form& form, POINT client, int dpi) {
  const auto& controls = form.controls();
  for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
    ui::Control& control = **it;
    if (!control.visible || !TakesMouse(control.kind())) continue;
    const RECT rect = ControlRect(control, dpi);
    if (PtInRect(&rect, client)) return &control;
  }
  return nullptr;
}

COLORREF ToColorRef(uint32_t rgb) {
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

}  // namespace cofrix::platform::win32
