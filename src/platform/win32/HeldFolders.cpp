#include "platform/win32/HeldFolders.h"

#include <windows.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/win32/UniqueHandle.h"

namespace cofrix::platform::win32 {
namespace {

struct FileIdentity {
  DWORD volume = 0;
  DWORD high = 0;
  DWORD low = 0;
  bool operator==(const FileIdentity&) const = default;
};

class Win32HeldFolder;

struct HeldTable {
  std::mutex mutex;
  std::vector<Win32HeldFolder*> folders;
};

HeldTable& Table() {
  static HeldTable table;
  return table;
}

bool SamePath(const std::wstring& left, const std::wstring& right) {
  return CompareStringOrdinal(left.c_str(), static_cast<int>(left.size()), right.c_str(),
                              static_cast<int>(right.size()), TRUE) == CSTR_EQUAL;
}

struct Opened {
  UniqueHandle handle;
  std::optional<FileIdentity> identity;  // unknown for a folder taken by name
  std::wstring finalPath;
  uint32_t error = error::kSuccess;
};

// The path the system resolved for the handle, in the form other calls take: "C:\..." for
// a drive, "\\server\share\..." for a share.
std::wstring FinalPathOf(HANDLE handle) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetFinalPathNameByHandleW(handle, path.data(),
                                                   static_cast<DWORD>(path.size()), 0);
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(length);
  }
  if (path.starts_with(L"\\\\?\\UNC\\")) return L"\\\\" + path.substr(8);
  if (path.starts_with(L"\\\\?\\")) return path.substr(4);
  return path;
}

// The given path is at or below the held one, compared without regard to case.
bool IsAtOrBelow(const std::wstring& path, const std::wstring& held) {
  if (path.size() < held.size() || !SamePath(path.substr(0, held.size()), held)) return false;
  return path.size() == held.size() || path[held.size()] == L'\\';
}

HANDLE OpenForHold(const std::wstring& path, DWORD access) {
  return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                     nullptr);
}

// Why a folder with these attributes, read without following a link, cannot be held.
uint32_t RefusalFor(DWORD attributes) {
  if (attributes == INVALID_FILE_ATTRIBUTES) return GetLastError();
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return error::kStoppedOnLink;
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return error::kDirectory;
  return error::kSuccess;
}

// A folder that denies its attributes to this user is held with no access at all: the hold
// is its share mode, and its kind is then read by path, which the hold keeps naming it.
// Wine opens nothing of a folder that denies its owner everything, not even with no access
// as Windows does: there the folder is taken by name once its own entry says it is a
// folder, with nothing pinning it and no identity known.
Opened OpenWithoutFollowing(const std::wstring& path) {
  Opened opened;
  opened.handle.reset(OpenForHold(path, FILE_READ_ATTRIBUTES | SYNCHRONIZE));
  if (!opened.handle && GetLastError() == ERROR_ACCESS_DENIED) {
    opened.handle.reset(OpenForHold(path, 0));
  }
  if (!opened.handle) {
    opened.error = GetLastError();
    if (opened.error == ERROR_ACCESS_DENIED) {
      opened.error = RefusalFor(GetFileAttributesW(path.c_str()));
      if (opened.error == error::kSuccess) opened.finalPath = path;
    }
    return opened;
  }
  BY_HANDLE_FILE_INFORMATION information{};
  DWORD attributes = INVALID_FILE_ATTRIBUTES;
  if (GetFileInformationByHandle(opened.handle.get(), &information)) {
    attributes = information.dwFileAttributes;
    opened.identity = FileIdentity{information.dwVolumeSerialNumber, information.nFileIndexHigh,
                                   information.nFileIndexLow};
  } else {
    attributes = GetFileAttributesW(path.c_str());
  }
  opened.error = RefusalFor(attributes);
  if (opened.error != error::kSuccess) {
    opened.handle.reset();
    return opened;
  }
  opened.finalPath = FinalPathOf(opened.handle.get());
  if (opened.finalPath.empty()) opened.finalPath = path;
  return opened;
}

class Win32HeldFolder final : public HeldFolder {
 public:
  Win32HeldFolder(std::wstring path, Opened opened)
      : path_(std::move(path)),
        finalPath_(std::move(opened.finalPath)),
        handle_(std::move(opened.handle)),
        identity_(opened.identity) {
    HeldTable& table = Table();
    std::lock_guard lock(table.mutex);
    table.folders.push_back(this);
  }
  ~Win32HeldFolder() override {
    HeldTable& table = Table();
    std::lock_guard lock(table.mutex);
    std::erase(table.folders, this);
  }

  const std::wstring& path() const { return path_; }
  const std::wstring& finalPath() const { return finalPath_; }

  // The folder is let go for the rename, which its own handle would refuse, and taken again
  // at the new name only when that is still the folder.
  uint32_t MoveTo(const std::wstring& to, const std::wstring& routedTo) {
    handle_.reset();
    if (!MoveFileW(finalPath_.c_str(), routedTo.c_str())) {
      const uint32_t failure = GetLastError();
      Retake(finalPath_);
      return failure;
    }
    Opened opened = OpenWithoutFollowing(routedTo);
    if (opened.error != error::kSuccess || !IsStillTheFolder(opened)) {
      // Another program put something at the folder's name while it was let go.
      MoveFileW(routedTo.c_str(), finalPath_.c_str());
      Retake(finalPath_);
      return error::kAccessDenied;
    }
    handle_ = std::move(opened.handle);
    if (!identity_) identity_ = opened.identity;
    path_ = to;
    finalPath_ = std::move(opened.finalPath);
    return error::kSuccess;
  }

 private:
  // A folder taken by name has no identity to compare.
  bool IsStillTheFolder(const Opened& opened) const {
    return !identity_ || opened.identity == identity_;
  }

  void Retake(const std::wstring& path) {
    Opened opened = OpenWithoutFollowing(path);
    if (opened.error == error::kSuccess && IsStillTheFolder(opened)) {
      handle_ = std::move(opened.handle);
    }
  }

  std::wstring path_;
  std::wstring finalPath_;
  UniqueHandle handle_;
  std::optional<FileIdentity> identity_;
};

}  // namespace

std::wstring RouteThroughHeld(const std::wstring& path) {
  HeldTable& table = Table();
  std::lock_guard lock(table.mutex);
  const Win32HeldFolder* innermost = nullptr;
  for (const Win32HeldFolder* folder : table.folders) {
    if (IsAtOrBelow(path, folder->path()) &&
        (!innermost || folder->path().size() > innermost->path().size())) {
      innermost = folder;
    }
  }
  if (!innermost) return path;
  return innermost->finalPath() + path.substr(innermost->path().size());
}

FolderHold HoldFolderAt(const std::wstring& path) {
  Opened opened = OpenWithoutFollowing(RouteThroughHeld(path));
  if (opened.error != error::kSuccess) return {nullptr, opened.error};
  return {std::make_unique<Win32HeldFolder>(path, std::move(opened)), error::kSuccess};
}

std::optional<uint32_t> MoveHeldFolder(const std::wstring& from, const std::wstring& to) {
  Win32HeldFolder* held = nullptr;
  {
    HeldTable& table = Table();
    std::lock_guard lock(table.mutex);
    for (Win32HeldFolder* folder : table.folders) {
      if (SamePath(folder->path(), from)) held = folder;
    }
  }
  if (!held) return std::nullopt;
  return held->MoveTo(to, RouteThroughHeld(to));
}

}  // namespace cofrix::platform::win32
