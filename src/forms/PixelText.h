#pragma once
// Short texts drawn into a PixelImage with a small built-in font of 5 x 7 cells: digits,
// blank, "%", "." and the letters a user control needs. A character without a glyph is
// drawn as a blank.
#include <cstdint>
#include <string_view>

#include "forms/PixelImage.h"

namespace cofrix::forms {

struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;   // excluded
  int bottom = 0;  // excluded
};

// Each cell is drawn as a square of scale pixels; characters are one cell apart.
int PixelTextWidth(std::wstring_view text, int scale);
int PixelTextHeight(int scale);

// Draws only the pixels that fall inside clip.
void DrawPixelText(PixelImage& image, int left, int top, std::wstring_view text, int scale,
                   uint32_t colour, const PixelRect& clip);

}  // namespace cofrix::forms
