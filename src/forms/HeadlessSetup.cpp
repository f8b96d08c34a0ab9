#include "forms/HeadlessSetup.h"

#include <memory>
#include <string>

#include "forms/Answers.h"
#include "platform/HostFiles.h"
#include "platform/Text.h"

namespace cofrix::forms {

namespace {

constexpr wchar_t kAnswersVariable[] = L"COFRIX_ANSWERS";
constexpr wchar_t kTranscriptVariable[] = L"COFRIX_TRANSCRIPT";

// Earlier runs' lines stay ahead of this run's. The first failed write is said once.
HeadlessRenderer::TranscriptWriter AppendTo(std::wstring path) {
  auto said = std::make_shared<bool>(false);
  return [path = std::move(path), said](const std::string& line) {
    if (platform::AppendToHostFile(path, line + "\n")) return true;
    if (!*said) {
      platform::WriteStandardError(L"cofrix: the transcript " + path + L" cannot be written");
    }
    *said = true;
    return false;
  };
}

}  // namespace

std::unique_ptr<HeadlessRenderer> HeadlessRendererFromEnvironment(platform::SystemInfo& system,
                                                                 std::wstring* problem) {
  auto renderer = std::make_unique<HeadlessRenderer>();
  const std::wstring transcript = system.Environment(kTranscriptVariable);
  if (!transcript.empty()) {
    // Opened (and made) before anything is shown, so that a path that cannot take the
    // record stops the run before it begins.
    if (!platform::AppendToHostFile(transcript, "")) {
      *problem = L"cofrix: the transcript " + transcript + L" cannot be written";
      return nullptr;
    }
    renderer->SetTranscriptWriter(AppendTo(transcript));
  }

  const std::wstring answers = system.Environment(kAnswersVariable);
  if (answers.empty()) return renderer;
  const auto script = platform::ReadHostFile(answers);
  if (!script) {
    *problem = L"cofrix: the answers file " + answers + L" cannot be read";
    return nullptr;
  }
  AnswerScript parsed = ParseAnswerScript(platform::Utf8ToWide(*script));
  if (parsed.badLine != 0) {
    *problem = L"cofrix: line " + std::to_wstring(parsed.badLine) + L" of the answers file " +
               answers + L" is not understood: " + parsed.badText;
    return nullptr;
  }
  renderer->Feed(std::move(parsed.answers));
  return renderer;
}

}  // namespace cofrix::forms
