#include "support/EngineHarness.h"

#include <algorithm>

#include "platform/Text.h"
#include "support/WindowsPath.h"
#include "system/SpecialFolders.h"

namespace cofrix::test {
namespace {

std::wstring Key(const std::wstring& folder) { return platform::ToLower(folder); }

// The batch file a cmd command line runs: the quoted path that opens its quoted command.
std::wstring BatchFileOf(const std::wstring& commandLine) {
  const std::wstring opening = L" /c \"\"";
  const size_t found = commandLine.find(opening);
  if (found == std::wstring::npos) return {};
  const size_t start = found + opening.size();
  return commandLine.substr(start, commandLine.find(L'"', start) - start);
}

// The folder part of a search pattern: everything before its last backslash.
std::wstring FolderOfPattern(const std::wstring& pattern) {
  auto slash = pattern.rfind(L'\\');
  return slash == std::wstring::npos ? std::wstring() : pattern.substr(0, slash);
}

}  // namespace

forms::MessageAnswer RecordingMessages::Show(const std::wstring& text, forms::MessageButtons) {
  shown.push_back(text);
  return answer;
}

void FakeProgressWindow::Show() {
  open = true;
  ++shows;
}

void FakeProgressWindow::Close() {
  open = false;
  ++closes;
}

void LockableFileSystem::Lock(const std::wstring& folder) { locked_.insert(Key(folder)); }
void LockableFileSystem::Unlock(const std::wstring& folder) { locked_.erase(Key(folder)); }
bool LockableFileSystem::IsLocked(const std::wstring& folder) const {
  return locked_.count(Key(folder)) != 0;
}

uint32_t LockableFileSystem::Move(const std::wstring& from, const std::wstring& to) {
  if (IsLocked(FolderOfPattern(from)) || IsLocked(FolderOfPattern(to))) {
    return platform::error::kAccessDenied;
  }
  const uint32_t error = inner().Move(from, to);
  // A locked folder keeps its lock under its new name, as its permissions go with it.
  if (error == platform::error::kSuccess && IsLocked(from)) {
    Unlock(from);
    Lock(to);
  }
  return error;
}

uint32_t LockableFileSystem::MoveEntries(const std::wstring& fromFolder,
                                         const std::wstring& toFolder,
                                         const std::vector<std::wstring>& names) {
  // A locked folder among them, or one being moved, takes Move's rules name by name.
  if (LockNearby(fromFolder, toFolder)) return FileSystem::MoveEntries(fromFolder, toFolder, names);
  return inner().MoveEntries(fromFolder, toFolder, names);
}

platform::ContentsMove LockableFileSystem::MoveContents(const std::wstring& fromFolder,
                                                        const std::wstring& toFolder,
                                                        const std::vector<std::wstring>& except) {
  // Listed and moved here, so that a locked folder refuses as FindNames and Move do.
  if (LockNearby(fromFolder, toFolder)) return FileSystem::MoveContents(fromFolder, toFolder, except);
  return inner().MoveContents(fromFolder, toFolder, except);
}

bool LockableFileSystem::LockNearby(const std::wstring& fromFolder,
                                    const std::wstring& toFolder) const {
  const std::wstring fromKey = Key(fromFolder);
  return IsLocked(fromFolder) || IsLocked(toFolder) ||
         std::any_of(locked_.begin(), locked_.end(), [&](const std::wstring& key) {
           return FolderOfPattern(key) == fromKey;
         });
}

platform::Listing LockableFileSystem::Find(const std::wstring& pattern) {
  if (IsLocked(FolderOfPattern(pattern))) return {platform::error::kAccessDenied, {}};
  return inner().Find(pattern);
}

platform::Listing LockableFileSystem::FindNames(const std::wstring& pattern) {
  if (IsLocked(FolderOfPattern(pattern))) return {platform::error::kAccessDenied, {}};
  return inner().FindNames(pattern);
}

std::optional<std::string> LockableFileSystem::ReadAll(const std::wstring& path) {
  if (IsLocked(path)) return std::nullopt;
  return inner().ReadAll(path);
}

std::string LockableFileSystem::ReadProfileString(const std::wstring& file,
                                                  const std::string& section,
                                                  const std::string& key) {
  if (IsLocked(file)) return {};
  return inner().ReadProfileString(file, section, key);
}

std::optional<int32_t> RecordingProcesses::RunMinimisedAndWait(
    const platform::ChildStart& request) {
  return Record(request, true);
}

std::optional<uint32_t> RecordingProcesses::RunHiddenAndWait(const platform::ChildStart& request) {
  auto exitCode = Record(request, false);
  if (!exitCode) return std::nullopt;
  return static_cast<uint32_t>(calls.size());
}

std::optional<int32_t> RecordingProcesses::Record(const platform::ChildStart& request,
                                                  bool minimised) {
  Call call{request.commandLine, minimised, BatchFileOf(request.commandLine), {},
            request.addedEnvironment};
  if (!call.batchFile.empty()) call.batch = files_.ReadAll(call.batchFile).value_or("");
  calls.push_back(call);
  return onCommand ? onCommand(calls.back()) : std::optional<int32_t>(0);
}

std::wstring FileaclFolder(const std::wstring& commandLine) {
  const std::wstring program = L"\\fileacl.exe\" \"";
  const size_t found = commandLine.find(program);
  if (commandLine.rfind(L"\"", 0) != 0 || found == std::wstring::npos ||
      found > commandLine.find(L'"', 1)) {
    return {};
  }
  const size_t start = found + program.size();
  return commandLine.substr(start, commandLine.find(L'"', start) - start);
}

int32_t ApplyFileacl(LockableFileSystem& files, const std::wstring& commandLine) {
  const std::wstring folder = FileaclFolder(commandLine);
  if (folder.empty()) return 0;
  if (commandLine.find(L"\" /D ") != std::wstring::npos) {
    files.Lock(folder);
  } else if (commandLine.find(L"Administradores") == std::wstring::npos) {
    files.Unlock(folder);
  }
  return 0;
}

EngineHarness::EngineHarness(Commands commands)
    : host(platform::HostPlatform()),
      files(host.files),
      processes(files),
      work(host.files, WindowsPathOf(workRoot.path())),
      scopedRegistry(testRegistry.registry(), testRegistry.scope()),
      registry(scopedRegistry, files),
      platform{commands == Commands::Real ? host.files : files,
               host.volumes,
               commands == Commands::Real ? host.processes : processes,
               system,
               shell,
               scopedRegistry,
               time,
               time,
               work},
      context{platform, state, messages, progress, registry} {
  state.EveryoneGroup = L"Todos";
  state.EveryoneGroupAlt = L"Everyone";
  if (commands == Commands::Real) {
    system.programDirectory = host.system.ProgramDirectory();
    system.folders[system::csidl::kSystem] = host.system.SpecialFolder(system::csidl::kSystem);
  }
}

void EngineHarness::SimulateFileacl() {
  processes.onCommand = [this](const RecordingProcesses::Call& call) -> std::optional<int32_t> {
    return ApplyFileacl(files, call.commandLine);
  };
}

}  // namespace cofrix::test
