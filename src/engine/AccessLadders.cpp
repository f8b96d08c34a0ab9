#include "engine/AccessLadders.h"

#include <functional>
#include <vector>

#include "common/SharedRoutines.h"
#include "engine/AccessBatch.h"
#include "engine/AccessBatchLines.h"
#include "engine/CommandLines.h"
#include "system/CommandRunner.h"

namespace cofrix::engine {
namespace {

using Step = std::function<void()>;

constexpr int kEventPassesAfterRevokeBatch = 8;

// Runs the steps in order until the folder can be listed; true when it stopped so.
bool ClimbUntilListable(EngineContext& context, const std::wstring& folder,
                        const std::vector<Step>& steps) {
  for (const auto& step : steps) {
    step();
    if (!common::IsAccessDenied(context.platform.files, folder)) return true;
  }
  return false;
}

// The account's names from the process token: USERNAME and USERDOMAIN are whatever the
// user's programs set, and the batch runs elevated.
BatchNames NamesForBatch(EngineContext& context) {
  const platform::AccountName account = context.platform.system.ProcessAccount();
  return {context.state.EveryoneGroup, context.state.EveryoneGroupAlt, account.domain,
          account.user};
}

// The runners bound to one folder, so the ladder tables read as the steps they are.
struct Runners {
  EngineContext& context;
  std::wstring folder;
  ToolPaths tools = ToolsOf(context.platform.system);

  void Shell(const std::wstring& group, const std::wstring& rights) const {
    system::ShellAndWait(context.platform.processes,
                         DirectGrantCommand(tools, folder, group, rights));
  }
  int32_t Run(const std::wstring& group, const std::wstring& rights) const {
    return system::RunAndWait(context.platform.processes,
                              DirectGrantCommand(tools, folder, group, rights));
  }
  // A non-zero exit code means the name did not resolve: the other spelling is tried.
  void RunEitherSpelling(const std::wstring& rights) const {
    if (Run(context.state.EveryoneGroup, rights) != 0) Run(context.state.EveryoneGroupAlt, rights);
  }
  void Batch(GrantBatch kind) const {
    RunAccessBatch(context, GrantBatchLines(kind, NamesForBatch(context), tools), folder);
  }
};

}  // namespace

bool UnlockProtectedFolder(EngineContext& context, const std::wstring& folder) {
  const Runners run{context, folder};
  const std::wstring& g = context.state.EveryoneGroup;
  const std::vector<Step> steps{
      [&] { run.Shell(g, L":F /NOPROPAGATE"); },
      [&] { run.RunEitherSpelling(L":F /NOPROPAGATE"); },
      [&] { run.RunEitherSpelling(L":F"); },
      [&] { run.Run(g, L":F /FORCE"); },
      [&] { run.Shell(g, L":RXDWOPU /NOPROPAGATE"); },
      [&] { run.Batch(GrantBatch::Plain); },
      [&] { run.Batch(GrantBatch::WithOwnership); },
      [&] { run.Batch(GrantBatch::WithOwnershipAndNames); },
      [&] {
        RunAccessBatch(context, RevokeThenGrantBatchLines(NamesForBatch(context), run.tools),
                       folder, kEventPassesAfterRevokeBatch);
      },
      [&] {
        RunAccessBatch(context, RevokeFirstBatchLines(NamesForBatch(context), run.tools),
                       folder, kEventPassesAfterRevokeBatch);
      },
  };
  return ClimbUntilListable(context, folder, steps);
}

bool RestoreAccessRights(EngineContext& context, const std::wstring& folder) {
  auto& files = context.platform.files;
  const std::wstring content = ContentFolderOf(folder);
  // The content folder is opened once and held, so that no command grants and no move
  // takes anything through a link put at its name: a link there is refused with nothing
  // granted and nothing moved.
  platform::FolderHold hold = files.HoldFolder(content);
  if (!hold.held) {
    // Nothing to give back only when a second look finds nothing either.
    const bool notFound = hold.error == platform::error::kFileNotFound ||
                          hold.error == platform::error::kPathNotFound;
    return notFound && !common::PathExists(files, content);
  }
  const Runners run{context, content};
  const std::wstring& g = context.state.EveryoneGroup;
  const std::wstring& a = context.state.EveryoneGroupAlt;
  ClimbUntilListable(context, content,
                     {
                         [&] { run.Shell(g, L":F /NOPROPAGATE"); },
                         [&] { run.Shell(a, L":F /NOPROPAGATE"); },
                         [&] { run.Run(g, L":F /NOPROPAGATE"); },
                         [&] { run.Run(a, L":F /NOPROPAGATE"); },
                         [&] { run.Run(g, L":F"); },
                         [&] { run.Run(a, L":F"); },
                         [&] { run.Run(g, L":F /FORCE"); },
                         [&] { run.Shell(g, L":RXDWOPU /NOPROPAGATE"); },
                         [&] { run.Batch(GrantBatch::Plain); },
                         [&] { run.Batch(GrantBatch::WithOwnership); },
                         [&] { run.Batch(GrantBatch::WithOwnershipAndNames); },
                     });

  files.SetAttributes(content, platform::attr::kNormal);
  // A "desktop.ini" spelled so is deleted rather than moved up beside the marker; another
  // letter case of it moves like any entry.
  if (!files.MoveContents(content, folder, {L"desktop.ini"}).kept.empty()) {
    const std::wstring ini = content + L"\\desktop.ini";
    files.SetAttributes(ini, platform::attr::kNormal);
    files.RemoveFile(ini);
  }
  // A held folder cannot be removed; removing by name takes away no link but an empty
  // folder's own.
  hold.held.reset();
  files.RemoveFolder(content);
  return !common::PathExists(files, content);
}

void GrantMarkedSubfolders(EngineContext& context, const std::wstring& folder) {
  auto& files = context.platform.files;
  const ToolPaths tools = ToolsOf(context.platform.system);
  for (const auto& entry : files.Find(folder + L"\\*\u00A0.*").entries) {
    if (!(entry.attributes & platform::attr::kDirectory)) continue;
    const std::wstring subfolder = folder + L"\\" + entry.name;
    // Held while it is granted: a link of that name, or one put there meanwhile, is the
    // user's own entry and is left as it is, never followed.
    const platform::FolderHold hold = files.HoldFolder(subfolder);
    if (!hold.held) continue;
    system::ShellAndWait(context.platform.processes,
                         DirectGrantCommand(tools, subfolder, context.state.EveryoneGroup,
                                            L":F /NOPROPAGATE"));
    files.SetAttributes(subfolder, platform::attr::kNormal);
  }
}

}  // namespace cofrix::engine
