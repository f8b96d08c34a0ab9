#include "platform/win32/Win32FileSystem.h"

#include <windows.h>

#include <algorithm>

#include "platform/Text.h"
#include "platform/win32/UniqueHandle.h"

namespace cofrix::platform::win32 {
namespace {

// ReadFile and WriteFile move at most a DWORD at a time.
constexpr DWORD kChunk = 1 << 20;

uint32_t ResultOf(BOOL ok) { return ok ? error::kSuccess : GetLastError(); }

class Win32HeldFile final : public HeldFile {
 public:
  explicit Win32HeldFile(UniqueHandle handle) : handle_(std::move(handle)) {}

 private:
  UniqueHandle handle_;
};

}  // namespace

bool Win32FileSystem::Exists(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  return GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) != 0;
}

uint32_t Win32FileSystem::Move(const std::wstring& from, const std::wstring& to) {
  return ResultOf(MoveFileW(from.c_str(), to.c_str()));
}

std::optional<uint32_t> Win32FileSystem::GetAttributes(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  return attributes;
}

bool Win32FileSystem::SetAttributes(const std::wstring& path, uint32_t attributes) {
  return SetFileAttributesW(path.c_str(), attributes) != 0;
}

uint32_t Win32FileSystem::CreateFolder(const std::wstring& path) {
  return ResultOf(CreateDirectoryW(path.c_str(), nullptr));
}

bool Win32FileSystem::RemoveFolder(const std::wstring& path) {
  return RemoveDirectoryW(path.c_str()) != 0;
}

bool Win32FileSystem::RemoveFile(const std::wstring& path) {
  return DeleteFileW(path.c_str()) != 0;
}

Listing Win32FileSystem::Find(const std::wstring& pattern) {
  Listing listing;
  WIN32_FIND_DATAW data;
  // The standard information level: the basic one does not exist before Windows 7.
  FindHandle search(FindFirstFileExW(pattern.c_str(), FindExInfoStandard, &data,
                                     FindExSearchNameMatch, nullptr, 0));
  if (!search) {
    listing.error = GetLastError();
    return listing;
  }
  do {
    std::wstring name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    listing.entries.push_back({std::move(name), data.dwFileAttributes});
  } while (FindNextFileW(search.get(), &data));
  return listing;
}

std::optional<std::string> Win32FileSystem::ReadAll(const std::wstring& path) {
  UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return std::nullopt;
  std::string bytes;
  for (;;) {
    size_t used = bytes.size();
    bytes.resize(used + kChunk);
    DWORD read = 0;
    if (!ReadFile(file.get(), bytes.data() + used, kChunk, &read, nullptr)) return std::nullopt;
    bytes.resize(used + read);
    if (read == 0) return bytes;
  }
}

bool Win32FileSystem::WriteAll(const std::wstring& path, std::string_view bytes) {
  // Opened rather than created anew and cut after writing: creating over an existing hidden
  // or system file (a folder's desktop.ini) is refused, and its attributes must survive.
  UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  while (!bytes.empty()) {
    DWORD size = static_cast<DWORD>(std::min<size_t>(bytes.size(), kChunk));
    DWORD written = 0;
    if (!WriteFile(file.get(), bytes.data(), size, &written, nullptr) || written == 0) {
      return false;
    }
    bytes.remove_prefix(written);
  }
  return SetEndOfFile(file.get()) != 0;
}

bool Win32FileSystem::WriteNewFile(const std::wstring& path, std::string_view bytes) {
  // CREATE_NEW refuses any entry of that name, a reparse point included, without following it.
  UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  bool written = true;
  while (written && !bytes.empty()) {
    DWORD size = static_cast<DWORD>(std::min<size_t>(bytes.size(), kChunk));
    DWORD count = 0;
    written = WriteFile(file.get(), bytes.data(), size, &count, nullptr) && count != 0;
    bytes.remove_prefix(count);
  }
  file.reset();
  if (!written) DeleteFileW(path.c_str());
  return written;
}

std::string Win32FileSystem::ReadProfileString(const std::wstring& file,
                                               const std::string& section,
                                               const std::string& key) {
  char buffer[255] = {};
  DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), "", buffer,
                                          sizeof(buffer), WideToAnsi(file).c_str());
  return std::string(buffer, length);
}

std::unique_ptr<HeldFile> Win32FileSystem::HoldAgainstChanges(const std::wstring& path) {
  UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return nullptr;
  return std::make_unique<Win32HeldFile>(std::move(file));
}

}  // namespace cofrix::platform::win32
