#pragma once
// The progress bar user control: it draws itself into the control's picture in one of ten
// styles. Style 0 is a row of 6-pixel blocks split by 2-pixel white gaps inside a light
// grey frame with rounded corners; the others are simpler looks of the same extent.
#include <cstdint>
#include <memory>
#include <string>

#include "forms/Control.h"
#include "forms/PixelImage.h"
#include "update/Downloader.h"

namespace cofrix::update {

struct BarFont {
  std::wstring name = L"MS Sans Serif";
  float size = 8.25f;  // points
};

class ProgressBarXP final : public ProgressValue {
 public:
  // The classic system highlight colour, the bar's colour unless set.
  static constexpr uint32_t kSystemHighlight = forms::Rgb(49, 106, 197);

  // Draws a first time at the control's size.
  explicit ProgressBarXP(forms::Control& control);

  // The percentage is value x 100 / Max + Min, rounded with halves to the even neighbour.
  void SetValue(int value) override;
  int Value() const;
  int Percentage() const { return percentage_; }

  int Max() const { return max_; }
  void SetMax(int max) { max_ = max; }
  int Min() const { return min_; }
  void SetMin(int min) { min_ = min; }
  int BrushStyle() const { return brushStyle_; }
  void SetBrushStyle(int style) { brushStyle_ = style; }
  const BarFont& Font() const { return font_; }
  void SetFont(BarFont font) { font_ = std::move(font); }
  uint32_t Color() const { return color_; }
  void SetColor(uint32_t color);
  const std::shared_ptr<const forms::PixelImage>& Image() const { return image_; }
  void SetImage(std::shared_ptr<const forms::PixelImage> image);
  int Orientation() const { return orientation_; }
  void SetOrientation(int orientation);
  int Scrolling() const { return scrolling_; }
  void SetScrolling(int style);
  bool ShowText() const { return showText_; }
  void SetShowText(bool show);

  // Draws again at the control's current size, as after a paint or a resize.
  void Refresh();

 private:
  forms::Control& control_;
  int percentage_ = 0;
  int max_ = 100;
  int min_ = 0;
  int brushStyle_ = 4;
  BarFont font_;
  uint32_t color_ = kSystemHighlight;
  std::shared_ptr<const forms::PixelImage> image_;
  int orientation_ = 0;
  int scrolling_ = 0;
  bool showText_ = false;
};

}  // namespace cofrix::update
