#include "forms/Desktop.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/Text.h"

namespace cofrix::forms {

namespace {
// Timers due within this much of now fire now: sums of seconds are not exact.
constexpr double kTimerSlack = 1e-9;
}  // namespace

std::vector<std::wstring> SplitMessageLines(std::wstring_view text) {
  std::vector<std::wstring> lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != L'\r') {
      lines.back() += text[i];
      continue;
    }
    // Where a message has CR LF, the pair is one line break.
    if (i + 1 < text.size() && text[i + 1] == L'\n') ++i;
    lines.emplace_back();
  }
  return lines;
}

Desktop::Desktop(Renderer& renderer) : renderer_(renderer) {}

Desktop::~Desktop() {
  if (forms_.empty()) return;
  std::fprintf(stderr, "a desktop was destroyed before its form %s\n",
               platform::WideToUtf8(forms_.front()->name()).c_str());
  std::abort();
}

void Desktop::Adopt(Form& form) { forms_.push_back(&form); }

std::optional<size_t> Desktop::IndexOf(const Form& form) const {
  for (size_t i = 0; i < loaded_.size(); ++i) {
    if (loaded_[i].form == &form) return i;
  }
  return std::nullopt;
}

Desktop::Entry* Desktop::Find(const Form& form) {
  auto index = IndexOf(form);
  return index ? &loaded_[*index] : nullptr;
}

bool Desktop::IsLoaded(const Form& form) const { return IndexOf(form).has_value(); }

bool Desktop::IsShown(const Form& form) const {
  auto index = IndexOf(form);
  return index && loaded_[*index].shown;
}

float Desktop::ScreenWidth() {
  return static_cast<float>(renderer_.ScreenSize().width) * TwipsPerPixel();
}

float Desktop::ScreenHeight() {
  return static_cast<float>(renderer_.ScreenSize().height) * TwipsPerPixel();
}

void Desktop::Load(Form& form) {
  if (IsLoaded(form)) return;
  loaded_.push_back(Entry{&form});
  for (const auto& control : form.controls()) control->Rearm();
  if (form.onLoad) form.onLoad();
  Entry* entry = Find(form);
  if (entry == nullptr) return;
  entry->loading = false;
  if (entry->activatePending) {
    entry->activatePending = false;
    Activate(form);
  }
}

void Desktop::Show(Form& form, Modality modality) {
  const bool modal = modality == Modality::Modal;
  Load(form);
  Entry* entry = Find(form);
  if (entry == nullptr) return;
  if (!entry->shown) OpenWindow(form, modal);
  if (modal) RunModal(form);
}

void Desktop::OpenWindow(Form& form, bool modal) {
  Place(form);
  Find(form)->shown = true;
  renderer_.OpenWindow(form, modal);
  // A form that shows itself from its Load handler is activated once Load is over.
  Entry* entry = Find(form);
  if (entry == nullptr) return;
  if (entry->loading) {
    entry->activatePending = true;
  } else {
    Activate(form);
  }
}

void Desktop::Activate(Form& form) {
  if (form.onActivate) form.onActivate();
}

void Desktop::Place(Form& form) {
  Form* owner = modal_.empty() ? nullptr : modal_.back();
  if (form.startUpPosition == StartUpPosition::CenterOwner && owner != nullptr) {
    form.left = owner->left + (owner->width - form.width) / 2;
    form.top = owner->top + (owner->height - form.height) / 2;
  } else if (form.startUpPosition != StartUpPosition::Manual) {
    form.left = (ScreenWidth() - form.width) / 2;
    form.top = (ScreenHeight() - form.height) / 2;
  }
}

void Desktop::RunModal(Form& form) {
  modal_.push_back(&form);
  bool escapePressed = false;
  while (IsLoaded(form)) {
    FireDueTimers();
    if (!IsLoaded(form)) break;
    if (renderer_.WaitForInput(&form, NextTimerDue(), *this) != WaitOutcome::InputEnded) {
      continue;
    }
    // Nobody is left to answer: close the form as Escape would, and for good if Escape
    // does not close it.
    if (!escapePressed) {
      escapePressed = true;
      PressKey(form, key::kEscape);
    } else {
      Unload(form);
    }
  }
  modal_.erase(std::remove(modal_.begin(), modal_.end(), &form), modal_.end());
}

void Desktop::Unload(Form& form) {
  Entry* entry = Find(form);
  if (entry == nullptr || entry->unloading) return;
  entry->unloading = true;
  if (form.onQueryUnload) form.onQueryUnload();
  if (form.onUnload) form.onUnload();
  entry = Find(form);
  if (entry == nullptr) return;
  const bool shown = entry->shown;
  loaded_.erase(loaded_.begin() + (entry - loaded_.data()));
  if (shown) renderer_.CloseWindow(form);
}

void Desktop::Forget(Form& form) {
  forms_.erase(std::remove(forms_.begin(), forms_.end(), &form), forms_.end());
  Entry* entry = Find(form);
  if (entry != nullptr) {
    const bool shown = entry->shown;
    loaded_.erase(loaded_.begin() + (entry - loaded_.data()));
    if (shown) renderer_.CloseWindow(form);
  }
  modal_.erase(std::remove(modal_.begin(), modal_.end(), &form), modal_.end());
}

void Desktop::DragWindow(Form& form) {
  if (IsShown(form)) renderer_.DragWindow(form);
}

void Desktop::DoEvents() {
  renderer_.ProcessPending(*this);
  FireDueTimers();
}

void Desktop::RunUntilAllClosed() {
  while (!loaded_.empty()) {
    FireDueTimers();
    if (loaded_.empty()) break;
    if (renderer_.WaitForInput(nullptr, NextTimerDue(), *this) == WaitOutcome::InputEnded) {
      while (!loaded_.empty()) Unload(*loaded_.back().form);
    }
  }
}

void Desktop::FireDueTimers() {
  const double now = Seconds() + kTimerSlack;
  std::vector<std::pair<Form*, Control*>> due;
  for (const Entry& entry : loaded_) {
    for (const auto& control : entry.form->controls()) {
      auto when = control->dueSeconds();
      if (when && *when <= now) due.emplace_back(entry.form, control.get());
    }
  }
  // A handler may unload its form or switch other timers off: look again before each.
  for (auto [form, control] : due) {
    if (!IsLoaded(*form)) continue;
    auto when = control->dueSeconds();
    if (!when || *when > now) continue;
    control->Rearm();
    if (control->onTimer) control->onTimer();
  }
}

std::optional<double> Desktop::NextTimerDue() const {
  std::optional<double> next;
  for (const Entry& entry : loaded_) {
    for (const auto& control : entry.form->controls()) {
      auto when = control->dueSeconds();
      if (when && (!next || *when < *next)) next = when;
    }
  }
  return next;
}

void Desktop::Deliver(Form& form, const InputEvent& event) {
  if (!IsLoaded(form)) return;
  switch (event.kind) {
    case InputEvent::Kind::Key:
      PressKey(form, event.key);
      return;
    case InputEvent::Kind::Close:
      if (form.controlBox) Unload(form);
      return;
    case InputEvent::Kind::Type: {
      Control* box = form.focus();
      if (box == nullptr || box->kind() != ControlKind::TextBox) return;
      for (wchar_t c : event.text) {
        if (box->maxLength > 0 && box->text.size() >= static_cast<size_t>(box->maxLength)) break;
        box->text += c;
      }
      return;
    }
    case InputEvent::Kind::Edit: {
      auto name = ParseControlName(event.control);
      Control* box = name ? form.Find(*name) : nullptr;
      if (box == nullptr || box->kind() != ControlKind::TextBox) return;
      box->SetFocus();
      box->text = event.text;
      if (box->maxLength > 0 && box->text.size() > static_cast<size_t>(box->maxLength)) {
        box->text.resize(static_cast<size_t>(box->maxLength));
      }
      return;
    }
    default:
      break;
  }
  auto name = ParseControlName(event.control);
  Control* control = name ? form.Find(*name) : nullptr;
  if (control == nullptr || !control->visible || !control->enabled()) return;
  if (event.kind == InputEvent::Kind::MouseDown) {
    control->SetFocus();
    if (control->onMouseDown) control->onMouseDown(mouse::kLeft);
  } else if (event.kind == InputEvent::Kind::MouseUp) {
    if (control->onMouseUp) control->onMouseUp(mouse::kLeft);
  } else if (control->onClick) {
    control->onClick();
  }
}

void Desktop::PressKey(Form& form, int keyCode) {
  // Without key preview the focused control takes the key, and controls have no key
  // handlers of their own here.
  if (form.onKeyDown && (form.keyPreview || form.focus() == nullptr)) form.onKeyDown(keyCode);
}

void Desktop::SetScreenPointer(ScreenPointer pointer) {
  if (pointer == screenPointer_) return;
  screenPointer_ = pointer;
  renderer_.SetScreenPointer(pointer);
}

MessageAnswer Desktop::Show(const std::wstring& text, MessageButtons buttons) {
  return Show(text, buttons, MessageIcon::None);
}

MessageAnswer Desktop::Show(const std::wstring& text, MessageButtons buttons,
                            MessageIcon icon) {
  return renderer_.ShowMessage(
      MessageRequest{kApplicationTitle, text, SplitMessageLines(text), buttons, icon});
}

}  // namespace cofrix::forms
