#include "renderers/win32/VisualStyles.h"

#include <commctrl.h>

namespace cofrix::renderers::win32 {

VisualStyles::VisualStyles() {
  INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_USEREX_CLASSES};
  InitCommonControlsEx(&classes);
  shell_ = LoadLibraryW(L"shell32.dll");
}

VisualStyles::~VisualStyles() {
  if (shell_ != nullptr) FreeLibrary(shell_);
}

}  // namespace cofrix::renderers::win32
