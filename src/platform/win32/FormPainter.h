#pragma once
// Draws a form as its user sees it: the background picture, then each visible control in
// the order the form lists them, so that a later control lies over an earlier one.
#include <windows.h>

#include "platform/win32/FontCache.h"
#include "platform/win32/PictureResources.h"
#include "ui/Form.h"

namespace cofrix::platform::win32 {

class FormPainter {
 public:
  FormPainter(PictureResources& pictures, FontCache& fonts) : pictures_(pictures), fonts_(fonts) {}

  // Draws into an off-screen copy of the client area, then onto the target in one piece.
  void Paint(HDC target, const ui::Form& form, SIZE client, int dpi);

 private:
  void DrawPicture(HDC dc, const ui::Picture& picture, int left, int top);
  void DrawControl(HDC dc, const ui::Control& control, int dpi);
  void DrawLabel(HDC dc, const ui::Control& control, int dpi);

  PictureResources& pictures_;
  FontCache& fonts_;
};

}  // namespace cofrix::platform::win32
