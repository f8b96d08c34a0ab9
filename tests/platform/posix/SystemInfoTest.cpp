#include "platform/posix/PosixSystemInfo.h"

#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/Text.h"
#include "support/TempFolder.h"
#include "support/posix/ProcessStateScopes.h"

namespace cofrix::platform::posix {
namespace {

namespace fs = std::filesystem;
using test::posix::EnvironmentScope;

std::wstring LoginName() { return Utf8ToWide(getpwuid(geteuid())->pw_name); }

class SystemInfoTest : public ::testing::Test {
 protected:
  test::TempFolder temp_;
  fs::path home_ = temp_.path() / "home";
  EnvironmentScope driveC_{"COFRIX_DRIVE_C", temp_.path().string()};
  EnvironmentScope homeVariable_{"HOME", home_.string()};
  EnvironmentScope configHome_{"XDG_CONFIG_HOME", std::nullopt};
  EnvironmentScope dataHome_{"XDG_DATA_HOME", std::nullopt};
  PosixSystemInfo system_;
};

TEST_F(SystemInfoTest, ReportsWindows7ServicePack1) {
  OsVersionRecord version = system_.OsVersion();
  EXPECT_EQ(version.majorVersion, 6u);
  EXPECT_EQ(version.minorVersion, 1u);
  EXPECT_EQ(version.buildNumber, 7601u);
  EXPECT_EQ(version.platformId, 2u);
  EXPECT_EQ(version.servicePack, L"Service Pack 1");
  EXPECT_EQ(system_.IsUserAnAdmin(), geteuid() == 0);
}

TEST_F(SystemInfoTest, WindowsVariablesAreDerivedWhenNotSet) {
  EnvironmentScope temp("TEMP", std::nullopt);
  EnvironmentScope tmp("TMP", std::nullopt);
  EnvironmentScope profile("USERPROFILE", std::nullopt);
  EnvironmentScope user("USERNAME", std::nullopt);
  EnvironmentScope domain("USERDOMAIN", std::nullopt);
  EnvironmentScope windows("Windir", std::nullopt);
  EnvironmentScope windowsUpper("WINDIR", std::nullopt);
  EnvironmentScope shared("Public", std::nullopt);
  EnvironmentScope tmpDir("TMPDIR", (temp_.path() / "t").string());

  char host[256] = {};
  gethostname(host, sizeof host - 1);
  std::string shortHost = std::string(host).substr(0, std::string(host).find('.'));

  EXPECT_EQ(system_.Environment(L"TEMP"), L"C:\\t");
  EXPECT_EQ(system_.Environment(L"tmp"), L"C:\\t");
  EXPECT_EQ(system_.Environment(L"USERPROFILE"), L"C:\\home");
  EXPECT_EQ(system_.Environment(L"USERNAME"), LoginName());
  EXPECT_EQ(system_.Environment(L"USERDOMAIN"), ToUpper(Utf8ToWide(shortHost)));
  EXPECT_EQ(system_.Environment(L"Windir"), L"");
  EXPECT_EQ(system_.Environment(L"Public"), L"");

  EnvironmentScope noTmpDir("TMPDIR", std::nullopt);
  EXPECT_EQ(system_.Environment(L"TEMP"), L"Z:\\tmp");
}

// The account is the process's own: what USERNAME and USERDOMAIN say does not change it.
TEST_F(SystemInfoTest, TheProcessAccountIsTheEffectiveUserAndTheHost) {
  EnvironmentScope user("USERNAME", "Intrusa");
  EnvironmentScope domain("USERDOMAIN", "OUTRO");
  EnvironmentScope logname("LOGNAME", "Intrusa");
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  const std::string shortHost = std::string(host).substr(0, std::string(host).find('.'));
  EXPECT_EQ(system_.ProcessAccount(), (AccountName{ToUpper(Utf8ToWide(shortHost)), LoginName()}));
}

TEST_F(SystemInfoTest, ASetVariableIsTakenAsItIsWhateverItsCase) {
  EnvironmentScope temp("TEMP", "D:\\Temp");
  EnvironmentScope windows("windir", "C:\\Windows");
  EnvironmentScope accented("Pasta", "\xC3\x81gua");
  EXPECT_EQ(system_.Environment(L"TEMP"), L"D:\\Temp");
  EXPECT_EQ(system_.Environment(L"Windir"), L"C:\\Windows");
  EXPECT_EQ(system_.Environment(L"PASTA"), L"\u00C1gua");
}

TEST_F(SystemInfoTest, UserFoldersComeFromTheXdgDirectories) {
  fs::create_directories(home_ / ".config");
  fs::create_directories(home_ / "\xC3\x81rea de Trabalho");
  std::ofstream(home_ / ".config/user-dirs.dirs")
      << "# written by xdg-user-dirs-update\n"
      << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
      << "XDG_DESKTOP_DIR=\"$HOME/\xC3\x81rea de Trabalho\"\n"
      << "XDG_DOCUMENTS_DIR=\"relative/ignored\"\n"
      << "XDG_TEMPLATES_DIR=\"" << (temp_.path() / "Modelos").string() << "\"\n";
  fs::create_directory(temp_.path() / "Modelos");

  // Not lower-cased: the caller does that.
  EXPECT_EQ(system_.SpecialFolder(0x10), L"C:\\home\\\u00C1rea de Trabalho");
  EXPECT_EQ(system_.SpecialFolder(0x15), L"C:\\Modelos");
  EXPECT_EQ(system_.SpecialFolder(0x1A), L"C:\\home\\.config");
  // A folder that does not exist has no path; the default name applies to a bad line.
  EXPECT_EQ(system_.SpecialFolder(0x05), L"");
  fs::create_directory(home_ / "Documents");
  EXPECT_EQ(system_.SpecialFolder(0x05), L"C:\\home\\Documents");
  EXPECT_EQ(system_.SpecialFolder(0x02), L"");
  fs::create_directories(home_ / ".local/share/applications");
  EXPECT_EQ(system_.SpecialFolder(0x02), L"C:\\home\\.local\\share\\applications");
  EXPECT_EQ(system_.SpecialFolder(0x0B), system_.SpecialFolder(0x02));
}

TEST_F(SystemInfoTest, MachineFoldersAreHostFoldersOrNothing) {
  EnvironmentScope windows("Windir", std::nullopt);
  EnvironmentScope windowsUpper("WINDIR", std::nullopt);
  EXPECT_EQ(system_.SpecialFolder(0x26), L"Z:\\usr");
  EXPECT_EQ(system_.SpecialFolder(0x2B), L"Z:\\usr\\share");
  // The Windows folder exists only where Windir names one; the shared desktop and the
  // printers have no Linux counterpart.
  for (int csidl : {0x24, 0x25, 0x19, 0x2E, 0x04}) {
    EXPECT_EQ(system_.SpecialFolder(csidl), L"") << csidl;
  }

  EnvironmentScope named("Windir", "C:\\WINDOWS");
  fs::create_directories(temp_.path() / "Windows/System32");
  EXPECT_EQ(system_.SpecialFolder(0x24), L"C:\\WINDOWS");
  EXPECT_EQ(system_.SpecialFolder(0x25), L"C:\\WINDOWS\\system32");
}

struct CommandLineCase {
  std::vector<std::string> arguments;
  std::wstring expected;
};

TEST_F(SystemInfoTest, RawCommandLineJoinsTheArgumentsAndTurnsAVerbsHostPath) {
  EnvironmentScope driveC("COFRIX_DRIVE_C", std::nullopt);
  const CommandLineCase cases[] = {
      {{}, L""},
      {{"(P)/home/me/Fotos"}, L"(P)C:\\home\\me\\Fotos"},
      {{"(D)\"/home/me/Minhas Fotos/\""}, L"(D)\"C:\\home\\me\\Minhas Fotos\""},
      {{"(A)/home/me/Minhas", "Fotos"}, L"(A)C:\\home\\me\\Minhas Fotos"},
      {{"(P)\"/home/me/x\" resto"}, L"(P)\"C:\\home\\me\\x\" resto"},
      {{"(P)/home/\xC3\xA1gua"}, L"(P)C:\\home\\\u00E1gua"},
      {{"(P)C:\\Dados"}, L"(P)C:\\Dados"},
      {{"(P)Fotos"}, L"(P)Fotos"},
      {{"(p)/home/me"}, L"(p)/home/me"},
      {{"/home/me"}, L"/home/me"},
      {{"a", "", "b"}, L"a  b"},
  };
  for (const CommandLineCase& c : cases) {
    std::vector<std::string> argv = {"cofrix"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    std::vector<char*> pointers;
    for (std::string& argument : argv) pointers.push_back(argument.data());
    SetCommandLine(static_cast<int>(pointers.size()), pointers.data());
    EXPECT_EQ(system_.RawCommandLine(), c.expected) << testing::PrintToString(c.arguments);
  }
  SetCommandLine(0, nullptr);
}

TEST_F(SystemInfoTest, ProgramFolderAndOwnerDescribeThisProcess) {
  std::wstring expected = L"Z:" + fs::read_symlink("/proc/self/exe").parent_path().wstring();
  std::replace(expected.begin(), expected.end(), L'/', L'\\');
  EXPECT_EQ(system_.ProgramDirectory(), expected);
  EXPECT_EQ(system_.OwnerName(), LoginName());
}

}  // namespace
}  // namespace cofrix::platform::posix
