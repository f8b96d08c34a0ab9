#include "update/ProgressBarXP.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "forms/Desktop.h"
#include "forms/Form.h"
#include "update/BarDrawing.h"

namespace cofrix::update {
namespace {

constexpr float kPointsPerInch = 72;
// The built-in glyphs are 7 pixels high, about the height of an 8-point font at 96 DPI.
constexpr float kGlyphPixels = 10;

int ToPixels(float twips, float twipsPerPixel) {
  return static_cast<int>(std::lround(twips / twipsPerPixel));
}

}  // namespace

ProgressBarXP::ProgressBarXP(forms::Control& control) : control_(control) { Refresh(); }

void ProgressBarXP::SetValue(int value) {
  // A range without an upper end gives no percentage; the last one stays.
  if (max_ == 0) return;
  percentage_ = static_cast<int>(std::nearbyint(value * 100.0 / max_ + min_));
  Refresh();
}

int ProgressBarXP::Value() const {
  const double divisor = min_ > 0 ? min_ : 1;
  return static_cast<int>(std::nearbyint(percentage_ / 100.0 * max_ / divisor));
}

void ProgressBarXP::SetColor(uint32_t color) {
  color_ = color;
  Refresh();
}

void ProgressBarXP::SetImage(std::shared_ptr<const forms::PixelImage> image) {
  image_ = std::move(image);
  Refresh();
}

void ProgressBarXP::SetOrientation(int orientation) {
  orientation_ = orientation;
  Refresh();
}

void ProgressBarXP::SetScrolling(int style) {
  scrolling_ = style;
  Refresh();
}

void ProgressBarXP::SetShowText(bool show) {
  showText_ = show;
  Refresh();
}

void ProgressBarXP::Refresh() {
  forms::Desktop& desktop = control_.form().desktop();
  const float twipsPerPixel = desktop.TwipsPerPixel();
  BarLook look;
  look.width = ToPixels(control_.width, twipsPerPixel);
  look.height = ToPixels(control_.height, twipsPerPixel);
  look.percentage = percentage_;
  look.style = scrolling_;
  look.vertical = orientation_ != 0;
  look.color = color_;
  look.brushStyle = brushStyle_;
  look.image = image_;
  look.showText = showText_;
  const float fontPixels = font_.size * 1440.0f / twipsPerPixel / kPointsPerInch;
  look.textScale = std::max(1, static_cast<int>(fontPixels / kGlyphPixels));
  control_.drawing = std::make_shared<const forms::PixelImage>(DrawBar(look));
}

}  // namespace cofrix::update
