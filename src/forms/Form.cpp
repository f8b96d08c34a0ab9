#include "forms/Form.h"

#include "forms/Desktop.h"

namespace cofrix::forms {

Form::Form(Desktop& desktop, std::wstring name) : desktop_(desktop), name_(std::move(name)) {
  desktop_.Adopt(*this);
}

// A form destroyed while loaded must not stay in the desktop's lists.
Form::~Form() { desktop_.Forget(*this); }

Control& Form::Add(ControlKind kind, std::wstring name, int index) {
  controls_.push_back(
      std::make_unique<Control>(*this, kind, ControlName{std::move(name), index}));
  Control& control = *controls_.back();
  if (focus_ == nullptr && TakesFocus(kind)) focus_ = &control;
  return control;
}

Control* Form::Find(std::wstring_view name, int index) const {
  for (const auto& control : controls_) {
    if (control->name().name == name && control->name().index == index) return control.get();
  }
  return nullptr;
}

void Form::Show(Modality modality) { desktop_.Show(*this, modality); }
void Form::Unload() { desktop_.Unload(*this); }
bool Form::IsLoaded() const { return desktop_.IsLoaded(*this); }
bool Form::IsShown() const { return desktop_.IsShown(*this); }

}  // namespace cofrix::forms
