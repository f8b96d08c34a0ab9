#include "forms/HeadlessRenderer.h"

#include <algorithm>
#include <cmath>

#include "forms/Form.h"

namespace cofrix::forms {

namespace {

// One pass over pending events takes this long on the virtual clock, so that a wait that
// pumps events until a time has come does come to an end.
constexpr int64_t kPassMicros = 1000;
// With no window waiting for input, timers run on for at most this long after the last
// answer; then the user is taken to be gone. A real window may wait for ever, a test not.
constexpr int64_t kIdleLimitMicros = 10LL * 60 * 1000 * 1000;

const wchar_t* ButtonsName(MessageButtons buttons) {
  return buttons == MessageButtons::YesNo ? L"yesno" : L"ok";
}

const wchar_t* AnswerName(MessageAnswer answer) {
  switch (answer) {
    case MessageAnswer::Ok: return L"ok";
    case MessageAnswer::Yes: return L"yes";
    case MessageAnswer::No: return L"no";
  }
  return L"";
}

// The button an answer presses on a box; Escape has no button to press on a Yes/No box.
std::optional<MessageAnswer> ButtonFor(const Answer& answer, MessageButtons buttons) {
  const bool yesNo = buttons == MessageButtons::YesNo;
  switch (answer.kind) {
    case Answer::Kind::Ok: return yesNo ? std::nullopt : std::optional(MessageAnswer::Ok);
    case Answer::Kind::Yes: return yesNo ? std::optional(MessageAnswer::Yes) : std::nullopt;
    case Answer::Kind::No: return yesNo ? std::optional(MessageAnswer::No) : std::nullopt;
    case Answer::Kind::Enter: return yesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
    case Answer::Kind::Escape: return yesNo ? std::nullopt : std::optional(MessageAnswer::Ok);
    default: return std::nullopt;
  }
}

}  // namespace

HeadlessRenderer::HeadlessRenderer(Options options) : options_(options) {}

bool HeadlessRenderer::Feed(std::wstring_view script) {
  AnswerScript parsed = ParseAnswerScript(script);
  if (parsed.badLine != 0) {
    RecordError(parsed.badText, L"line " + std::to_wstring(parsed.badLine) +
                                    L" of the answers is not understood: no answer is used");
    return false;
  }
  Feed(std::move(parsed.answers));
  return true;
}

void HeadlessRenderer::Feed(std::vector<Answer> answers) {
  for (Answer& answer : answers) answers_.push_back(std::move(answer));
}

void HeadlessRenderer::RecordError(std::wstring answer, std::wstring reason) {
  TranscriptRecord record;
  record.kind = TranscriptRecord::Kind::Error;
  record.answer = std::move(answer);
  record.reason = std::move(reason);
  Record(std::move(record));
}

void HeadlessRenderer::Record(TranscriptRecord record) {
  record.seconds = Seconds();
  if (writer_ && !writer_(ToJsonLine(record))) transcriptComplete_ = false;
  transcript_.push_back(std::move(record));
}

void HeadlessRenderer::OpenWindow(Form& form, bool modal) {
  TranscriptRecord record;
  record.kind = TranscriptRecord::Kind::Show;
  record.form = form.name();
  record.caption = form.caption;
  record.modal = modal;
  Record(std::move(record));
}

void HeadlessRenderer::CloseWindow(Form& form) {
  std::erase_if(pending_, [&](const auto& entry) { return entry.first == &form; });
  TranscriptRecord record;
  record.kind = TranscriptRecord::Kind::Close;
  record.form = form.name();
  record.caption = form.caption;
  Record(std::move(record));
}

MessageAnswer HeadlessRenderer::ShowMessage(const MessageRequest& request) {
  std::optional<MessageAnswer> chosen;
  while (!chosen && !answers_.empty()) {
    Answer answer = std::move(answers_.front());
    answers_.pop_front();
    chosen = ButtonFor(answer, request.buttons);
    if (!chosen) {
      RecordError(answer.line, std::wstring(L"a message box with the buttons ") +
                                   ButtonsName(request.buttons) + L" cannot take it");
    }
  }
  // A box nobody answers gets its default button, the first.
  MessageAnswer result = chosen.value_or(
      request.buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok);
  TranscriptRecord record;
  record.kind = TranscriptRecord::Kind::Message;
  record.caption = request.caption;
  record.text = request.text;
  record.buttons = ButtonsName(request.buttons);
  record.icon = request.icon == MessageIcon::Exclamation ? L"exclamation" : L"none";
  record.answer = AnswerName(result);
  Record(std::move(record));
  return result;
}

void HeadlessRenderer::SetScreenPointer(ScreenPointer pointer) {
  TranscriptRecord record;
  record.kind = TranscriptRecord::Kind::Pointer;
  record.pointer = pointer == ScreenPointer::Hourglass ? L"hourglass" : L"default";
  Record(std::move(record));
}

void HeadlessRenderer::ProcessPending(InputSink&) { nowMicros_ += kPassMicros; }

WaitOutcome HeadlessRenderer::WaitForInput(Form* modal, std::optional<double> deadline,
                                           InputSink& sink) {
  // The rest of a click goes to its own window only: a window that went modal in between
  // holds it back until it is the modal one again.
  auto next = std::find_if(pending_.begin(), pending_.end(), [&](const auto& entry) {
    return modal == nullptr || entry.first == modal;
  });
  if (next != pending_.end()) {
    auto [form, event] = std::move(*next);
    pending_.erase(next);
    sink.Deliver(*form, event);
    return WaitOutcome::Delivered;
  }
  if (modal != nullptr) {
    if (answers_.empty()) return WaitOutcome::InputEnded;
    Answer answer = std::move(answers_.front());
    answers_.pop_front();
    lastInputMicros_ = nowMicros_;
    if (auto event = EventFor(*modal, answer)) sink.Deliver(*modal, *event);
    return WaitOutcome::Delivered;
  }
  // The script answers prompts; windows shown without one take no input from it.
  if (!deadline) return WaitOutcome::InputEnded;
  const int64_t due = std::llround(*deadline * 1e6);
  if (due - lastInputMicros_ > kIdleLimitMicros) return WaitOutcome::InputEnded;
  nowMicros_ = std::max(nowMicros_, due);
  return WaitOutcome::Deadline;
}

std::optional<InputEvent> HeadlessRenderer::EventFor(Form& form, const Answer& answer) {
  auto refuse = [&](const std::wstring& reason) {
    TranscriptRecord record;
    record.kind = TranscriptRecord::Kind::Error;
    record.form = form.name();
    record.answer = answer.line;
    record.reason = reason;
    Record(std::move(record));
    return std::nullopt;
  };
  InputEvent event;
  switch (answer.kind) {
    case Answer::Kind::Enter:
    case Answer::Kind::Escape:
      event.kind = InputEvent::Kind::Key;
      event.key = answer.kind == Answer::Kind::Enter ? key::kReturn : key::kEscape;
      return event;
    case Answer::Kind::Type: {
      Control* box = form.focus();
      if (box == nullptr || box->kind() != ControlKind::TextBox) {
        return refuse(L"no text box has the focus");
      }
      event.kind = InputEvent::Kind::Type;
      event.text = answer.text;
      return event;
    }
    case Answer::Kind::Click: {
      Control* control = form.Find(answer.control);
      if (control == nullptr) return refuse(L"the window has no such control");
      if (!control->visible || !control->enabled()) {
        return refuse(L"the control is hidden or disabled");
      }
      event.control = answer.control.Text();
      event.kind = InputEvent::Kind::MouseUp;
      pending_.emplace_back(&form, event);
      event.kind = InputEvent::Kind::Click;
      pending_.emplace_back(&form, event);
      event.kind = InputEvent::Kind::MouseDown;
      return event;
    }
    default:
      return refuse(L"no message box is open");
  }
}

}  // namespace cofrix::forms
