#include "engine/AccessBatch.h"

#include <memory>

#include "engine/CommandLines.h"
#include "platform/Text.h"
#include "system/CommandRunner.h"

namespace cofrix::engine {
namespace {

bool NeedsIndirection(const std::wstring& target) {
  return target.find(L'%') != std::wstring::npos;
}

std::string BatchContent(const std::vector<std::wstring>& lines) {
  std::wstring text;
  for (const auto& line : lines) text += line + L"\r\n";
  return platform::WideToAnsi(text);
}

}  // namespace

std::wstring AccessBatchCommand(const std::wstring& tempFolder, const std::wstring& target) {
  const std::wstring argument = NeedsIndirection(target)
                                    ? L"\"%" + kBatchTargetVariable + L"%\""
                                    : QuotedArgument(target);
  return L"cmd /c " + tempFolder + L"\\dp.bat " + argument;
}

void RunAccessBatch(EngineContext& context, const std::vector<std::wstring>& lines,
                    const std::wstring& target, int eventPasses) {
  auto& platform = context.platform;
  const std::wstring temp =
      system::GetShortPath(platform.volumes, platform.system.Environment(L"TEMP"));
  const std::wstring batch = temp + L"\\dp.bat";
  // Whatever stands at the name goes first, left by a run cut short or put there by another
  // program; the file cmd runs is then the one written here, held from its creation until
  // cmd has ended. A name that cannot be made this file's is a command that did not start.
  platform.files.RemoveFile(batch);
  std::unique_ptr<platform::HeldFile> held =
      platform.files.CreateNewHeld(batch, BatchContent(lines));
  if (held) {
    std::vector<platform::EnvironmentVariable> added;
    if (NeedsIndirection(target)) added.push_back({kBatchTargetVariable, target});
    system::ShellAndWait(platform.processes, AccessBatchCommand(temp, target), added);
  }
  for (int pass = 0; pass < eventPasses; ++pass) platform.events.ProcessPendingEvents();
  if (!held) return;
  held.reset();
  platform.files.RemoveFile(batch);
}

}  // namespace cofrix::engine
