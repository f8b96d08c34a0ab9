#include "engine/Unprotect.h"

#include <optional>

#include "common/SharedRoutines.h"
#include "engine/AccessLadders.h"
#include "engine/EngineTexts.h"
#include "engine/FailureReport.h"
#include "engine/Marker.h"

namespace cofrix::engine {
namespace {

constexpr int kMaxCollisionNumber = 32767;

// The folder could not be unlocked: clear its attributes and, if that does not help
// either, tell a non-administrator what to do and write the report.
void HandleLockedFolder(EngineContext& context, const std::wstring& folder) {
  auto& files = context.platform.files;
  context.progress.Close();
  files.SetAttributes(folder, platform::attr::kNormal);
  files.SetAttributes(folder, platform::attr::kDirectory);
  if (!common::IsAccessDenied(files, folder)) return;
  if (!context.platform.system.IsUserAnAdmin()) {
    context.messages.Show(texts::kRestartAsAdmin);
  }
  WriteFailureReport(context, folder);
}

// Gives the folder its plain name back, or the first free "name (n)" when the plain name is
// taken (telling the user). Nothing when the rename failed: the folder keeps its path.
std::optional<std::wstring> RenameToPlainName(EngineContext& context, const std::wstring& folder) {
  auto& files = context.platform.files;
  const std::wstring plain = folder.substr(0, folder.size() - kProtectedSuffix.size());
  if (!common::PathExists(files, plain)) {
    if (!common::RenamePath(files, folder, plain)) return std::nullopt;
    return plain;
  }
  for (int number = 1; number <= kMaxCollisionNumber; ++number) {
    const std::wstring candidate = plain + L" (" + std::to_wstring(number) + L")";
    if (common::PathExists(files, candidate)) continue;
    if (!common::RenamePath(files, folder, candidate)) return std::nullopt;
    context.messages.Show(texts::UnprotectedUnderOtherName(common::LastPathComponent(candidate)));
    return candidate;
  }
  return std::nullopt;
}

void Fail(EngineContext& context) {
  if (context.progress.IsOpen()) context.progress.Close();
}

}  // namespace

bool UnprotectFolder(EngineContext& context, const std::wstring& protectedFolder) {
  context.state.GatherMachineFacts();
  auto& platform = context.platform;
  std::wstring folder = protectedFolder;
  if (!UnlockProtectedFolder(context, folder)) HandleLockedFolder(context, folder);
  if (!RestoreAccessRights(context, folder)) {
    // Entries left in the content folder would be out of sight under the plain name; under
    // the protected name a second unprotect finds them.
    Fail(context);
    return false;
  }

  if (HasProtectedSuffix(folder)) {
    auto renamed = RenameToPlainName(context, folder);
    if (!renamed) {
      // Still under its protected name: not a success, whatever else worked.
      Fail(context);
      return false;
    }
    folder = *renamed;
  }

  if (common::IsAccessDenied(platform.files, folder)) {
    Fail(context);
    return false;
  }
  GrantMarkedSubfolders(context, folder);
  if (!RestoreMarker(context, folder)) {
    Fail(context);
    return false;
  }
  context.progress.Finish();
  common::WaitWithEvents(platform.clock, platform.events, 1000);
  platform.shell.OpenInExplorer(folder);
  return true;
}

}  // namespace cofrix::engine
