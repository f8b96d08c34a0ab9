#pragma once
// The layout shared by the About and update installer windows: bordered tool windows laid
// out in pixels at 96 DPI, with Tahoma 8.25 pt text.
#include "forms/Control.h"

namespace cofrix::update::layout {

inline constexpr float kTwipsPerPixel = 15;  // the layout's design DPI
inline constexpr float kFontSize = 8.25f;
inline constexpr wchar_t kFont[] = L"Tahoma";
// The border and the small caption bar of a tool window, as near as the model can tell.
inline constexpr float kNonClientWidth = 6 * kTwipsPerPixel;
inline constexpr float kNonClientHeight = 24 * kTwipsPerPixel;

// The sizes the windows are given are those of their client areas, where the controls lie.
inline void SizeClientPixels(forms::Form& form, float width, float height) {
  form.nonClientWidth = kNonClientWidth;
  form.nonClientHeight = kNonClientHeight;
  form.width = width * kTwipsPerPixel + kNonClientWidth;
  form.height = height * kTwipsPerPixel + kNonClientHeight;
}

inline void PlacePixels(forms::Control& control, float left, float top, float width, float height) {
  control.left = left * kTwipsPerPixel;
  control.top = top * kTwipsPerPixel;
  control.width = width * kTwipsPerPixel;
  control.height = height * kTwipsPerPixel;
}

inline void UseDialogFont(forms::Control& control) {
  control.fontName = kFont;
  control.fontSize = kFontSize;
}

}  // namespace cofrix::update::layout
