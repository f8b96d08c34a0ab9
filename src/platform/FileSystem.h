#pragma once
// Files and folders, named by Windows paths ("C:\Dados\Fotos"). Results carry Win32 error
// codes (0 = success) so the program decides alike on both systems.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cofrix::platform {

namespace attr {
constexpr uint32_t kReadOnly = 0x1;
constexpr uint32_t kHidden = 0x2;
constexpr uint32_t kSystem = 0x4;
constexpr uint32_t kDirectory = 0x10;
constexpr uint32_t kArchive = 0x20;
constexpr uint32_t kNormal = 0x80;
// A symbolic link, a junction or any other entry that leads elsewhere.
constexpr uint32_t kReparsePoint = 0x400;
}  // namespace attr

namespace error {
constexpr uint32_t kSuccess = 0;
constexpr uint32_t kFileNotFound = 2;
constexpr uint32_t kPathNotFound = 3;
constexpr uint32_t kAccessDenied = 5;
constexpr uint32_t kInvalidHandle = 6;
constexpr uint32_t kNotReady = 21;
constexpr uint32_t kSharingViolation = 32;
constexpr uint32_t kFileExists = 80;
constexpr uint32_t kDirectory = 267;  // the name is not a folder's
constexpr uint32_t kInvalidName = 123;
constexpr uint32_t kAlreadyExists = 183;
constexpr uint32_t kMoreData = 234;
constexpr uint32_t kNoMoreItems = 259;
constexpr uint32_t kStoppedOnLink = 681;  // the name is a link, which is not followed
}  // namespace error

struct DirEntry {
  std::wstring name;
  uint32_t attributes = 0;
};

// What a directory search (FindFirstFile/FindNextFile) gave: error is the code of the
// first call, 0 when it found something; a search that matches nothing is kFileNotFound.
struct Listing {
  uint32_t error = error::kSuccess;
  std::vector<DirEntry> entries;
};

// What moving a folder's contents did: the first failure (the listing's error when the folder
// could not be listed, otherwise as MoveEntries reports it), and the names that were left
// out on purpose and that the folder holds.
struct ContentsMove {
  uint32_t error = error::kSuccess;
  std::vector<std::wstring> kept;
};

// Keeps a file open so that no other process can write, rename or delete it until the
// holder is destroyed (Windows share modes; advisory on Linux).
class HeldFile {
 public:
  virtual ~HeldFile() = default;
  // The whole file as it is now, read through the open handle: the file held, whatever its
  // name may have come to stand for meanwhile.
  virtual std::optional<std::string> ReadAll() = 0;
  // Where the file held lies now, as the system gives it for the open handle (every link
  // and junction on the way resolved), not the name it was opened by; nothing when the
  // system cannot say.
  virtual std::optional<std::wstring> HeldPath() = 0;
};

// A folder made anew for the program's own files, into which no other program can write:
// on Windows only the administrators and the system have any access to it (nothing is
// inherited from the folder above) and it cannot be renamed or removed while it is held; on
// Linux it is mode 0700. Held until the holder is destroyed; the folder itself stays.
class PrivateFolder {
 public:
  virtual ~PrivateFolder() = default;
  virtual const std::wstring& path() const = 0;
};

// A folder a request works on, opened once without following a link and held until the
// holder is destroyed, so that its path names that same folder meanwhile, whatever other
// programs do: on Windows nobody else can rename or delete it or a folder above it; on Linux,
// which cannot keep others from renaming, every path at or below it that this program uses is
// looked up through the held descriptor. The program's own Move of the folder keeps the hold
// and fails, undone, when what it renamed turns out not to be the held folder.
class HeldFolder {
 public:
  virtual ~HeldFolder() = default;
};

// What holding a folder gave: the hold, or why there is none (kFileNotFound or kPathNotFound
// when nothing is there, kStoppedOnLink for a link or any reparse point, kDirectory for a
// file, or the system's error).
struct FolderHold {
  std::unique_ptr<HeldFolder> held;
  uint32_t error = error::kSuccess;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // An entry of that name exists in its parent folder (a query on the entry itself, so a
  // folder whose contents are denied still exists).
  virtual bool Exists(const std::wstring& path) = 0;
  // Moves an entry; never replaces an existing one.
  virtual uint32_t Move(const std::wstring& from, const std::wstring& to) = 0;
  // Moves the named entries of one folder into another under the same names, one by one in
  // the order given, each as Move would: kSuccess when all moved, otherwise the error of
  // the first that did not (the rest are still tried). A backend may do it in fewer steps.
  virtual uint32_t MoveEntries(const std::wstring& fromFolder, const std::wstring& toFolder,
                               const std::vector<std::wstring>& names) {
    uint32_t first = error::kSuccess;
    for (const std::wstring& name : names) {
      const uint32_t result = Move(fromFolder + L"\\" + name, toFolder + L"\\" + name);
      if (first == error::kSuccess) first = result;
    }
    return first;
  }
  // Moves every entry of one folder into another under the same name, each as Move would,
  // but those whose names are in `except` (spelled exactly so), which stay. The order is the
  // folder's own listing order, which need not be a search's. A backend may list and move
  // in one pass, without holding the folder's names.
  virtual ContentsMove MoveContents(const std::wstring& fromFolder, const std::wstring& toFolder,
                                    const std::vector<std::wstring>& except) {
    Listing listing = FindNames(fromFolder + L"\\*");
    if (listing.error != error::kSuccess) return {listing.error, {}};
    ContentsMove result;
    std::vector<std::wstring> names;
    names.reserve(listing.entries.size());
    for (DirEntry& entry : listing.entries) {
      const bool excepted = std::find(except.begin(), except.end(), entry.name) != except.end();
      (excepted ? result.kept : names).push_back(std::move(entry.name));
    }
    result.error = MoveEntries(fromFolder, toFolder, names);
    return result;
  }
  // The entry's own attributes, as GetFileAttributes gives them: a link is not followed, it
  // has kReparsePoint (and kDirectory when it stands for a folder).
  virtual std::optional<uint32_t> GetAttributes(const std::wstring& path) = 0;
  virtual bool SetAttributes(const std::wstring& path, uint32_t attributes) = 0;
  virtual uint32_t CreateFolder(const std::wstring& path) = 0;
  virtual bool RemoveFolder(const std::wstring& path) = 0;
  virtual bool RemoveFile(const std::wstring& path) = 0;
  // A FindFirstFile pattern: a folder, a backslash and a name that may hold * and ?.
  // Hidden and system entries are included; "." and ".." are not.
  virtual Listing Find(const std::wstring& pattern) = 0;
  // As Find for a caller that needs only the names: a backend that keeps attributes apart
  // from the folder's listing may leave them 0 rather than read each entry's.
  virtual Listing FindNames(const std::wstring& pattern) { return Find(pattern); }
  virtual std::optional<std::string> ReadAll(const std::wstring& path) = 0;
  // Creates or truncates the file and writes the bytes.
  virtual bool WriteAll(const std::wstring& path, std::string_view bytes) = 0;
  // Creates a file that must be new, and writes the bytes. Fails when anything has the
  // name already (a link included, which is not followed); on failure nothing is left at
  // the name.
  virtual bool WriteNewFile(const std::wstring& path, std::string_view bytes) = 0;
  // The value of a key in a section of an INI file, as GetPrivateProfileStringA gives it
  // into a buffer of 255 characters: at most 254 bytes, in the ANSI code page; empty when
  // the file, the section or the key is missing, and on Windows when the file's path has no
  // exact form in the ANSI code page. Section and key names match without regard to case.
  virtual std::string ReadProfileString(const std::wstring& file, const std::string& section,
                                        const std::string& key) = 0;
  // Opens an existing file for reading only, sharing read access only.
  virtual std::unique_ptr<HeldFile> HoldAgainstChanges(const std::wstring& path) = 0;
  // Creates a new file and writes the bytes through the one handle that then holds it,
  // sharing read access only from the start. Null when anything stands at the path already
  // or the file cannot be written.
  virtual std::unique_ptr<HeldFile> CreateNewHeld(const std::wstring& path,
                                                  std::string_view bytes) = 0;
  // Opens and holds the folder itself, never what a link at its path leads to.
  virtual FolderHold HoldFolder(const std::wstring& path) = 0;
  // Makes a new private folder with a name of its own inside parent; null when it cannot.
  virtual std::unique_ptr<PrivateFolder> CreatePrivateFolder(const std::wstring& parent) = 0;
};

}  // namespace cofrix::platform
