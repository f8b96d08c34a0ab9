#include "platform/HostFiles.h"

#include <windows.h>

#include <algorithm>

#include "platform/Text.h"
#include "platform/win32/UniqueHandle.h"

namespace cofrix::platform {
namespace {

bool WriteWhole(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD size = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1 << 20));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), size, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

}  // namespace

std::optional<std::string> ReadHostFile(const std::wstring& path) {
  win32::UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return std::nullopt;
  std::string bytes;
  char buffer[1 << 16];
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr)) return std::nullopt;
    if (read == 0) return bytes;
    bytes.append(buffer, read);
  }
}

bool AppendToHostFile(const std::wstring& path, std::string_view bytes) {
  // Appending only: whatever is already there stays, and a reader may follow along.
  win32::UniqueHandle file(CreateFileW(path.c_str(), FILE_APPEND_DATA,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
  return file && WriteWhole(file.get(), bytes);
}

void WriteStandardError(const std::wstring& line) {
  // A program started from a window has no standard error unless its starter gave one.
  HANDLE stream = GetStdHandle(STD_ERROR_HANDLE);
  if (stream == nullptr || stream == INVALID_HANDLE_VALUE) return;
  WriteWhole(stream, WideToUtf8(line) + "\n");
}

}  // namespace cofrix::platform
