#pragma once
// A picture drawn in memory by a user control. Rows run top to bottom and each pixel is
// 0x00RRGGBB, the layout a native renderer copies to the screen as it stands.
#include <cstdint>
#include <vector>

namespace cofrix::forms {

class PixelImage {
 public:
  PixelImage() = default;
  // Filled with the given colour.
  PixelImage(int width, int height, uint32_t colour = 0);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint32_t>& pixels() const { return pixels_; }

  // Drawing outside the picture is clipped, never an error; reading outside gives 0.
  uint32_t Pixel(int x, int y) const;
  void SetPixel(int x, int y, uint32_t colour);
  // The rectangle from (left, top), right and bottom excluded.
  void FillRect(int left, int top, int right, int bottom, uint32_t colour);
  // A horizontal or vertical line with both ends included; other lines step by Bresenham.
  void Line(int x1, int y1, int x2, int y2, uint32_t colour);

  bool operator==(const PixelImage&) const = default;

 private:
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  int width_ = 0;
  int height_ = 0;
  std::vector<uint32_t> pixels_;
};

constexpr uint32_t Rgb(int red, int green, int blue) {
  return (static_cast<uint32_t>(red & 0xFF) << 16) | (static_cast<uint32_t>(green & 0xFF) << 8) |
         static_cast<uint32_t>(blue & 0xFF);
}

}  // namespace cofrix::forms
