#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "ChildMode.h"
#include "platform/Text.h"
#include "platform/win32/EnvironmentVariable.h"
#include "platform/win32/KnownFolders.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32Processes.h"
#include "support/TempFolder.h"
#include "support/win32/ProcessStateScopes.h"

namespace cofrix::platform::win32 {
namespace {

namespace fs = std::filesystem;
using test::kChildSwitch;

// This test program by its full path, quoted, and its name without folder or extension: a
// bare name, which is never looked for, not even beside our own program.
std::wstring OwnPath() { return L"\"" + ProgramPath() + L"\""; }
std::wstring OwnBareName() { return fs::path(ProgramPath()).stem().wstring(); }
std::wstring Cmd() { return L"\"" + SystemFolder() + L"\\cmd.exe\""; }

std::wstring ChildLine(const std::wstring& program, const std::wstring& job) {
  return program + L" " + kChildSwitch + L" " + job;
}

TEST(Win32Processes, ReturnsTheExitCodeOfTheChild) {
  Win32Processes processes;
  EXPECT_EQ(processes.RunMinimisedAndWait({Cmd() + L" /c exit 0"}), 0);
  EXPECT_EQ(processes.RunMinimisedAndWait({Cmd() + L" /c exit 5"}), 5);
  EXPECT_EQ(processes.RunMinimisedAndWait({ChildLine(OwnPath(), L"exit 7")}), 7);
}

// Only a full path starts a program: a bare name is never looked for, not on PATH, not in
// the system folder, not beside our own program.
TEST(Win32Processes, AProgramNotNamedByAnExistingFullPathIsNotStarted) {
  Win32Processes processes;
  const std::wstring lines[] = {L"cofrix-no-such-tool /x", L"cmd /c exit 0", L"cmd.exe /c exit 0",
                                ChildLine(OwnBareName(), L"exit 7"), L""};
  for (const std::wstring& line : lines) {
    SCOPED_TRACE(testing::Message() << line.size());
    EXPECT_EQ(processes.RunMinimisedAndWait({line}), std::nullopt);
    EXPECT_EQ(processes.RunHiddenAndWait({line}), std::nullopt);
  }
}

// The child sees the command line exactly as given (its own name unresolved) and finds its
// arguments in it; the hidden runner returns only after the child has finished its work.
TEST(Win32Processes, HiddenRunWaitsAndPassesTheCommandLineUnchanged) {
  cofrix::test::TempFolder temp;
  std::wstring record = (temp.path() / L"record.txt").wstring();
  std::wstring line = ChildLine(OwnPath(), L"record " + record);

  auto id = Win32Processes().RunHiddenAndWait({line});

  ASSERT_TRUE(id.has_value());
  EXPECT_NE(*id, 0u);
  auto written = Win32FileSystem().ReadAll(record);
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(Utf8ToWide(*written), line + L"\n" + std::wstring(kChildSwitch) + L" record " + record);
}

// The child's environment is built, never ours: PATH the system folder, the Windows folder
// and our program's folder, the variables Windows needs, and the passed ones on top (a
// passed name replaces one of ours whatever its letter case). Its current folder is the
// system folder, whatever ours is.
TEST(Win32Processes, TheChildsEnvironmentIsBuiltNotInherited) {
  cofrix::test::TempFolder temp;
  const std::wstring out = (temp.path() / L"environment.txt").wstring();
  cofrix::test::win32::EnvironmentScope kept(L"COFRIX_KEPT", L"herdada");
  cofrix::test::win32::EnvironmentScope path(L"PATH", temp.path().wstring() + L";" +
                                                          ReadEnvironmentVariable(L"PATH"));
  cofrix::test::win32::EnvironmentScope comspec(L"ComSpec", temp.path().wstring() + L"\\cmd.exe");
  cofrix::test::win32::CurrentFolderScope current(temp.path().wstring());
  const ChildStart child{ChildLine(OwnPath(), L"environment " + out),
                         {{L"cofrix_probe", L"filho"}, {L"windir", L"C:\\Outra"}}};
  EXPECT_EQ(Win32Processes().RunMinimisedAndWait(child), 0);

  const std::wstring system = SystemFolder();
  const std::wstring windows = WindowsFolder();
  const auto written = Win32FileSystem().ReadAll(out);
  ASSERT_TRUE(written.has_value());
  std::wistringstream lines(Utf8ToWide(*written));
  std::wstring childFolder;
  std::getline(lines, childFolder);
  EXPECT_EQ(childFolder, system);
  // Windows adds the hidden per-drive entries ("=C:=...") of the current folder, and Wine its
  // own WINE... variables, to every process it starts.
  std::set<std::wstring> entries;
  for (std::wstring line; std::getline(lines, line);) {
    if (!line.starts_with(L"=") && !line.starts_with(L"WINE")) entries.insert(line);
  }
  EXPECT_EQ(entries, (std::set<std::wstring>{
                         L"cofrix_probe=filho",
                         L"ComSpec=" + system + L"\\cmd.exe",
                         L"PATH=" + system + L";" + windows + L";" + ProgramFolder(),
                         L"SystemDrive=" + windows.substr(0, 2),
                         L"SystemRoot=" + windows,
                         L"windir=C:\\Outra",
                     }));
}

class Win32ProcessesInPlantedFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(temp.path() / L"sub dir");
    for (const fs::path& copy : {planted, nested}) fs::copy_file(ProgramPath(), copy);
  }

  cofrix::test::TempFolder temp;
  fs::path planted = temp.path() / L"cofrixplanted.exe";
  fs::path nested = temp.path() / L"sub dir" / L"cofrixnested.exe";
};

// The program runs elevated: a file planted in whatever folder is current must never be
// what a bare name starts, not even through a relative entry on PATH.
TEST_F(Win32ProcessesInPlantedFolder, TheCurrentFolderIsNeverSearched) {
  cofrix::test::win32::CurrentFolderScope current(temp.path().wstring());
  cofrix::test::win32::EnvironmentScope path(L"PATH",
                                             L".;sub dir;" + ReadEnvironmentVariable(L"PATH"));
  Win32Processes processes;

  for (const wchar_t* word : {L"cofrixplanted", L"cofrixplanted.exe", L".\\cofrixplanted",
                              L"cofrixnested", L"\"sub dir\\cofrixnested.exe\""}) {
    SCOPED_TRACE(word);
    EXPECT_EQ(processes.RunMinimisedAndWait({ChildLine(word, L"exit 3")}), std::nullopt);
  }
  // The planted copies do run when named by their full paths.
  EXPECT_EQ(processes.RunMinimisedAndWait({ChildLine(planted.wstring(), L"exit 3")}), 3);
  fs::path withoutExtension = fs::path(planted).replace_extension();
  EXPECT_EQ(processes.RunMinimisedAndWait({ChildLine(withoutExtension.wstring(), L"exit 5")}),
            5);
  EXPECT_EQ(
      processes.RunMinimisedAndWait({ChildLine(L"\"" + nested.wstring() + L"\"", L"exit 4")}), 4);
}

}  // namespace
}  // namespace cofrix::platform::win32
