#include "renderers/win32/FontCache.h"

#include <cmath>

namespace cofrix::renderers::win32 {
namespace {

constexpr wchar_t kDefaultFace[] = L"MS Sans Serif";
constexpr float kDefaultPoints = 8.25f;
constexpr float kPointsPerInch = 72;

}  // namespace

HFONT FontCache::FontOf(const forms::Control& control, int dpi) {
  const std::wstring face = control.fontName.empty() ? kDefaultFace : control.fontName;
  const float points = control.fontSize > 0 ? control.fontSize : kDefaultPoints;
  // A negative height asks for the character height, which is what a point size means.
  const int height =
      -static_cast<int>(std::lround(points * static_cast<float>(dpi) / kPointsPerInch));
  Key key{face, height, control.fontBold, control.fontUnderline};
  auto found = fonts_.find(key);
  if (found == fonts_.end()) {
    HFONT font = CreateFontW(height, 0, 0, 0, control.fontBold ? FW_BOLD : FW_NORMAL, FALSE,
                             control.fontUnderline ? TRUE : FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, face.c_str());
    found = fonts_.emplace(std::move(key), UniqueFont(font)).first;
  }
  return found->second.get();
}

}  // namespace cofrix::renderers::win32
