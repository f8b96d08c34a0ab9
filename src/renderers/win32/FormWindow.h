#pragma once
// The native window of one form: a popup whose client area is painted from the model,
// real EDIT and BUTTON children for its text boxes and push buttons, and the user's mouse,
// keys and close requests turned into the model's input events. Events are posted, never
// delivered from inside the window procedure, so a handler may close this very window.
// Without a mouse, Tab walks the keyboard's focus over the controls a person can act on
// and Enter or Space clicks the one it is on; a screen reader reads the window through
// its accessible object.
#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "renderers/win32/EditBox.h"
#include "renderers/win32/FontCache.h"
#include "renderers/win32/FormAccessible.h"
#include "renderers/win32/FormPainter.h"
#include "renderers/win32/GdiObjects.h"
#include "renderers/win32/PictureResources.h"
#include "renderers/win32/PushButton.h"
#include "forms/Form.h"
#include "forms/Renderer.h"

namespace cofrix::renderers::win32 {

inline constexpr wchar_t kFormWindowClass[] = L"CofrixForm";

class FormWindow {
 public:
  using Post = std::function<void(forms::InputEvent)>;

  // screenPointer is the renderer's, read whenever the pointer is set over this window.
  FormWindow(forms::Form& form, HWND owner, int dpi, PictureResources& pictures,
             const forms::ScreenPointer& screenPointer, Post post);
  ~FormWindow();
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;

  forms::Form& form() const { return form_; }
  HWND window() const { return window_.get(); }
  int dpi() const { return dpi_; }

  void Show();
  // Brings the window in line with the model: place, caption, topmost, text boxes, focus,
  // and a repaint when anything drawn has changed.
  void Sync();
  // Lets the user move the window with the mouse button that is down now.
  void Drag();
  // The text a text box's EDIT holds now.
  std::wstring BoxText(const std::wstring& control) const;

  // The control the keyboard's focus is on: a text box whose EDIT has it, or the hot area
  // or push button Tab (or a screen reader) put it on; null when it is on none of them.
  const forms::Control* KeyboardFocus() const;
  // Puts the keyboard's focus on a control a person can act on.
  void FocusControl(forms::Control& control);
  // What a mouse click on the control would do.
  void Click(const forms::Control& control);
  // A key that moves or uses the keyboard's focus (Tab; Enter or Space on a hot area or
  // push button), handled here; false for any other key, which stays the form's.
  bool TakeKey(HWND target, WPARAM key);
  // Esc has gone to the form; where the form names its way out, Esc takes it too.
  void Escape();

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void OnButtonDown(POINT client);
  void OnButtonUp(POINT client);
  bool OnSetCursor();
  void OnCommand(HWND child, WORD notice);
  void OnEditNotice(EditBox& box, WORD notice);
  EditBox* BoxOf(HWND box) const;
  void FocusModelBox();
  void MoveFocus(bool backwards);
  // The hot area or push button the keyboard's focus is on, while it can still be acted on.
  const forms::Control* FocusedHotArea() const;
  void ForgetHotArea();
  LRESULT AnswerGetObject(WPARAM wParam, LPARAM lParam);
  void Paint();
  std::wstring Scene() const;

  forms::Form& form_;
  int dpi_;
  PictureResources& pictures_;
  const forms::ScreenPointer& screenPointer_;
  FontCache fonts_;
  FormPainter painter_{pictures_, fonts_};
  Post post_;
  UniqueWindow window_;
  // After the window, so that the boxes go first.
  std::vector<std::unique_ptr<EditBox>> boxes_;
  std::vector<std::unique_ptr<PushButton>> buttons_;
  std::optional<std::wstring> pressed_;  // the control the mouse went down on
  RECT placed_{};
  std::wstring caption_;
  bool topMost_ = false;
  std::wstring scene_;
  const forms::Control* focused_ = nullptr;
  // The drawn control the keyboard's focus is on while the window itself has it.
  const forms::Control* hotArea_ = nullptr;
  // The focus mark shows once the keyboard has moved or used the focus, not before: a
  // window used with the mouse looks as its pictures do.
  bool keyboardUsed_ = false;
  FormAccessible* accessible_ = nullptr;  // made at the first question, one reference
};

}  // namespace cofrix::renderers::win32
