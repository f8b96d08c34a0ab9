#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/win32/UniqueHandle.h"
#include "support/TempFolder.h"

namespace cofrix::fileacl::win32 {
namespace {

using platform::win32::UniqueHandle;

constexpr DWORD kWaitMilliseconds = 120000;

struct ChildOutcome {
  DWORD exitCode = MAXDWORD;
  std::string standardError;
};

std::filesystem::path FileAclPath() {
  std::wstring self(MAX_PATH, L'\0');
  self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
  return std::filesystem::path(self).parent_path() / L"fileacl.exe";
}

// Starts fileacl.exe with the rest of the command line as the program writes it.
ChildOutcome RunFileAcl(const std::wstring& tail) {
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) return {};
  UniqueHandle reader(readEnd);
  UniqueHandle writer(writeEnd);
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdError = writeEnd;
  std::wstring line = L"\"" + FileAclPath().wstring() + L"\" " + tail;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                      nullptr, &startup, &process)) {
    return {};
  }
  UniqueHandle processHandle(process.hProcess);
  UniqueHandle threadHandle(process.hThread);
  writer.reset();
  ChildOutcome outcome;
  // The tool writes one line at most, which the pipe holds until the tool has ended: the wait
  // comes first so that it can have a time limit.
  if (WaitForSingleObject(process.hProcess, kWaitMilliseconds) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 1);
    ADD_FAILURE() << "fileacl did not end within " << kWaitMilliseconds << " ms";
    return outcome;
  }
  char buffer[512];
  DWORD read = 0;
  while (ReadFile(readEnd, buffer, sizeof(buffer), &read, nullptr) && read > 0) {
    outcome.standardError.append(buffer, read);
  }
  GetExitCodeProcess(process.hProcess, &outcome.exitCode);
  return outcome;
}

class FileAclRun : public ::testing::Test {
 protected:
  FileAclRun() : folder_(temp_.path() / L"Meus V\u00EDdeos") {
    std::filesystem::create_directory(folder_);
  }

  std::wstring Quoted() const { return L"\"" + folder_.wstring() + L"\""; }

  test::TempFolder temp_;
  std::filesystem::path folder_;
};

// As root under Wine the deny is written (as mode bits) but never stops us; the grants after
// it leave the folder removable.
TEST_F(FileAclRun, DenyAndGrantForEveryoneSucceed) {
  for (const wchar_t* tail : {L" /D Everyone:RXWDOPU /NOPROPAGATE", L" /S Everyone:F /FORCE",
                              L" /R Everyone /NOPROPAGATE", L" /S Everyone:F /NOPROPAGATE"}) {
    ChildOutcome outcome = RunFileAcl(Quoted() + tail);
    EXPECT_EQ(outcome.exitCode, 0u) << outcome.standardError;
    EXPECT_EQ(outcome.standardError, "");
  }
}

struct FailureCase {
  const char* name;
  std::wstring tail;  // after the folder
  bool missingFolder;
  DWORD exitCode;
  const char* mentions;
};

TEST_F(FileAclRun, FailuresExitNonZeroWithOneLine) {
  const FailureCase failures[] = {
      {"name of another language", L" /D Todos:RXWDOPU /NOPROPAGATE", false, 2, "Todos"},
      {"missing folder", L" /S Everyone:F /NOPROPAGATE", true, 2, "Nada"},
      {"unknown letter", L" /S Everyone:K", false, 1, "K"},
  };
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.name);
    std::wstring folder = failure.missingFolder ? L"\"" + (temp_.path() / L"Nada").wstring() + L"\""
                                                : Quoted();
    ChildOutcome outcome = RunFileAcl(folder + failure.tail);
    EXPECT_EQ(outcome.exitCode, failure.exitCode);
    EXPECT_NE(outcome.standardError.find(failure.mentions), std::string::npos)
        << outcome.standardError;
    EXPECT_EQ(outcome.standardError.find('\n'), outcome.standardError.size() - 1);
  }
}

}  // namespace
}  // namespace cofrix::fileacl::win32
