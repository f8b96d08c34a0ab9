#pragma once
// What the program prepares before its first window, for its whole life: the common
// controls library (the extended combo-box classes) and shell32 kept loaded, so that the
// system's visual styles apply to every window.
#include <windows.h>

namespace cofrix::renderers::win32 {

class VisualStyles {
 public:
  VisualStyles();
  ~VisualStyles();
  VisualStyles(const VisualStyles&) = delete;
  VisualStyles& operator=(const VisualStyles&) = delete;

 private:
  HMODULE shell_;
};

}  // namespace cofrix::renderers::win32
