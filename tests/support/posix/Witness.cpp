#include "support/posix/Witness.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "engine/EngineContext.h"
#include "platform/Text.h"
#include "support/HostPaths.h"
#include "support/TreeSnapshot.h"
#include "support/posix/OwnerAccess.h"

namespace cofrix::test::posix {

namespace fs = std::filesystem;

namespace {

// Archive and hidden: the program sets neither alone nor together, so that any attribute it
// writes through a link changes the value.
constexpr char kWitnessAttributes[] = "0x22";

std::optional<std::string> Attribute(const fs::path& path, const char* name) {
  char value[64];
  const ssize_t size = lgetxattr(path.c_str(), name, value, sizeof value);
  if (size < 0) return std::nullopt;
  return std::string(value, static_cast<size_t>(size));
}

void Record(const fs::path& root, const fs::path& path, FolderState& state) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return;
  EntryState entry;
  entry.mode = info.st_mode;
  entry.dosAttributes = Attribute(path, "user.DOSATTRIB");
  entry.savedMode = Attribute(path, "user.cofrix.mode");
  if (S_ISREG(info.st_mode)) entry.content = TreeSnapshot::ContentOf(path);
  if (S_ISLNK(info.st_mode)) entry.content = fs::read_symlink(path).string();
  const std::string name = path == root ? std::string() : fs::relative(path, root).string();
  if (!S_ISDIR(info.st_mode)) {
    state[name] = entry;
    return;
  }
  DIR* listing = opendir(path.c_str());
  entry.listable = listing != nullptr;
  state[name] = entry;
  if (listing == nullptr) return;
  while (const dirent* child = readdir(listing)) {
    const std::string childName = child->d_name;
    if (childName != "." && childName != "..") Record(root, path / childName, state);
  }
  closedir(listing);
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

void MarkAsWitness(const fs::path& path) {
  lsetxattr(path.c_str(), "user.DOSATTRIB", kWitnessAttributes, sizeof kWitnessAttributes - 1, 0);
}

// As fileacl locks a folder: its mode saved beside it, then no permission but the owner's
// search bit.
void Lock(const fs::path& folder) {
  setxattr(folder.c_str(), "user.cofrix.mode", "755", 3, 0);
  chmod(folder.c_str(), S_IXUSR);
}

}  // namespace

const char* NameOf(Role role) {
  switch (role) {
    case Role::Folder: return "the folder";
    case Role::ContentFolder: return "the content folder";
    case Role::MarkedSubfolder: return "a marked subfolder";
    case Role::Marker: return "the marker";
    case Role::MarkerBackup: return "the marker's backup";
    case Role::Desktop: return "the desktop";
    case Role::Report: return "the report";
    case Role::Temp: return "TEMP";
    case Role::Batch: return "the batch";
  }
  return "?";
}

FolderState StateOf(const fs::path& folder) {
  FolderState state;
  Record(folder, folder, state);
  return state;
}

void PrintTo(const FolderState& state, std::ostream* out) {
  for (const auto& [name, entry] : state) {
    *out << "\n  \"" << name << "\" mode " << std::oct << entry.mode << std::dec
         << (entry.listable ? "" : " unlistable") << " DOSATTRIB "
         << entry.dosAttributes.value_or("-") << " saved mode " << entry.savedMode.value_or("-")
         << " " << entry.content.size() << " bytes";
  }
}

Witness::Witness(fs::path folder, std::wstring contentName, std::wstring markedName)
    : folder_(std::move(folder)),
      contentName_(HostName(contentName)),
      markedName_(HostName(markedName)) {}

void Witness::Make(bool locked) {
  RemoveTree(folder_);
  fs::create_directories(folder_);
  WriteFile(folder_ / "nota.txt", "de outra pessoa");
  // A marker's class, so that a program that reads it through a link takes it for its own.
  WriteFile(folder_ / "desktop.ini",
            "[.ShellClassInfo]\r\nCLSID=" + platform::WideToUtf8(engine::kShortcutClsid) + "\r\n");
  WriteFile(folder_ / "desktop.old", "[.ShellClassInfo]\r\nIconResource=C:\\outro.ico,0\r\n");
  WriteFile(folder_ / "RelatLog.txt", "relatório de outra pessoa\r\n");
  WriteFile(folder_ / "dp.bat", "@echo outra pessoa\r\n");
  for (const fs::path& name : {contentName_, markedName_}) {
    fs::create_directory(folder_ / name);
    WriteFile(folder_ / name / "guardado.txt", "guardado");
    MarkAsWitness(folder_ / name / "guardado.txt");
  }
  for (const auto& entry : fs::directory_iterator(folder_)) MarkAsWitness(entry.path());
  MarkAsWitness(folder_);
  if (locked) {
    Lock(folder_ / contentName_);
    Lock(folder_ / markedName_);
  }
  made_ = StateOf(folder_);
}

fs::path Witness::EntryFor(Role role) const {
  switch (role) {
    case Role::ContentFolder: return folder_ / contentName_;
    case Role::MarkedSubfolder: return folder_ / markedName_;
    case Role::Marker: return folder_ / "desktop.ini";
    case Role::MarkerBackup: return folder_ / "desktop.old";
    case Role::Report: return folder_ / "RelatLog.txt";
    case Role::Batch: return folder_ / "dp.bat";
    case Role::Folder:
    case Role::Desktop:
    case Role::Temp: break;
  }
  return folder_;
}

}  // namespace cofrix::test::posix
