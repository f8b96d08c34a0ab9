#include "renderers/win32/FormGeometry.h"

#include <cmath>

namespace cofrix::renderers::win32 {
namespace {

constexpr float kTwipsPerInch = 1440;

bool TakesMouse(forms::ControlKind kind) {
  return kind == forms::ControlKind::Image || kind == forms::ControlKind::Label ||
         kind == forms::ControlKind::PictureBox;
}

// Under the control and not clipped away by any of its containers.
bool InsideClip(const forms::Control& control, POINT client, int dpi) {
  for (const forms::Control* part = &control; part != nullptr; part = part->container) {
    const RECT rect = ControlRect(*part, dpi);
    if (!PtInRect(&rect, client)) return false;
  }
  return true;
}

}  // namespace

int TwipsToPixels(float twips, int dpi) {
  return static_cast<int>(std::lround(twips * static_cast<float>(dpi) / kTwipsPerInch));
}

float PixelsToTwips(int pixels, int dpi) {
  return static_cast<float>(pixels) * kTwipsPerInch / static_cast<float>(dpi);
}

RECT WindowRect(const forms::Form& form, int dpi) {
  const int left = TwipsToPixels(form.left, dpi);
  const int top = TwipsToPixels(form.top, dpi);
  if (form.nonClientWidth <= 0 && form.nonClientHeight <= 0) {
    return RECT{left, top, left + TwipsToPixels(form.width, dpi),
                top + TwipsToPixels(form.height, dpi)};
  }
  // The model's non-client sizes are a guess at the frame; the controls are placed in the
  // client area, so that is the size kept, and the system's real frame is put around it.
  RECT frame{0, 0, TwipsToPixels(form.ScaleWidth(), dpi), TwipsToPixels(form.ScaleHeight(), dpi)};
  const WindowStyles styles = StylesFor(form);
  AdjustWindowRectEx(&frame, styles.style, FALSE, styles.exStyle);
  return RECT{left, top, left + frame.right - frame.left, top + frame.bottom - frame.top};
}

RECT ControlRect(const forms::Control& control, int dpi) {
  float leftTwips = control.left;
  float topTwips = control.top;
  for (const forms::Control* outer = control.container; outer != nullptr; outer = outer->container) {
    leftTwips += outer->left;
    topTwips += outer->top;
  }
  const int left = TwipsToPixels(leftTwips, dpi);
  const int top = TwipsToPixels(topTwips, dpi);
  return RECT{left, top, left + TwipsToPixels(control.width, dpi),
              top + TwipsToPixels(control.height, dpi)};
}

std::vector<forms::Control*> DrawingOrder(const forms::Form& form) {
  std::vector<forms::Control*> order;
  auto addContentsOf = [&](const forms::Control* container, auto& self) -> void {
    for (const auto& control : form.controls()) {
      if (control->container != container || !control->visible) continue;
      order.push_back(control.get());
      self(control.get(), self);
    }
  };
  addContentsOf(nullptr, addContentsOf);
  return order;
}

WindowStyles StylesFor(const forms::Form& form) {
  WindowStyles styles{WS_POPUP | WS_CLIPCHILDREN, 0};
  // The program's only windows with a border are tool windows, with a close box unless
  // the form goes without one.
  if (form.nonClientWidth > 0 || form.nonClientHeight > 0) {
    styles.style |= WS_CAPTION;
    if (form.controlBox) styles.style |= WS_SYSMENU;
    styles.exStyle |= WS_EX_TOOLWINDOW;
  }
  // A popup without an owner would get a taskbar button; a tool window never does.
  if (!form.showInTaskbar) styles.exStyle |= WS_EX_TOOLWINDOW;
  if (form.topMost) styles.exStyle |= WS_EX_TOPMOST;
  return styles;
}

forms::Control* ControlAt(const forms::Form& form, POINT client, int dpi) {
  const std::vector<forms::Control*> order = DrawingOrder(form);
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    forms::Control& control = **it;
    if (TakesMouse(control.kind()) && InsideClip(control, client, dpi)) return &control;
  }
  return nullptr;
}

COLORREF ToColorRef(uint32_t rgb) {
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

}  // namespace cofrix::renderers::win32
