#include "engine/Protect.h"

#include <functional>
#include <optional>
#include <vector>

#include "common/SharedRoutines.h"
#include "engine/AccessLadders.h"
#include "engine/CommandLines.h"
#include "engine/EngineTexts.h"
#include "engine/Marker.h"
#include "engine/ProtectedLook.h"
#include "system/CommandRunner.h"

namespace cofrix::engine {
namespace {

struct DenyAttempt {
  bool alternativeGroup;
  bool waitForExitCode;  // RunAndWait rather than ShellAndWait
  bool shortPath;
};

constexpr DenyAttempt kDenyAttempts[] = {
    {false, false, false}, {false, true, false}, {true, false, false}, {true, true, false},
    {false, false, true},  {false, true, true},  {true, false, true},  {true, true, true},
};

// Why a step ended the request, and what the user is told once the steps before it are
// undone and the progress window has closed.
struct Stop {
  ProtectOutcome outcome;
  std::wstring message;
};
using StepResult = std::optional<Stop>;
constexpr std::nullopt_t kGoOn = std::nullopt;

// One step of a protect, beside what puts the folder back when a later step ends the
// request; no undo where the step leaves nothing to put back.
struct ProtectStep {
  std::function<StepResult()> run;
  std::function<void()> undo;
};

bool TryDeny(EngineContext& context, const std::wstring& folder, const DenyAttempt& attempt) {
  auto& platform = context.platform;
  const std::wstring& group =
      attempt.alternativeGroup ? context.state.EveryoneGroupAlt : context.state.EveryoneGroup;
  const std::wstring path =
      attempt.shortPath ? system::GetShortPath(platform.volumes, folder) : folder;
  const std::wstring command = DenyGroupCommand(ToolsOf(platform.system), path, group);
  if (attempt.waitForExitCode) {
    system::RunAndWait(platform.processes, command);
  } else {
    system::ShellAndWait(platform.processes, command);
  }
  return common::IsAccessDenied(platform.files, folder);
}

// True as soon as a deny attempt has made the folder unlistable.
bool Lock(EngineContext& context, const std::wstring& folder) {
  for (const auto& attempt : kDenyAttempts) {
    if (TryDeny(context, folder, attempt)) return true;
  }
  return false;
}

// Runs the steps in order. A step that ends the request has its predecessors undone, last
// first, so that nothing of the user's stays hidden.
ProtectOutcome RunInOrder(EngineContext& context, const std::vector<ProtectStep>& steps) {
  for (size_t next = 0; next < steps.size(); ++next) {
    const StepResult stop = steps[next].run();
    if (!stop) continue;
    for (size_t done = next; done-- > 0;) {
      if (steps[done].undo) steps[done].undo();
    }
    context.progress.Close();
    context.messages.Show(stop->message);
    return stop->outcome;
  }
  context.progress.Finish();
  return ProtectOutcome::Locked;
}

// The content folder's name is taken when a link or a file has it, or anything at all while
// the folder is not protected yet: locking would then report a protect that hid nothing, and
// an unprotect would move in what the name leads to. A folder protected already keeps its
// content folder, and a second protection moves nothing.
bool ContentFolderNameTaken(EngineContext& context, const std::wstring& folder) {
  auto& files = context.platform.files;
  const std::wstring protectedPath = ProtectedPathOf(context, folder);
  const std::wstring content =
      folder + L"\\" + common::LastPathComponent(protectedPath) + L"\u00A0";
  if (!common::PathExists(files, content)) return false;
  const bool protectedAlready =
      protectedPath == folder &&
      (HasProtectedSuffix(folder) || HasShortcutClsid(files, folder + L"\\desktop.ini"));
  if (!protectedAlready) return true;
  const auto attributes = files.GetAttributes(content);
  return !attributes || !(*attributes & platform::attr::kDirectory) ||
         (*attributes & platform::attr::kReparsePoint);
}

}  // namespace

int16_t MakeFolder(platform::FileSystem& files, const std::wstring& folder) {
  uint32_t error = files.CreateFolder(folder);
  return error == platform::error::kSuccess ? 1 : static_cast<int16_t>(error);
}

bool MoveIntoContentFolder(EngineContext& context, const std::wstring& folder) {
  auto& platform = context.platform;
  const std::wstring name = common::LastPathComponent(folder);
  if (name.empty()) return true;
  const std::wstring contentName = name + L"\u00A0";
  const std::wstring content = folder + L"\\" + contentName;
  if (MakeFolder(platform.files, content) != 1) {
    // One there already is a second protection's, and nothing moves; a link or a file at
    // the name was refused before the folder was renamed, and one put there since is
    // refused now, before the protect is taken as done.
    return platform.files.HoldFolder(content).held != nullptr;
  }
  // Held from here on: what the entries move into and what is locked is the folder just
  // made, even if another program puts a link at its name.
  const platform::FolderHold hold = platform.files.HoldFolder(content);
  if (!hold.held) {
    // Removing by name takes away an empty folder, never a link's target.
    platform.files.RemoveFolder(content);
    return false;
  }

  platform.files.MoveContents(folder, content, {contentName, L"desktop.ini"});
  using namespace platform::attr;
  platform.files.SetAttributes(content, kReadOnly | kHidden | kSystem);
  const ToolPaths tools = ToolsOf(platform.system);
  system::ShellAndWait(platform.processes, GrantAdminsCommand(tools, content));
  system::ShellAndWait(platform.processes,
                       DenyGroupCommand(tools, content, context.state.EveryoneGroup));
  return true;
}

ProtectOutcome ProtectFolder(EngineContext& context, const std::wstring& requested) {
  context.state.GatherMachineFacts();
  std::wstring folder = requested;  // its protected path once it has one
  const std::vector<ProtectStep> steps{
      {[&]() -> StepResult {
         if (ContentFolderNameTaken(context, folder)) {
           return Stop{ProtectOutcome::Refused, texts::kCannotProtect};
         }
         return kGoOn;
       },
       nullptr},
      {[&]() -> StepResult {
         if (auto refusal = TakeProtectedLook(context, folder)) {
           return Stop{ProtectOutcome::Refused, *refusal};
         }
         return kGoOn;
       },
       [&] { GivePlainLookBack(context, folder); }},
      {[&]() -> StepResult {
         if (MoveIntoContentFolder(context, folder)) return kGoOn;
         return Stop{ProtectOutcome::Refused, texts::kCannotProtect};
       },
       [&] { RestoreAccessRights(context, folder); }},
      {[&] {
         system::ShellAndWait(context.platform.processes,
                              GrantAdminsCommand(ToolsOf(context.platform.system), folder));
         return kGoOn;
       },
       nullptr},
      {[&]() -> StepResult {
         if (Lock(context, folder)) return kGoOn;
         return Stop{ProtectOutcome::Failed, texts::kProtectFailed};
       },
       nullptr},
  };
  return RunInOrder(context, steps);
}

}  // namespace cofrix::engine
