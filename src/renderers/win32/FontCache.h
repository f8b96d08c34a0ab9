#pragma once
// The fonts the controls ask for, made once per face, size and style.
#include <windows.h>

#include <map>
#include <string>
#include <tuple>

#include "renderers/win32/GdiObjects.h"
#include "forms/Control.h"

namespace cofrix::renderers::win32 {

class FontCache {
 public:
  // The control's font at that DPI; a control without a face or size gets the system's
  // default face at 8.25 points, as a new form's controls have.
  HFONT FontOf(const forms::Control& control, int dpi);

 private:
  using Key = std::tuple<std::wstring, int, bool, bool>;
  std::map<Key, UniqueFont> fonts_;
};

}  // namespace cofrix::renderers::win32
