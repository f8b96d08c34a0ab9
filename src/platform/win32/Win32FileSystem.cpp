#include "platform/win32/Win32FileSystem.h"

#include <windows.h>
// After windows.h, which it needs.
#include <winternl.h>

#include <algorithm>
#include <array>

#include "platform/Crypto.h"
#include "platform/Text.h"
#include "platform/win32/AnsiPath.h"
#include "platform/win32/FinalPath.h"
#include "platform/win32/HeldFolders.h"
#include "platform/win32/PrivateFolderSecurity.h"
#include "platform/win32/UniqueHandle.h"

namespace cofrix::platform::win32 {
namespace {

// ReadFile and WriteFile move at most a DWORD at a time.
constexpr DWORD kChunk = 1 << 20;

uint32_t ResultOf(BOOL ok) { return ok ? error::kSuccess : GetLastError(); }

// What is left of the file from its current position; 0 when that cannot be told.
size_t LengthLeft(HANDLE file) {
  LARGE_INTEGER size{};
  LARGE_INTEGER position{};
  if (!GetFileSizeEx(file, &size) || !SetFilePointerEx(file, {}, &position, FILE_CURRENT)) return 0;
  return size.QuadPart > position.QuadPart ? static_cast<size_t>(size.QuadPart - position.QuadPart) : 0;
}

// Reads from the file's current position to its end, into room made once for what is left
// of it: a large file is neither copied nor cleared again as it comes in. What a file that
// grows meanwhile has past that is added as it comes.
std::optional<std::string> ReadRest(HANDLE file) {
  std::string bytes(LengthLeft(file), '\0');
  size_t used = 0;
  while (used < bytes.size()) {
    const DWORD wanted = static_cast<DWORD>(std::min<size_t>(bytes.size() - used, kChunk));
    DWORD read = 0;
    if (!ReadFile(file, bytes.data() + used, wanted, &read, nullptr)) return std::nullopt;
    if (read == 0) break;
    used += read;
  }
  bytes.resize(used);
  std::array<char, 1 << 16> more;
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(file, more.data(), static_cast<DWORD>(more.size()), &read, nullptr)) return std::nullopt;
    if (read == 0) return bytes;
    bytes.append(more.data(), read);
  }
}

bool WriteWhole(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD size = static_cast<DWORD>(std::min<size_t>(bytes.size(), kChunk));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), size, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

class Win32HeldFile final : public HeldFile {
 public:
  explicit Win32HeldFile(UniqueHandle handle) : handle_(std::move(handle)) {}

  std::optional<std::string> ReadAll() override {
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(handle_.get(), start, nullptr, FILE_BEGIN)) return std::nullopt;
    return ReadRest(handle_.get());
  }

  std::optional<std::wstring> HeldPath() override { return FinalPathOf(handle_.get()); }

 private:
  UniqueHandle handle_;
};

// The folder's handle shares reading and writing but not deletion: its files can be made
// and changed by the program, while the folder itself cannot be renamed or removed.
class Win32PrivateFolder final : public PrivateFolder {
 public:
  Win32PrivateFolder(std::wstring path, UniqueHandle handle)
      : path_(std::move(path)), handle_(std::move(handle)) {}
  const std::wstring& path() const override { return path_; }

 private:
  std::wstring path_;
  UniqueHandle handle_;
};

// The native name of a Win32 path: a drive path or a UNC path, in full.
std::optional<std::wstring> NativePath(const std::wstring& path) {
  DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return std::nullopt;
  std::wstring full(size, L'\0');
  size = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  if (size == 0 || size >= full.size()) return std::nullopt;
  full.resize(size);
  if (full.starts_with(L"\\\\?\\")) return L"\\??\\" + full.substr(4);
  if (full.starts_with(L"\\\\")) return L"\\??\\UNC\\" + full.substr(2);
  return L"\\??\\" + full;
}

std::wstring RandomFolderName() {
  std::array<uint8_t, 6> random{};
  if (!RandomBytes(random)) return {};
  std::wstring name = L"Cofrix-";
  for (uint8_t byte : random) {
    name += L"0123456789abcdef"[byte >> 4];
    name += L"0123456789abcdef"[byte & 0xF];
  }
  return name;
}

// Creates the folder and opens it in one step, with its security from the start: there is
// no moment in which another program could put a folder of its own in its place.
std::optional<UniqueHandle> CreateAndOpenFolder(const std::wstring& path,
                                                PrivateFolderSecurity& security,
                                                bool& nameTaken) {
  std::optional<std::wstring> native = NativePath(path);
  nameTaken = false;
  if (!native || native->size() * sizeof(wchar_t) > 0xFFFE) return std::nullopt;
  UNICODE_STRING name;
  name.Buffer = native->data();
  name.Length = static_cast<USHORT>(native->size() * sizeof(wchar_t));
  name.MaximumLength = name.Length;
  OBJECT_ATTRIBUTES attributes;
  InitializeObjectAttributes(&attributes, &name, OBJ_CASE_INSENSITIVE, nullptr,
                             security.Descriptor());
  IO_STATUS_BLOCK status{};
  HANDLE folder = nullptr;
  const NTSTATUS result = NtCreateFile(
      &folder, FILE_LIST_DIRECTORY | SYNCHRONIZE, &attributes, &status, nullptr,
      FILE_ATTRIBUTE_NORMAL, FILE_SHARE_READ | FILE_SHARE_WRITE, FILE_CREATE,
      FILE_DIRECTORY_FILE | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
  if (result < 0) {
    nameTaken = RtlNtStatusToDosError(result) == ERROR_ALREADY_EXISTS;
    return std::nullopt;
  }
  return UniqueHandle(folder);
}

}  // namespace

// Every path goes through the final path of a held folder that holds it (RouteThroughHeld),
// so that a link above it that was pointed elsewhere is not followed.

bool Win32FileSystem::Exists(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  return GetFileAttributesExW(RouteThroughHeld(path).c_str(), GetFileExInfoStandard, &data) != 0;
}

uint32_t Win32FileSystem::Move(const std::wstring& from, const std::wstring& to) {
  if (auto result = MoveHeldFolder(from, to)) return *result;
  return ResultOf(MoveFileW(RouteThroughHeld(from).c_str(), RouteThroughHeld(to).c_str()));
}

std::optional<uint32_t> Win32FileSystem::GetAttributes(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(RouteThroughHeld(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  return attributes;
}

bool Win32FileSystem::SetAttributes(const std::wstring& path, uint32_t attributes) {
  return SetFileAttributesW(RouteThroughHeld(path).c_str(), attributes) != 0;
}

uint32_t Win32FileSystem::CreateFolder(const std::wstring& path) {
  return ResultOf(CreateDirectoryW(RouteThroughHeld(path).c_str(), nullptr));
}

bool Win32FileSystem::RemoveFolder(const std::wstring& path) {
  return RemoveDirectoryW(RouteThroughHeld(path).c_str()) != 0;
}

bool Win32FileSystem::RemoveFile(const std::wstring& path) {
  return DeleteFileW(RouteThroughHeld(path).c_str()) != 0;
}

Listing Win32FileSystem::Find(const std::wstring& pattern) {
  Listing listing;
  WIN32_FIND_DATAW data;
  // The standard information level: the basic one does not exist before Windows 7.
  FindHandle search(FindFirstFileExW(RouteThroughHeld(pattern).c_str(), FindExInfoStandard, &data,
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
  UniqueHandle file(CreateFileW(RouteThroughHeld(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return std::nullopt;
  return ReadRest(file.get());
}

bool Win32FileSystem::WriteAll(const std::wstring& path, std::string_view bytes) {
  // Opened rather than created anew and cut after writing: creating over an existing hidden
  // or system file (a folder's desktop.ini) is refused, and its attributes must survive.
  UniqueHandle file(CreateFileW(RouteThroughHeld(path).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file || !WriteWhole(file.get(), bytes)) return false;
  return SetEndOfFile(file.get()) != 0;
}

bool Win32FileSystem::WriteNewFile(const std::wstring& path, std::string_view bytes) {
  // CREATE_NEW refuses any entry of that name, a reparse point included, without following it.
  UniqueHandle file(CreateFileW(RouteThroughHeld(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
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
  if (!written) DeleteFileW(RouteThroughHeld(path).c_str());
  return written;
}

std::string Win32FileSystem::ReadProfileString(const std::wstring& file,
                                               const std::string& section,
                                               const std::string& key) {
  // A file whose name the code page cannot hold exactly is not one the function can read.
  const std::optional<std::string> ansiFile = AnsiPath(RouteThroughHeld(file));
  if (!ansiFile) return {};
  char buffer[255] = {};
  DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), "", buffer,
                                          sizeof(buffer), ansiFile->c_str());
  return std::string(buffer, length);
}

std::unique_ptr<HeldFile> Win32FileSystem::HoldAgainstChanges(const std::wstring& path) {
  UniqueHandle file(CreateFileW(RouteThroughHeld(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return nullptr;
  return std::make_unique<Win32HeldFile>(std::move(file));
}

// The handle that writes is the one that holds: the file is never open to another writer.
// It keeps its write access, which the command interpreter allows for when it reads a batch
// file.
std::unique_ptr<HeldFile> Win32FileSystem::CreateNewHeld(const std::wstring& path,
                                                         std::string_view bytes) {
  UniqueHandle file(CreateFileW(RouteThroughHeld(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return nullptr;
  if (!WriteWhole(file.get(), bytes)) {
    file.reset();
    DeleteFileW(RouteThroughHeld(path).c_str());
    return nullptr;
  }
  return std::make_unique<Win32HeldFile>(std::move(file));
}

FolderHold Win32FileSystem::HoldFolder(const std::wstring& path) { return HoldFolderAt(path); }

std::unique_ptr<PrivateFolder> Win32FileSystem::CreatePrivateFolder(const std::wstring& parent) {
  PrivateFolderSecurity security;
  if (!security.IsValid()) return nullptr;
  // A random name is taken only by chance, or by someone who tries to block the download:
  // a few tries are enough for the one and give up on the other.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const std::wstring name = RandomFolderName();
    if (name.empty()) return nullptr;
    const std::wstring within = RouteThroughHeld(parent);
    const std::wstring path =
        (within.ends_with(L'\\') ? within.substr(0, within.size() - 1) : within) + L"\\" + name;
    bool nameTaken = false;
    if (std::optional<UniqueHandle> folder = CreateAndOpenFolder(path, security, nameTaken)) {
      return std::make_unique<Win32PrivateFolder>(path, std::move(*folder));
    }
    if (!nameTaken) return nullptr;
  }
  return nullptr;
}

}  // namespace cofrix::platform::win32
