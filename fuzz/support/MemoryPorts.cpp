#include "support/MemoryPorts.h"

#include "platform/Text.h"
#include "platform/posix/FindPattern.h"
#include "platform/posix/PathMapping.h"
#include "platform/posix/ProfileText.h"
#include "platform/posix/WindowsCommandLine.h"

namespace cofrix::fuzz {
namespace {

using namespace platform::error;
using platform::attr::kDirectory;
using platform::attr::kNormal;
using platform::attr::kReadOnly;

std::wstring KeyOf(const std::wstring& path) {
  std::wstring key = platform::ToUpper(path);
  while (key.size() > 1 && key.back() == L'\\') key.pop_back();
  return key;
}

std::wstring ParentKey(const std::wstring& key) {
  size_t slash = key.rfind(L'\\');
  return slash == std::wstring::npos ? std::wstring() : key.substr(0, slash);
}

std::wstring NameOf(const std::wstring& path) {
  size_t slash = path.rfind(L'\\');
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

bool IsBelow(const std::wstring& key, const std::wstring& folderKey) {
  return key.size() > folderKey.size() && key.compare(0, folderKey.size(), folderKey) == 0 &&
         key[folderKey.size()] == L'\\';
}

}  // namespace

void MemoryFileSystem::AddFolder(const std::wstring& path) {
  entries_[KeyOf(path)] = {path, true, 0, {}, false};
}

void MemoryFileSystem::AddFile(const std::wstring& path, std::string content) {
  entries_[KeyOf(path)] = {path, false, 0, std::move(content), false};
}

bool MemoryFileSystem::Lock(const std::wstring& folder, bool locked) {
  Entry* entry = Lookup(folder);
  if (entry == nullptr || !entry->folder) return false;
  entry->locked = locked;
  return true;
}

bool MemoryFileSystem::IsLocked(const std::wstring& folder) const {
  const Entry* entry = Lookup(folder);
  return entry != nullptr && entry->locked;
}

const MemoryFileSystem::Entry* MemoryFileSystem::Lookup(const std::wstring& path) const {
  const std::wstring key = KeyOf(path);
  auto found = entries_.find(key);
  if (found == entries_.end()) return nullptr;
  // A locked folder lets nobody through to what it holds.
  auto parent = entries_.find(ParentKey(key));
  if (parent != entries_.end() && parent->second.locked) return nullptr;
  return &found->second;
}

MemoryFileSystem::Entry* MemoryFileSystem::Lookup(const std::wstring& path) {
  return const_cast<Entry*>(static_cast<const MemoryFileSystem*>(this)->Lookup(path));
}

uint32_t MemoryFileSystem::ParentAllowsChange(const std::wstring& path) const {
  if (platform::posix::HasInvalidName(path)) return kInvalidName;
  auto parent = entries_.find(ParentKey(KeyOf(path)));
  if (parent == entries_.end() || !parent->second.folder) return kPathNotFound;
  if (parent->second.locked) return kAccessDenied;
  return kSuccess;
}

bool MemoryFileSystem::Exists(const std::wstring& path) { return Lookup(path) != nullptr; }

uint32_t MemoryFileSystem::Move(const std::wstring& from, const std::wstring& to) {
  const Entry* source = Lookup(from);
  if (source == nullptr) return kFileNotFound;
  if (Lookup(to) != nullptr) return kAlreadyExists;
  for (const std::wstring* path : {&from, &to}) {
    if (uint32_t error = ParentAllowsChange(*path)) return error;
  }
  const std::wstring fromKey = KeyOf(from);
  const std::wstring toKey = KeyOf(to);
  // Renaming a locked folder needs the right to delete it; nothing moves into itself.
  if (source->locked || IsBelow(toKey, fromKey)) return kAccessDenied;
  std::wstring toPath = to;
  while (toPath.size() > 1 && toPath.back() == L'\\') toPath.pop_back();
  std::map<std::wstring, Entry> moved;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->first == fromKey || IsBelow(it->first, fromKey)) {
      Entry entry = std::move(it->second);
      std::wstring rest = it->first.substr(fromKey.size());
      entry.path = toPath + entry.path.substr(entry.path.size() - rest.size());
      moved[toKey + rest] = std::move(entry);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  entries_.merge(moved);
  return kSuccess;
}

std::optional<uint32_t> MemoryFileSystem::GetAttributes(const std::wstring& path) {
  const Entry* entry = Lookup(path);
  if (entry == nullptr) return std::nullopt;
  if (entry->folder) return entry->attributes | kDirectory;
  return entry->attributes == 0 ? kNormal : entry->attributes;
}

bool MemoryFileSystem::SetAttributes(const std::wstring& path, uint32_t attributes) {
  Entry* entry = Lookup(path);
  if (entry == nullptr || entry->locked) return false;
  entry->attributes = attributes & ~(kDirectory | kNormal);
  return true;
}

uint32_t MemoryFileSystem::CreateFolder(const std::wstring& path) {
  if (Lookup(path) != nullptr) return kAlreadyExists;
  if (uint32_t error = ParentAllowsChange(path)) return error;
  AddFolder(path);
  return kSuccess;
}

bool MemoryFileSystem::RemoveFolder(const std::wstring& path) {
  const Entry* entry = Lookup(path);
  if (entry == nullptr || !entry->folder || entry->locked || ParentAllowsChange(path) != kSuccess) {
    return false;
  }
  const std::wstring key = KeyOf(path);
  auto next = entries_.upper_bound(key);
  if (next != entries_.end() && IsBelow(next->first, key)) return false;
  entries_.erase(key);
  return true;
}

bool MemoryFileSystem::RemoveFile(const std::wstring& path) {
  const Entry* entry = Lookup(path);
  if (entry == nullptr || entry->folder || (entry->attributes & kReadOnly) != 0 ||
      ParentAllowsChange(path) != kSuccess) {
    return false;
  }
  entries_.erase(KeyOf(path));
  return true;
}

platform::Listing MemoryFileSystem::Find(const std::wstring& pattern) {
  size_t slash = pattern.rfind(L'\\');
  if (slash == std::wstring::npos) return {kPathNotFound, {}};
  const std::wstring folder = pattern.substr(0, slash);
  if (platform::posix::HasInvalidName(folder)) return {kInvalidName, {}};
  const Entry* parent = Lookup(folder);
  if (parent == nullptr || !parent->folder) return {kPathNotFound, {}};
  if (parent->locked) return {kAccessDenied, {}};
  const platform::posix::FindPattern names(pattern.substr(slash + 1));
  const std::wstring folderKey = KeyOf(folder);
  platform::Listing listing;
  for (const auto& [key, entry] : entries_) {
    if (ParentKey(key) != folderKey || !names.Matches(NameOf(entry.path))) continue;
    listing.entries.push_back({NameOf(entry.path), *GetAttributes(entry.path)});
  }
  if (listing.entries.empty()) listing.error = kFileNotFound;
  return listing;
}

std::optional<std::string> MemoryFileSystem::ReadAll(const std::wstring& path) {
  const Entry* entry = Lookup(path);
  if (entry == nullptr || entry->folder) return std::nullopt;
  return entry->content;
}

bool MemoryFileSystem::WriteAll(const std::wstring& path, std::string_view bytes) {
  if (Entry* entry = Lookup(path)) {
    if (entry->folder || (entry->attributes & kReadOnly) != 0) return false;
    entry->content = bytes;
    return true;
  }
  if (ParentAllowsChange(path) != kSuccess) return false;
  AddFile(path, std::string(bytes));
  return true;
}

bool MemoryFileSystem::WriteNewFile(const std::wstring& path, std::string_view bytes) {
  if (Lookup(path) != nullptr || ParentAllowsChange(path) != kSuccess) return false;
  AddFile(path, std::string(bytes));
  return true;
}

std::string MemoryFileSystem::ReadProfileString(const std::wstring& file,
                                                const std::string& section,
                                                const std::string& key) {
  const std::optional<std::string> content = ReadAll(file);
  return content ? platform::posix::ProfileValue(*content, section, key) : std::string();
}

namespace {

// The content as it was when the file was taken hold of, at the path it was taken at:
// nothing can change or move it meanwhile.
class MemoryHeldFile : public platform::HeldFile {
 public:
  MemoryHeldFile(std::wstring path, std::string content)
      : path_(std::move(path)), content_(std::move(content)) {}
  std::optional<std::string> ReadAll() override { return content_; }
  std::optional<std::wstring> HeldPath() override { return path_; }

 private:
  std::wstring path_;
  std::string content_;
};

}  // namespace

std::unique_ptr<platform::HeldFile> MemoryFileSystem::HoldAgainstChanges(const std::wstring& path) {
  const Entry* entry = Lookup(path);
  if (entry == nullptr || entry->folder) return nullptr;
  return std::make_unique<MemoryHeldFile>(path, entry->content);
}

std::unique_ptr<platform::HeldFile> MemoryFileSystem::CreateNewHeld(const std::wstring& path,
                                                                    std::string_view bytes) {
  if (!WriteNewFile(path, bytes)) return nullptr;
  return std::make_unique<MemoryHeldFile>(path, std::string(bytes));
}

namespace {

class MemoryPrivateFolder : public platform::PrivateFolder {
 public:
  explicit MemoryPrivateFolder(std::wstring path) : path_(std::move(path)) {}
  const std::wstring& path() const override { return path_; }

 private:
  std::wstring path_;
};

}  // namespace

// Named by a count: a harness run is to repeat itself exactly.
std::unique_ptr<platform::PrivateFolder> MemoryFileSystem::CreatePrivateFolder(
    const std::wstring& parent) {
  const std::wstring path = parent + L"\\Cofrix-" + std::to_wstring(++privateFolders_);
  if (CreateFolder(path) != platform::error::kSuccess) return nullptr;
  return std::make_unique<MemoryPrivateFolder>(path);
}

platform::FolderHold MemoryFileSystem::HoldFolder(const std::wstring& path) {
  const Entry* entry = Lookup(path);
  if (entry == nullptr) return {nullptr, kFileNotFound};
  if (!entry->folder) return {nullptr, platform::error::kDirectory};
  return {std::make_unique<platform::HeldFolder>(), platform::error::kSuccess};
}

uint32_t EmptyRegistry::OpenKey(platform::RegHandle, const std::string&, uint32_t,
                                platform::RegHandle*) {
  return kFileNotFound;
}
uint32_t EmptyRegistry::CreateKey(platform::RegHandle, const std::string&, platform::RegHandle*) {
  return kAccessDenied;
}
uint32_t EmptyRegistry::CloseKey(platform::RegHandle) { return kInvalidHandle; }
uint32_t EmptyRegistry::DeleteKey(platform::RegHandle, const std::string&) { return kFileNotFound; }
uint32_t EmptyRegistry::DeleteValue(platform::RegHandle, const std::string&) {
  return kInvalidHandle;
}
uint32_t EmptyRegistry::EnumKey(platform::RegHandle, uint32_t, std::string*) {
  return kInvalidHandle;
}
uint32_t EmptyRegistry::EnumValue(platform::RegHandle, uint32_t, std::string*,
                                  platform::RegValue*) {
  return kInvalidHandle;
}
uint32_t EmptyRegistry::QueryValue(platform::RegHandle, const std::string&, platform::RegValue*) {
  return kInvalidHandle;
}
uint32_t EmptyRegistry::SetValue(platform::RegHandle, const std::string&,
                                 const platform::RegValue&) {
  return kInvalidHandle;
}

std::optional<int32_t> AclProcesses::RunMinimisedAndWait(const platform::ChildStart& request) {
  Apply(request.commandLine);
  return 0;
}

std::optional<uint32_t> AclProcesses::RunHiddenAndWait(const platform::ChildStart& request) {
  Apply(request.commandLine);
  return 4242;
}

void AclProcesses::Apply(const std::wstring& commandLine) {
  commandLines.push_back(commandLine);
  auto words = platform::posix::SplitCommandLine(commandLine);
  if (words.size() < 4 || !platform::ToUpper(words[0]).ends_with(L"\\FILEACL.EXE")) return;
  const std::wstring action = platform::ToUpper(words[2]);
  if (action == L"/D") {
    files_.Lock(words[1], true);
  } else if (action == L"/S" && !words[3].starts_with(L"Administradores:")) {
    files_.Lock(words[1], false);
  }
}

forms::MessageAnswer RecordingMessages::Show(const std::wstring& text, forms::MessageButtons) {
  shown.push_back(text);
  return answer;
}

bool ScriptedPrompt::Show(forms::PromptSkin skin) {
  skins.push_back(skin);
  return accept;
}

}  // namespace cofrix::fuzz
