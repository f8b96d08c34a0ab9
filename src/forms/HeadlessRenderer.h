#pragma once
// A renderer without a display. A script of answers stands for the user, a transcript
// records what the user would have seen, and the clock is virtual: it moves only when the
// program waits, so timers and waits cost no real time.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/Answers.h"
#include "forms/Renderer.h"
#include "forms/Transcript.h"

namespace cofrix::forms {

class HeadlessRenderer final : public Renderer {
 public:
  struct Options {
    int dpi = 96;
    PixelSize screen{1024, 768};
  };
  // Receives each record as one JSON line, as it happens; false when it could not keep it.
  using TranscriptWriter = std::function<bool(const std::string& jsonLine)>;

  HeadlessRenderer() : HeadlessRenderer(Options{}) {}
  explicit HeadlessRenderer(Options options);

  void SetTranscriptWriter(TranscriptWriter writer) { writer_ = std::move(writer); }
  // Adds the answers of a script after those still unused; a script with a bad line adds
  // nothing, is recorded as an error and gives false.
  bool Feed(std::wstring_view script);
  void Feed(std::vector<Answer> answers);
  void RecordError(std::wstring answer, std::wstring reason);

  const std::vector<TranscriptRecord>& transcript() const { return transcript_; }
  // False once the writer has failed to keep a record.
  bool TranscriptComplete() const { return transcriptComplete_; }
  size_t answersLeft() const { return answers_.size(); }

  void OpenWindow(Form& form, bool modal) override;
  void CloseWindow(Form& form) override;
  MessageAnswer ShowMessage(const MessageRequest& request) override;
  void ProcessPending(InputSink& sink) override;
  WaitOutcome WaitForInput(Form* modal, std::optional<double> deadline,
                           InputSink& sink) override;
  // There is no window to move.
  void DragWindow(Form&) override {}
  void SetScreenPointer(ScreenPointer pointer) override;
  double Seconds() override { return static_cast<double>(nowMicros_) / 1e6; }
  int Dpi() override { return options_.dpi; }
  PixelSize ScreenSize() override { return options_.screen; }

 private:
  std::optional<InputEvent> EventFor(Form& form, const Answer& answer);
  void Record(TranscriptRecord record);

  Options options_;
  TranscriptWriter writer_;
  bool transcriptComplete_ = true;
  std::vector<TranscriptRecord> transcript_;
  std::deque<Answer> answers_;
  // The mouse-up and click that follow a scripted mouse-down.
  std::deque<std::pair<Form*, InputEvent>> pending_;
  int64_t nowMicros_ = 0;
  int64_t lastInputMicros_ = 0;
};

}  // namespace cofrix::forms
