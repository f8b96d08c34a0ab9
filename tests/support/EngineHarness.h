#pragma once
// The engine on the real files of the running system, with what cannot be real in a test
// replaced: chosen system facts, a process starter that records every command line (and the
// batch file it was given), a file system that can pretend chosen folders are locked, a
// work root in a temporary folder, a clock that never waits, and windows that record what
// they were asked to show.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/GlobalState.h"
#include "engine/EngineContext.h"
#include "platform/Platform.h"
#include "support/FakeClock.h"
#include "support/FakeSystemInfo.h"
#include "support/FakeWorkFolders.h"
#include "support/ForwardingFileSystem.h"
#include "support/RecordingShell.h"
#include "support/ScopedRegistry.h"
#include "support/TempFolder.h"
#include "support/TestRegistry.h"
#include "system/RegistryAccess.h"

namespace cofrix::test {

class RecordingMessages : public forms::MessageBoxes {
 public:
  forms::MessageAnswer Show(const std::wstring& text, forms::MessageButtons buttons) override;
  std::vector<std::wstring> shown;
  forms::MessageAnswer answer = forms::MessageAnswer::Ok;
};

class FakeProgressWindow : public forms::ProgressWindow {
 public:
  void Show() override;
  bool IsOpen() const override { return open; }
  void Finish() override { ++finishes; }
  void Close() override;
  bool open = true;
  int shows = 0;
  int finishes = 0;
  int closes = 0;
};

// A file system over the real one in which chosen entries are locked, as a deny entry
// would lock them: a locked folder cannot be listed, a locked file cannot be read.
class LockableFileSystem : public ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;
  void Lock(const std::wstring& folder);
  void Unlock(const std::wstring& folder);
  bool IsLocked(const std::wstring& folder) const;

  uint32_t Move(const std::wstring& from, const std::wstring& to) override;
  uint32_t MoveEntries(const std::wstring& fromFolder, const std::wstring& toFolder,
                       const std::vector<std::wstring>& names) override;
  platform::ContentsMove MoveContents(const std::wstring& fromFolder, const std::wstring& toFolder,
                                      const std::vector<std::wstring>& except) override;
  platform::Listing Find(const std::wstring& pattern) override;
  platform::Listing FindNames(const std::wstring& pattern) override;
  std::optional<std::string> ReadAll(const std::wstring& path) override;
  std::string ReadProfileString(const std::wstring& file, const std::string& section,
                                const std::string& key) override;

 private:
  // Either folder locked, or a locked entry inside the source.
  bool LockNearby(const std::wstring& fromFolder, const std::wstring& toFolder) const;

  std::set<std::wstring> locked_;
};

// The folder a fileacl command line names; empty for any other command.
std::wstring FileaclFolder(const std::wstring& commandLine);

// What fileacl does to a folder as the engine relies on it: /D locks the folder, a grant
// for a group other than the administrators opens it again. Other commands change nothing;
// every command ends with exit code 0.
int32_t ApplyFileacl(LockableFileSystem& files, const std::wstring& commandLine);

// Records each command line and the variables added for it; for a batch run it also keeps
// the batch file's bytes as they were while it ran. What a command does is up to the test
// (onCommand); by default nothing, exit code 0.
class RecordingProcesses : public platform::Processes {
 public:
  struct Call {
    std::wstring commandLine;
    bool minimised = false;  // RunAndWait rather than ShellAndWait
    std::wstring batchFile;  // the batch file a cmd line runs, as it names it
    std::string batch;       // and its content while the command ran
    std::vector<platform::EnvironmentVariable> addedEnvironment;
  };
  explicit RecordingProcesses(platform::FileSystem& files) : files_(files) {}

  std::optional<int32_t> RunMinimisedAndWait(const platform::ChildStart& request) override;
  std::optional<uint32_t> RunHiddenAndWait(const platform::ChildStart& request) override;

  std::vector<Call> calls;
  // Called for each command; returns the exit code, or nothing for "could not start".
  std::function<std::optional<int32_t>(const Call&)> onCommand;

 private:
  std::optional<int32_t> Record(const platform::ChildStart& request, bool minimised);
  platform::FileSystem& files_;
};

// The whole context, over the running system's real files and volumes, with system facts
// the test chooses.
struct EngineHarness {
  enum class Commands { Recorded, Real };
  // Real: the system's own files and processes, and the program's and system folders of
  // the running system, so that fileacl (and under Wine cmd) really runs.
  explicit EngineHarness(Commands commands = Commands::Recorded);

  // Lets every recorded command do what fileacl does to the folders as the engine relies
  // on it (ApplyFileacl).
  void SimulateFileacl();

  platform::Platform& host;
  LockableFileSystem files;
  RecordingProcesses processes;
  RecordingShell shell;
  // Each pass over events is one millisecond.
  FakeClock time{0, 0.001};
  FakeSystemInfo system;
  TempFolder workRoot;
  FakeWorkFolders work;
  // The machine's keys live in a private corner of a test registry.
  TestRegistry testRegistry;
  ScopedRegistry scopedRegistry;
  system::clsRegistryAccess registry;
  platform::Platform platform;
  common::GlobalState state;
  RecordingMessages messages;
  FakeProgressWindow progress;
  engine::EngineContext context;
};

}  // namespace cofrix::test
