#include "update/BarDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "forms/PixelText.h"

namespace cofrix::update {
namespace {

using forms::PixelImage;
using forms::Rgb;

constexpr uint32_t kWhite = Rgb(255, 255, 255);
constexpr uint32_t kBlack = Rgb(0, 0, 0);
constexpr uint32_t kFrameOuter = Rgb(190, 190, 190);
constexpr uint32_t kFrameInner = Rgb(239, 239, 239);
constexpr uint32_t kEdgeDark = Rgb(128, 128, 128);
constexpr uint32_t kEdgeDarker = Rgb(64, 64, 64);
constexpr uint32_t kSilver = Rgb(192, 192, 192);
constexpr int kBlockStart = 3;
constexpr int kBlock = 6;
constexpr int kStep = 8;  // a block and its gap
// How far the fill's edges are lightened; its middle keeps the bar colour.
constexpr int kGradientTint = 150;

int Red(uint32_t color) { return static_cast<int>((color >> 16) & 0xFF); }
int Green(uint32_t color) { return static_cast<int>((color >> 8) & 0xFF); }
int Blue(uint32_t color) { return static_cast<int>(color & 0xFF); }

uint32_t Darker(uint32_t color) {
  return Rgb(Red(color) * 2 / 3, Green(color) * 2 / 3, Blue(color) * 2 / 3);
}

uint32_t Blend(uint32_t from, uint32_t to, int step, int steps) {
  if (steps <= 0) return from;
  auto mix = [&](int a, int b) { return a + (b - a) * step / steps; };
  return Rgb(mix(Red(from), Red(to)), mix(Green(from), Green(to)), mix(Blue(from), Blue(to)));
}

// Rows from top to bottom (excluded), lighter towards both edges.
void FillGradient(PixelImage& bar, int left, int top, int right, int bottom, uint32_t color) {
  const int span = std::max(bottom - top - 1, 1);
  for (int y = top; y < bottom; ++y) {
    const int amount = kGradientTint * std::abs(2 * y - (top + bottom - 1)) / span;
    bar.FillRect(left, y, right, y + 1, LighterTint(color, amount));
  }
}

// Rows from one colour at the top to another at the bottom.
void FillShade(PixelImage& bar, int left, int top, int right, int bottom, uint32_t from,
               uint32_t to) {
  for (int y = top; y < bottom; ++y) {
    bar.FillRect(left, y, right, y + 1, Blend(from, to, y - top, bottom - top - 1));
  }
}

// A rectangle's outline: the top and left sides in one colour, bottom and right in another.
void Outline(PixelImage& bar, int inset, uint32_t topLeft, uint32_t bottomRight) {
  const int right = bar.width() - 1 - inset;
  const int bottom = bar.height() - 1 - inset;
  bar.Line(inset, inset, right, inset, topLeft);
  bar.Line(inset, inset, inset, bottom, topLeft);
  bar.Line(inset, bottom, right, bottom, bottomRight);
  bar.Line(right, inset, right, bottom, bottomRight);
}

void Edge(PixelImage& bar, uint32_t outerTopLeft, uint32_t outerBottomRight,
          uint32_t innerTopLeft, uint32_t innerBottomRight) {
  Outline(bar, 0, outerTopLeft, outerBottomRight);
  Outline(bar, 1, innerTopLeft, innerBottomRight);
}

// The light grey frame with its corners rounded off by single grey pixels.
void RoundedFrame(PixelImage& bar, uint32_t background) {
  const int w = bar.width();
  const int h = bar.height();
  Outline(bar, 0, kFrameOuter, kFrameOuter);
  Outline(bar, 1, kFrameInner, kFrameInner);
  struct CornerPixel {
    int x, y;
    uint32_t color;
  };
  const CornerPixel corners[] = {
      {0, 0, background},          {w - 1, 0, background},
      {0, h - 1, background},      {w - 1, h - 1, background},
      {1, 0, Rgb(172, 171, 166)},  {0, 1, Rgb(172, 171, 166)},
      {1, 1, Rgb(127, 126, 125)},  {w - 2, 0, Rgb(172, 171, 167)},
      {w - 1, 1, Rgb(172, 171, 167)}, {w - 2, 1, Rgb(119, 119, 119)},
      {0, h - 2, Rgb(172, 171, 166)}, {1, h - 1, Rgb(172, 171, 166)},
      {1, h - 2, Rgb(104, 104, 104)}, {w - 2, h - 1, Rgb(172, 171, 167)},
      {w - 1, h - 2, Rgb(172, 171, 167)}, {w - 2, h - 2, Rgb(104, 104, 104)},
  };
  for (const CornerPixel& corner : corners) bar.SetPixel(corner.x, corner.y, corner.color);
}

bool HatchAt(int brushStyle, int x, int y) {
  const bool horizontal = y % kStep == 0;
  const bool vertical = x % kStep == 0;
  const bool forward = ((x - y) % kStep + kStep) % kStep == 0;
  const bool backward = (x + y) % kStep == 0;
  switch (brushStyle) {
    case 0: return horizontal;
    case 1: return vertical;
    case 2: return forward;
    case 3: return backward;
    case 4: return horizontal || vertical;
    case 5: return forward || backward;
    default: return true;
  }
}

void FillHatch(PixelImage& bar, int left, int top, int right, int bottom, int brushStyle,
               uint32_t color) {
  for (int y = std::max(top, 0); y < bottom; ++y) {
    for (int x = std::max(left, 0); x < right; ++x) {
      if (HatchAt(brushStyle, x, y)) bar.SetPixel(x, y, color);
    }
  }
}

void FillPattern(PixelImage& bar, int left, int top, int right, int bottom,
                 const PixelImage* pattern, uint32_t color) {
  if (pattern == nullptr || pattern->width() == 0 || pattern->height() == 0) {
    bar.FillRect(left, top, right, bottom, color);
    return;
  }
  for (int y = std::max(top, 0); y < bottom; ++y) {
    for (int x = std::max(left, 0); x < right; ++x) {
      bar.SetPixel(x, y, pattern->Pixel(x % pattern->width(), y % pattern->height()));
    }
  }
}

// The margin the fill keeps from the bar's ends in the styles without blocks.
int MarginOf(int style) {
  switch (style) {
    case 3:
    case 4:
    case 7:
    case 8: return 2;
    default: return 0;
  }
}

bool IsBlocked(int style) { return style < 3 || style > 9; }

int ExtentEnd(int style, int length, int percentage) {
  if (IsBlocked(style)) return BlockedExtentEnd(length, percentage);
  const int margin = MarginOf(style);
  return margin + static_cast<int>(std::nearbyint(percentage / 100.0 * (length - 2 * margin)));
}

// Draws a horizontal bar that fills from the left up to end.
void DrawStyle(PixelImage& bar, const BarLook& look, int end) {
  const int h = bar.height();
  const uint32_t color = look.color;
  switch (look.style) {
    case 3:
      Outline(bar, 0, LighterTint(color, 100), LighterTint(color, 100));
      bar.FillRect(2, 2, end, h - 2, LighterTint(color, 40));
      return;
    case 4:
      FillGradient(bar, 2, 2, end, h - 2, color);
      Edge(bar, kEdgeDark, kWhite, kWhite, kEdgeDark);
      return;
    case 5:
      FillGradient(bar, 0, 0, end, h, color);
      if (end > 0) bar.Line(end - 1, 0, end - 1, h - 1, Darker(color));
      return;
    case 6:
      FillGradient(bar, 0, 0, end, h, color);
      return;
    case 7:
      FillHatch(bar, 2, 2, end, h - 2, look.brushStyle, LighterTint(color, 80));
      Edge(bar, kWhite, kEdgeDark, kEdgeDark, kWhite);
      return;
    case 8:
      FillPattern(bar, 2, 2, end, h - 2, look.image.get(), color);
      Edge(bar, kEdgeDark, kWhite, kEdgeDarker, kSilver);
      return;
    case 9:
      FillShade(bar, 0, 0, bar.width(), h, kSilver, kWhite);
      FillShade(bar, 0, 0, end, h, color, kWhite);
      return;
    default:
      FillGradient(bar, kBlockStart, 2, end, h - 2, color);
      if (look.style != 1 && look.style != 2) {
        for (int gap = kBlockStart + kBlock; gap < end; gap += kStep) {
          bar.FillRect(gap, 2, std::min(gap + kStep - kBlock, end), h - 2, kWhite);
        }
      }
      RoundedFrame(bar, kWhite);
      return;
  }
}

// The bar is drawn lying down; standing up, its start is at the bottom.
PixelImage StandUp(const PixelImage& lying) {
  PixelImage standing(lying.height(), lying.width());
  for (int along = 0; along < lying.width(); ++along) {
    for (int across = 0; across < lying.height(); ++across) {
      standing.SetPixel(across, lying.width() - 1 - along, lying.Pixel(along, across));
    }
  }
  return standing;
}

void DrawText(PixelImage& image, const BarLook& look, int percentage, const forms::PixelRect& filled) {
  const std::wstring text =
      look.style == 2 ? std::wstring(L"Searching..") : std::to_wstring(percentage) + L" %";
  const int scale = std::max(look.textScale, 1);
  const int left = (image.width() - forms::PixelTextWidth(text, scale)) / 2;
  const int top = (image.height() - forms::PixelTextHeight(scale)) / 2;
  const forms::PixelRect whole{0, 0, image.width(), image.height()};
  forms::DrawPixelText(image, left, top, text, scale, look.style == 6 ? kWhite : kBlack, whole);
  if (look.style == 6 || look.style == 9) {
    forms::DrawPixelText(image, left, top, text, scale, look.style == 6 ? kBlack : kWhite, filled);
  }
}

}  // namespace

int BlockedExtentEnd(int length, int percentage) {
  const int reach = static_cast<int>(std::nearbyint(percentage / 98.0 * (length - kBlockStart)));
  return kBlockStart + std::max(reach, 0) / kStep * kStep;
}

uint32_t LighterTint(uint32_t color, int amount) {
  auto lighten = [amount](int component) {
    return std::min(amount + component * (255 - amount) / 255, 255);
  };
  return Rgb(lighten(Red(color)), lighten(Green(color)), lighten(Blue(color)));
}

PixelImage DrawBar(const BarLook& look) {
  const int length = look.vertical ? look.height : look.width;
  const int thickness = look.vertical ? look.width : look.height;
  const int percentage = std::clamp(look.percentage, 0, 100);
  PixelImage bar(length, thickness, look.style == 6 ? kBlack : kWhite);
  const int end = ExtentEnd(look.style, length, percentage);
  DrawStyle(bar, look, end);
  PixelImage image = look.vertical ? StandUp(bar) : bar;
  if (look.showText) {
    const forms::PixelRect filled = look.vertical
                                     ? forms::PixelRect{0, image.height() - end, image.width(), image.height()}
                                     : forms::PixelRect{0, 0, end, image.height()};
    DrawText(image, look, percentage, filled);
  }
  return image;
}

}  // namespace cofrix::update
