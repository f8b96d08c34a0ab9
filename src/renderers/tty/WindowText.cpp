#include "renderers/tty/WindowText.h"

#include <algorithm>

#include "forms/Accessible.h"
#include "renderers/tty/TtyTexts.h"
#include "renderers/tty/VisibleText.h"

namespace cofrix::renderers::tty {

namespace {

std::wstring Masked(const forms::Control& box) {
  return box.passwordChar != 0 ? std::wstring(box.text.size(), L'*') : Visible(box.text);
}

// A control that no one has named yet is at least shown by its name in the model.
std::wstring NameOf(const forms::Control& control) {
  std::wstring name = forms::SpokenName(control);
  return Visible(name.empty() ? control.name().Text() : name);
}

std::wstring TextLine(const forms::Control& text) {
  const std::wstring shown = Visible(forms::WithoutPadding(text.caption));
  if (text.accessibleName.empty()) return shown;
  const std::wstring name = Visible(text.accessibleName);
  return shown.empty() ? name : name + L": " + shown;
}

}  // namespace

WayOut WayOutOf(const forms::Form& form) {
  if (form.cancelControl != nullptr && forms::CanAct(*form.cancelControl)) {
    return WayOut::CancelControl;
  }
  if (form.onKeyDown) return WayOut::EscapeKey;
  return form.controlBox ? WayOut::Close : WayOut::None;
}

std::wstring OpeningText(const forms::Form& form) {
  std::wstring text = L"\n== " + Visible(forms::SpokenTitle(form)) + L" ==\n";
  if (!form.description.empty()) text += Visible(form.description) + L"\n";
  for (const forms::Control* control : forms::PresentedControls(form)) {
    if (control->role == forms::Role::Text) text += L"  " + TextLine(*control) + L"\n";
  }
  return text;
}

std::wstring QuestionFor(const forms::Control& box) { return NameOf(box) + L": "; }

std::wstring MenuLine(size_t number, const forms::Control& control) {
  std::wstring line = L"  " + std::to_wstring(number) + L") ";
  if (control.role == forms::Role::Choice) line += control.chosen ? texts::kChosen : texts::kNotChosen;
  line += NameOf(control);
  if (control.role == forms::Role::TextBox && !control.text.empty()) line += L": " + Masked(control);
  return line + L"\n";
}

std::wstring EscapeLine(const forms::Form& form) {
  switch (WayOutOf(form)) {
    case WayOut::CancelControl:
    case WayOut::EscapeKey: return std::wstring(L"  ") + texts::kEscapeCancels + L"\n";
    case WayOut::Close: return std::wstring(L"  ") + texts::kEscapeCloses + L"\n";
    case WayOut::None: break;
  }
  return {};
}

std::wstring BarText(const forms::Form& form, int filled, int total) {
  std::wstring text = L"\r[" + std::wstring(static_cast<size_t>(filled), L'#') +
                      std::wstring(static_cast<size_t>(total - filled), L'.') + L"]";
  for (const forms::Control* control : forms::PresentedControls(form)) {
    if (control->role == forms::Role::Picture) text += L" " + Visible(forms::SpokenName(*control));
  }
  return text;
}

double ProgressOf(const forms::Form& form) {
  for (const auto& control : form.controls()) {
    if (control->kind() != forms::ControlKind::PictureBox || !control->visible) continue;
    if (control->width > 0 && control->left < 0) {
      return std::clamp((control->width + control->left) / control->width, 0.0f, 1.0f);
    }
  }
  return 1.0;
}

}  // namespace cofrix::renderers::tty
