#include "renderers/tty/TtyRenderer.h"

#include <errno.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/Text.h"
#include "forms/Form.h"

namespace cofrix::renderers::tty {

namespace {

constexpr int kBarCells = 30;
constexpr char kEscapeCharacter = '\x1b';

bool IsClickable(const forms::Control& control) {
  return control.visible && control.enabled() && control.onClick &&
         (control.kind() == forms::ControlKind::Image ||
          control.kind() == forms::ControlKind::PictureBox ||
          control.kind() == forms::ControlKind::Label ||
          control.kind() == forms::ControlKind::CommandButton);
}

// A menu line: the control's name, and the text it shows where it shows one.
std::wstring MenuText(const forms::Control& control) {
  std::wstring caption = control.caption;
  auto isPadding = [](wchar_t c) { return c == L' ' || c == L'|'; };
  while (!caption.empty() && isPadding(caption.back())) caption.pop_back();
  while (!caption.empty() && isPadding(caption.front())) caption.erase(0, 1);
  const std::wstring name = control.name().Text();
  return caption.empty() ? name : name + L" (" + caption + L")";
}

// Escape for a window that takes keys; for one that does not, the close that the window
// manager offers every window, so that "Esc) fechar" always leaves it.
forms::InputEvent EscapeFor(const forms::Form& form) {
  forms::InputEvent event;
  if (form.onKeyDown) {
    event.kind = forms::InputEvent::Kind::Key;
    event.key = forms::key::kEscape;
  } else {
    event.kind = forms::InputEvent::Kind::Close;
  }
  return event;
}

std::wstring Title(const forms::Form& form) {
  return form.caption.empty() ? form.name() : form.caption;
}

// How far a window's progress has come: a visible picture still partly left of its track
// (a slider moving in) tells it; without one the bar is full.
double ProgressOf(const forms::Form& form) {
  for (const auto& control : form.controls()) {
    if (control->kind() != forms::ControlKind::PictureBox || !control->visible) continue;
    if (control->width > 0 && control->left < 0) {
      return std::clamp((control->width + control->left) / control->width, 0.0f, 1.0f);
    }
  }
  return 1.0;
}

// The text box a user moves on to after this one: the next that can take text.
forms::Control* NextTextBox(const forms::Form& form, const forms::Control& box) {
  bool after = false;
  for (const auto& control : form.controls()) {
    if (control.get() == &box) {
      after = true;
    } else if (after && control->kind() == forms::ControlKind::TextBox && control->visible &&
               control->enabled()) {
      return control.get();
    }
  }
  return nullptr;
}

std::optional<forms::MessageAnswer> ChoiceFor(const std::string& line, forms::MessageButtons buttons) {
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

TtyRenderer::TtyRenderer(int input, int output) : input_(input), output_(output) {}

TtyRenderer::~TtyRenderer() { SetEcho(true); }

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

void TtyRenderer::SetEcho(bool on) {
  if (echoOff_ == !on) return;
  termios mode{};
  if (tcgetattr(input_, &mode) != 0) return;
  if (on) {
    mode.c_lflag |= ECHO;
  } else {
    mode.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  }
  if (tcsetattr(input_, TCSANOW, &mode) == 0) echoOff_ = !on;
}

void TtyRenderer::OpenWindow(forms::Form& form, bool modal) {
  Write(L"\n== " + Title(form) + L" ==\n");
  if (!modal) bars_.push_back({&form});
}

void TtyRenderer::CloseWindow(forms::Form& form) {
  if (asking_ == &form) StopAsking();
  auto bar = std::find_if(bars_.begin(), bars_.end(),
                          [&](const Bar& entry) { return entry.form == &form; });
  if (bar != bars_.end()) {
    if (bar->drawn >= 0) Write(L"\n");
    bars_.erase(bar);
  }
}

forms::MessageAnswer TtyRenderer::ShowMessage(const forms::MessageRequest& request) {
  StopAsking();
  std::wstring text = L"\n[" + request.caption + L"]\n";
  for (const std::wstring& line : request.lines) text += line + L"\n";
  const bool yesNo = request.buttons == forms::MessageButtons::YesNo;
  const std::wstring choices = yesNo ? L"(S)im / (N)ão: " : L"[Enter] OK ";
  Write(text + choices);
  while (true) {
    std::optional<std::string> line = ReadLine(std::nullopt);
    // Nobody left to answer: the default button, as a box closed unanswered gets.
    if (!line) return yesNo ? forms::MessageAnswer::Yes : forms::MessageAnswer::Ok;
    if (auto answer = ChoiceFor(*line, request.buttons)) return *answer;
    Write(choices);
  }
}

void TtyRenderer::SetScreenPointer(forms::ScreenPointer pointer) {
  if (pointer != forms::ScreenPointer::Hourglass) return;
  StopAsking();
  Write(L"\nAguarde...\n");
}

void TtyRenderer::ProcessPending(forms::InputSink&) { DrawBars(); }

forms::WaitOutcome TtyRenderer::WaitForInput(forms::Form* modal, std::optional<double> deadline,
                                          forms::InputSink& sink) {
  DrawBars();
  if (modal == nullptr) {
    // Only windows that take no input are open: time is all that can pass.
    if (!deadline) return forms::WaitOutcome::InputEnded;
    double left = *deadline - Seconds();
    if (left > 0) poll(nullptr, 0, static_cast<int>(std::ceil(left * 1000)));
    return forms::WaitOutcome::Deadline;
  }
  if (asking_ != modal) Ask(*modal);
  std::optional<std::string> line = ReadLine(deadline);
  if (!line) return ended_ ? forms::WaitOutcome::InputEnded : forms::WaitOutcome::Deadline;
  forms::Form& form = *modal;
  StopAsking();
  Answer(form, *line, sink);
  return forms::WaitOutcome::Delivered;
}

void TtyRenderer::Ask(forms::Form& form) {
  StopAsking();
  asking_ = &form;
  forms::Control* box = form.focus();
  if (box != nullptr && box->kind() == forms::ControlKind::TextBox) {
    // Echo goes off before the prompt appears, so nothing typed after it is shown.
    if (box->passwordChar != 0) SetEcho(false);
    Write(box->name().Text() + L": ");
    return;
  }
  menu_.clear();
  std::wstring text;
  for (const auto& control : form.controls()) {
    if (!IsClickable(*control)) continue;
    menu_.push_back(control->name().Text());
    text += L"  " + std::to_wstring(menu_.size()) + L") " + MenuText(*control) + L"\n";
  }
  Write(text + L"  Esc) fechar\n> ");
}

void TtyRenderer::StopAsking() {
  if (asking_ != nullptr && echoOff_) Write(L"\n");
  SetEcho(true);
  asking_ = nullptr;
}

std::optional<std::string> TtyRenderer::ReadLine(std::optional<double> deadline) {
  while (true) {
    size_t end = buffered_.find('\n');
    if (end != std::string::npos) {
      std::string line = buffered_.substr(0, end);
      buffered_.erase(0, end + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return line;
    }
    if (ended_) return std::nullopt;
    int timeout = -1;
    if (deadline) {
      timeout = std::max(0, static_cast<int>(std::ceil((*deadline - Seconds()) * 1000)));
    }
    pollfd waiting{input_, POLLIN, 0};
    int ready = poll(&waiting, 1, timeout);
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) return std::nullopt;
    char chunk[256];
    ssize_t got = ready < 0 ? -1 : read(input_, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      // The last line may come without its line end.
      ended_ = true;
      if (buffered_.empty()) return std::nullopt;
      buffered_ += '\n';
      continue;
    }
    buffered_.append(chunk, static_cast<size_t>(got));
  }
}

void TtyRenderer::Answer(forms::Form& form, const std::string& line, forms::InputSink& sink) {
  forms::InputEvent event;
  if (line.size() == 1 && line[0] == kEscapeCharacter) {
    sink.Deliver(form, EscapeFor(form));
    return;
  }
  forms::Control* box = form.focus();
  if (box != nullptr && box->kind() == forms::ControlKind::TextBox) {
    event.kind = forms::InputEvent::Kind::Type;
    event.text = platform::Utf8ToWide(line);
    sink.Deliver(form, event);
    // A window of several boxes (a password and its confirmation) is filled box by box, the
    // user moving on to the next as with a click into it; Enter follows the last.
    if (forms::Control* next = NextTextBox(form, *box)) {
      event.kind = forms::InputEvent::Kind::MouseDown;
      event.control = next->name().Text();
      sink.Deliver(form, event);
      return;
    }
    event.kind = forms::InputEvent::Kind::Key;
    event.key = forms::key::kReturn;
    sink.Deliver(form, event);
    return;
  }
  std::wstring word = platform::ToLower(platform::Utf8ToWide(line));
  if (word == L"esc") {
    sink.Deliver(form, EscapeFor(form));
    return;
  }
  size_t choice = 0;
  for (wchar_t c : word) {
    if (c < L'0' || c > L'9' || choice > menu_.size()) {
      choice = 0;
      break;
    }
    choice = choice * 10 + static_cast<size_t>(c - L'0');
  }
  // Anything else asks again.
  if (choice == 0 || choice > menu_.size()) return;
  event.control = menu_[choice - 1];
  for (auto kind : {forms::InputEvent::Kind::MouseDown, forms::InputEvent::Kind::MouseUp,
                    forms::InputEvent::Kind::Click}) {
    event.kind = kind;
    sink.Deliver(form, event);
  }
}

void TtyRenderer::DrawBars() {
  for (Bar& bar : bars_) {
    int cells = static_cast<int>(std::lround(ProgressOf(*bar.form) * kBarCells));
    if (cells == bar.drawn) continue;
    bar.drawn = cells;
    Write(L"\r[" + std::wstring(static_cast<size_t>(cells), L'#') +
          std::wstring(static_cast<size_t>(kBarCells - cells), L'.') + L"]");
  }
}

}  // namespace cofrix::renderers::tty
