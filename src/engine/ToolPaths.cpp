#include "engine/ToolPaths.h"

#include "system/SpecialFolders.h"

namespace cofrix::engine {
namespace {

std::wstring In(const std::wstring& folder, const std::wstring& name) {
  return folder.empty() ? name : folder + L"\\" + name;
}

}  // namespace

ToolPaths ToolsOf(platform::SystemInfo& system) {
  const std::wstring systemFolder = system.SpecialFolder(system::csidl::kSystem);
  return {In(systemFolder, L"cmd.exe"), In(systemFolder, L"cacls.exe"),
          In(systemFolder, L"takeown.exe"), In(system.ProgramDirectory(), L"fileacl.exe")};
}

}  // namespace cofrix::engine
