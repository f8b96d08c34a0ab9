#include "forms/Accessible.h"

#include <algorithm>

namespace cofrix::forms {

namespace {

struct Box {
  Control* control;
  float left;
  float top;
  float height;
  float Middle() const { return top + height / 2; }
};

// The control's place on the form: a control inside a picture box counts from its corner.
Box BoxOf(Control& control) {
  Box box{&control, control.left, control.top, control.height};
  for (const Control* holder = control.container; holder != nullptr; holder = holder->container) {
    box.left += holder->left;
    box.top += holder->top;
  }
  return box;
}

bool Clickable(Role role) {
  return role == Role::Button || role == Role::Link || role == Role::Choice;
}

}  // namespace

bool IsPresented(const Control& control) {
  if (control.role == Role::None) return false;
  for (const Control* shown = &control; shown != nullptr; shown = shown->container) {
    if (!shown->visible) return false;
  }
  return true;
}

bool CanAct(const Control& control) {
  if (!IsPresented(control) || !control.enabled()) return false;
  if (control.role == Role::TextBox) return true;
  return Clickable(control.role) && static_cast<bool>(control.onClick);
}

std::vector<Control*> PresentedControls(const Form& form) {
  std::vector<Box> boxes;
  for (const auto& control : form.controls()) {
    if (IsPresented(*control)) boxes.push_back(BoxOf(*control));
  }
  std::stable_sort(boxes.begin(), boxes.end(),
                   [](const Box& a, const Box& b) { return a.Middle() < b.Middle(); });
  std::vector<Control*> ordered;
  for (size_t rowStart = 0; rowStart < boxes.size();) {
    const Box& first = boxes[rowStart];
    size_t rowEnd = rowStart + 1;
    while (rowEnd < boxes.size() && boxes[rowEnd].Middle() <= first.top + first.height) {
      ++rowEnd;
    }
    std::stable_sort(boxes.begin() + static_cast<std::ptrdiff_t>(rowStart),
                     boxes.begin() + static_cast<std::ptrdiff_t>(rowEnd),
                     [](const Box& a, const Box& b) { return a.left < b.left; });
    for (size_t i = rowStart; i < rowEnd; ++i) ordered.push_back(boxes[i].control);
    rowStart = rowEnd;
  }
  return ordered;
}

std::wstring WithoutPadding(std::wstring_view text) {
  auto isPadding = [](wchar_t c) { return c == L' ' || c == L'|'; };
  while (!text.empty() && isPadding(text.front())) text.remove_prefix(1);
  while (!text.empty() && isPadding(text.back())) text.remove_suffix(1);
  return std::wstring(text);
}

std::wstring SpokenName(const Control& control) {
  return control.accessibleName.empty() ? WithoutPadding(control.caption)
                                        : control.accessibleName;
}

std::wstring SpokenTitle(const Form& form) {
  if (!form.title.empty()) return form.title;
  std::wstring caption = WithoutPadding(form.caption);
  return caption.empty() ? form.name() : caption;
}

}  // namespace cofrix::forms
