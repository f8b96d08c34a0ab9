#pragma once
// Decorators of the file system and process ports that make one chosen operation fail the
// way the system would make it fail, so that a test can walk a request's every operation:
// count the operations of a run that fails nowhere, then run again once per operation.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Processes.h"
#include "support/ForwardingFileSystem.h"

namespace cofrix::test {

enum class Failure {
  AccessDenied,
  SharingViolation,
  NotFound,
  // The operation fails for want of space, and so does every later one that needs space
  // (writing, making a folder); a file being written keeps what fitted.
  DiskFull,
};

// ERROR_DISK_FULL: the program never names it, so the port does not either.
constexpr uint32_t kDiskFull = 112;

// Which operation fails, shared by the decorators so that they count as one sequence.
struct FailurePlan {
  long failAt = 0;  // 1 for the first operation; 0 for none
  Failure failure = Failure::AccessDenied;
  long operations = 0;  // counted so far
  std::vector<std::wstring> log;  // each operation, as "Name path", for a failing test's trace

  // Counts the operation; true when it is the one that fails.
  bool Fails(const std::wstring& operation, const std::wstring& path);
  // A disk that filled up refuses what needs space from then on.
  bool DiskIsFull() const;
  uint32_t ErrorCode() const;
};

class FailingFileSystem : public ForwardingFileSystem {
 public:
  FailingFileSystem(platform::FileSystem& inner, FailurePlan& plan)
      : ForwardingFileSystem(inner), plan_(plan) {}

  bool Exists(const std::wstring& path) override;
  uint32_t Move(const std::wstring& from, const std::wstring& to) override;
  // One operation per entry, so that a failure can fall between two of them.
  uint32_t MoveEntries(const std::wstring& fromFolder, const std::wstring& toFolder,
                       const std::vector<std::wstring>& names) override;
  // A listing and then one operation per entry, for the same reason.
  platform::ContentsMove MoveContents(const std::wstring& fromFolder, const std::wstring& toFolder,
                                      const std::vector<std::wstring>& except) override;
  std::optional<uint32_t> GetAttributes(const std::wstring& path) override;
  bool SetAttributes(const std::wstring& path, uint32_t attributes) override;
  uint32_t CreateFolder(const std::wstring& path) override;
  bool RemoveFolder(const std::wstring& path) override;
  bool RemoveFile(const std::wstring& path) override;
  platform::Listing Find(const std::wstring& pattern) override;
  platform::Listing FindNames(const std::wstring& pattern) override;
  std::optional<std::string> ReadAll(const std::wstring& path) override;
  bool WriteAll(const std::wstring& path, std::string_view bytes) override;
  bool WriteNewFile(const std::wstring& path, std::string_view bytes) override;
  std::string ReadProfileString(const std::wstring& file, const std::string& section,
                                const std::string& key) override;
  std::unique_ptr<platform::HeldFile> HoldAgainstChanges(const std::wstring& path) override;
  std::unique_ptr<platform::HeldFile> CreateNewHeld(const std::wstring& path,
                                                    std::string_view bytes) override;
  platform::FolderHold HoldFolder(const std::wstring& path) override;

 private:
  // The failure for an operation that needs space: the chosen one, or a full disk.
  bool FailsNeedingSpace(const std::wstring& operation, const std::wstring& path);

  FailurePlan& plan_;
};

// A command whose turn it is to fail could not be started.
class FailingProcesses : public platform::Processes {
 public:
  FailingProcesses(platform::Processes& inner, FailurePlan& plan) : inner_(inner), plan_(plan) {}

  std::optional<int32_t> RunMinimisedAndWait(const platform::ChildStart& request) override;
  std::optional<uint32_t> RunHiddenAndWait(const platform::ChildStart& request) override;

 private:
  platform::Processes& inner_;
  FailurePlan& plan_;
};

}  // namespace cofrix::test
