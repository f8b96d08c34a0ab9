#pragma once
// The real program, started as the shell would start it, on real folders: what the user
// would have seen is read from the headless renderer's transcript (or from the terminal
// it was started in), what was done from the disk and from the opener that stands for
// Explorer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "password/SettingsStore.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/SqliteRegistry.h"
#include "support/TempFolder.h"
#include "support/posix/BoundedWaits.h"
#include "support/posix/TerminalSession.h"
#include "system/RegistryAccess.h"

extern char** environ;

namespace cofrix::test {

namespace fs = std::filesystem;

// The program built beside the test executables.
inline fs::path ProgramPath() {
  return fs::read_symlink("/proc/self/exe").parent_path() / "cofrix";
}

class ProgramRun : public ::testing::Test {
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
  fs::path standardError() const { return temp_.path() / "stderr.txt"; }

  void StorePassword(const std::wstring& password) {
    platform::posix::SqliteRegistry hive(registry().string());
    platform::posix::PosixFileSystem files;
    system::clsRegistryAccess access(hive, files);
    password::SavePassword(access, password);
  }

  // The program's environment: its folders here, the test's own variables but the
  // program's; headless, with the script of answers and the transcript. A test's own
  // settings (moreVariables) take the place of these.
  std::vector<std::string> Environment(bool headless) {
    std::vector<std::string> variables = {
        "COFRIX_DRIVE_C=" + driveC().string(),
        "COFRIX_REGISTRY=" + registry().string(),
        "COFRIX_OPENER=sh " + opener().string() + " " + opened().string(),
    };
    if (headless) {
      variables.insert(variables.end(), {"COFRIX_UI=headless",
                                         "COFRIX_ANSWERS=" + answers().string(),
                                         "COFRIX_TRANSCRIPT=" + transcript().string()});
    }
    for (const std::string& setting : moreVariables) {
      const std::string name = setting.substr(0, setting.find('=') + 1);
      std::erase_if(variables, [&](const std::string& v) { return v.starts_with(name); });
      variables.push_back(setting);
    }
    // The access-list tool is found beside the program, as it is installed with it.
    const char* path = getenv("PATH");
    variables.push_back("PATH=" + ProgramPath().parent_path().string() + ":" +
                        (path != nullptr ? path : "/usr/bin:/bin"));
    for (char** entry = environ; *entry != nullptr; ++entry) {
      std::string variable(*entry);
      if (variable.starts_with("COFRIX_") || variable.starts_with("PATH=")) continue;
      variables.emplace_back(*entry);
    }
    return variables;
  }

  // Starts the program in a terminal of its own, where a person would run it; it then
  // asks in the terminal, as standard input is one.
  std::unique_ptr<TerminalSession> StartInTerminal(const std::vector<std::string>& arguments) {
    auto session = std::make_unique<TerminalSession>(ProgramPath(), arguments,
                                                     Environment(false), temp_.path());
    EXPECT_TRUE(session->Started());
    return session;
  }

  // Runs the program with the arguments the shell would pass and the user's answers, in
  // currentFolder (outside drive C: unless a test says otherwise).
  int Run(const std::vector<std::string>& arguments, const std::string& script = "") {
    std::ofstream(answers()) << script;
    // Each run's transcript and standard error start empty.
    fs::remove(transcript());
    fs::remove(standardError());
    std::vector<std::string> variables = Environment(true);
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
      if (chdir(currentFolder.c_str()) != 0) _exit(126);
      int nothing = open("/dev/null", O_RDONLY);
      dup2(nothing, STDIN_FILENO);
      int errors = open(standardError().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(errors, STDERR_FILENO);
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    const std::optional<int> status = WaitForChild(child);
    if (!status) {
      ADD_FAILURE() << "the program did not end within " << kWaitLimit.count() << " ms";
      return -1;
    }
    return WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
  }

  // The host path the opener was started on, waiting for it within the tests' limit.
  std::string Opened() {
    const std::optional<std::string> path = ReadFromFifo(opened());
    if (!path) {
      ADD_FAILURE() << "the opener was not started within " << kWaitLimit.count() << " ms";
      return {};
    }
    return *path;
  }

  static std::string Content(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
  }
  std::string Transcript() { return Content(transcript()); }
  // The transcript without its times: the virtual clock runs on while a password is checked,
  // for as long as the check takes.
  std::string UntimedTranscript() {
    std::string untimed = Transcript();
    const std::string field = "\"time_ms\":";
    for (size_t at = untimed.find(field); at != std::string::npos; at = untimed.find(field, at)) {
      untimed.erase(at, untimed.find(',', at) + 1 - at);
    }
    return untimed;
  }
  std::string StandardError() { return Content(standardError()); }

  // The texts of the message boxes shown, in order (the JSON escapes of the transcript
  // left as they are).
  std::vector<std::string> Messages() {
    std::vector<std::string> texts;
    std::string transcript = Transcript();
    const std::string start = "\"text\":\"";
    const std::string end = "\",\"buttons\"";
    for (size_t at = transcript.find(start); at != std::string::npos;
         at = transcript.find(start, at)) {
      at += start.size();
      texts.push_back(transcript.substr(at, transcript.find(end, at) - at));
    }
    return texts;
  }

  TempFolder temp_;
  // Further NAME=value settings of the runs, in place of the ones above of that name and
  // ahead of the test's own environment.
  std::vector<std::string> moreVariables;
  fs::path currentFolder = temp_.path();
};

}  // namespace cofrix::test
