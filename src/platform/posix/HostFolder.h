#pragma once
// Reading host folders: the names they hold, and a name looked up without regard to case
// as Windows finds names.
#include <sys/types.h>

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cofrix::platform::posix {

// Gives each name of a folder in turn, without holding them all ("." and ".." left out):
// the errno of the failed open, or 0.
int ForEachHostName(const std::string& folder, const std::function<void(std::string_view)>& use);

// Names by a hash of their upper-case form, compact enough to keep for folders of any
// size: the hashes read with the folder, sorted, and a table of those added since. A hit is
// only a hint (two names may share a hash), to be confirmed by reading the folder.
class NameIndex {
 public:
  NameIndex() = default;
  explicit NameIndex(std::vector<size_t> keys);
  bool Holds(size_t key) const;
  void Add(size_t key);

 private:
  std::vector<size_t> keys_;
  // Open addressing, 0 for an empty slot (a key of 0 is kept as 1); at most half full.
  std::vector<size_t> added_;
  size_t addedCount_ = 0;
};

// The key of a host name, the same as OpenFolderNames::KeyOf of its wide form.
size_t KeyOfHostName(std::string_view name);

// The spelling on disk of a name in a folder, found without regard to case; nothing when
// no entry has that name or the folder cannot be read. Linux may hold several spellings;
// the smallest in byte order is taken so that the choice is stable.
std::optional<std::string> FindSpelling(const std::string& folder, std::wstring_view name);

// What tells whether a folder's names may have changed.
struct FolderStamp {
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{};
  timespec changed{};
};
std::optional<FolderStamp> StampFolder(const std::string& folder);

// Tells the names kept for a folder about an entry this process has just added, when they
// were current at `before`, taken just ahead of the change.
void NoteEntryAdded(const std::string& folder, const std::string& name,
                    const FolderStamp& before);

// The names of one open folder (any descriptor of it, O_PATH will do) by a hash of their
// upper-case form, for a run of moves into it: its stamp is taken from the descriptor, so
// no path is looked up again, and the folder is read again whenever the stamp shows a
// change that was not reported here. The stamp after a reported addition is the one the
// next check finds: a change another process makes in between goes unseen, as one made
// between any check and the rename that follows it does.
class OpenFolderNames {
 public:
  explicit OpenFolderNames(int folder) : folder_(folder) {}
  // What a name is kept as: the same for every letter case of it.
  static size_t KeyOf(std::wstring_view name);
  // False only when the folder surely holds no name of that key; true also when the
  // folder cannot be read.
  bool MayHold(size_t key);
  // This process has just added a name of that key, with nothing else changed since MayHold.
  void NoteAdded(size_t key);
  // As MayHold, but the folder is read only on the first call: for a run of moves during
  // which no other process is expected to add names (one it adds in the same spelling is
  // still refused by the rename itself).
  bool MayHoldSinceFirstLook(size_t key);

 private:
  int folder_;
  std::optional<FolderStamp> stamp_;
  bool added_ = false;  // since stamp_ was taken
  NameIndex index_;
};

// Host folder and name joined by one slash.
std::string JoinHostPath(const std::string& folder, const std::string& name);

}  // namespace cofrix::platform::posix
