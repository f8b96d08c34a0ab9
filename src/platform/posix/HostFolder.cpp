#include "platform/posix/HostFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "platform/Text.h"
#include "platform/posix/UniqueFd.h"

namespace cofrix::platform::posix {
namespace {

struct FolderCloser {
  void operator()(DIR* folder) const { closedir(folder); }
};

bool operator==(const timespec& left, const timespec& right) {
  return left.tv_sec == right.tv_sec && left.tv_nsec == right.tv_nsec;
}

bool operator==(const FolderStamp& left, const FolderStamp& right) {
  return left.device == right.device && left.inode == right.inode &&
         left.modified == right.modified && left.changed == right.changed;
}

size_t UpperHash(std::wstring_view upper) { return std::hash<std::wstring_view>{}(upper); }

bool IsAsciiName(std::string_view name) {
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The key of an ASCII name, made without converting it: its upper-case form is ASCII too.
size_t KeyOfAsciiName(std::string_view name) {
  thread_local std::wstring upper;
  upper.resize(name.size());
  for (size_t index = 0; index < name.size(); ++index) upper[index] = AsciiUpper(name[index]);
  return UpperHash(upper);
}

std::optional<FolderStamp> StampOf(int folder) {
  struct stat info;
  if (fstat(folder, &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
  return FolderStamp{info.st_dev, info.st_ino, info.st_mtim, info.st_ctim};
}

// ASCII names are keyed as they are read; the others are converted in runs, each with one
// conversion (the names hold no NUL, so it separates them), so that a large folder is never
// held whole.
NameIndex IndexStream(DIR* stream) {
  constexpr size_t kRunBytes = 64 * 1024;
  std::vector<size_t> keys;
  std::string run;
  auto convertRun = [&] {
    const std::wstring upper = ToUpper(Utf8ToWide(run));
    size_t start = 0;
    for (size_t end; (end = upper.find(L'\0', start)) != std::wstring::npos; start = end + 1) {
      keys.push_back(UpperHash(std::wstring_view(upper).substr(start, end - start)));
    }
    run.clear();
  };
  while (dirent* entry = readdir(stream)) {
    std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (IsAsciiName(name)) {
      keys.push_back(KeyOfAsciiName(name));
      continue;
    }
    run.append(name).push_back('\0');
    if (run.size() >= kRunBytes) convertRun();
  }
  convertRun();
  return NameIndex(std::move(keys));
}

std::optional<NameIndex> IndexOpenFolder(int folder) {
  UniqueFd readable(openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!readable) return std::nullopt;
  std::unique_ptr<DIR, FolderCloser> stream(fdopendir(readable.get()));
  if (!stream) return std::nullopt;
  readable.release();
  return IndexStream(stream.get());
}

// Whether a name's upper-case form is `upper`. An ASCII name is compared without
// converting it: its upper-case form is ASCII, so a form that is not cannot be its.
bool HasUpperForm(std::string_view name, std::wstring_view upper, bool upperIsAscii) {
  if (!IsAsciiName(name)) return ToUpper(Utf8ToWide(name)) == upper;
  return upperIsAscii && AsciiUpperEquals(name, upper);
}

// The smallest spelling in the folder of a name that matches without regard to case.
std::optional<std::string> SpellingIn(const std::string& folder, const std::wstring& upper) {
  const bool upperIsAscii =
      std::all_of(upper.begin(), upper.end(), [](wchar_t c) { return c < 0x80; });
  std::optional<std::string> spelling;
  ForEachHostName(folder, [&](std::string_view name) {
    if (HasUpperForm(name, upper, upperIsAscii) && (!spelling || name < *spelling)) {
      spelling = name;
    }
  });
  return spelling;
}

// The names of the folders looked up last, kept while the folder's stamp stays the same:
// a protect looks up each entry it moves in the folder that receives them, and reading the
// folder each time would make it quadratic. The stamp is taken before the folder is read,
// so a change made meanwhile is seen on the next use. A change that another process makes
// within the same clock tick as the one seen can be missed, as it could be between any
// lookup and the rename that follows it.
class KeptNames {
 public:
  std::optional<std::string> Find(const std::string& folder, std::wstring_view name) {
    auto stamp = StampFolder(folder);
    if (!stamp) return std::nullopt;
    std::wstring upper = ToUpper(name);
    {
      std::lock_guard lock(mutex_);
      Kept* kept = Current(folder, *stamp);
      if (kept == nullptr) kept = Read(folder, *stamp);
      if (kept != nullptr && !kept->index.Holds(UpperHash(upper))) return std::nullopt;
    }
    return SpellingIn(folder, upper);
  }

  void NoteAdded(const std::string& folder, const std::string& name, const FolderStamp& before) {
    std::lock_guard lock(mutex_);
    Kept* kept = Current(folder, before);
    auto after = StampFolder(folder);
    if (kept == nullptr || !after) return;
    kept->index.Add(KeyOfHostName(name));
    kept->stamp = *after;
  }

 private:
  struct Kept {
    FolderStamp stamp;
    NameIndex index;
  };
  static constexpr size_t kMaxFolders = 16;

  Kept* Current(const std::string& folder, const FolderStamp& stamp) {
    auto found = folders_.find(folder);
    return found != folders_.end() && found->second.stamp == stamp ? &found->second : nullptr;
  }

  Kept* Read(const std::string& folder, const FolderStamp& stamp) {
    std::unique_ptr<DIR, FolderCloser> stream(opendir(folder.c_str()));
    if (!stream) return nullptr;
    if (folders_.size() >= kMaxFolders) folders_.clear();
    return &(folders_[folder] = Kept{stamp, IndexStream(stream.get())});
  }

  std::mutex mutex_;
  std::map<std::string, Kept> folders_;
};

KeptNames& Names() {
  static KeptNames names;
  return names;
}

}  // namespace

int ForEachHostName(const std::string& folder, const std::function<void(std::string_view)>& use) {
  std::unique_ptr<DIR, FolderCloser> stream(opendir(folder.c_str()));
  if (!stream) return errno;
  while (dirent* entry = readdir(stream.get())) {
    std::string_view name = entry->d_name;
    if (name != "." && name != "..") use(name);
  }
  return 0;
}

NameIndex::NameIndex(std::vector<size_t> keys) : keys_(std::move(keys)) {
  std::sort(keys_.begin(), keys_.end());
}

bool NameIndex::Holds(size_t key) const {
  if (std::binary_search(keys_.begin(), keys_.end(), key)) return true;
  if (added_.empty()) return false;
  const size_t slotKey = key == 0 ? 1 : key;
  const size_t mask = added_.size() - 1;
  for (size_t slot = slotKey & mask; added_[slot] != 0; slot = (slot + 1) & mask) {
    if (added_[slot] == slotKey) return true;
  }
  return false;
}

void NameIndex::Add(size_t key) {
  if (2 * (addedCount_ + 1) > added_.size()) {
    std::vector<size_t> old = std::move(added_);
    added_.assign(std::max<size_t>(64, 2 * old.size()), 0);
    addedCount_ = 0;
    for (size_t kept : old) {
      if (kept != 0) Add(kept);
    }
  }
  const size_t slotKey = key == 0 ? 1 : key;
  const size_t mask = added_.size() - 1;
  size_t slot = slotKey & mask;
  for (; added_[slot] != 0; slot = (slot + 1) & mask) {
    if (added_[slot] == slotKey) return;
  }
  added_[slot] = slotKey;
  ++addedCount_;
}

size_t KeyOfHostName(std::string_view name) {
  if (IsAsciiName(name)) return KeyOfAsciiName(name);
  return UpperHash(ToUpper(Utf8ToWide(name)));
}

std::optional<std::string> FindSpelling(const std::string& folder, std::wstring_view name) {
  return Names().Find(folder, name);
}

std::optional<FolderStamp> StampFolder(const std::string& folder) {
  struct stat info;
  if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
  return FolderStamp{info.st_dev, info.st_ino, info.st_mtim, info.st_ctim};
}

void NoteEntryAdded(const std::string& folder, const std::string& name,
                    const FolderStamp& before) {
  Names().NoteAdded(folder, name, before);
}

size_t OpenFolderNames::KeyOf(std::wstring_view name) { return UpperHash(ToUpper(name)); }

bool OpenFolderNames::MayHold(size_t key) {
  auto stamp = StampOf(folder_);
  if (!stamp) return true;
  if (stamp_ && added_) {
    stamp_ = stamp;
    added_ = false;
  }
  if (!stamp_ || !(*stamp_ == *stamp)) {
    auto index = IndexOpenFolder(folder_);
    if (!index) {
      stamp_.reset();
      return true;
    }
    index_ = std::move(*index);
    stamp_ = stamp;
  }
  return index_.Holds(key);
}

bool OpenFolderNames::MayHoldSinceFirstLook(size_t key) {
  if (!stamp_) return MayHold(key);
  return index_.Holds(key);
}

void OpenFolderNames::NoteAdded(size_t key) {
  if (!stamp_) return;
  index_.Add(key);
  added_ = true;
}

std::string JoinHostPath(const std::string& folder, const std::string& name) {
  if (!folder.empty() && folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

}  // namespace cofrix::platform::posix
