#include "forms/Control.h"

#include <utility>

#include "forms/Desktop.h"
#include "forms/Form.h"

namespace cofrix::forms {

bool HasPlace(ControlKind kind) {
  return kind != ControlKind::Timer && kind != ControlKind::Line;
}

bool HasFont(ControlKind kind) {
  return kind == ControlKind::Label || kind == ControlKind::TextBox ||
         kind == ControlKind::PictureBox || kind == ControlKind::ComboBox ||
         kind == ControlKind::CommandButton;
}

bool AcceptsHeight(ControlKind kind) { return HasPlace(kind) && kind != ControlKind::ComboBox; }

bool TakesFocus(ControlKind kind) {
  return kind == ControlKind::TextBox || kind == ControlKind::ComboBox;
}

std::wstring ControlName::Text() const {
  return index == 0 ? name : name + L"(" + std::to_wstring(index) + L")";
}

namespace {

bool IsAsciiLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

std::optional<int> ParseIndex(std::wstring_view digits) {
  if (digits.empty() || digits.size() > 4 || digits.front() == L'0') return std::nullopt;
  int value = 0;
  for (wchar_t c : digits) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - L'0');
  }
  return value;
}

}  // namespace

std::optional<ControlName> ParseControlName(std::wstring_view text) {
  size_t open = text.find(L'(');
  std::wstring_view name = text.substr(0, open);
  if (name.empty() || !IsAsciiLetter(name.front())) return std::nullopt;
  for (wchar_t c : name) {
    if (!IsAsciiLetter(c) && !IsDigit(c) && c != L'_') return std::nullopt;
  }
  if (open == std::wstring_view::npos) return ControlName{std::wstring(name), 0};
  if (text.back() != L')') return std::nullopt;
  auto index = ParseIndex(text.substr(open + 1, text.size() - open - 2));
  if (!index) return std::nullopt;
  return ControlName{std::wstring(name), *index};
}

Control::Control(Form& form, ControlKind kind, ControlName name)
    : form_(form), kind_(kind), name_(std::move(name)) {}

void Control::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Rearm();
}

void Control::SetInterval(int milliseconds) {
  intervalMs_ = milliseconds;
  Rearm();
}

void Control::Rearm() {
  if (kind_ != ControlKind::Timer || !enabled_ || intervalMs_ <= 0) {
    due_.reset();
    return;
  }
  due_ = form_.desktop().Seconds() + intervalMs_ / 1000.0;
}

void Control::SetFocus() {
  if (TakesFocus(kind_) && visible && enabled_) form_.SetFocus(this);
}

void Place(Control& control, float left, float top, float width, float height) {
  control.left = left;
  control.top = top;
  control.width = width;
  control.height = height;
}

void Describe(Control& control, Role role, std::wstring accessibleName) {
  control.role = role;
  control.accessibleName = std::move(accessibleName);
}

}  // namespace cofrix::forms
