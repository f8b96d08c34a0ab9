#include "engine/EngineContext.h"

#include "common/SharedRoutines.h"

namespace cofrix::engine {

bool HasProtectedSuffix(const std::wstring& folder) {
  return folder.ends_with(kProtectedSuffix);
}

std::wstring ContentFolderOf(const std::wstring& folder) {
  return folder + L"\\" + common::LastPathComponent(folder) + L"\u00A0";
}

}  // namespace cofrix::engine
