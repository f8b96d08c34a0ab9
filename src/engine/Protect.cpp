#include "engine/Protect.h"

#include <vector>

#include "common/SharedRoutines.h"
#include "engine/AccessLadders.h"
#include "engine/CommandLines.h"
#include "engine/Marker.h"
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

const wchar_t kProtectFailed[] =
    L"Não foi possível proteger a pasta\r\r - Verifique se a pasta está em uso por outro "
    L"programa\r\r - Verifique se tem permissão para esta pasta.\r\r - Verifique se é uma "
    L"partição NTFS.";

bool TryDeny(EngineContext& context, const std::wstring& folder, const DenyAttempt& attempt) {
  auto& platform = context.platform;
  const std::wstring& group =
      attempt.alternativeGroup ? context.state.EveryoneGroupAlt : context.state.EveryoneGroup;
  const std::wstring path =
      attempt.shortPath ? system::GetShortPath(platform.volumes, folder) : folder;
  const std::wstring command = DenyGroupCommand(path, group);
  if (attempt.waitForExitCode) {
    system::RunAndWait(platform.processes, command);
  } else {
    system::ShellAndWait(platform.processes, command);
  }
  return common::IsAccessDenied(platform.files, folder);
}

// Undoes a protect whose lock never held, so that nothing of the user's stays hidden.
void RollBack(EngineContext& context, std::wstring folder) {
  RestoreAccessRights(context, folder);
  if (HasProtectedSuffix(folder)) {
    const std::wstring plain = folder.substr(0, folder.size() - kProtectedSuffix.size());
    // Only a rename that happened changes where the folder is.
    if (common::RenamePath(context.platform.files, folder, plain)) folder = plain;
  }
  RestoreMarker(context, folder);
}

}  // namespace

int16_t MakeFolder(platform::FileSystem& files, const std::wstring& folder) {
  uint32_t error = files.CreateFolder(folder);
  return error == platform::error::kSuccess ? 1 : static_cast<int16_t>(error);
}

void MoveIntoContentFolder(EngineContext& context, const std::wstring& folder) {
  auto& platform = context.platform;
  const std::wstring name = common::LastPathComponent(folder);
  if (name.empty()) return;
  const std::wstring contentName = name + L"\u00A0";
  const std::wstring content = folder + L"\\" + contentName;
  if (MakeFolder(platform.files, content) != 1) return;

  platform::Listing listing = platform.files.FindNames(folder + L"\\*");
  std::vector<std::wstring> names;
  names.reserve(listing.entries.size());
  for (auto& entry : listing.entries) {
    if (entry.name == contentName || entry.name == L"desktop.ini") continue;
    names.push_back(std::move(entry.name));
  }
  platform.files.MoveEntries(folder, content, names);
  using namespace platform::attr;
  platform.files.SetAttributes(content, kReadOnly | kHidden | kSystem);
  system::ShellAndWait(platform.processes, GrantAdminsCommand(content));
  system::ShellAndWait(platform.processes, DenyGroupCommand(content, context.state.EveryoneGroup));
}

bool ProtectFolder(EngineContext& context, const std::wstring& folder) {
  context.state.ProgressDone = false;
  MoveIntoContentFolder(context, folder);
  system::ShellAndWait(context.platform.processes, GrantAdminsCommand(folder));
  for (const auto& attempt : kDenyAttempts) {
    if (TryDeny(context, folder, attempt)) {
      context.state.ProgressDone = true;
      return true;
    }
  }
  RollBack(context, folder);
  context.progress.Close();
  context.messages.Show(kProtectFailed);
  return false;
}

}  // namespace cofrix::engine
