#pragma once
// A text box of the model shown as a real EDIT child of its form's window: the native box
// does the editing, the model's control is kept equal to it in both directions, and a
// screen reader reads it by the model's name for it.
#include <windows.h>

#include <optional>
#include <string>

#include "renderers/win32/FontCache.h"
#include "renderers/win32/GdiObjects.h"
#include "forms/Control.h"

namespace cofrix::renderers::win32 {

class EditBox {
 public:
  EditBox(HWND parent, forms::Control& control, int id);
  ~EditBox();
  EditBox(const EditBox&) = delete;
  EditBox& operator=(const EditBox&) = delete;

  HWND window() const { return window_.get(); }
  forms::Control& control() const { return control_; }

  // Brings place, font, limit, password character and text in line with the model.
  void Sync(int dpi, FontCache& fonts);
  std::wstring Text() const;
  // True while the box's text is being set from the model: that change is not the user's.
  bool settingText() const { return settingText_; }
  // Sets the colours for a WM_CTLCOLOREDIT and gives the background brush.
  HBRUSH Colours(HDC dc);

 private:
  static LRESULT CALLBACK Subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR id, DWORD_PTR self);

  forms::Control& control_;
  UniqueWindow window_;
  UniqueBrush background_;
  std::optional<uint32_t> brushColour_;
  bool settingText_ = false;
  std::wstring modelText_;  // the model's text when last looked at
  RECT placed_{};
  HFONT font_ = nullptr;
  int limit_ = -1;
  wchar_t passwordChar_ = 0;
  bool shown_ = true;
};

}  // namespace cofrix::renderers::win32
