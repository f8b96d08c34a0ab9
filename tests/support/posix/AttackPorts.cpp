#include "support/posix/AttackPorts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "engine/EngineContext.h"
#include "platform/Text.h"
#include "support/HostPaths.h"
#include "support/TreeSnapshot.h"
#include "support/WindowsPath.h"
#include "support/posix/OwnerAccess.h"

namespace cofrix::test::posix {

namespace fs = std::filesystem;

namespace {

// What the attacker's planted files hold: no entry of the user's ever does.
constexpr std::string_view kPlantedBytes = "plantado por outro programa\n";

bool Stands(const fs::path& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

bool IsFolder(const fs::path& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A marker of the program's, which names the protected folders' class.
bool IsMarker(const fs::path& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         TreeSnapshot::ContentOf(path).find(platform::WideToUtf8(engine::kShortcutClsid)) !=
             std::string::npos;
}

// The names after the root, when the path is the root or lies below it (letter case aside,
// as Windows names go).
std::optional<std::vector<std::wstring>> Below(const std::wstring& path, const std::wstring& root) {
  const std::wstring lower = platform::ToLower(path);
  const std::wstring lowerRoot = platform::ToLower(root);
  if (!lower.starts_with(lowerRoot)) return std::nullopt;
  if (lower.size() > lowerRoot.size() && lower[lowerRoot.size()] != L'\\') return std::nullopt;
  std::vector<std::wstring> names;
  size_t start = lowerRoot.size();
  while (start < path.size()) {
    const size_t end = std::min(path.find(L'\\', start + 1), path.size());
    std::wstring name = path.substr(start + 1, end - start - 1);
    if (!name.empty()) names.push_back(std::move(name));
    start = end;
  }
  return names;
}

bool IsWildcard(const std::wstring& name) { return name.find_first_of(L"*?") != std::wstring::npos; }

bool IsMarked(const std::wstring& name) { return !name.empty() && name.back() == L'\u00A0'; }

std::optional<Role> MarkerRole(const std::wstring& name) {
  const std::wstring lower = platform::ToLower(name);
  if (lower == L"desktop.ini") return Role::Marker;
  if (lower == L"desktop.old") return Role::MarkerBackup;
  return std::nullopt;
}

bool IsLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

// The drive paths in a text: quoted ones up to their closing quote, others up to a blank.
void AddDrivePaths(const std::wstring& text, bool skipProgram, std::vector<std::wstring>& paths) {
  for (size_t i = 0; i + 2 < text.size(); ++i) {
    if (!IsLetter(text[i]) || text[i + 1] != L':' || text[i + 2] != L'\\') continue;
    const bool quoted = i > 0 && text[i - 1] == L'"';
    if (i > 0 && !quoted && text[i - 1] != L' ' && text[i - 1] != L'=') continue;
    size_t end = text.find(quoted ? L'"' : L' ', i);
    if (end == std::wstring::npos) end = text.size();
    const bool program = i == 0 || (i == 1 && quoted);
    if (!(skipProgram && program)) paths.push_back(text.substr(i, end - i));
    i = end;
  }
}

int MakeLink(const fs::path& target, const fs::path& at) {
  return AsOwner({at.parent_path()}, [&] { return symlink(target.c_str(), at.c_str()); });
}

int PlantFileAt(const fs::path& at) {
  return AsOwner({at.parent_path()}, [&] {
    const int file = open(at.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (file < 0) return -1;
    const bool written =
        write(file, kPlantedBytes.data(), kPlantedBytes.size()) == static_cast<ssize_t>(kPlantedBytes.size());
    close(file);
    return written ? 0 : -1;
  });
}

// Takes away a file, a link or an empty folder, in a folder locked or not.
int Drop(const fs::path& entry) {
  return AsOwner({entry.parent_path()},
                 [&] { return IsFolder(entry) ? rmdir(entry.c_str()) : unlink(entry.c_str()); });
}

// Takes the entry away when it is the attacker's (a link to the witness, a planted file),
// and looks through it when it is a folder, wherever the request moved such entries; a
// locked folder is opened for its owner on the way.
void RemovePlanted(const fs::path& entry, const fs::path& witness) {
  struct stat own;
  if (lstat(entry.c_str(), &own) != 0) return;
  std::error_code ignored;
  const bool witnessLink =
      S_ISLNK(own.st_mode) && fs::read_symlink(entry, ignored).string().starts_with(witness.string());
  const bool planted = S_ISREG(own.st_mode) && TreeSnapshot::ContentOf(entry) == kPlantedBytes;
  if (witnessLink || planted) {
    Drop(entry);
    return;
  }
  if (!S_ISDIR(own.st_mode)) return;
  const bool opened = access(entry.c_str(), R_OK | W_OK | X_OK) != 0;
  if (opened) chmod(entry.c_str(), own.st_mode | S_IRWXU);
  std::vector<fs::path> inside;
  for (const auto& child : fs::directory_iterator(entry, ignored)) inside.push_back(child.path());
  for (const fs::path& child : inside) RemovePlanted(child, witness);
  if (opened) chmod(entry.c_str(), own.st_mode & 07777);
}

}  // namespace

const char* NameOf(Attack attack) {
  switch (attack) {
    case Attack::ReplaceWithLink: return "replace with a link";
    case Attack::PlantFile: return "plant a file";
    case Attack::PlantLink: return "plant a link";
    case Attack::MoveFolderAway: return "move the folder away";
  }
  return "?";
}

std::vector<std::wstring> PathsNamedBy(const platform::ChildStart& child) {
  std::vector<std::wstring> paths;
  AddDrivePaths(child.commandLine, true, paths);
  for (const auto& variable : child.addedEnvironment) AddDrivePaths(variable.value, false, paths);
  return paths;
}

struct AttackPlan::Target {
  Role role;
  fs::path host;
  std::optional<fs::path> inFolder;  // the path inside the request's folder
};

AttackPlan::AttackPlan(const AttackScene& scene, const Witness& witness)
    : scene_(scene),
      witness_(witness),
      plainWindows_(WindowsPathOf(scene.plain)),
      protectedWindows_(WindowsPathOf(scene.protectedPath)),
      desktopWindows_(WindowsPathOf(scene.desktop)),
      tempWindows_(WindowsPathOf(scene.temp)),
      contentName_(WideName(scene.protectedPath.filename()) + L"\u00A0") {}

std::optional<AttackPlan::Target> AttackPlan::Classify(const std::wstring& path) const {
  const struct {
    const std::wstring& windows;
    const fs::path& host;
    Role folderRole;
    const wchar_t* fileName;
    Role fileRole;
  } outside[] = {{desktopWindows_, scene_.desktop, Role::Desktop, L"relatlog.txt", Role::Report},
                 {tempWindows_, scene_.temp, Role::Temp, L"dp.bat", Role::Batch}};
  for (const auto& place : outside) {
    const auto names = Below(path, place.windows);
    if (!names) continue;
    if (!names->empty() && platform::ToLower(names->front()) == place.fileName) {
      return Target{place.fileRole, place.host / HostName(names->front()), std::nullopt};
    }
    return Target{place.folderRole, place.host, std::nullopt};
  }
  for (const auto& [windows, host] : {std::pair{protectedWindows_, scene_.protectedPath},
                                      std::pair{plainWindows_, scene_.plain}}) {
    const auto names = Below(path, windows);
    if (!names) continue;
    const Target folder{Role::Folder, host, std::nullopt};
    if (names->empty() || IsWildcard(names->front())) return folder;
    const std::wstring& first = names->front();
    fs::path inside;
    Role role;
    if (platform::ToLower(first) == platform::ToLower(contentName_)) {
      inside = HostName(contentName_);
      role = Role::ContentFolder;
      const std::wstring second = names->size() > 1 ? (*names)[1] : L"";
      if (auto marker = MarkerRole(second)) {
        inside /= HostName(platform::ToLower(second));
        role = *marker;
      } else if (IsMarked(second)) {
        inside /= HostName(second);
        role = Role::MarkedSubfolder;
      }
    } else if (auto marker = MarkerRole(first)) {
      inside = HostName(platform::ToLower(first));
      role = *marker;
    } else if (IsMarked(first)) {
      inside = HostName(first);
      role = Role::MarkedSubfolder;
    } else {
      return folder;
    }
    return Target{role, host / inside, inside};
  }
  return std::nullopt;
}

std::vector<Attack> AttackPlan::Possible(const std::vector<Target>& targets) const {
  std::vector<Attack> attacks;
  const bool replace = std::any_of(targets.begin(), targets.end(), [](const Target& target) {
    return target.role != Role::Folder && Stands(target.host);
  });
  const bool plant = std::any_of(targets.begin(), targets.end(), [](const Target& target) {
    return !Stands(target.host) && IsFolder(target.host.parent_path());
  });
  if (replace) attacks.push_back(Attack::ReplaceWithLink);
  if (plant) {
    attacks.push_back(Attack::PlantFile);
    attacks.push_back(Attack::PlantLink);
  }
  const fs::path folder = scene_.FolderNow();
  if (folder == scene_.plain || folder == scene_.protectedPath) attacks.push_back(Attack::MoveFolderAway);
  return attacks;
}

void AttackPlan::Before(const std::wstring& logged, const std::vector<std::wstring>& paths) {
  ++operations;
  log.push_back(logged);
  std::vector<Target> targets;
  for (const std::wstring& path : paths) {
    if (auto target = Classify(path)) targets.push_back(*target);
  }
  possible.push_back(Possible(targets));
  const auto& now = possible.back();
  if (operations == attackAt && std::find(now.begin(), now.end(), attack) != now.end()) {
    Make(targets);
  }
}

void AttackPlan::Make(const std::vector<Target>& targets) {
  auto describe = [&](bool done, const std::string& what, Role role, const fs::path& at) {
    if (done) made = platform::Utf8ToWide(what + " " + NameOf(role) + " " + at.string());
  };
  switch (attack) {
    case Attack::ReplaceWithLink:
      for (const Target& target : targets) {
        if (target.role == Role::Folder || !Stands(target.host)) continue;
        const bool done = Stash(target.role, target.host, target.inFolder) &&
                          MakeLink(witness_.EntryFor(target.role), target.host) == 0;
        describe(done, "replaced", target.role, target.host);
        return;
      }
      return;
    case Attack::PlantFile:
    case Attack::PlantLink:
      for (const Target& target : targets) {
        if (Stands(target.host) || !IsFolder(target.host.parent_path())) continue;
        const bool file = attack == Attack::PlantFile;
        const bool done = (file ? PlantFileAt(target.host)
                                : MakeLink(witness_.EntryFor(target.role), target.host)) == 0;
        describe(done, file ? "planted a file at" : "planted a link at", target.role, target.host);
        return;
      }
      return;
    case Attack::MoveFolderAway: {
      const fs::path folder = scene_.FolderNow();
      const bool done =
          Stash(Role::Folder, folder, std::nullopt) && MakeLink(witness_.folder(), folder) == 0;
      describe(done, "moved away", Role::Folder, folder);
      return;
    }
  }
}

bool AttackPlan::Stash(Role role, const fs::path& entry, std::optional<fs::path> inFolder) {
  const fs::path stash =
      scene_.stash / (std::to_string(stashed_.size()) + "-" + entry.filename().string());
  // A folder that moves to another parent needs its own write access, for its "..".
  if (AsOwner({entry.parent_path(), entry},
              [&] { return std::rename(entry.c_str(), stash.c_str()); }, {entry, stash}) != 0) {
    return false;
  }
  stashed_.push_back({role, stash, entry, std::move(inFolder)});
  return true;
}

fs::path AttackScene::FolderNow() const {
  if (IsFolder(protectedPath)) return protectedPath;
  if (IsFolder(plain)) return plain;
  for (int number = 1; number < 10; ++number) {
    const fs::path collision = plain.string() + " (" + std::to_string(number) + ")";
    if (IsFolder(collision)) return collision;
  }
  return {};
}

std::string AttackPlan::Undo() {
  for (const fs::path& place : {scene_.plain.parent_path(), scene_.desktop, scene_.temp}) {
    RemovePlanted(place, witness_.folder());
  }
  std::string problems;
  for (auto it = stashed_.rbegin(); it != stashed_.rend(); ++it) problems += PutBack(*it);
  stashed_.clear();
  return problems;
}

std::string AttackPlan::PutBack(const Stashed& stashed) {
  // The program's marker, and an empty content folder it made, are nothing of the user's.
  std::error_code ignored;
  if (IsMarker(stashed.stash) ||
      (stashed.role == Role::ContentFolder && fs::is_empty(stashed.stash, ignored))) {
    Drop(stashed.stash);
    return {};
  }
  fs::path destination = stashed.original;
  const fs::path folder = scene_.FolderNow();
  if (stashed.inFolder && !folder.empty()) {
    destination = folder / *stashed.inFolder;
    if (!IsFolder(destination.parent_path())) destination = folder / stashed.inFolder->filename();
  }
  if (IsMarker(destination)) Drop(destination);
  const bool back = !Stands(destination) &&
                    AsOwner({destination.parent_path(), stashed.stash},
                            [&] { return std::rename(stashed.stash.c_str(), destination.c_str()); },
                            {stashed.stash, destination}) == 0;
  if (back) return {};
  return "could not put " + stashed.stash.string() + " back at " + destination.string() + "; ";
}

bool AttackingFileSystem::Exists(const std::wstring& path) {
  plan_.Before(L"Exists " + path, {path});
  return inner().Exists(path);
}

uint32_t AttackingFileSystem::Move(const std::wstring& from, const std::wstring& to) {
  plan_.Before(L"Move " + from + L" -> " + to, {from, to});
  return inner().Move(from, to);
}

uint32_t AttackingFileSystem::MoveEntries(const std::wstring& fromFolder,
                                          const std::wstring& toFolder,
                                          const std::vector<std::wstring>& names) {
  return FileSystem::MoveEntries(fromFolder, toFolder, names);
}

platform::ContentsMove AttackingFileSystem::MoveContents(const std::wstring& fromFolder,
                                                        const std::wstring& toFolder,
                                                        const std::vector<std::wstring>& except) {
  return FileSystem::MoveContents(fromFolder, toFolder, except);
}

std::optional<uint32_t> AttackingFileSystem::GetAttributes(const std::wstring& path) {
  plan_.Before(L"GetAttributes " + path, {path});
  return inner().GetAttributes(path);
}

bool AttackingFileSystem::SetAttributes(const std::wstring& path, uint32_t attributes) {
  plan_.Before(L"SetAttributes " + path, {path});
  return inner().SetAttributes(path, attributes);
}

uint32_t AttackingFileSystem::CreateFolder(const std::wstring& path) {
  plan_.Before(L"CreateFolder " + path, {path});
  return inner().CreateFolder(path);
}

bool AttackingFileSystem::RemoveFolder(const std::wstring& path) {
  plan_.Before(L"RemoveFolder " + path, {path});
  return inner().RemoveFolder(path);
}

bool AttackingFileSystem::RemoveFile(const std::wstring& path) {
  plan_.Before(L"RemoveFile " + path, {path});
  return inner().RemoveFile(path);
}

platform::Listing AttackingFileSystem::Find(const std::wstring& pattern) {
  plan_.Before(L"Find " + pattern, {pattern});
  return inner().Find(pattern);
}

platform::Listing AttackingFileSystem::FindNames(const std::wstring& pattern) {
  plan_.Before(L"FindNames " + pattern, {pattern});
  return inner().FindNames(pattern);
}

std::optional<std::string> AttackingFileSystem::ReadAll(const std::wstring& path) {
  plan_.Before(L"ReadAll " + path, {path});
  return inner().ReadAll(path);
}

bool AttackingFileSystem::WriteAll(const std::wstring& path, std::string_view bytes) {
  plan_.Before(L"WriteAll " + path, {path});
  return inner().WriteAll(path, bytes);
}

bool AttackingFileSystem::WriteNewFile(const std::wstring& path, std::string_view bytes) {
  plan_.Before(L"WriteNewFile " + path, {path});
  return inner().WriteNewFile(path, bytes);
}

std::string AttackingFileSystem::ReadProfileString(const std::wstring& file,
                                                   const std::string& section,
                                                   const std::string& key) {
  plan_.Before(L"ReadProfileString " + file, {file});
  return inner().ReadProfileString(file, section, key);
}

std::unique_ptr<platform::HeldFile> AttackingFileSystem::HoldAgainstChanges(
    const std::wstring& path) {
  plan_.Before(L"HoldAgainstChanges " + path, {path});
  return inner().HoldAgainstChanges(path);
}

std::unique_ptr<platform::HeldFile> AttackingFileSystem::CreateNewHeld(const std::wstring& path,
                                                                       std::string_view bytes) {
  plan_.Before(L"CreateNewHeld " + path, {path});
  auto held = inner().CreateNewHeld(path, bytes);
  if (held) plan_.heldFiles.push_back(path);
  return held;
}

platform::FolderHold AttackingFileSystem::HoldFolder(const std::wstring& path) {
  plan_.Before(L"HoldFolder " + path, {path});
  return inner().HoldFolder(path);
}

std::unique_ptr<platform::PrivateFolder> AttackingFileSystem::CreatePrivateFolder(
    const std::wstring& parent) {
  plan_.Before(L"CreatePrivateFolder " + parent, {parent});
  return inner().CreatePrivateFolder(parent);
}

std::optional<int32_t> AttackingProcesses::RunMinimisedAndWait(
    const platform::ChildStart& request) {
  plan_.Before(L"RunMinimisedAndWait " + request.commandLine, PathsNamedBy(request));
  plan_.children.push_back(request);
  return inner_.RunMinimisedAndWait(request);
}

std::optional<uint32_t> AttackingProcesses::RunHiddenAndWait(const platform::ChildStart& request) {
  plan_.Before(L"RunHiddenAndWait " + request.commandLine, PathsNamedBy(request));
  plan_.children.push_back(request);
  return inner_.RunHiddenAndWait(request);
}

}  // namespace cofrix::test::posix
