#include "platform/posix/PathMapping.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/Text.h"
#include "platform/posix/HostFolder.h"

namespace cofrix::platform::posix {
namespace {

struct WindowsPathParts {
  char drive = 0;  // upper case
  std::vector<std::wstring> names;
  bool trailingSeparator = false;
};

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool IsDriveLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

bool IsInvalidInName(wchar_t c) {
  return c < 0x20 || std::wstring_view(L"<>:\"|?*").find(c) != std::wstring_view::npos;
}

// Absolute, without "." and "..", without a trailing slash except for "/" itself.
std::optional<std::string> NormalHostPath(const std::string& path) {
  if (path.empty() || path.front() != '/') return std::nullopt;
  std::string normal = std::filesystem::path(path).lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

// Read on every call, so that a test (or a child's environment) can move a drive.
std::optional<std::string> DriveRoot(char letter) {
  std::string variable = std::string("COFRIX_DRIVE_") + letter;
  const char* value = getenv(variable.c_str());
  if (value != nullptr && *value != '\0') return NormalHostPath(value);
  if (letter == 'C' || letter == 'Z') return std::string("/");
  return std::nullopt;
}

bool Holds(const std::string& root, const std::string& path) {
  if (root == "/") return true;
  return path.compare(0, root.size(), root) == 0 &&
         (path.size() == root.size() || path[root.size()] == '/');
}

// "\Dados" names a folder on the drive of the current folder, as on Windows.
std::optional<char> CurrentDrive() {
  std::error_code error;
  auto current = std::filesystem::current_path(error);
  if (error) return std::nullopt;
  std::wstring windowsPath = ToWindowsPath(current.string());
  if (windowsPath.empty()) return std::nullopt;
  return static_cast<char>(windowsPath.front());
}

// Windows drops a single period at the end of a name, and every trailing period and blank
// of the last name unless a separator follows it.
std::wstring TrimName(std::wstring name, bool last) {
  if (last) {
    while (!name.empty() && (name.back() == L'.' || name.back() == L' ')) name.pop_back();
  } else if (name.size() >= 2 && name.back() == L'.' && name[name.size() - 2] != L'.') {
    name.pop_back();
  }
  return name;
}

// The spelling on disk of a name in a folder, found without regard to case. A folder that
// cannot be listed (a locked one) cannot be searched: there the name is still found in its
// lower-case spelling, the one the program writes its own files in ("desktop.ini").
std::optional<std::string> SpellingIn(const std::string& folder, const std::wstring& name) {
  if (auto match = FindSpelling(folder, name)) return match;
  std::string lower = WideToUtf8(ToLower(name));
  struct stat info;
  if (lstat(JoinHostPath(folder, lower).c_str(), &info) == 0) return lower;
  return std::nullopt;
}

std::optional<WindowsPathParts> ParseWindowsPath(std::wstring_view path) {
  WindowsPathParts parts;
  size_t position = 0;
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    return std::nullopt;  // a network share or a device
  }
  if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == L':') {
    // "C:Dados" is relative to the drive's own current folder, which Linux does not keep.
    if (path.size() == 2 || !IsSeparator(path[2])) return std::nullopt;
    parts.drive = static_cast<char>(path[0] & ~0x20);
    position = 3;
  } else if (!path.empty() && IsSeparator(path[0])) {
    auto drive = CurrentDrive();
    if (!drive) return std::nullopt;
    parts.drive = *drive;
    position = 1;
  } else {
    return std::nullopt;  // the program names absolute paths only
  }

  parts.trailingSeparator = path.size() > position && IsSeparator(path.back());
  while (position < path.size()) {
    size_t end = position;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    std::wstring name(path.substr(position, end - position));
    position = end + 1;
    if (name.empty() || name == L".") continue;
    if (name == L"..") {
      if (!parts.names.empty()) parts.names.pop_back();
      continue;
    }
    name = TrimName(std::move(name), end >= path.size());
    if (name.empty()) continue;
    parts.names.push_back(std::move(name));
  }
  return parts;
}

bool HasInvalidNames(const WindowsPathParts& parts) {
  return std::any_of(parts.names.begin(), parts.names.end(), [](const std::wstring& name) {
    return std::any_of(name.begin(), name.end(), IsInvalidInName);
  });
}

// A path that names no drive and no root is relative to the current folder; one that names
// a drive but no root ("D:Fotos") to the current folder when it is on that drive, else to
// the drive's root: Linux keeps no current folder for each drive.
std::wstring Completed(std::wstring_view path) {
  const bool rooted = !path.empty() && IsSeparator(path[0]);
  const bool drive = path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == L':';
  if (rooted || (drive && path.size() > 2 && IsSeparator(path[2]))) return std::wstring(path);
  std::error_code error;
  const std::wstring current = ToWindowsPath(std::filesystem::current_path(error).string());
  if (!drive) return current.empty() ? std::wstring(path) : current + L"\\" + std::wstring(path);
  const std::wstring rest(path.substr(2));
  if (!current.empty() && (current[0] & ~0x20) == (path[0] & ~0x20)) return current + L"\\" + rest;
  return std::wstring(path.substr(0, 2)) + L"\\" + rest;
}

std::optional<std::string> MapPath(const std::wstring& windowsPath, bool lastAsSpelled) {
  auto parts = ParseWindowsPath(windowsPath);
  if (!parts || HasInvalidNames(*parts)) return std::nullopt;
  auto root = DriveRoot(parts->drive);
  if (!root) return std::nullopt;

  // Most paths exist exactly as spelled, or all but their last name does: one lookup each
  // instead of one per name.
  std::string parent = *root;
  for (size_t index = 0; index + 1 < parts->names.size(); ++index) {
    parent = JoinHostPath(parent, WideToUtf8(parts->names[index]));
  }
  if (!parts->names.empty()) {
    const std::wstring& last = parts->names.back();
    std::string host = JoinHostPath(parent, WideToUtf8(last));
    struct stat info;
    bool found = lstat(host.c_str(), &info) == 0;
    if (!found && lstat(parent.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
      if (!lastAsSpelled) {
        if (auto match = SpellingIn(parent, last)) host = JoinHostPath(parent, *match);
      }
      found = true;
    }
    if (found) {
      if (parts->trailingSeparator && host.back() != '/') host += '/';
      return host;
    }
  }

  std::string host = *root;
  bool folderExists = true;  // names below a missing folder cannot be looked up
  for (size_t index = 0; index < parts->names.size(); ++index) {
    const std::wstring& name = parts->names[index];
    std::string exact = JoinHostPath(host, WideToUtf8(name));
    bool lookUp = folderExists && !(lastAsSpelled && index + 1 == parts->names.size());
    struct stat info;
    if (lookUp && lstat(exact.c_str(), &info) != 0) {
      if (auto match = SpellingIn(host, name)) {
        host = JoinHostPath(host, *match);
        continue;
      }
      folderExists = false;
    }
    host = std::move(exact);
  }
  if (parts->trailingSeparator && host.back() != '/') host += '/';
  return host;
}

}  // namespace

std::optional<std::string> ToHostPath(const std::wstring& windowsPath) {
  return MapPath(windowsPath, false);
}

std::optional<std::string> ToHostPathAsSpelled(const std::wstring& windowsPath) {
  return MapPath(windowsPath, true);
}

std::wstring FullWindowsPath(std::wstring_view path) {
  const auto parts = ParseWindowsPath(Completed(path));
  if (!parts) return std::wstring(path);
  std::wstring full{static_cast<wchar_t>(parts->drive), L':', L'\\'};
  for (size_t index = 0; index < parts->names.size(); ++index) {
    if (index > 0) full += L'\\';
    full += parts->names[index];
  }
  if (parts->trailingSeparator && !parts->names.empty()) full += L'\\';
  return full;
}

bool HasInvalidName(std::wstring_view windowsPath) {
  return std::any_of(windowsPath.begin(), windowsPath.end(),
                     [](wchar_t c) { return c != L':' && IsInvalidInName(c); });
}

std::wstring ToWindowsPath(const std::string& hostPath) {
  auto path = NormalHostPath(hostPath);
  if (!path) return {};
  char drive = 0;
  std::string driveRoot;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    auto root = DriveRoot(letter);
    if (!root || !Holds(*root, *path)) continue;
    if (drive == 0 || root->size() > driveRoot.size()) {
      drive = letter;
      driveRoot = *root;
    }
  }
  if (drive == 0) return {};
  size_t restStart = driveRoot == "/" ? 1 : driveRoot.size() + 1;
  std::string rest = path->substr(std::min(path->size(), restStart));
  for (char& c : rest) {
    if (c == '/') c = '\\';
  }
  return std::wstring{static_cast<wchar_t>(drive), L':', L'\\'} + Utf8ToWide(rest);
}

}  // namespace cofrix::platform::posix
