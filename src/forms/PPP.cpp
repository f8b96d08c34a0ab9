#include "forms/PPP.h"

#include <cmath>

#include "forms/Desktop.h"

namespace cofrix::forms {

namespace {

// Whole twips as the 32-bit conversion makes them: halves go to the even neighbour.
int32_t WholeTwips(float twips) { return static_cast<int32_t>(std::nearbyint(twips)); }

}  // namespace

void PPP::AjustarDpi(Form& host) {
  designScaleHeight_ = WholeTwips(host.ScaleHeight());
  designScaleWidth_ = WholeTwips(host.ScaleWidth());
  const int32_t outerHeight = WholeTwips(host.height);
  const int32_t outerWidth = WholeTwips(host.width);

  const float twipsPerPixel = host.desktop().TwipsPerPixel();
  const float pictureWidth = static_cast<float>(host.picture.widthPixels) * twipsPerPixel;
  const float pictureHeight = static_cast<float>(host.picture.heightPixels) * twipsPerPixel;
  if (pictureHeight == static_cast<float>(outerHeight) &&
      pictureWidth == static_cast<float>(outerWidth)) {
    return;
  }
  // Only the client area takes the picture's size; a border keeps its thickness.
  host.width = pictureWidth + static_cast<float>(outerWidth - designScaleWidth_);
  host.height = pictureHeight + static_cast<float>(outerHeight - designScaleHeight_);
  RecordLayout(host);
  ApplyLayout(host);
}

void PPP::RecordLayout(const Form& host) {
  savedLayout_.assign(host.controls().size(), ControlLayout{});
  for (size_t i = 0; i < host.controls().size(); ++i) {
    const Control& control = *host.controls()[i];
    ControlLayout& entry = savedLayout_[i];
    if (control.kind() == ControlKind::Line) {
      entry = {control.x1, control.y1, control.x2 - control.x1, control.y2 - control.y1, 0};
      continue;
    }
    if (HasPlace(control.kind())) {
      entry.left = control.left;
      entry.top = control.top;
      entry.width = control.width;
      entry.height = control.height;
    }
    if (HasFont(control.kind())) entry.fontSize = control.fontSize;
  }
}

void PPP::ApplyLayout(Form& host) {
  const float xr = host.ScaleWidth() / static_cast<float>(designScaleWidth_);
  const float yr = host.ScaleHeight() / static_cast<float>(designScaleHeight_);
  for (size_t i = 0; i < host.controls().size(); ++i) {
    Control& control = *host.controls()[i];
    const ControlLayout& entry = savedLayout_[i];
    if (control.kind() == ControlKind::Line) {
      control.x1 = xr * entry.left;
      control.y1 = yr * entry.top;
      control.x2 = control.x1 + xr * entry.width;
      control.y2 = control.y1 + yr * entry.height;
      continue;
    }
    if (HasPlace(control.kind())) {
      control.top = yr * entry.top;
      control.left = xr * entry.left;
    }
    if (HasFont(control.kind())) control.fontSize = yr * entry.fontSize;
    if (HasPlace(control.kind())) control.width = xr * entry.width;
    if (AcceptsHeight(control.kind())) control.height = yr * entry.height;
  }
}

}  // namespace cofrix::forms
