#include "platform/posix/PosixShell.h"

#include "platform/posix/PosixFileSystem.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <vector>

#include "support/TempFolder.h"
#include "support/posix/BoundedWaits.h"
#include "support/posix/ProcessStateScopes.h"

namespace cofrix::platform::posix {
namespace {

namespace fs = std::filesystem;
using test::posix::EnvironmentScope;

class ShellTest : public ::testing::Test {
 protected:
  test::TempFolder temp_;
  EnvironmentScope driveC_{"COFRIX_DRIVE_C", temp_.path().string()};
  PosixShell shell_;
};

TEST_F(ShellTest, OpenerGetsTheFoldersHostPathAndIsNotLeftAsOurChild) {
  fs::create_directory(temp_.path() / "Minhas Fotos");
  fs::path fifo = temp_.path() / "opened";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::path opener = temp_.path() / "opener.sh";
  std::ofstream(opener) << "printf '%s' \"$2\" > \"$1\"\n";
  EnvironmentScope command("COFRIX_OPENER", "sh  " + opener.string() + " " + fifo.string());

  ASSERT_TRUE(shell_.OpenInExplorer(L"C:\\MINHAS FOTOS"));
  EXPECT_EQ(test::ReadFromFifo(fifo), (temp_.path() / "Minhas Fotos").string());
  // The middle process is reaped and the opener belongs to init.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

// An opener that writes what it was given into a named pipe, which the test reads.
class OpenerTest : public ShellTest {
 protected:
  OpenerTest() {
    EXPECT_EQ(mkfifo(fifo_.c_str(), 0600), 0);
    std::ofstream(opener_) << "printf '%s' \"$2\" > \"$1\"\n";
  }

  fs::path fifo_ = temp_.path() / "opened";
  fs::path opener_ = temp_.path() / "opener.sh";
  EnvironmentScope command_{"COFRIX_OPENER", "sh " + opener_.string() + " " + fifo_.string()};
};

TEST_F(OpenerTest, OpenerGetsTheHelpFilesHostPath) {
  fs::create_directory(temp_.path() / "Apps");
  std::ofstream(temp_.path() / "Apps" / "Cofrix.chm") << "help";
  ASSERT_TRUE(shell_.OpenHelp(L"C:\\apps\\cofrix.chm"));
  EXPECT_EQ(test::ReadFromFifo(fifo_), (temp_.path() / "Apps" / "Cofrix.chm").string());
}

TEST_F(OpenerTest, OpenerGetsAWebAddressAsItIsAndNothingElseAsOne) {
  ASSERT_TRUE(shell_.OpenWebAddress(L"https://www.talvex.example/suporte?programa=Cofrix"));
  EXPECT_EQ(test::ReadFromFifo(fifo_), "https://www.talvex.example/suporte?programa=Cofrix");
  EXPECT_FALSE(shell_.OpenWebAddress(L"C:\\apps\\cofrix.chm"));
  EXPECT_FALSE(shell_.OpenWebAddress(L"file:///etc/passwd"));
}

// The file the opener gets is the one held, wherever its folder has been moved since, and
// not what has been put at the name it was held by.
TEST_F(OpenerTest, OpenerGetsWhereTheHeldFileLiesNow) {
  fs::create_directories(temp_.path() / "Baixado");
  std::ofstream(temp_.path() / "Baixado" / "Setup.exe") << "verified";
  PosixFileSystem files;
  auto held = files.HoldAgainstChanges(L"C:\\Baixado\\Setup.exe");
  ASSERT_NE(held, nullptr);
  fs::rename(temp_.path() / "Baixado", temp_.path() / "Movido");
  fs::create_directories(temp_.path() / "Baixado");
  std::ofstream(temp_.path() / "Baixado" / "Setup.exe") << "planted";

  ASSERT_TRUE(shell_.StartHeldProgram(*held));
  EXPECT_EQ(test::ReadFromFifo(fifo_), (temp_.path() / "Movido" / "Setup.exe").string());
}

TEST_F(ShellTest, AnOpenerThatCannotStartIsAFailure) {
  fs::path notProgram = temp_.path() / "not-a-program";
  std::ofstream(notProgram) << "\x7f" "garbage";
  chmod(notProgram.c_str(), 0755);
  for (const std::string& command :
       std::vector<std::string>{"cofrix-no-such-opener", "/no/such/opener",
                                notProgram.string(), " "}) {
    SCOPED_TRACE(command);
    EnvironmentScope opener("COFRIX_OPENER", command);
    EXPECT_FALSE(shell_.OpenInExplorer(L"C:\\"));
    EXPECT_FALSE(shell_.OpenHelp(L"C:\\help.chm"));
  }
  EnvironmentScope opener("COFRIX_OPENER", "true");
  EXPECT_TRUE(shell_.OpenInExplorer(L"C:\\"));
  EXPECT_FALSE(shell_.OpenInExplorer(L"Q:\\Unmapped"));
}

}  // namespace
}  // namespace cofrix::platform::posix
