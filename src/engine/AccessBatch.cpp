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

std::wstring AccessBatchCommand(const ToolPaths& tools, const std::wstring& batch,
                                const std::wstring& target) {
  const std::wstring argument = NeedsIndirection(target)
                                    ? L"\"%" + kBatchTargetVariable + L"%\""
                                    : QuotedArgument(target);
  return QuotedArgument(tools.cmd) + L" /d /v:off /s /c \"" + QuotedArgument(batch) + L" " +
         argument + L"\"";
}

// A work folder or batch file that cannot be made is a command that did not start.
void RunAccessBatch(EngineContext& context, const std::optional<std::vector<std::wstring>>& lines,
                    const std::wstring& target, int eventPasses) {
  auto& platform = context.platform;
  std::unique_ptr<platform::PrivateFolder> folder =
      lines ? platform.work.CreateWorkFolder() : nullptr;
  const std::wstring folderPath = folder ? folder->path() : std::wstring();
  const std::wstring batch = folderPath + L"\\dp.bat";
  std::unique_ptr<platform::HeldFile> held =
      folder ? platform.files.CreateNewHeld(batch, BatchContent(*lines)) : nullptr;
  if (held) {
    std::vector<platform::EnvironmentVariable> added;
    if (NeedsIndirection(target)) added.push_back({kBatchTargetVariable, target});
    system::ShellAndWait(platform.processes,
                         AccessBatchCommand(ToolsOf(platform.system), batch, target), added);
  }
  for (int pass = 0; pass < eventPasses; ++pass) platform.events.ProcessPendingEvents();
  if (held) {
    held.reset();
    platform.files.RemoveFile(batch);
  }
  if (folder) {
    folder.reset();
    platform.files.RemoveFolder(folderPath);
  }
}

}  // namespace cofrix::engine
