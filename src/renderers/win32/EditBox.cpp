#include "renderers/win32/EditBox.h"

#include <commctrl.h>

#include "renderers/win32/FormGeometry.h"
#include "renderers/win32/NamedAccessible.h"
#include "forms/Accessible.h"

namespace cofrix::renderers::win32 {
namespace {

// A new text box is white with black text.
constexpr uint32_t kDefaultBackground = 0xFFFFFF;

}  // namespace

EditBox::EditBox(HWND parent, forms::Control& control, int id)
    : control_(control),
      window_(CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 0,
                              0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              GetModuleHandleW(nullptr), nullptr)) {
  if (window_) SetWindowSubclass(window_.get(), Subclass, 0, reinterpret_cast<DWORD_PTR>(this));
}

EditBox::~EditBox() {
  if (window_) RemoveWindowSubclass(window_.get(), Subclass, 0);
}

LRESULT CALLBACK EditBox::Subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR, DWORD_PTR self) {
  if (message == WM_GETOBJECT && static_cast<DWORD>(lParam) == static_cast<DWORD>(OBJID_CLIENT)) {
    const auto& box = *reinterpret_cast<const EditBox*>(self);
    const LRESULT answer = AnswerWithName(window, wParam, forms::SpokenName(box.control_));
    if (answer != 0) return answer;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

void EditBox::Sync(int dpi, FontCache& fonts) {
  HWND box = window_.get();
  if (box == nullptr) return;
  const RECT rect = ControlRect(control_, dpi);
  if (!EqualRect(&rect, &placed_)) {
    placed_ = rect;
    MoveWindow(box, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
  }
  HFONT font = fonts.FontOf(control_, dpi);
  if (font != font_) {
    font_ = font;
    SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }
  if (control_.maxLength != limit_) {
    limit_ = control_.maxLength;
    SendMessageW(box, EM_SETLIMITTEXT, static_cast<WPARAM>(limit_), 0);
  }
  if (control_.passwordChar != passwordChar_) {
    passwordChar_ = control_.passwordChar;
    SendMessageW(box, EM_SETPASSWORDCHAR, static_cast<WPARAM>(passwordChar_), 0);
    InvalidateRect(box, nullptr, TRUE);
  }
  if (control_.visible != shown_) {
    shown_ = control_.visible;
    ShowWindow(box, shown_ ? SW_SHOWNA : SW_HIDE);
  }
  // Only a change the program made goes into the box: the box may hold typing the model
  // has not been told of yet, which must not be overwritten with the older text.
  if (control_.text != modelText_) {
    modelText_ = control_.text;
    if (Text() != modelText_) {
      settingText_ = true;
      SetWindowTextW(box, modelText_.c_str());
      const auto end = static_cast<WPARAM>(modelText_.size());
      SendMessageW(box, EM_SETSEL, end, static_cast<LPARAM>(end));
      settingText_ = false;
    }
  }
}

std::wstring EditBox::Text() const {
  const int length = GetWindowTextLengthW(window_.get());
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(window_.get(), text.data(), length + 1)));
  return text;
}

HBRUSH EditBox::Colours(HDC dc) {
  const uint32_t colour = control_.backColor.value_or(kDefaultBackground);
  if (brushColour_ != colour) {
    background_.reset(CreateSolidBrush(ToColorRef(colour)));
    brushColour_ = colour;
  }
  SetTextColor(dc, ToColorRef(control_.foreColor));
  SetBkColor(dc, ToColorRef(colour));
  return background_.get();
}

}  // namespace cofrix::renderers::win32
