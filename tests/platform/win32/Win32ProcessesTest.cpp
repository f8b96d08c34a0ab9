#include <gtest/gtest.h>

#include <filesystem>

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

// This test program's name without folder or extension: a bare name that only the folder
// of our own program can resolve.
std::wstring OwnBareName() { return fs::path(ProgramPath()).stem().wstring(); }

std::wstring ChildLine(const std::wstring& program, const std::wstring& job) {
  return program + L" " + kChildSwitch + L" " + job;
}

TEST(Win32Processes, ReturnsTheExitCodeOfTheChild) {
  Win32Processes processes;
  EXPECT_EQ(processes.RunMinimisedAndWait({L"cmd /c exit 0"}), 0);
  EXPECT_EQ(processes.RunMinimisedAndWait({L"cmd /c exit 5"}), 5);
  EXPECT_EQ(processes.RunMinimisedAndWait({ChildLine(OwnBareName(), L"exit 7")}), 7);
}

TEST(Win32Processes, AProgramThatDoesNotExistIsNotStarted) {
  Win32Processes processes;
  EXPECT_EQ(processes.RunMinimisedAndWait({L"cofrix-no-such-tool /x"}), std::nullopt);
  EXPECT_EQ(processes.RunHiddenAndWait({L"cofrix-no-such-tool /x"}), std::nullopt);
  EXPECT_EQ(processes.RunMinimisedAndWait({L""}), std::nullopt);
}

// The child sees the command line exactly as given (its own name unresolved) and finds its
// arguments in it; the hidden runner returns only after the child has finished its work.
TEST(Win32Processes, HiddenRunWaitsAndPassesTheCommandLineUnchanged) {
  cofrix::test::TempFolder temp;
  std::wstring record = (temp.path() / L"record.txt").wstring();
  std::wstring line = ChildLine(OwnBareName(), L"record " + record);

  auto id = Win32Processes().RunHiddenAndWait({line});

  ASSERT_TRUE(id.has_value());
  EXPECT_NE(*id, 0u);
  auto written = Win32FileSystem().ReadAll(record);
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(Utf8ToWide(*written), line + L"\n" + std::wstring(kChildSwitch) + L" record " + record);
}

// The added name replaces ours whatever its letter case; the rest of ours is inherited.
TEST(Win32Processes, AddedVariablesReachTheChildOnly) {
  cofrix::test::TempFolder temp;
  const std::wstring out = (temp.path() / L"environment.txt").wstring();
  cofrix::test::win32::EnvironmentScope probe(L"COFRIX_PROBE", L"pai");
  cofrix::test::win32::EnvironmentScope kept(L"COFRIX_KEPT", L"herdada");
  const ChildStart child{L"cmd /c echo %COFRIX_PROBE%+%COFRIX_KEPT%>\"" + out + L"\"",
                         {{L"cofrix_probe", L"filho"}}};
  EXPECT_EQ(Win32Processes().RunMinimisedAndWait(child), 0);
  EXPECT_EQ(Win32FileSystem().ReadAll(out), "filho+herdada\r\n");
  EXPECT_EQ(ReadEnvironmentVariable(L"COFRIX_PROBE"), L"pai");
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
