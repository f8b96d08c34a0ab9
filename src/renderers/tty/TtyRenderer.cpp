#include "renderers/tty/TtyRenderer.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "forms/Accessible.h"
#include "forms/Form.h"
#include "platform/Text.h"
#include "renderers/tty/TtyTexts.h"
#include "renderers/tty/VisibleText.h"
#include "renderers/tty/WindowText.h"

namespace cofrix::renderers::tty {

namespace {

constexpr int kBarCells = 30;
// A menu's answer is a number or a word; anything longer is a slip.
constexpr size_t kMenuAnswerLength = 8;

bool IsTextBox(const forms::Control* control) {
  return control != nullptr && control->kind() == forms::ControlKind::TextBox &&
         control->visible && control->enabled();
}

// The text box a user moves on to after this one: the next that can take text.
forms::Control* NextTextBox(const forms::Form& form, const forms::Control& box) {
  bool after = false;
  for (const auto& control : form.controls()) {
    if (control.get() == &box) {
      after = true;
    } else if (after && IsTextBox(control.get())) {
      return control.get();
    }
  }
  return nullptr;
}

// Whether the window has something besides its text boxes to act on: a button, a link, a
// choice.
bool HasButtons(const forms::Form& form) {
  return std::any_of(form.controls().begin(), form.controls().end(), [](const auto& control) {
    return control->role != forms::Role::TextBox && forms::CanAct(*control);
  });
}

forms::InputEvent EventOn(forms::InputEvent::Kind kind, const forms::Control& control) {
  forms::InputEvent event;
  event.kind = kind;
  event.control = control.name().Text();
  return event;
}

void Click(forms::Form& form, const forms::Control& control, forms::InputSink& sink) {
  for (auto kind : {forms::InputEvent::Kind::MouseDown, forms::InputEvent::Kind::MouseUp,
                    forms::InputEvent::Kind::Click}) {
    sink.Deliver(form, EventOn(kind, control));
  }
}

std::optional<size_t> MenuNumber(const std::wstring& word, size_t count) {
  if (word.empty() || word.size() > 3) return std::nullopt;
  size_t number = 0;
  for (wchar_t c : word) {
    if (c < L'0' || c > L'9') return std::nullopt;
    number = number * 10 + static_cast<size_t>(c - L'0');
  }
  if (number == 0 || number > count) return std::nullopt;
  return number;
}

std::optional<forms::MessageAnswer> ChoiceFor(const std::string& line,
                                              forms::MessageButtons buttons) {
  if (buttons == forms::MessageButtons::Ok) return forms::MessageAnswer::Ok;
  std::wstring word = platform::ToLower(platform::Utf8ToWide(line));
  // Enter presses the default button, the first.
  if (word.empty() || word == L"s" || word == L"sim" || word == L"y" || word == L"yes") {
    return forms::MessageAnswer::Yes;
  }
  if (word == L"n" || word == L"não" || word == L"nao" || word == L"no") {
    return forms::MessageAnswer::No;
  }
  return std::nullopt;
}

}  // namespace

TtyRenderer::TtyRenderer(int input, int output)
    : output_(output),
      terminal_(input),
      editor_(input, output, terminal_.interruption(), [this] { return Seconds(); }) {}

TtyRenderer::~TtyRenderer() = default;

double TtyRenderer::Seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void TtyRenderer::Write(const std::wstring& text) {
  std::string bytes = platform::WideToUtf8(text);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t written = write(output_, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    done += static_cast<size_t>(written);
  }
}

// The terminal takes keys from before a question appears until it is answered, and for as
// long as a window that asks is open, so that nothing typed in answer, or typed ahead while
// the window works, is echoed by the terminal itself.
Typed TtyRenderer::ReadKeys(std::optional<double> deadline) {
  terminal_.TakeKeys();
  Typed typed = editor_.Continue(deadline);
  if (typed.kind != Typed::Kind::Deadline) GiveBackUnlessAsking();
  return typed;
}

void TtyRenderer::GiveBackUnlessAsking() {
  if (modalWindows_.empty()) terminal_.GiveBack();
}

void TtyRenderer::OpenWindow(forms::Form& form, bool modal) {
  if (modal) {
    modalWindows_.push_back(&form);
    terminal_.TakeKeys();
  }
  Write(OpeningText(form));
  if (!modal) bars_.push_back({&form, {}});
}

void TtyRenderer::CloseWindow(forms::Form& form) {
  if (asking_.form == &form) asking_ = {};
  if (menuWanted_ == &form) menuWanted_ = nullptr;
  if (std::erase(modalWindows_, &form) > 0) GiveBackUnlessAsking();
  auto bar = std::find_if(bars_.begin(), bars_.end(),
                          [&](const Bar& entry) { return entry.form == &form; });
  if (bar != bars_.end()) {
    if (!bar->drawn.empty()) Write(L"\n");
    bars_.erase(bar);
  }
}

forms::MessageAnswer TtyRenderer::ShowMessage(const forms::MessageRequest& request) {
  asking_ = {};
  // The message's own line breaks, its carriage returns, are the lines; anything else that
  // would move the terminal's cursor is shown.
  std::wstring text = L"\n[" + Visible(request.caption) + L"]\n";
  for (const std::wstring& line : request.lines) text += Visible(line) + L"\n";
  const bool yesNo = request.buttons == forms::MessageButtons::YesNo;
  const std::wstring choices = yesNo ? texts::kYesOrNo : texts::kPressEnter;
  // A box left by Esc, or by a user who is gone, gets the answer that changes nothing.
  const forms::MessageAnswer leave = yesNo ? forms::MessageAnswer::No : forms::MessageAnswer::Ok;
  terminal_.TakeKeys();
  Write(text + choices);
  forms::MessageAnswer answer = leave;
  while (true) {
    editor_.Begin({}, Echo::Shown, kMenuAnswerLength, terminal_.IsTerminal());
    Typed typed = ReadKeys(std::nullopt);
    if (typed.kind != Typed::Kind::Line) break;
    if (auto chosen = ChoiceFor(typed.text, request.buttons)) {
      answer = *chosen;
      break;
    }
    terminal_.TakeKeys();
    Write(choices);
  }
  // Even over a window that asks: the program may end right after a message without
  // closing its windows (to let an update install).
  terminal_.GiveBack();
  return answer;
}

void TtyRenderer::SetScreenPointer(forms::ScreenPointer pointer) {
  if (pointer != forms::ScreenPointer::Hourglass) return;
  // The window's question is over: it is asked again in full when the window next waits.
  asking_ = {};
  Write(L"\nAguarde...\n");
}

void TtyRenderer::ProcessPending(forms::InputSink&) { DrawBars(); }

forms::WaitOutcome TtyRenderer::WaitForInput(forms::Form* modal, std::optional<double> deadline,
                                             forms::InputSink& sink) {
  DrawBars();
  if (modal == nullptr) {
    // Only windows that take no input are open: time is all that can pass, unless the
    // user asks the program to stop.
    if (!deadline || terminal_.Interrupted()) return forms::WaitOutcome::InputEnded;
    const double left = *deadline - Seconds();
    pollfd waiting{terminal_.interruption(), POLLIN, 0};
    if (left > 0) poll(&waiting, 1, static_cast<int>(std::ceil(left * 1000)));
    return terminal_.Interrupted() ? forms::WaitOutcome::InputEnded
                                   : forms::WaitOutcome::Deadline;
  }
  if (asking_.form != modal) Ask(*modal);
  Typed typed = ReadKeys(deadline);
  if (typed.kind == Typed::Kind::Deadline) return forms::WaitOutcome::Deadline;
  if (typed.kind == Typed::Kind::Ended) return forms::WaitOutcome::InputEnded;
  const Asking answered = asking_;
  asking_ = {};
  if (answered.box != nullptr) {
    AnswerBox(*modal, *answered.box, typed, sink);
  } else {
    AnswerMenu(*modal, answered, typed, sink);
  }
  return forms::WaitOutcome::Delivered;
}

void TtyRenderer::Ask(forms::Form& form) {
  forms::Control* box = form.focus();
  if (menuWanted_ != &form && IsTextBox(box)) {
    AskForBox(form, *box);
  } else {
    ShowMenu(form);
  }
}

void TtyRenderer::AskForBox(forms::Form& form, forms::Control& box) {
  asking_ = {&form, &box, {}};
  terminal_.TakeKeys();
  Write(QuestionFor(box));
  editor_.Begin(platform::WideToUtf8(box.text), box.passwordChar != 0 ? Echo::Masked : Echo::Shown,
                static_cast<size_t>(std::max(0, box.maxLength)), terminal_.IsTerminal());
}

void TtyRenderer::ShowMenu(forms::Form& form) {
  asking_ = {&form, nullptr, {}};
  std::wstring text;
  for (forms::Control* control : forms::PresentedControls(form)) {
    if (!forms::CanAct(*control)) continue;
    asking_.menu.push_back(control);
    text += MenuLine(asking_.menu.size(), *control);
  }
  terminal_.TakeKeys();
  Write(text + EscapeLine(form) + texts::kMenuPrompt);
  editor_.Begin({}, Echo::Shown, kMenuAnswerLength, terminal_.IsTerminal());
}

void TtyRenderer::AnswerBox(forms::Form& form, forms::Control& box, const Typed& typed,
                            forms::InputSink& sink) {
  // A command word typed here is text like any other: only the Esc key and an empty line
  // leave the box, which keeps what was typed, as a field does when the focus leaves it.
  const bool toMenu = HasButtons(form);
  if (typed.kind == Typed::Kind::Escape && !toMenu) {
    LeaveByEscape(form, sink);
    return;
  }
  forms::InputEvent edit = EventOn(forms::InputEvent::Kind::Edit, box);
  edit.text = platform::Utf8ToWide(typed.text);
  sink.Deliver(form, edit);
  if ((typed.kind == Typed::Kind::Escape || typed.text.empty()) && toMenu) {
    menuWanted_ = &form;
    return;
  }
  // A window of several boxes (a password and its confirmation) is filled box by box, the
  // user moving on to the next as with a click into it; Enter follows the last.
  if (forms::Control* next = NextTextBox(form, box)) {
    sink.Deliver(form, EventOn(forms::InputEvent::Kind::MouseDown, *next));
    return;
  }
  forms::InputEvent enter;
  enter.kind = forms::InputEvent::Kind::Key;
  enter.key = forms::key::kReturn;
  sink.Deliver(form, enter);
}

void TtyRenderer::AnswerMenu(forms::Form& form, const Asking& menu, const Typed& typed,
                             forms::InputSink& sink) {
  const std::wstring word = platform::ToLower(platform::Utf8ToWide(typed.text));
  if (typed.kind == Typed::Kind::Escape || word == L"esc") {
    menuWanted_ = nullptr;
    LeaveByEscape(form, sink);
    return;
  }
  // Anything else asks again.
  auto number = MenuNumber(word, menu.menu.size());
  if (!number) {
    asking_ = menu;
    terminal_.TakeKeys();
    Write(texts::kMenuPrompt);
    editor_.Begin({}, Echo::Shown, kMenuAnswerLength, terminal_.IsTerminal());
    return;
  }
  menuWanted_ = nullptr;
  forms::Control& chosen = *menu.menu[*number - 1];
  if (chosen.role == forms::Role::TextBox) {
    sink.Deliver(form, EventOn(forms::InputEvent::Kind::MouseDown, chosen));
  } else {
    Click(form, chosen, sink);
  }
}

void TtyRenderer::LeaveByEscape(forms::Form& form, forms::InputSink& sink) {
  switch (WayOutOf(form)) {
    case WayOut::CancelControl:
      Click(form, *form.cancelControl, sink);
      return;
    case WayOut::EscapeKey: {
      forms::InputEvent escape;
      escape.kind = forms::InputEvent::Kind::Key;
      escape.key = forms::key::kEscape;
      sink.Deliver(form, escape);
      return;
    }
    case WayOut::Close: {
      forms::InputEvent close;
      close.kind = forms::InputEvent::Kind::Close;
      sink.Deliver(form, close);
      return;
    }
    case WayOut::None:
      return;
  }
}

void TtyRenderer::DrawBars() {
  for (Bar& bar : bars_) {
    const int filled = static_cast<int>(std::lround(ProgressOf(*bar.form) * kBarCells));
    std::wstring text = BarText(*bar.form, filled, kBarCells);
    if (text == bar.drawn) continue;
    Write(text);
    bar.drawn = std::move(text);
  }
}

}  // namespace cofrix::renderers::tty
