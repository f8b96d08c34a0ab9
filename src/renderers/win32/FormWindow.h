#pragma once
// The native window of one form: a popup whose client area is painted from the model,
// real EDIT and BUTTON children for its text boxes and push buttons, and the user's mouse,
// keys and close requests turned into the model's input events. Events are posted, never
// delivered from inside the window procedure, so a handler may close this very window.
#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "renderers/win32/EditBox.h"
#include "renderers/win32/FontCache.h"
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

  void Show();
  // Brings the window in line with the model: place, caption, topmost, text boxes, focus,
  // and a repaint when anything drawn has changed.
  void Sync();
  // Lets the user move the window with the mouse button that is down now.
  void Drag();
  // The text a text box's EDIT holds now.
  std::wstring BoxText(const std::wstring& control) const;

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
};

}  // namespace cofrix::renderers::win32
