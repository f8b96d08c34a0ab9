#pragma once
// Draws a form as its user sees it: the background picture, then each visible control in
// the order the form lists them, so that a later control lies over an earlier one.
#include <windows.h>

#include "renderers/win32/FontCache.h"
#include "renderers/win32/PictureResources.h"
#include "forms/Form.h"

namespace cofrix::renderers::win32 {

class FormPainter {
 public:
  FormPainter(PictureResources& pictures, FontCache& fonts) : pictures_(pictures), fonts_(fonts) {}

  // Draws into an off-screen copy of the client area, then onto the target in one piece.
  void Paint(HDC target, const forms::Form& form, SIZE client, int dpi);

 private:
  void DrawPicture(HDC dc, const forms::Picture& picture, int left, int top);
  void DrawControl(HDC dc, const forms::Control& control, int dpi);
  void DrawLabel(HDC dc, const forms::Control& control, int dpi);

  PictureResources& pictures_;
  FontCache& fonts_;
};

}  // namespace cofrix::renderers::win32
