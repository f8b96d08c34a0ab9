#include "engine/AccessBatch.h"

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
  platform.files.WriteAll(batch, BatchContent(lines));
  {
    auto held = platform.files.HoldAgainstChanges(batch);
    std::vector<platform::EnvironmentVariable> added;
    if (NeedsIndirection(target)) added.push_back({kBatchTargetVariable, target});
    system::ShellAndWait(platform.processes, AccessBatchCommand(temp, target), added);
    for (int pass = 0; pass < eventPasses; ++pass) platform.events.ProcessPendingEvents();
  }
  platform.files.RemoveFile(batch);
}

}  // namespace cofrix::engine
