#include "renderers/win32/PictureResources.h"

#include <cwctype>

namespace cofrix::renderers::win32 {

std::wstring ResourceName(const std::wstring& pictureId) {
  std::wstring name = pictureId;
  for (wchar_t& c : name) c = static_cast<wchar_t>(std::towupper(c));
  return name;
}

HBITMAP PictureResources::Bitmap(const forms::Picture& picture) {
  const std::wstring name = ResourceName(picture.id);
  auto found = bitmaps_.find(name);
  if (found == bitmaps_.end()) {
    auto* bitmap = static_cast<HBITMAP>(
        LoadImageW(module_, name.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    found = bitmaps_.emplace(name, UniqueBitmap(bitmap)).first;
  }
  return found->second.get();
}

HCURSOR PictureResources::Cursor(const forms::Picture& picture) {
  // Shared cursors belong to the system and are never destroyed.
  HCURSOR cursor = LoadCursorW(module_, ResourceName(picture.id).c_str());
  return cursor != nullptr ? cursor : LoadCursorW(nullptr, IDC_HAND);
}

}  // namespace cofrix::renderers::win32
