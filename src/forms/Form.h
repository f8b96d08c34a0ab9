#pragma once
// The form model: the program's windows are written once against it and drawn by a
// renderer (native windows, a terminal, or none at all in tests).
//
// How a window is written. A window is a class that owns a Form and builds it in its
// constructor: caption, size and background picture, then its controls with their names
// and kinds (Add(ControlKind::Image, L"Image1", 3) for "Image1(3)"), places in twips and
// design properties, then what a person knows each by (Describe(image4, Role::Button,
// L"Cancelar"), the form's title), then its handlers as lambdas that capture the window
// (onLoad, onActivate, onKeyDown with keyPreview, a control's onClick, onMouseDown/Up, a
// timer's onTimer). The window then offers the operations its callers need and shows the form with
// Show(Modality::Modal), which loads it (Load, then the window appears, then Activate),
// pumps events until the form is unloaded and returns; Modeless returns at once. Handlers
// change controls directly (text, picture, visible, a timer's SetEnabled) and close the
// form with Unload(), which runs QueryUnload and Unload and destroys the window; the Form
// object and its controls stay, so a caller reads them afterwards. Messages go through the
// Desktop the form was made on, which is also the clock and event pump of the running
// program: a handler that waits calls WaitWithEvents with desktop.clock() and
// desktop.events(), and timers fire there. A window that fits itself to the DPI owns a
// PPP and calls AjustarDpi(form) from onLoad. Nothing here is thrown: a missing control
// is a null pointer from Find, an event for a control without a handler does nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/Control.h"
#include "forms/Picture.h"

namespace cofrix::forms {

class Desktop;

enum class Modality { Modal, Modeless };
enum class StartUpPosition { Manual, CenterScreen, CenterOwner };

namespace key {
constexpr int kReturn = 13;
constexpr int kEscape = 27;
}  // namespace key

class Form {
 public:
  Form(Desktop& desktop, std::wstring name);
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;
  ~Form();

  Desktop& desktop() const { return desktop_; }
  const std::wstring& name() const { return name_; }

  // Controls keep the order in which they were added: the order the form lists them in.
  Control& Add(ControlKind kind, std::wstring name, int index = 0);
  Control* Find(std::wstring_view name, int index = 0) const;
  Control* Find(const ControlName& name) const { return Find(name.name, name.index); }
  const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }

  float ScaleWidth() const { return width - nonClientWidth; }
  float ScaleHeight() const { return height - nonClientHeight; }

  Control* focus() const { return focus_; }
  void SetFocus(Control* control) { focus_ = control; }

  void Show(Modality modality);
  void Unload();
  bool IsLoaded() const;
  bool IsShown() const;

  std::wstring caption;
  // What the window is for, in the program's words ("Senha para proteger a pasta"): the
  // name a screen reader and a terminal give it, where the caption (often none, on a
  // skinned window) does not say it. A window with several skins has a title for each.
  std::wstring title;
  // What the window asks of a person, where its picture says it ("Escolha o ícone...").
  std::wstring description;
  // The control that takes a person out of the window without a change (a drawn
  // "Cancelar"): what a keyboard's Esc stands for where the window handles no Esc itself.
  Control* cancelControl = nullptr;
  Picture picture;
  // Outer geometry in twips; the non-client part is what a border and caption bar take,
  // 0 for the borderless skinned windows.
  float left = 0;
  float top = 0;
  float width = 0;
  float height = 0;
  float nonClientWidth = 0;
  float nonClientHeight = 0;
  StartUpPosition startUpPosition = StartUpPosition::Manual;
  bool keyPreview = false;
  // None of the program's windows has a taskbar button.
  bool showInTaskbar = false;
  bool topMost = false;
  // A bordered window's close box; without it the user cannot close the window.
  bool controlBox = true;
  std::optional<uint32_t> backColor;  // 0x00RRGGBB behind the picture; none: the system's

  std::function<void()> onLoad;
  std::function<void()> onActivate;
  std::function<void()> onQueryUnload;
  std::function<void()> onUnload;
  std::function<void(int keyCode)> onKeyDown;

 private:
  Desktop& desktop_;
  std::wstring name_;
  std::vector<std::unique_ptr<Control>> controls_;
  Control* focus_ = nullptr;
};

}  // namespace cofrix::forms
