#include "platform/posix/ProgramSearch.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "platform/Text.h"
#include "platform/posix/HostFolder.h"
#include "platform/posix/PathMapping.h"

namespace cofrix::platform::posix {
namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) == 0;
}

bool IsWindowsForm(const std::wstring& word) {
  return word.find(L'\\') != std::wstring::npos || (word.size() >= 2 && word[1] == L':');
}

std::vector<std::string> SearchFolders() {
  std::vector<std::string> folders;
  if (auto own = ProgramHostFolder()) folders.push_back(*own);
  std::string path;
  if (const char* value = getenv("PATH")) {
    path = value;
  } else {
    path.resize(confstr(_CS_PATH, nullptr, 0));
    confstr(_CS_PATH, path.data(), path.size());
    path.resize(path.find('\0'));
  }
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    std::string folder = path.substr(start, end - start);
    // An empty or relative entry ("", ".", "bin") would search the current folder.
    if (!folder.empty() && folder.front() == '/') folders.push_back(std::move(folder));
    start = end + 1;
  }
  return folders;
}

std::optional<std::string> FindInFolder(const std::string& folder, const std::wstring& name) {
  const std::wstring candidates[] = {name, name + L".exe"};
  for (const std::wstring& candidate : candidates) {
    std::string exact = JoinHostPath(folder, WideToUtf8(candidate));
    if (IsExecutableFile(exact)) return exact;
  }
  for (const std::wstring& candidate : candidates) {
    auto match = FindSpelling(folder, candidate);
    if (!match) continue;
    std::string path = JoinHostPath(folder, *match);
    if (IsExecutableFile(path)) return path;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ProgramHostFolder() {
  std::string path(4096, '\0');
  ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0 || static_cast<size_t>(length) >= path.size()) return std::nullopt;
  path.resize(static_cast<size_t>(length));
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::nullopt;
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::optional<std::string> FindProgram(const std::wstring& word) {
  if (word.empty()) return std::nullopt;
  if (word.find_first_of(L"\\/:") != std::wstring::npos) {
    auto host = IsWindowsForm(word) ? ToHostPath(word) : std::optional(WideToUtf8(word));
    if (!host || !IsExecutableFile(*host)) return std::nullopt;
    return host;
  }
  for (const std::string& folder : SearchFolders()) {
    if (auto found = FindInFolder(folder, word)) return found;
  }
  return std::nullopt;
}

std::optional<std::string> ProgramAtPath(const std::wstring& word) {
  std::vector<std::wstring> candidates{word};
  constexpr size_t kExe = 4;
  if (word.size() > kExe && ToUpper(word.substr(word.size() - kExe)) == L".EXE") {
    candidates.push_back(word.substr(0, word.size() - kExe));
  }
  for (const std::wstring& candidate : candidates) {
    const bool drivePath = candidate.size() >= 3 && candidate[1] == L':' &&
                           (candidate[2] == L'\\' || candidate[2] == L'/');
    std::optional<std::string> host;
    if (drivePath) {
      host = ToHostPath(candidate);
    } else if (candidate.starts_with(L'/')) {
      host = WideToUtf8(candidate);
    }
    if (host && IsExecutableFile(*host)) return host;
  }
  return std::nullopt;
}

}  // namespace cofrix::platform::posix
