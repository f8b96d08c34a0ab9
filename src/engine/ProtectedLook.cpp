#include "engine/ProtectedLook.h"

#include "common/SharedRoutines.h"
#include "engine/EngineTexts.h"
#include "engine/Marker.h"
#include "system/OsVersion.h"

namespace cofrix::engine {
namespace {

constexpr int32_t kFirstVersionWithSuffix = 6;

bool TakesSuffix(EngineContext& context) {
  const system::ClsOPSYS version(context.platform.system, context.registry);
  return version.MajorVersion() >= kFirstVersionWithSuffix;
}

}  // namespace

std::wstring ProtectedPathOf(EngineContext& context, const std::wstring& folder) {
  if (!TakesSuffix(context) || HasProtectedSuffix(folder)) return folder;
  return folder + kProtectedSuffix;
}

std::optional<std::wstring> TakeProtectedLook(EngineContext& context, std::wstring& folder) {
  auto& files = context.platform.files;
  if (!TakesSuffix(context)) {
    if (!WriteMarker(context, folder) && !common::PathExists(files, folder + L"\\desktop.ini")) {
      return texts::kCannotProtect;
    }
    return std::nullopt;
  }
  if (HasProtectedSuffix(folder)) {
    WriteMarker(context, folder);
    return std::nullopt;
  }
  const std::wstring suffixed = folder + kProtectedSuffix;
  if (common::PathExists(files, suffixed)) return texts::kProtectedNameTaken;
  // Only a rename that happened makes the protected name this folder's: what stands there
  // after one that failed was put there by another program since the check above.
  if (!common::RenamePath(files, folder, suffixed)) return texts::kCannotProtect;
  folder = suffixed;
  WriteMarker(context, folder);
  return std::nullopt;
}

void GivePlainLookBack(EngineContext& context, const std::wstring& protectedFolder) {
  std::wstring folder = protectedFolder;
  if (HasProtectedSuffix(folder)) {
    const std::wstring plain = folder.substr(0, folder.size() - kProtectedSuffix.size());
    // Only a rename that happened changes where the folder is.
    if (common::RenamePath(context.platform.files, folder, plain)) folder = plain;
  }
  RestoreMarker(context, folder);
}

}  // namespace cofrix::engine
