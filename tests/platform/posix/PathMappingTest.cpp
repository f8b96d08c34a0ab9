#include "platform/posix/PathMapping.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/TempFolder.h"
#include "support/posix/ProcessStateScopes.h"

namespace cofrix::platform::posix {
namespace {

namespace fs = std::filesystem;
using test::posix::CurrentFolderScope;
using test::posix::EnvironmentScope;

class PathMappingTest : public ::testing::Test {
 protected:
  std::string Host(const std::string& relative) const { return (temp_.path() / relative).string(); }

  test::TempFolder temp_;
  std::string root_ = temp_.path().string();
  EnvironmentScope driveC_{"COFRIX_DRIVE_C", root_};
  EnvironmentScope driveD_{"COFRIX_DRIVE_D", std::nullopt};
};

struct MappingCase {
  const wchar_t* windowsPath;
  std::optional<std::string> hostPath;  // relative to the folder of C:, or absolute
};

TEST_F(PathMappingTest, WindowsPathsMapThroughTheirDrive) {
  const MappingCase cases[] = {
      {L"C:\\", ""},
      {L"c:\\Dados\\Fotos", "Dados/Fotos"},
      {L"C:/Dados/Fotos", "Dados/Fotos"},
      {L"C:\\Dados\\\\Fotos\\", "Dados/Fotos/"},
      {L"C:\\a\\.\\b\\..\\..\\..\\Dados", "Dados"},
      // Windows drops the periods and blanks that end the last name.
      {L"C:\\Dados. .", "Dados"},
      {L"C:\\Fotos\u00A0", "Fotos\u00A0"},
      {L"Z:\\etc\\hosts", "/etc/hosts"},
      {L"D:\\Dados", std::nullopt},
      {L"\\\\server\\share\\Dados", std::nullopt},
      {L"C:Dados", std::nullopt},
      {L"Dados\\Fotos", std::nullopt},
      {L"C:\\Da*dos", std::nullopt},
      {L"C:\\Da\"dos", std::nullopt},
  };
  for (const MappingCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.windowsPath)));
    auto host = ToHostPath(c.windowsPath);
    if (!c.hostPath) {
      EXPECT_FALSE(host) << *host;
    } else if (!c.hostPath->empty() && c.hostPath->front() == '/') {
      EXPECT_EQ(host, *c.hostPath);
    } else {
      EXPECT_EQ(host, c.hostPath->empty() ? root_ : root_ + "/" + *c.hostPath);
    }
  }
}

TEST_F(PathMappingTest, OtherDrivesFollowTheirVariableOnEveryCall) {
  EXPECT_FALSE(ToHostPath(L"D:\\x"));
  EnvironmentScope driveD("COFRIX_DRIVE_D", Host("d") + "/");
  EXPECT_EQ(ToHostPath(L"D:\\x"), Host("d/x"));
  EnvironmentScope relative("COFRIX_DRIVE_D", "relative/folder");
  EXPECT_FALSE(ToHostPath(L"D:\\x"));
}

TEST_F(PathMappingTest, NamesAreFoundWithoutRegardToCase) {
  fs::create_directories(Host("Dados/V\u00EDdeos"));
  std::ofstream(Host("Dados/V\u00EDdeos/desktop.ini")).put('x');

  EXPECT_EQ(ToHostPath(L"C:\\DADOS\\V\u00CDDEOS\\Desktop.INI"),
            Host("Dados/V\u00EDdeos/desktop.ini"));
  // A missing name keeps its spelling, and so does everything below it.
  EXPECT_EQ(ToHostPath(L"C:\\dados\\Novo"), Host("Dados/Novo"));
  EXPECT_EQ(ToHostPath(L"C:\\dados\\Novo\\DESKTOP.ini"), Host("Dados/Novo/DESKTOP.ini"));
  // A rename's target keeps the case it is given.
  EXPECT_EQ(ToHostPathAsSpelled(L"C:\\dados\\VIDEOS"), Host("Dados/VIDEOS"));
  EXPECT_EQ(ToHostPathAsSpelled(L"C:\\dados\\v\u00EDdeos"), Host("Dados/v\u00EDdeos"));
}

TEST_F(PathMappingTest, TheExactSpellingWinsThenTheSmallest) {
  for (const char* name : {"fotos", "FOTOS", "Docs", "dOCS"}) fs::create_directory(Host(name));
  EXPECT_EQ(ToHostPath(L"C:\\fotos"), Host("fotos"));
  EXPECT_EQ(ToHostPath(L"C:\\FOTOS"), Host("FOTOS"));
  EXPECT_EQ(ToHostPath(L"C:\\DOCS"), Host("Docs"));
}

// Folder names are kept between lookups; a change made behind the port's back must show.
TEST_F(PathMappingTest, LookupsSeeEntriesAddedAndRemovedMeanwhile) {
  fs::create_directory(Host("Fotos"));
  EXPECT_EQ(ToHostPath(L"C:\\FOTOS\\DESKTOP.INI"), Host("Fotos/DESKTOP.INI"));
  std::ofstream(Host("Fotos/desktop.ini")).put('x');
  EXPECT_EQ(ToHostPath(L"C:\\FOTOS\\DESKTOP.INI"), Host("Fotos/desktop.ini"));
  fs::rename(Host("Fotos/desktop.ini"), Host("Fotos/Desktop.ini"));
  EXPECT_EQ(ToHostPath(L"C:\\FOTOS\\DESKTOP.INI"), Host("Fotos/Desktop.ini"));
  fs::remove(Host("Fotos/Desktop.ini"));
  EXPECT_EQ(ToHostPath(L"C:\\FOTOS\\DESKTOP.INI"), Host("Fotos/DESKTOP.INI"));
}

TEST_F(PathMappingTest, ARootedPathTakesTheDriveOfTheCurrentFolder) {
  fs::create_directory(Host("work"));
  CurrentFolderScope current(Host("work"));
  EXPECT_EQ(ToHostPath(L"\\RelatLog.txt"), Host("RelatLog.txt"));
}

// Relative paths are completed as Windows completes them; Linux keeps one current folder, so
// another drive's relative path starts at its root.
TEST_F(PathMappingTest, FullPathsAreCompletedFromTheCurrentFolder) {
  fs::create_directories(Host("work/dir"));
  CurrentFolderScope current(Host("work/dir"));
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"Fotos", L"C:\\work\\dir\\Fotos"},
      {L"..\\Fotos.", L"C:\\work\\Fotos"},
      {L"c:Fotos", L"C:\\work\\dir\\Fotos"},
      {L"D:Fotos\\..\\Outras", L"D:\\Outras"},
      {L"\\Fotos\\..\\..", L"C:\\"},
      {L"C:\\a?\\..\\b\\", L"C:\\b\\"},
      {L"\\\\servidor\\pasta\\..", L"\\\\servidor\\pasta\\.."},
  };
  for (const auto& [given, full] : cases) EXPECT_EQ(FullWindowsPath(given), full) << given;
}

TEST_F(PathMappingTest, HostPathsTakeTheLongestDriveThatHoldsThem) {
  EXPECT_EQ(ToWindowsPath(root_), L"C:\\");
  EXPECT_EQ(ToWindowsPath(Host("Dados/Fotos\u00A0")), L"C:\\Dados\\Fotos\u00A0");
  EXPECT_EQ(ToWindowsPath(Host("Dados/Fotos/")), L"C:\\Dados\\Fotos");
  EXPECT_EQ(ToWindowsPath("/etc/hosts"), L"Z:\\etc\\hosts");
  EXPECT_EQ(ToWindowsPath("relative/path"), L"");

  EnvironmentScope driveD("COFRIX_DRIVE_D", Host("Dados"));
  EXPECT_EQ(ToWindowsPath(Host("Dados/Fotos")), L"D:\\Fotos");
  EXPECT_EQ(ToWindowsPath(Host("Dados2")), L"C:\\Dados2");

  // C: stands for "/" by default and comes before Z:, which stands for it too.
  EnvironmentScope driveC("COFRIX_DRIVE_C", std::nullopt);
  EXPECT_EQ(ToWindowsPath("/etc/hosts"), L"C:\\etc\\hosts");
  EXPECT_EQ(ToHostPath(L"C:\\etc\\hosts"), "/etc/hosts");
}

}  // namespace
}  // namespace cofrix::platform::posix
