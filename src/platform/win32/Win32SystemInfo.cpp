#include "platform/win32/Win32SystemInfo.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <memory>
#include <vector>

#include "platform/Text.h"
#include "platform/win32/CommandLineTail.h"
#include "platform/win32/EnvironmentVariable.h"
#include "platform/win32/KnownFolders.h"
#include "platform/win32/UniqueHandle.h"

namespace cofrix::platform::win32 {
namespace {

static_assert(sizeof(OSVERSIONINFOA) == 148, "the ANSI version record is 148 bytes");

struct IdListFree {
  void operator()(ITEMIDLIST* list) const { CoTaskMemFree(list); }
};
using UniqueIdList = std::unique_ptr<ITEMIDLIST, IdListFree>;

bool IsFileSystemPath(std::wstring_view path) {
  bool drive = path.size() >= 3 && path[1] == L':' && path[2] == L'\\';
  return drive || path.starts_with(L"\\\\");
}

std::wstring RegisteredOwner() {
  const wchar_t* key = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
  DWORD size = 0;
  if (RegGetValueW(HKEY_LOCAL_MACHINE, key, L"RegisteredOwner", RRF_RT_REG_SZ, nullptr, nullptr,
                   &size) != ERROR_SUCCESS) {
    return {};
  }
  std::wstring owner(size / sizeof(wchar_t), L'\0');
  if (RegGetValueW(HKEY_LOCAL_MACHINE, key, L"RegisteredOwner", RRF_RT_REG_SZ, nullptr,
                   owner.data(), &size) != ERROR_SUCCESS) {
    return {};
  }
  owner.resize(wcsnlen(owner.c_str(), owner.size()));
  return owner;
}

std::wstring UserName() {
  DWORD size = 0;
  GetUserNameW(nullptr, &size);
  if (size == 0) return {};
  std::wstring name(size, L'\0');
  if (!GetUserNameW(name.data(), &size)) return {};
  name.resize(wcsnlen(name.c_str(), name.size()));
  return name;
}

// The user of this process's token, as LookupAccountSid names it.
AccountName TokenAccount() {
  HANDLE rawToken = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &rawToken)) return {};
  UniqueHandle token(rawToken);
  DWORD size = 0;
  GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
  if (size == 0) return {};
  std::vector<BYTE> user(size);
  if (!GetTokenInformation(token.get(), TokenUser, user.data(), size, &size)) return {};
  PSID sid = reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid;
  DWORD nameSize = 0;
  DWORD domainSize = 0;
  SID_NAME_USE use;
  LookupAccountSidW(nullptr, sid, nullptr, &nameSize, nullptr, &domainSize, &use);
  if (nameSize == 0) return {};
  std::wstring name(nameSize, L'\0');
  std::wstring domain(std::max<DWORD>(domainSize, 1), L'\0');
  if (!LookupAccountSidW(nullptr, sid, name.data(), &nameSize, domain.data(), &domainSize, &use)) {
    return {};
  }
  name.resize(wcsnlen(name.c_str(), name.size()));
  domain.resize(wcsnlen(domain.c_str(), domain.size()));
  return {domain, name};
}

}  // namespace

OsVersionRecord Win32SystemInfo::OsVersion() {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;
  OsVersionRecord record;
  if (!GetVersionExA(&info)) return record;
  record.majorVersion = info.dwMajorVersion;
  record.minorVersion = info.dwMinorVersion;
  record.buildNumber = info.dwBuildNumber;
  record.platformId = info.dwPlatformId;
  record.servicePack = AnsiToWide(
      std::string_view(info.szCSDVersion, strnlen(info.szCSDVersion, sizeof info.szCSDVersion)));
  return record;
}

bool Win32SystemInfo::IsUserAnAdmin() { return ::IsUserAnAdmin() != FALSE; }

std::wstring Win32SystemInfo::SpecialFolder(int csidl) {
  ITEMIDLIST* rawList = nullptr;
  HRESULT result = SHGetSpecialFolderLocation(nullptr, csidl, &rawList);
  UniqueIdList list(rawList);
  if (FAILED(result) || !list) return {};
  wchar_t path[MAX_PATH] = {};
  if (!SHGetPathFromIDListW(list.get(), path)) return {};
  // Wine answers a shell-only folder with its "::{class}" parsing name instead of failing.
  if (!IsFileSystemPath(path)) return {};
  return path;
}

std::wstring Win32SystemInfo::Environment(const std::wstring& name) {
  return ReadEnvironmentVariable(name);
}

std::wstring Win32SystemInfo::ProgramDirectory() { return ProgramFolder(); }

std::wstring Win32SystemInfo::OwnerName() {
  std::wstring owner = RegisteredOwner();
  return owner.empty() ? UserName() : owner;
}

std::wstring Win32SystemInfo::RawCommandLine() {
  return std::wstring(ArgumentsAfterProgramName(GetCommandLineW()));
}

AccountName Win32SystemInfo::ProcessAccount() { return TokenAccount(); }

}  // namespace cofrix::platform::win32
