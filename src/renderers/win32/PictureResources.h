#pragma once
// The pictures and cursors the program carries as resources, named by the picture's id in
// upper case (the name the resource script gives them), each loaded once.
#include <windows.h>

#include <map>
#include <string>

#include "renderers/win32/GdiObjects.h"
#include "forms/Picture.h"

namespace cofrix::renderers::win32 {

std::wstring ResourceName(const std::wstring& pictureId);

class PictureResources {
 public:
  explicit PictureResources(HINSTANCE module) : module_(module) {}

  // Null when the program carries no such bitmap: the picture is then not drawn.
  HBITMAP Bitmap(const forms::Picture& picture);
  // The cursor resource of that name, else the system's hand: a custom pointer in the
  // program is a pointing hand.
  HCURSOR Cursor(const forms::Picture& picture);

 private:
  HINSTANCE module_;
  std::map<std::wstring, UniqueBitmap> bitmaps_;
};

}  // namespace cofrix::renderers::win32
