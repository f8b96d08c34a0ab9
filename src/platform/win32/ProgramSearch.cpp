#include "platform/win32/ProgramSearch.h"

#include <windows.h>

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

std::optional<std::wstring> ProgramAt(const std::wstring& word) {
  if (!IsAbsolute(word)) return std::nullopt;
  return FindWithExtensions(word);
}

}  // namespace cofrix::platform::win32
