#pragma once
// How the progress bar looks: a picture of the given size for a percentage and style.
#include <cstdint>
#include <memory>
#include <string>

#include "forms/PixelImage.h"

namespace cofrix::update {

struct BarLook {
  int width = 0;   // pixels
  int height = 0;  // pixels
  int percentage = 0;
  int style = 0;  // 0 to 9; any other value draws as style 0
  bool vertical = false;
  uint32_t color = 0;
  int brushStyle = 0;                            // hatch of style 7
  std::shared_ptr<const forms::PixelImage> image;   // pattern of style 8
  bool showText = false;
  int textScale = 1;
};

// Where the filled extent of the blocked styles ends, counted in pixels from the left (from
// the bottom when vertical) along a bar of that length: 3 pixels in, then whole 8-pixel
// steps of a 6-pixel block and a 2-pixel gap.
int BlockedExtentEnd(int length, int percentage);

// A colour lightened towards white by amount (0 keeps it, 255 gives white).
uint32_t LighterTint(uint32_t color, int amount);

forms::PixelImage DrawBar(const BarLook& look);

}  // namespace cofrix::update
