#include "platform/posix/PosixSystemInfo.h"

#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/Text.h"
#include "platform/posix/PathMapping.h"
#include "platform/posix/ProgramSearch.h"
#include "platform/posix/XdgFolders.h"

namespace cofrix::platform::posix {
namespace {

std::vector<std::string>& SavedArguments() {
  static std::vector<std::string> arguments;
  return arguments;
}

// The Linux folders that stand for the shell's special folders. The shared (all-users)
// desktop, documents, pictures, templates, favourites and administrative tools have no
// Linux counterpart and stay empty, as a folder the shell cannot name does on Windows.
std::optional<std::string> HostSpecialFolder(int csidl) {
  switch (csidl) {
    case 0x05:  // CSIDL_PERSONAL
      return UserDirectory("DOCUMENTS", "Documents");
    case 0x0D:  // CSIDL_MYMUSIC
      return UserDirectory("MUSIC", "Music");
    case 0x0E:  // CSIDL_MYVIDEO
      return UserDirectory("VIDEOS", "Videos");
    case 0x10:  // CSIDL_DESKTOPDIRECTORY
      return UserDirectory("DESKTOP", "Desktop");
    case 0x15:  // CSIDL_TEMPLATES
      return UserDirectory("TEMPLATES", "Templates");
    case 0x27:  // CSIDL_MYPICTURES
      return UserDirectory("PICTURES", "Pictures");
    case 0x28:  // CSIDL_PROFILE
      return HomeFolder();
    case 0x1A:  // CSIDL_APPDATA
      return ConfigHome();
    case 0x1C:  // CSIDL_LOCAL_APPDATA
      return DataHome();
    case 0x02:  // CSIDL_PROGRAMS: the user's menu entries
    case 0x0B:  // CSIDL_STARTMENU
      return DataHome() + "/applications";
    case 0x16:  // CSIDL_COMMON_STARTMENU: everyone's menu entries
    case 0x17:  // CSIDL_COMMON_PROGRAMS
      return std::string("/usr/share/applications");
    case 0x18:  // CSIDL_COMMON_STARTUP: what every session starts
      return std::string("/etc/xdg/autostart");
    case 0x23:  // CSIDL_COMMON_APPDATA: programs' data for every user
      return std::string("/var/lib");
    case 0x26:  // CSIDL_PROGRAM_FILES
      return std::string("/usr");
    case 0x2B:  // CSIDL_PROGRAM_FILES_COMMON
      return std::string("/usr/share");
    default:
      return std::nullopt;
  }
}

bool IsFolder(const std::string& hostPath) {
  struct stat info;
  return stat(hostPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A variable's name against the upper-case form of the one wanted. An ASCII name is
// compared as it is: every program start looks up a few variables among dozens.
bool IsNamed(std::string_view variable, const std::wstring& wantedUpper) {
  const bool ascii = std::all_of(variable.begin(), variable.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (!ascii) return ToUpper(Utf8ToWide(variable)) == wantedUpper;
  return AsciiUpperEquals(variable, wantedUpper);
}

std::optional<std::wstring> SetVariable(const std::wstring& name) {
  std::string utf8Name = WideToUtf8(name);
  if (const char* value = getenv(utf8Name.c_str())) return Utf8ToWide(value);
  std::wstring wanted = ToUpper(name);
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string_view text = *entry;
    size_t equals = text.find('=');
    if (equals == std::string_view::npos) continue;
    if (IsNamed(text.substr(0, equals), wanted)) {
      return Utf8ToWide(text.substr(equals + 1));
    }
  }
  return std::nullopt;
}

std::string LoginName() {
  if (passwd* account = getpwuid(geteuid()); account != nullptr && account->pw_name != nullptr) {
    return account->pw_name;
  }
  for (const char* name : {"LOGNAME", "USER"}) {
    if (const char* value = getenv(name)) return value;
  }
  return {};
}

// The short host name, as the NetBIOS name of a Windows machine is.
std::string HostName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  std::string host = name;
  return host.substr(0, host.find('.'));
}

std::wstring WithDriveFormPath(const std::wstring& line) {
  std::wstring verb = line.substr(0, 3);
  if (verb != L"(P)" && verb != L"(D)" && verb != L"(A)") return line;
  bool quoted = line.size() > 3 && line[3] == L'"';
  size_t start = quoted ? 4 : 3;
  if (start >= line.size() || line[start] != L'/') return line;
  size_t end = quoted ? line.find(L'"', start) : std::wstring::npos;
  if (end == std::wstring::npos) end = line.size();
  std::wstring path = ToWindowsPath(WideToUtf8(line.substr(start, end - start)));
  if (path.empty()) return line;
  return line.substr(0, start) + path + line.substr(end);
}

}  // namespace

void SetCommandLine(int argc, char** argv) {
  SavedArguments().assign(argv + (argc > 0 ? 1 : 0), argv + argc);
}

OsVersionRecord PosixSystemInfo::OsVersion() {
  // Windows 7 with Service Pack 1: the version the program was made for, and one that
  // takes the version-6 roads (the protected-folder suffix, the UAC line of the report).
  return OsVersionRecord{6, 1, 7601, 2, L"Service Pack 1"};
}

bool PosixSystemInfo::IsUserAnAdmin() { return geteuid() == 0; }

std::wstring PosixSystemInfo::SpecialFolder(int csidl) {
  constexpr int kWindows = 0x24;
  constexpr int kSystem = 0x25;
  if (csidl == kWindows || csidl == kSystem) {
    // Linux has no Windows folder; one named by the Windir variable stands for it.
    std::wstring windows = Environment(L"Windir");
    if (windows.empty()) return {};
    std::wstring folder = csidl == kWindows ? windows : windows + L"\\system32";
    auto host = ToHostPath(folder);
    return host && IsFolder(*host) ? folder : std::wstring();
  }
  auto host = HostSpecialFolder(csidl);
  if (!host || !IsFolder(*host)) return {};
  return ToWindowsPath(*host);
}

std::wstring PosixSystemInfo::Environment(const std::wstring& name) {
  if (auto value = SetVariable(name)) return *value;
  std::wstring upper = ToUpper(name);
  if (upper == L"TEMP" || upper == L"TMP") {
    const char* temporary = getenv("TMPDIR");
    return ToWindowsPath(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp");
  }
  if (upper == L"USERPROFILE") return ToWindowsPath(HomeFolder());
  if (upper == L"USERNAME") return Utf8ToWide(LoginName());
  if (upper == L"USERDOMAIN") return ToUpper(Utf8ToWide(HostName()));
  return {};
}

std::wstring PosixSystemInfo::ProgramDirectory() {
  auto folder = ProgramHostFolder();
  return folder ? ToWindowsPath(*folder) : std::wstring();
}

std::wstring PosixSystemInfo::OwnerName() { return Utf8ToWide(LoginName()); }

AccountName PosixSystemInfo::ProcessAccount() {
  const passwd* account = getpwuid(geteuid());
  const bool named = account != nullptr && account->pw_name != nullptr;
  return {ToUpper(Utf8ToWide(HostName())), Utf8ToWide(named ? account->pw_name : "")};
}

std::wstring PosixSystemInfo::RawCommandLine() {
  std::string line;
  for (const std::string& argument : SavedArguments()) {
    if (&argument != &SavedArguments().front()) line += ' ';
    line += argument;
  }
  return WithDriveFormPath(Utf8ToWide(line));
}

}  // namespace cofrix::platform::posix
