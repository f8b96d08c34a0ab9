#pragma once
// The DPI adjustment control a skinned window carries: it fits the window's client area to
// its background picture, whose pixels do not scale with the DPI as twips do, and rescales
// every control by the same ratio.
#include <cstdint>
#include <vector>

#include "forms/Form.h"

namespace cofrix::forms {

// A control's place before the adjustment; for a line, left and top are X1 and Y1, width
// and height the spans X2 - X1 and Y2 - Y1. What a control lacks stays 0.
struct ControlLayout {
  float left = 0;
  float top = 0;
  float width = 0;
  float height = 0;
  float fontSize = 0;
};

class PPP {
 public:
  // Call from the host's Load, after its controls exist and before it is painted. The
  // DPI is the renderer's, through the host's desktop.
  void AjustarDpi(Form& host);

  int32_t DesignScaleWidth() const { return designScaleWidth_; }
  int32_t DesignScaleHeight() const { return designScaleHeight_; }
  const std::vector<ControlLayout>& SavedLayout() const { return savedLayout_; }

 private:
  void RecordLayout(const Form& host);
  void ApplyLayout(Form& host);

  int32_t designScaleWidth_ = 0;
  int32_t designScaleHeight_ = 0;
  std::vector<ControlLayout> savedLayout_;
};

}  // namespace cofrix::forms
