#include "engine/Eligibility.h"

#include "engine/EngineTexts.h"
#include "platform/Text.h"
#include "system/SpecialFolders.h"

namespace cofrix::engine {
namespace {

namespace csidl = system::csidl;

// Special folders that are system folders in themselves.
constexpr int kSystemFolders[] = {
    csidl::kDesktopDirectory,  csidl::kCommonDesktopDirectory, csidl::kCommonDocuments,
    csidl::kCommonAdminTools,  csidl::kCommonAppData,          csidl::kCommonTemplates,
    csidl::kCommonFavorites,   csidl::kCommonPictures,         csidl::kProgramFilesCommon,
    csidl::kCommonStartMenu,   csidl::kCommonPrograms,         csidl::kCommonStartup,
    csidl::kProgramFiles,      csidl::kSystem,                 csidl::kAdminTools,
    csidl::kAppData,           csidl::kTemplates,              csidl::kStartMenu,
    csidl::kPrograms,          csidl::kWindows,
};

bool IsSystemFolder(EngineContext& context, const std::wstring& p) {
  auto& system = context.platform.system;
  const std::wstring userProfile = platform::ToLower(system.Environment(L"USERPROFILE"));
  const std::wstring windir = platform::ToLower(system.Environment(L"Windir"));
  const std::wstring publicFolder = platform::ToLower(system.Environment(L"Public"));

  if (p == L"c:\\nvidia" || p == publicFolder) return true;
  for (int folder : kSystemFolders) {
    auto path = system::GetSpecialFolderPath(system, folder);
    if (!path.empty() && p == path) return true;
  }
  if (p.size() <= 3) return true;
  if (p == L"c:\\documents and settings" || p == L"c:\\users") return true;
  if ((p.starts_with(L"c:\\documents and settings") || p.starts_with(L"c:\\users")) &&
      p.find(userProfile) == std::wstring::npos) {
    return true;
  }
  if (p.find(L":\\windows") != std::wstring::npos) return true;
  if (!windir.empty() && p.starts_with(windir)) return true;
  if (p.ends_with(L"arquivos de programas") && p.size() >= 24 &&
      p.compare(1, 23, L":\\arquivos de programas") == 0) {
    return true;
  }
  return !userProfile.empty() && p == userProfile;
}

// The rules judge the folder's normal full form: "C:\Users\u\..\..\Windows\x",
// "C:/Windows//x" and "C:\Users\u\Documents." name the same folders as their normal forms
// and fall under the same rules. A drive named alone ("D:", what the shell's "D:\" becomes
// once its last backslash is cut) is judged as it is, since its full form would be the
// drive's current folder. A separator that ends the full form goes, but a drive's root
// keeps its own.
std::wstring NormalForm(platform::Volumes& volumes, const std::wstring& folder) {
  if (folder.size() == 2 && folder[1] == L':') return folder;
  std::wstring full = volumes.FullPathName(folder);
  if (full.size() > 3 && full.back() == L'\\') full.pop_back();
  return full;
}

}  // namespace

bool CheckFolderEligibility(EngineContext& context, const std::wstring& folder) {
  auto& system = context.platform.system;
  const std::wstring p = platform::ToLower(NormalForm(context.platform.volumes, folder));
  const std::wstring personal = system::GetSpecialFolderPath(system, csidl::kPersonal);

  for (int inside : {csidl::kDesktopDirectory, csidl::kCommonDesktopDirectory, csidl::kPersonal}) {
    auto s = system::GetSpecialFolderPath(system, inside);
    if (!s.empty() && p.starts_with(s) && p.size() > s.size()) return false;
  }

  std::wstring message;
  if (!personal.empty() && p == personal) {
    message = texts::kMyDocuments;
  } else if (auto common = system::GetSpecialFolderPath(system, csidl::kCommonDocuments);
             !common.empty() && p == common) {
    message = texts::kCommonDocuments;
  } else if (p.size() == 2 && p[1] == L':') {
    message = texts::kDiskDrive;
  } else if (IsSystemFolder(context, p)) {
    message = texts::SystemFolder(p);
  } else {
    return false;
  }
  context.messages.Show(message);
  return true;
}

}  // namespace cofrix::engine
