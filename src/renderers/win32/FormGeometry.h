#pragma once
// Where a form and its controls lie on the screen in pixels, and which control the mouse is
// over: the model keeps twips, a window keeps pixels.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "forms/Form.h"

namespace cofrix::renderers::win32 {

int TwipsToPixels(float twips, int dpi);
float PixelsToTwips(int pixels, int dpi);

// The form's outer rectangle on the screen. A bordered form keeps the model's client size
// inside the system's own frame, whatever the model guessed the frame to take.
RECT WindowRect(const forms::Form& form, int dpi);
// The control's rectangle in the form's client area, its containers' corners added.
RECT ControlRect(const forms::Control& control, int dpi);

// The controls from the bottom one to the topmost: in the order the form lists them, each
// container followed by what lies in it. Only those the user sees: visible, and in visible
// containers.
std::vector<forms::Control*> DrawingOrder(const forms::Form& form);

struct WindowStyles {
  DWORD style = 0;
  DWORD exStyle = 0;
};
WindowStyles StylesFor(const forms::Form& form);

// The control that takes the mouse at a client point: the topmost one under it that its
// containers do not clip away. Text boxes and push buttons are windows of their own and
// take their mouse themselves; timers, lines and user controls take none.
forms::Control* ControlAt(const forms::Form& form, POINT client, int dpi);

// The model's colours are 0x00RRGGBB; GDI's are 0x00BBGGRR.
COLORREF ToColorRef(uint32_t rgb);

}  // namespace cofrix::renderers::win32
