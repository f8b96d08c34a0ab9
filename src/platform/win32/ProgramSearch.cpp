#include "platform/win32/ProgramSearch.h"

#include <windows.h>

#include "platform/win32/EnvironmentVariable.h"
#include "platform/win32/KnownFolders.h"

namespace cofrix::platform::win32 {
namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }
bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool IsAbsolute(std::wstring_view path) {
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) return true;
  bool letter = path.size() >= 3 &&
                ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'));
  return letter && path[1] == L':' && IsSeparator(path[2]);
}

bool HasPath(std::wstring_view word) {
  return word.find_first_of(L"\\/:") != std::wstring_view::npos;
}

bool HasExtension(std::wstring_view word) {
  size_t start = word.find_last_of(L"\\/:");
  start = start == std::wstring_view::npos ? 0 : start + 1;
  return word.find(L'.', start) != std::wstring_view::npos;
}

bool IsFile(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<std::wstring> FindWithExtensions(const std::wstring& path) {
  if (HasExtension(path)) {
    if (IsFile(path)) return path;
    return std::nullopt;
  }
  for (const wchar_t* extension : {L".exe", L".com"}) {
    std::wstring candidate = path + extension;
    if (IsFile(candidate)) return candidate;
  }
  return std::nullopt;
}

std::wstring Join(const std::wstring& folder, const std::wstring& name) {
  if (!folder.empty() && IsSeparator(folder.back())) return folder + name;
  return folder + L"\\" + name;
}

}  // namespace

std::wstring ProgramWord(std::wstring_view commandLine) {
  size_t start = 0;
  while (start < commandLine.size() && IsBlank(commandLine[start])) ++start;
  commandLine.remove_prefix(start);
  if (!commandLine.empty() && commandLine.front() == L'"') {
    commandLine.remove_prefix(1);
    return std::wstring(commandLine.substr(0, commandLine.find(L'"')));
  }
  size_t end = 0;
  while (end < commandLine.size() && !IsBlank(commandLine[end])) ++end;
  return std::wstring(commandLine.substr(0, end));
}

std::vector<std::wstring> SearchFolders() {
  std::vector<std::wstring> folders = {ProgramFolder(), SystemFolder(), WindowsFolder()};
  std::wstring path = ReadEnvironmentVariable(L"PATH");
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(L';', start);
    if (end == std::wstring::npos) end = path.size();
    std::wstring folder = path.substr(start, end - start);
    if (folder.size() >= 2 && folder.front() == L'"' && folder.back() == L'"') {
      folder = folder.substr(1, folder.size() - 2);
    }
    // A relative entry ("." or "bin") would bring the current folder back into the search.
    if (IsAbsolute(folder)) folders.push_back(std::move(folder));
    start = end + 1;
  }
  return folders;
}

std::optional<std::wstring> FindProgram(const std::wstring& word,
                                        const std::vector<std::wstring>& folders) {
  if (word.empty()) return std::nullopt;
  if (HasPath(word)) {
    if (!IsAbsolute(word)) return std::nullopt;
    return FindWithExtensions(word);
  }
  for (const std::wstring& folder : folders) {
    if (folder.empty()) continue;
    if (auto found = FindWithExtensions(Join(folder, word))) return found;
  }
  return std::nullopt;
}

}  // namespace cofrix::platform::win32
