#pragma once
// One control of a form: a hot area, a label, a text box, a picture box, a timer, a line,
// a combo box, a push button or a user control. Geometry is in twips, relative to the form's client area.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "forms/Picture.h"
#include "forms/PixelImage.h"

namespace cofrix::forms {

class Form;

enum class Alignment { Left, Right, Center };

// What a control is to a person, as a screen reader names it and a terminal shows it. None
// is for what nobody meets: decoration and mechanics (a drag strip, a hidden pressed face, a
// timer, the DPI fitter).
enum class Role { None, Button, Link, TextBox, Choice, Text, Picture };

enum class ControlKind {
  Image,
  Label,
  TextBox,
  PictureBox,
  Timer,
  Line,
  ComboBox,
  CommandButton,
  UserControl
};

// Which properties a kind has; a property a control lacks is skipped, never an error.
bool HasPlace(ControlKind kind);
bool HasFont(ControlKind kind);
// A combo box's height follows its font and refuses to be set.
bool AcceptsHeight(ControlKind kind);
bool TakesFocus(ControlKind kind);

// A control named as in "Text1" or, for an element of a control array, "Image1(3)".
struct ControlName {
  std::wstring name;
  int index = 0;  // 0 for a control outside any array; arrays count from 1

  std::wstring Text() const;
};
std::optional<ControlName> ParseControlName(std::wstring_view text);

namespace mouse {
constexpr int kLeft = 1;
}  // namespace mouse

class Control {
 public:
  Control(Form& form, ControlKind kind, ControlName name);
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  Form& form() const { return form_; }
  ControlKind kind() const { return kind_; }
  const ControlName& name() const { return name_; }

  // A timer counts its interval from the moment it is enabled or its interval changes; an
  // interval of 0 never fires.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  int interval() const { return intervalMs_; }
  void SetInterval(int milliseconds);
  std::optional<double> dueSeconds() const { return due_; }
  void Rearm();

  // Gives the focus to this control when it can take it; the form remembers it.
  void SetFocus();

  float left = 0;
  float top = 0;
  float width = 0;
  float height = 0;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // a line's ends
  float fontSize = 0;                    // points
  bool visible = true;
  Picture picture;  // empty: the control is transparent
  Picture mouseIcon;  // the pointer over the control; empty: the system's arrow
  std::wstring fontName;  // empty: the system's default face
  bool fontBold = false;
  bool fontUnderline = false;
  uint32_t foreColor = 0;  // 0x00RRGGBB
  std::optional<uint32_t> backColor;  // none: the kind's own (a label is transparent)
  Alignment alignment = Alignment::Left;
  // The picture box this control lies in: its place counts from the box's corner and the
  // box clips it. Null: the form.
  Control* container = nullptr;
  // What a user control drew, shown at the control's place; a new drawing replaces the
  // pointer rather than changing the picture a renderer may still be showing.
  std::shared_ptr<const PixelImage> drawing;
  std::wstring caption;
  std::wstring text;
  int maxLength = 0;  // 0: no limit
  wchar_t passwordChar = 0;

  Role role = Role::None;
  // What a person is told the control is ("Confirme", "Alterar Senha"), in the program's
  // own words, where its picture carries them; empty: what the control shows (its caption).
  std::wstring accessibleName;
  // A choice among several (one icon of a row): whether it is the one chosen now.
  bool chosen = false;

  std::function<void()> onClick;
  std::function<void(int button)> onMouseDown;
  std::function<void(int button)> onMouseUp;
  std::function<void()> onTimer;

 private:
  Form& form_;
  ControlKind kind_;
  ControlName name_;
  bool enabled_ = true;
  int intervalMs_ = 0;
  std::optional<double> due_;
};

// Sets a control's place and size in twips, as a window's layout gives them.
void Place(Control& control, float left, float top, float width, float height);

// Gives a control its role and the name a person knows it by.
void Describe(Control& control, Role role, std::wstring accessibleName = {});

}  // namespace cofrix::forms
