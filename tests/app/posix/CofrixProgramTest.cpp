// The real program, started as the shell would start it, on real folders: what the user
// would have seen is read from the headless renderer's transcript, what was done from
// the disk and from the opener that stands for Explorer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "password/SettingsStore.h"
#include "platform/posix/SqliteRegistry.h"
#include "support/TempFolder.h"
#include "system/RegistryAccess.h"

extern char** environ;

namespace cofrix {
namespace {

namespace fs = std::filesystem;

fs::path ProgramPath() { return fs::read_symlink("/proc/self/exe").parent_path() / "cofrix"; }

class CofrixProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(driveC());
    fs::create_directory(registry());
    ASSERT_EQ(mkfifo(opened().c_str(), 0600), 0);
    std::ofstream(opener()) << "printf '%s' \"$2\" > \"$1\"\n";
  }

  fs::path driveC() const { return temp_.path() / "c"; }
  fs::path registry() const { return temp_.path() / "registry"; }
  fs::path transcript() const { return temp_.path() / "transcript.jsonl"; }
  fs::path answers() const { return temp_.path() / "answers.txt"; }
  fs::path opener() const { return temp_.path() / "opener.sh"; }
  fs::path opened() const { return temp_.path() / "opened"; }

  void StorePassword(const std::wstring& password) {
    platform::posix::SqliteRegistry hive(registry().string());
    system::clsRegistryAccess access(hive);
    password::SavePassword(access, password);
  }

  // Runs the program with the arguments the shell would pass and the user's answers; the
  // current folder lies outside drive C:, so the answers and transcript paths map
  // through Z:.
  int Run(const std::vector<std::string>& arguments, const std::string& script = "") {
    std::ofstream(answers()) << script;
    std::vector<std::string> variables = {
        "COFRIX_UI=headless",
        "COFRIX_DRIVE_C=" + driveC().string(),
        "COFRIX_REGISTRY=" + registry().string(),
        "COFRIX_ANSWERS=" + answers().string(),
        "COFRIX_TRANSCRIPT=" + transcript().string(),
        "COFRIX_OPENER=sh " + opener().string() + " " + opened().string(),
    };
    for (char** entry = environ; *entry != nullptr; ++entry) {
      if (std::string(*entry).starts_with("COFRIX_")) continue;
      variables.emplace_back(*entry);
    }
    const std::string program = ProgramPath().string();
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) {
      argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);

    pid_t child = fork();
    if (child == 0) {
      if (chdir(temp_.path().c_str()) != 0) _exit(126);
      int nothing = open("/dev/null", O_RDONLY);
      dup2(nothing, STDIN_FILENO);
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The host path the opener was started on; blocks until it has been.
  std::string Opened() {
    std::ifstream fifo(opened());
    std::stringstream content;
    content << fifo.rdbuf();
    return content.str();
  }

  std::string Transcript() {
    std::ifstream file(transcript());
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
  }

  test::TempFolder temp_;
};

TEST_F(CofrixProgramTest, OpenVerbOnAListableFolderOpensItWithoutAsking) {
  fs::create_directory(driveC() / "Documentos");
  // No password is stored either: the open verb is served before that matters.
  EXPECT_EQ(Run({"(A)C:\\Documentos"}), 0);
  EXPECT_EQ(Opened(), (driveC() / "Documentos").string());
  EXPECT_EQ(Transcript(), "");
}

}  // namespace
}  // namespace cofrix
