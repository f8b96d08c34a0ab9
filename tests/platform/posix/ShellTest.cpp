#include "platform/posix/PosixShell.h"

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

TEST_F(ShellTest, OpenerGetsADocumentsHostPath) {
  fs::create_directory(temp_.path() / "Apps");
  std::ofstream(temp_.path() / "Apps" / "Cofrix.chm") << "help";
  fs::path fifo = temp_.path() / "opened";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::path opener = temp_.path() / "opener.sh";
  std::ofstream(opener) << "printf '%s' \"$2\" > \"$1\"\n";
  EnvironmentScope command("COFRIX_OPENER", "sh " + opener.string() + " " + fifo.string());

  ASSERT_TRUE(shell_.OpenDocument(L"C:\\apps\\cofrix.chm"));
  EXPECT_EQ(test::ReadFromFifo(fifo), (temp_.path() / "Apps" / "Cofrix.chm").string());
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
    EXPECT_FALSE(shell_.OpenDocument(L"C:\\help.chm"));
  }
  EnvironmentScope opener("COFRIX_OPENER", "true");
  EXPECT_TRUE(shell_.OpenInExplorer(L"C:\\"));
  EXPECT_FALSE(shell_.OpenInExplorer(L"Q:\\Unmapped"));
}

}  // namespace
}  // namespace cofrix::platform::posix
