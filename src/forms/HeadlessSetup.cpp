#include "forms/HeadlessSetup.h"

#include <memory>
#include <string>

#include "platform/Text.h"

namespace cofrix::forms {

namespace {

constexpr wchar_t kAnswersVariable[] = L"COFRIX_ANSWERS";
constexpr wchar_t kTranscriptVariable[] = L"COFRIX_TRANSCRIPT";

// The file is rewritten whole with each record, as the port writes files whole; earlier
// runs' lines stay ahead of this run's.
HeadlessRenderer::TranscriptWriter AppendTo(platform::FileSystem& files, std::wstring path) {
  auto content = std::make_shared<std::string>(files.ReadAll(path).value_or(std::string()));
  return [&files, path = std::move(path), content](const std::string& line) {
    *content += line;
    *content += '\n';
    files.WriteAll(path, *content);
  };
}

}  // namespace

std::unique_ptr<HeadlessRenderer> HeadlessRendererFromEnvironment(platform::SystemInfo& system,
                                                                 platform::FileSystem& files) {
  auto renderer = std::make_unique<HeadlessRenderer>();
  std::wstring transcript = system.Environment(kTranscriptVariable);
  if (!transcript.empty()) renderer->SetTranscriptWriter(AppendTo(files, transcript));

  std::wstring answers = system.Environment(kAnswersVariable);
  if (answers.empty()) return renderer;
  auto script = files.ReadAll(answers);
  if (!script) {
    renderer->RecordError(answers, L"the answers file cannot be read: no answer is used");
    return renderer;
  }
  renderer->Feed(platform::Utf8ToWide(*script));
  return renderer;
}

}  // namespace cofrix::forms
