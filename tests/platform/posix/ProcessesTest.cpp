#include "platform/posix/PosixProcesses.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/posix/WindowsCommandLine.h"
#include "support/TempFolder.h"
#include "support/posix/ProcessStateScopes.h"

namespace cofrix::platform::posix {
namespace {

namespace fs = std::filesystem;
using test::posix::CurrentFolderScope;
using test::posix::EnvironmentScope;

struct SplitCase {
  const wchar_t* commandLine;
  std::vector<std::wstring> words;
};

TEST(SplitCommandLine, FollowsTheWindowsRules) {
  const SplitCase cases[] = {
      {L"", {}},
      {L"  fileacl  \"C:\\Minhas Fotos\"  /S Todos:F ",
       {L"fileacl", L"C:\\Minhas Fotos", L"/S", L"Todos:F"}},
      // The program's name takes quotes as grouping only, backslashes as they are.
      {L"\"C:\\Program Files\\x\\\" a", {L"C:\\Program Files\\x\\", L"a"}},
      {L"p \"a b c\" d e", {L"p", L"a b c", L"d", L"e"}},
      {L"p \"ab\\\"c\" \"\\\\\" d", {L"p", L"ab\"c", L"\\", L"d"}},
      {L"p a\\\\\\b d\"e f\"g h", {L"p", L"a\\\\\\b", L"de fg", L"h"}},
      {L"p a\\\\\\\"b c d", {L"p", L"a\\\"b", L"c", L"d"}},
      {L"p a\\\\\\\\\"b c\" d e", {L"p", L"a\\\\b c", L"d", L"e"}},
      {L"p \"C:\\Dados\\\\\" x", {L"p", L"C:\\Dados\\", L"x"}},
      {L"p a\"b\"\" c d", {L"p", L"ab\" c d"}},
      {L"p \"\"", {L"p", L""}},
      {L"p\tx", {L"p", L"x"}},
  };
  for (const SplitCase& c : cases) {
    EXPECT_EQ(SplitCommandLine(c.commandLine), c.words)
        << testing::PrintToString(std::wstring(c.commandLine));
  }
}

class ProcessesTest : public ::testing::Test {
 protected:
  // An executable shell script at a path relative to the temporary folder.
  fs::path MakeScript(const std::string& relative, const std::string& body) {
    fs::path path = temp_.path() / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    chmod(path.c_str(), 0755);
    return path;
  }
  std::string ReadText(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  test::TempFolder temp_;
  EnvironmentScope driveC_{"COFRIX_DRIVE_C", temp_.path().string()};
  PosixProcesses processes_;
};

TEST_F(ProcessesTest, RunMinimisedGivesTheExitCode) {
  struct {
    const wchar_t* commandLine;
    int32_t exitCode;
  } cases[] = {
      {L"/bin/sh -c \"exit 0\"", 0},
      {L"/bin/sh -c \"exit 5\"", 5},
      {L"/bin/sh -c \"exit 255\"", 255},
      // Killed by SIGKILL: 128 + 9, as a shell reports it.
      {L"/bin/sh -c \"kill -9 $$\"", 137},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(processes_.RunMinimisedAndWait({c.commandLine}), c.exitCode)
        << testing::PrintToString(std::wstring(c.commandLine));
  }
}

// A program is named by its full path: a bare name is never looked for, not even one that
// the search path holds (sh). The Windows tools of the access ladders do not exist on Linux.
TEST_F(ProcessesTest, AProgramNotNamedByAnExistingFullPathDoesNotStart) {
  for (const wchar_t* commandLine :
       {L"cofrix-no-such-tool", L"sh -c \"exit 0\"", L"cacls \"C:\\x\" /E /G Todos:F",
        L"TAKEOWN /F x /A", L"cmd /c exit 0", L"\"C:\\Windows\\system32\\cmd.exe\" /d /c exit 0",
        L"/no/such/program", L"C:\\missing.exe", L"bin/sh", L"\\sh", L"", L"   "}) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(commandLine)));
    EXPECT_FALSE(processes_.RunMinimisedAndWait({commandLine}));
    EXPECT_FALSE(processes_.RunHiddenAndWait({commandLine}));
  }
}

TEST_F(ProcessesTest, TheCurrentFolderIsNeverSearched) {
  MakeScript("cofrixprobe", "exit 7");
  CurrentFolderScope current(temp_.path());
  const char* path = getenv("PATH");
  // Relative entries of PATH would bring the current folder back; they are skipped.
  EnvironmentScope relativePath("PATH", std::string(".::bin:") + (path ? path : ""));
  EXPECT_FALSE(processes_.RunMinimisedAndWait({L"cofrixprobe"}));
  EXPECT_FALSE(processes_.RunMinimisedAndWait({L"cofrixprobe.exe"}));
}

// A Windows program's name ends in .exe where the Linux program's has no ending: a full
// path to "fileacl.exe" starts "fileacl", the name found without regard to case.
TEST_F(ProcessesTest, AWindowsProgramNameStartsTheProgramOfThatNameWithoutExe) {
  MakeScript("tools/CofrixProbe", "exit 3");
  EnvironmentScope path("PATH", "/usr/bin:/bin:" + (temp_.path() / "tools").string());
  EXPECT_EQ(processes_.RunMinimisedAndWait({L"C:\\tools\\cofrixprobe.EXE"}), 3);
  EXPECT_EQ(processes_.RunMinimisedAndWait({L"C:\\TOOLS\\COFRIXPROBE"}), 3);
  EXPECT_FALSE(processes_.RunMinimisedAndWait({L"cofrixprobe"}));
  // A file without the right to be executed is not a program.
  chmod((temp_.path() / "tools/CofrixProbe").c_str(), 0644);
  EXPECT_FALSE(processes_.RunMinimisedAndWait({L"C:\\tools\\cofrixprobe.exe"}));
}

TEST_F(ProcessesTest, WindowsArgumentsReachTheChildUnchanged) {
  fs::path out = temp_.path() / "arguments.txt";
  MakeScript("Minha Pasta/probe",
             "out=$1; shift; for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out\"");
  std::wstring commandLine = L"\"C:\\MINHA PASTA\\PROBE\" \"" + out.wstring() +
                             L"\" \"C:\\Minhas Fotos\" /T /C Todos:F";
  EXPECT_EQ(processes_.RunMinimisedAndWait({commandLine}), 0);
  EXPECT_EQ(ReadText(out), "C:\\Minhas Fotos\n/T\n/C\nTodos:F\n");
}

// The child's environment is built: PATH is our program's folder and the system's, the drive
// mapping goes along for our own tools, the passed variables on top; nothing else of this
// process's environment (its PATH, HOME, any variable) reaches the child, which starts in
// "/" whatever this process's current folder is.
TEST_F(ProcessesTest, TheChildsEnvironmentIsBuiltNotInherited) {
  fs::path out = temp_.path() / "environment.txt";
  fs::path script = MakeScript("probe", "{ pwd; env | LC_ALL=C sort; } > \"$1\"");
  EnvironmentScope probe("COFRIX_PROBE", "pai");
  EnvironmentScope kept("COFRIX_KEPT", "herdada");
  EnvironmentScope path("PATH", (temp_.path() / "user-bin").string() + ":/usr/bin:/bin");
  EnvironmentScope driveD("COFRIX_DRIVE_D", (temp_.path() / "d").string());
  CurrentFolderScope current(temp_.path());
  const ChildStart child{script.wstring() + L" " + out.wstring(),
                         {{L"COFRIX_PROBE", L"100%PATH% filho"}}};
  EXPECT_TRUE(processes_.RunHiddenAndWait(child));

  const std::string own = fs::read_symlink("/proc/self/exe").parent_path().string();
  std::vector<std::string> lines;
  std::istringstream text(ReadText(out));
  for (std::string line; std::getline(text, line);) {
    // What the shell adds of its own.
    if (line.starts_with("PWD=") || line.starts_with("SHLVL=") || line.starts_with("_=")) continue;
    lines.push_back(line);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "/",
                       "COFRIX_DRIVE_C=" + temp_.path().string(),
                       "COFRIX_DRIVE_D=" + (temp_.path() / "d").string(),
                       "COFRIX_PROBE=100%PATH% filho",
                       "PATH=" + own + ":/bin:/usr/bin",
                   }));
  EXPECT_STREQ(getenv("COFRIX_PROBE"), "pai");
}

TEST_F(ProcessesTest, RunHiddenWaitsAndGivesTheProcessId) {
  fs::path done = temp_.path() / "done";
  fs::path script = MakeScript("probe", "sleep 0.2; echo $$ > \"$1\"");
  auto id = processes_.RunHiddenAndWait({script.wstring() + L" " + done.wstring()});
  ASSERT_TRUE(id);
  EXPECT_EQ(ReadText(done), std::to_string(*id) + "\n");
}

}  // namespace
}  // namespace cofrix::platform::posix
