#include "forms/PixelImage.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

namespace cofrix::forms {

PixelImage::PixelImage(int width, int height, uint32_t colour)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), colour) {}

uint32_t PixelImage::Pixel(int x, int y) const {
  return Inside(x, y) ? pixels_[static_cast<size_t>(y) * width_ + x] : 0;
}

void PixelImage::SetPixel(int x, int y, uint32_t colour) {
  if (Inside(x, y)) pixels_[static_cast<size_t>(y) * width_ + x] = colour;
}

void PixelImage::FillRect(int left, int top, int right, int bottom, uint32_t colour) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, width_);
  bottom = std::min(bottom, height_);
  for (int y = top; y < bottom; ++y) {
    std::fill_n(pixels_.begin() + static_cast<ptrdiff_t>(y) * width_ + left,
                std::max(right - left, 0), colour);
  }
}

void PixelImage::Line(int x1, int y1, int x2, int y2, uint32_t colour) {
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int stepX = x1 < x2 ? 1 : -1;
  const int stepY = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    SetPixel(x1, y1, colour);
    if (x1 == x2 && y1 == y2) return;
    const int doubled = 2 * error;
    if (doubled >= dy) {
      error += dy;
      x1 += stepX;
    }
    if (doubled <= dx) {
      error += dx;
      y1 += stepY;
    }
  }
}

}  // namespace cofrix::forms
