#include "platform/posix/PosixFileSystem.h"

#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wctype.h>
#include <locale.h>

#include <dirent.h>

#include <algorithm>
#include <cerrno>

#include "platform/Text.h"
#include "platform/posix/DosAttributes.h"
#include "platform/posix/FindPattern.h"
#include "platform/posix/HeldFolders.h"
#include "platform/posix/HostFolder.h"
#include "platform/posix/PathMapping.h"
#include "platform/posix/ProfileText.h"
#include "platform/posix/UniqueFd.h"
#include "platform/posix/Win32Errors.h"

namespace cofrix::platform::posix {
namespace {

// Linux has no share modes: the open descriptor and a shared advisory lock are all there
// is, so only programs that ask for the lock are kept from changing the file.
class PosixHeldFile final : public HeldFile {
 public:
  explicit PosixHeldFile(UniqueFd file) : file_(std::move(file)) {}

  std::optional<std::string> ReadAll() override {
    std::string bytes;
    char buffer[65536];
    for (;;) {
      const ssize_t count =
          pread(file_.get(), buffer, sizeof buffer, static_cast<off_t>(bytes.size()));
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) return std::nullopt;
      if (count == 0) return bytes;
      bytes.append(buffer, static_cast<size_t>(count));
    }
  }

  // The kernel's name for the open descriptor follows the file through renames of it and
  // of the folders above it.
  std::optional<std::wstring> HeldPath() override {
    const std::string link = "/proc/self/fd/" + std::to_string(file_.get());
    char target[PATH_MAX];
    const ssize_t length = readlink(link.c_str(), target, sizeof target);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof target) return std::nullopt;
    // A file that has no name left has no path that leads to it.
    struct stat info;
    if (target[0] != '/' || fstat(file_.get(), &info) != 0 || info.st_nlink == 0) {
      return std::nullopt;
    }
    return ToWindowsPath(std::string(target, static_cast<size_t>(length)));
  }

 private:
  UniqueFd file_;
};

// Nothing to hold on Linux: the folder's mode keeps other users out, and a program of the
// same user could change the folder anyway.
class PosixPrivateFolder final : public PrivateFolder {
 public:
  explicit PosixPrivateFolder(std::wstring path) : path_(std::move(path)) {}
  const std::wstring& path() const override { return path_; }

 private:
  std::wstring path_;
};

bool WriteWhole(int file, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t count = write(file, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(count));
  }
  return true;
}

// The host path to act on: mapped from the Windows path, then looked up through the folder
// this process holds that holds it, so that no link planted meanwhile is followed.
std::optional<std::string> HostPathOf(const std::wstring& path) {
  auto host = ToHostPath(path);
  if (host) *host = RouteThroughHeld(*host);
  return host;
}

std::optional<std::string> HostPathAsSpelledOf(const std::wstring& path) {
  auto host = ToHostPathAsSpelled(path);
  if (host) *host = RouteThroughHeld(*host);
  return host;
}

bool EntryExists(const std::string& hostPath) {
  struct stat info;
  return lstat(hostPath.c_str(), &info) == 0;
}

std::string ParentOf(std::string hostPath) {
  while (hostPath.size() > 1 && hostPath.back() == '/') hostPath.pop_back();
  size_t slash = hostPath.rfind('/');
  return slash == 0 ? "/" : hostPath.substr(0, slash);
}

std::string NameOf(std::string hostPath) {
  while (hostPath.size() > 1 && hostPath.back() == '/') hostPath.pop_back();
  return hostPath.substr(hostPath.rfind('/') + 1);
}

// Windows refuses to change or delete a file that has the read-only attribute.
bool IsReadOnlyFile(const std::string& hostPath) {
  auto attributes = ReadAttributes(hostPath);
  return attributes && (*attributes & attr::kReadOnly) && !(*attributes & attr::kDirectory);
}

// A missing entry is kFileNotFound when its folder exists and kPathNotFound when not.
uint32_t MissingError(const std::string& hostPath) {
  return EntryExists(ParentOf(hostPath)) ? error::kFileNotFound : error::kPathNotFound;
}

// Renames without ever replacing the target. Where the file system does not offer that,
// a file is linked under the new name (which fails on an existing name) and unlinked
// under the old one; a folder cannot be linked, so it is checked and renamed in two steps.
bool RenameWithoutReplacing(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  struct stat info;
  if (lstat(from.c_str(), &info) != 0) return false;
  if (!S_ISDIR(info.st_mode)) {
    if (link(from.c_str(), to.c_str()) == 0) {
      if (unlink(from.c_str()) == 0) return true;
      int failure = errno;
      unlink(to.c_str());
      errno = failure;
      return false;
    }
    if (errno == EEXIST) return false;
  }
  if (EntryExists(to)) {
    errno = EEXIST;
    return false;
  }
  return rename(from.c_str(), to.c_str()) == 0;
}

// Compares names as their upper-case forms would compare, without making those forms.
bool UpperLess(const std::wstring& left, const std::wstring& right) {
  static locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  // Most names are plain ASCII, which needs no call into the locale.
  auto upper = [](wchar_t c) -> wint_t {
    if (c < 0x80) return static_cast<wint_t>(AsciiUpper(c));
    return towupper_l(static_cast<wint_t>(c), utf8);
  };
  const size_t common = std::min(left.size(), right.size());
  for (size_t index = 0; index < common; ++index) {
    const wint_t a = upper(left[index]);
    const wint_t b = upper(right[index]);
    if (a != b) return a < b;
  }
  return left.size() < right.size();
}

uint32_t ListingError(int failure) {
  if (failure == ENOENT || failure == ENOTDIR) return error::kPathNotFound;
  return Win32ErrorOf(failure);
}

// A name that a Windows path keeps as it is: none of the trimming, resolving or refusing
// that a path's last name may get, so it can be used on disk without mapping.
bool IsPlainName(const std::wstring& name) {
  if (name.empty() || name.back() == L'.' || name.back() == L' ') return false;
  return name.find_first_of(L"\\/:") == std::wstring::npos && !HasInvalidName(name);
}

struct FolderCloser {
  void operator()(DIR* folder) const { closedir(folder); }
};

bool IsAsciiName(std::string_view name) {
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Utf8ToWide into a string kept from one name to the next: most names are ASCII and need no
// conversion, nor a string of their own.
void WideNameInto(std::string_view hostName, std::wstring& wide) {
  if (IsAsciiName(hostName)) {
    wide.assign(hostName.begin(), hostName.end());
  } else {
    wide = Utf8ToWide(hostName);
  }
}

UniqueFd OpenFolder(const std::optional<std::string>& hostPath) {
  if (!hostPath) return UniqueFd();
  return UniqueFd(open(hostPath->c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

Listing Search(const std::wstring& pattern, bool withAttributes) {
  Listing listing;
  size_t split = pattern.find_last_of(L"\\/");
  // The separator stays with the folder, so that "C:\*" searches the root "C:\".
  const std::wstring folderPart =
      split == std::wstring::npos ? std::wstring() : pattern.substr(0, split + 1);
  auto folder = split == std::wstring::npos ? std::nullopt : HostPathOf(folderPart);
  if (!folder) {
    listing.error = HasInvalidName(folderPart) ? error::kInvalidName : error::kPathNotFound;
    return listing;
  }
  FindPattern matcher(std::wstring_view(pattern).substr(split + 1));
  // Windows finds "." and ".." in every folder but a drive's root; they count as found
  // (an empty folder searched with "*" is no error) though they are not listed.
  bool driveRoot = split == 0 || (split == 2 && pattern[1] == L':');
  bool foundDots = !driveRoot && (matcher.Matches(L".") || matcher.Matches(L".."));
  // Each name is converted as it is read, so a large folder is not held twice over.
  const int failure = ForEachHostName(*folder, [&](std::string_view name) {
    if (IsAsciiName(name) && !matcher.MayMatchAscii(name)) return;
    std::wstring wideName = Utf8ToWide(name);
    if (!matcher.Matches(wideName)) return;
    uint32_t attributes = 0;
    if (withAttributes) {
      attributes =
          ReadAttributes(JoinHostPath(*folder, std::string(name))).value_or(attr::kNormal);
    }
    listing.entries.push_back({std::move(wideName), attributes});
  });
  if (failure != 0) {
    listing.error = ListingError(failure);
    return listing;
  }
  if (listing.entries.empty() && !foundDots) {
    listing.error = error::kFileNotFound;
    return listing;
  }
  // NTFS lists names in upper-case order; readdir has no order at all.
  std::sort(listing.entries.begin(), listing.entries.end(),
            [](const DirEntry& left, const DirEntry& right) {
              return UpperLess(left.name, right.name);
            });
  return listing;
}

}  // namespace

bool PosixFileSystem::Exists(const std::wstring& path) {
  auto host = HostPathOf(path);
  return host && EntryExists(*host);
}

namespace {

// A held folder is renamed by the name it is held at, from the folder above it; the hold
// moves with it only when what was renamed is the held folder itself, and a rename that took
// something else (a link or a folder put in its place by another program) is undone.
uint32_t MoveHeldFolder(int held, const std::string& source, const std::wstring& to) {
  auto target = HostPathOf(to);
  if (!target) return error::kPathNotFound;
  const std::string from = RouteThroughHeld(ParentOf(source)) + "/" + NameOf(source);
  if (!RenameWithoutReplacing(from, *target)) {
    const int failure = errno;
    return failure == ENOENT ? error::kFileNotFound : Win32ErrorOf(failure);
  }
  if (!IsSameFolder(*target, held)) {
    RenameWithoutReplacing(*target, from);
    return error::kAccessDenied;
  }
  auto literalTarget = ToHostPath(to);
  NoteHeldRenamed(held, literalTarget ? *literalTarget : *target);
  return error::kSuccess;
}

}  // namespace

uint32_t PosixFileSystem::Move(const std::wstring& from, const std::wstring& to) {
  if (auto literal = ToHostPath(from)) {
    if (auto held = HeldDescriptorAt(*literal)) return MoveHeldFolder(*held, *literal, to);
  }
  auto source = HostPathOf(from);
  auto target = HostPathOf(to);
  if (!source || !target) return error::kPathNotFound;
  if (*target == *source) {
    // The target is the source in another letter case: Windows renames it to that spelling.
    target = HostPathAsSpelledOf(to);
    if (!target) return error::kPathNotFound;
  }
  std::string targetFolder = ParentOf(*target);
  auto before = StampFolder(targetFolder);
  if (RenameWithoutReplacing(*source, *target)) {
    if (before) NoteEntryAdded(targetFolder, NameOf(*target), *before);
    return error::kSuccess;
  }
  int failure = errno;
  if (failure != ENOENT) return Win32ErrorOf(failure);
  return EntryExists(*source) ? error::kPathNotFound : MissingError(*source);
}

// Each name is renamed from one open folder to the other, so that neither path is looked
// up again per name. Whatever is not the plain case (a name that needs mapping, a target
// folder that may hold the name in another letter case or cannot be read, any failure) is
// left to Move, which then decides and reports exactly as it does for a single move.
uint32_t PosixFileSystem::MoveEntries(const std::wstring& fromFolder, const std::wstring& toFolder,
                                      const std::vector<std::wstring>& names) {
  // The trailing separator makes the folders' names map as they do inside a longer path.
  const auto sourceHost = HostPathOf(fromFolder + L"\\");
  const auto targetHost = HostPathOf(toFolder + L"\\");
  UniqueFd source = OpenFolder(sourceHost);
  UniqueFd target = OpenFolder(targetHost);
  // One folder for both is Move's case of a new letter case for the same name.
  const bool direct = source && target && *sourceHost != *targetHost;
  OpenFolderNames targetNames(target.get());
  uint32_t first = error::kSuccess;
  for (const std::wstring& name : names) {
    bool moved = false;
    if (direct && IsPlainName(name)) {
      const size_t key = OpenFolderNames::KeyOf(name);
      if (!targetNames.MayHold(key)) {
        const std::string hostName = WideToUtf8(name);
        moved = renameat2(source.get(), hostName.c_str(), target.get(), hostName.c_str(),
                          RENAME_NOREPLACE) == 0;
        if (moved) targetNames.NoteAdded(key);
      }
    }
    const uint32_t result =
        moved ? error::kSuccess : Move(fromFolder + L"\\" + name, toFolder + L"\\" + name);
    if (first == error::kSuccess) first = result;
  }
  return first;
}

// The folder is read and emptied in one pass: an entry renamed away has been read already,
// and one that stays is still read once, so nothing is held but the target's index. The
// target is looked at once, when the run begins (see MayHoldSinceFirstLook). What is not the
// plain case is left to Move, as in MoveEntries.
ContentsMove PosixFileSystem::MoveContents(const std::wstring& fromFolder,
                                           const std::wstring& toFolder,
                                           const std::vector<std::wstring>& except) {
  const auto sourceHost = HostPathOf(fromFolder + L"\\");
  const auto targetHost = HostPathOf(toFolder + L"\\");
  UniqueFd source(sourceHost ? open(sourceHost->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1);
  UniqueFd target = OpenFolder(targetHost);
  DIR* stream = source && target && *sourceHost != *targetHost ? fdopendir(source.get()) : nullptr;
  // A folder that cannot be read, or a move within one folder, goes the way of a listing.
  if (stream == nullptr) return FileSystem::MoveContents(fromFolder, toFolder, except);
  std::unique_ptr<DIR, FolderCloser> streamOwner(stream);
  const int sourceFd = source.release();

  OpenFolderNames targetNames(target.get());
  ContentsMove result;
  std::wstring wideName;
  while (dirent* entry = readdir(stream)) {
    const std::string_view hostName = entry->d_name;
    if (hostName == "." || hostName == "..") continue;
    WideNameInto(hostName, wideName);
    if (std::find(except.begin(), except.end(), wideName) != except.end()) {
      result.kept.push_back(wideName);
      continue;
    }
    bool moved = false;
    if (IsPlainName(wideName)) {
      const size_t key = KeyOfHostName(hostName);
      if (!targetNames.MayHoldSinceFirstLook(key)) {
        moved = renameat2(sourceFd, entry->d_name, target.get(), entry->d_name,
                          RENAME_NOREPLACE) == 0;
        if (moved) targetNames.NoteAdded(key);
      }
    }
    if (moved) continue;
    const uint32_t error = Move(fromFolder + L"\\" + wideName, toFolder + L"\\" + wideName);
    if (result.error == error::kSuccess) result.error = error;
  }
  return result;
}

std::optional<uint32_t> PosixFileSystem::GetAttributes(const std::wstring& path) {
  auto host = HostPathOf(path);
  if (!host) return std::nullopt;
  return ReadAttributes(*host);
}

bool PosixFileSystem::SetAttributes(const std::wstring& path, uint32_t attributes) {
  auto host = HostPathOf(path);
  return host && WriteAttributes(*host, attributes);
}

uint32_t PosixFileSystem::CreateFolder(const std::wstring& path) {
  auto host = HostPathOf(path);
  if (!host) return error::kPathNotFound;
  const std::string parent = ParentOf(*host);
  const auto before = StampFolder(parent);
  if (mkdir(host->c_str(), 0777) == 0) {
    if (before) NoteEntryAdded(parent, NameOf(*host), *before);
    return error::kSuccess;
  }
  int failure = errno;
  return failure == ENOENT ? error::kPathNotFound : Win32ErrorOf(failure);
}

bool PosixFileSystem::RemoveFolder(const std::wstring& path) {
  auto host = HostPathOf(path);
  return host && rmdir(host->c_str()) == 0;
}

bool PosixFileSystem::RemoveFile(const std::wstring& path) {
  auto host = HostPathOf(path);
  return host && !IsReadOnlyFile(*host) && unlink(host->c_str()) == 0;
}

Listing PosixFileSystem::Find(const std::wstring& pattern) { return Search(pattern, true); }

Listing PosixFileSystem::FindNames(const std::wstring& pattern) { return Search(pattern, false); }

std::optional<std::string> PosixFileSystem::ReadAll(const std::wstring& path) {
  auto host = HostPathOf(path);
  if (!host) return std::nullopt;
  UniqueFd file(open(host->c_str(), O_RDONLY | O_CLOEXEC));
  if (!file) return std::nullopt;
  std::string bytes;
  char buffer[65536];
  for (;;) {
    ssize_t count = read(file.get(), buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return std::nullopt;  // a folder fails here with EISDIR
    if (count == 0) return bytes;
    bytes.append(buffer, static_cast<size_t>(count));
  }
}

bool PosixFileSystem::WriteAll(const std::wstring& path, std::string_view bytes) {
  auto host = HostPathOf(path);
  if (!host || IsReadOnlyFile(*host)) return false;
  UniqueFd file(open(host->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (!file || !WriteWhole(file.get(), bytes)) return false;
  // A failed close can be the first report of a failed write (a full disk on NFS).
  return close(file.release()) == 0;
}

bool PosixFileSystem::WriteNewFile(const std::wstring& path, std::string_view bytes) {
  auto host = HostPathOf(path);
  if (!host) return false;
  const std::string parent = ParentOf(*host);
  const auto before = StampFolder(parent);
  UniqueFd file(open(host->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
  if (!file) return false;
  // The names kept for the folder stay current, so that the next lookup in a large folder
  // does not read it again.
  if (before) NoteEntryAdded(parent, NameOf(*host), *before);
  bool written = true;
  while (written && !bytes.empty()) {
    ssize_t count = write(file.get(), bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    written = count > 0;
    if (written) bytes.remove_prefix(static_cast<size_t>(count));
  }
  written = close(file.release()) == 0 && written;
  if (!written) unlink(host->c_str());
  return written;
}

std::string PosixFileSystem::ReadProfileString(const std::wstring& file,
                                               const std::string& section,
                                               const std::string& key) {
  auto content = ReadAll(file);
  if (!content) return {};
  return ProfileValue(*content, section, key);
}

std::unique_ptr<HeldFile> PosixFileSystem::HoldAgainstChanges(const std::wstring& path) {
  auto host = HostPathOf(path);
  if (!host) return nullptr;
  UniqueFd file(open(host->c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info;
  if (!file || fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
  if (flock(file.get(), LOCK_SH | LOCK_NB) != 0) return nullptr;
  return std::make_unique<PosixHeldFile>(std::move(file));
}

std::unique_ptr<HeldFile> PosixFileSystem::CreateNewHeld(const std::wstring& path,
                                                         std::string_view bytes) {
  auto host = HostPathOf(path);
  if (!host) return nullptr;
  // O_EXCL also refuses a link planted at the name, wherever it points.
  UniqueFd file(open(host->c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (!file) return nullptr;
  if (!WriteWhole(file.get(), bytes) || flock(file.get(), LOCK_SH | LOCK_NB) != 0) {
    unlink(host->c_str());
    return nullptr;
  }
  return std::make_unique<PosixHeldFile>(std::move(file));
}

FolderHold PosixFileSystem::HoldFolder(const std::wstring& path) {
  auto host = ToHostPath(path);
  if (!host) return {nullptr, error::kPathNotFound};
  const std::string routed = RouteThroughHeld(*host);
  FolderHold hold = HoldHostFolder(*host, routed);
  if (hold.error == error::kFileNotFound) hold.error = MissingError(routed);
  return hold;
}

std::unique_ptr<PrivateFolder> PosixFileSystem::CreatePrivateFolder(const std::wstring& parent) {
  auto host = HostPathOf(parent);
  if (!host) return nullptr;
  std::string folder = JoinHostPath(*host, "Cofrix-XXXXXX");
  if (mkdtemp(folder.data()) == nullptr) return nullptr;
  return std::make_unique<PosixPrivateFolder>(ToWindowsPath(folder));
}

}  // namespace cofrix::platform::posix
