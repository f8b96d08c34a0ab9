#include "platform/win32/Win32Shell.h"

#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ChildMode.h"
#include "platform/Text.h"
#include "platform/win32/KnownFolders.h"
#include "platform/win32/UniqueHandle.h"
#include "platform/win32/Win32FileSystem.h"
#include "support/TempFolder.h"
#include "support/win32/ProcessStateScopes.h"

namespace cofrix::platform::win32 {
namespace {

namespace fs = std::filesystem;

// The programs that this process has started and that still run, by the full path of their
// file, upper-cased. Each is ended when the list goes, so that no test leaves one behind;
// but Explorer, which a request of the shell may have started to serve it, is left out.
class OwnChildren {
 public:
  OwnChildren() {
    UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more;
         more = Process32NextW(snapshot.get(), &entry)) {
      if (entry.th32ParentProcessID != GetCurrentProcessId()) continue;
      UniqueHandle process(
          OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE,
                      entry.th32ProcessID));
      wchar_t image[MAX_PATH * 2] = {};
      DWORD length = MAX_PATH * 2;
      if (!process || !QueryFullProcessImageNameW(process.get(), 0, image, &length)) continue;
      const std::wstring program = ToUpper(std::wstring(image, length));
      if (program.ends_with(L"\\EXPLORER.EXE")) continue;
      programs.push_back(program);
      processes_.push_back(std::move(process));
    }
  }
  ~OwnChildren() {
    for (const UniqueHandle& process : processes_) TerminateProcess(process.get(), 0);
  }
  OwnChildren(const OwnChildren&) = delete;
  OwnChildren& operator=(const OwnChildren&) = delete;

  std::vector<std::wstring> programs;

 private:
  std::vector<UniqueHandle> processes_;
};

// Replaces the default value of a key of the machine's classes for one test, as a program
// that changed a file association would.
class ClassesValueScope {
 public:
  ClassesValueScope(const std::wstring& key, const std::wstring& value) : key_(key) {
    wchar_t old[1024] = {};
    DWORD size = sizeof old;
    if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, old,
                     &size) == ERROR_SUCCESS) {
      previous_ = old;
    }
    Set(value);
  }
  ~ClassesValueScope() {
    if (previous_) {
      Set(*previous_);
    } else {
      RegDeleteTreeW(HKEY_CLASSES_ROOT, key_.c_str());
    }
  }
  ClassesValueScope(const ClassesValueScope&) = delete;
  ClassesValueScope& operator=(const ClassesValueScope&) = delete;

 private:
  void Set(const std::wstring& value) {
    RegSetKeyValueW(HKEY_CLASSES_ROOT, key_.c_str(), nullptr, REG_SZ, value.c_str(),
                    static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  }

  std::wstring key_;
  std::optional<std::wstring> previous_;
};

// What a hijacked association starts: this test program, staying a while.
std::wstring AssociationCommand() {
  return L"\"" + ProgramPath() + L"\" " + test::kChildSwitch + L" wait \"%1\"";
}

TEST(Win32Shell, StartsExplorerOnAFolder) {
  cofrix::test::TempFolder temp;
  EXPECT_TRUE(Win32Shell().OpenInExplorer(temp.path().wstring()));
}

// No folder name holds a double quote; one here could only smuggle switches to Explorer.
TEST(Win32Shell, RefusesAFolderThatWouldBreakItsQuotes) {
  EXPECT_FALSE(Win32Shell().OpenInExplorer(L"C:\\Dados\" /root,C:\\Windows"));
  EXPECT_FALSE(Win32Shell().OpenHelp(L"C:\\Ajuda\" -decompile C:\\Windows x.chm"));
}

// The program runs elevated and the associations of compiled help files are the user's to
// change: the help is shown by the viewer in the Windows folder, started by its full path,
// whatever program the association names.
TEST(Win32Shell, TheHelpViewerOfTheWindowsFolderShowsTheHelpWhateverTheAssociationSays) {
  ClassesValueScope association(L".chm", L"CofrixTest.Help");
  ClassesValueScope command(L"CofrixTest.Help\\shell\\open\\command", AssociationCommand());

  ASSERT_TRUE(Win32Shell().OpenHelp(ProgramFolder() + L"\\Cofrix.chm"));
  OwnChildren children;
  EXPECT_EQ(children.programs, std::vector<std::wstring>{ToUpper(WindowsFolder() + L"\\hh.exe")});
}

// The browser for the support address is started by the desktop's shell, with the user's
// own rights: never by this program, whatever the association of the address says. (Under
// Wine the shell's windows are served by an Explorer that the request itself may start.)
TEST(Win32Shell, AWebAddressIsNeverOpenedByThisProgram) {
  ClassesValueScope command(L"https\\shell\\open\\command", AssociationCommand());

  Win32Shell().OpenWebAddress(L"https://www.talvex.example/html/suporte.php?programa=Cofrix");
  OwnChildren children;
  EXPECT_TRUE(children.programs.empty());
  EXPECT_FALSE(Win32Shell().OpenWebAddress(ProgramFolder() + L"\\Cofrix.chm"));
}

// The installer is started as the program it is, by the path of the file held (the handle
// that kept it from changes since its check), and with an environment built for it: no
// variable of the user's reaches it.
TEST(Win32Shell, AHeldProgramIsStartedFromWhereTheHeldFileLiesWithABuiltEnvironment) {
  cofrix::test::TempFolder temp;
  fs::create_directory(temp.path() / L"Baixado");
  const fs::path copy = temp.path() / L"Baixado" / test::kSelfRecorder;
  fs::copy_file(ProgramPath(), copy);
  Win32FileSystem files;
  auto held = files.HoldAgainstChanges(copy.wstring());
  ASSERT_NE(held, nullptr);
  cofrix::test::win32::EnvironmentScope users(L"COMPAT_LAYER_OF_THE_USER", L"RunAsInvoker");
  ASSERT_TRUE(Win32Shell().StartHeldProgram(*held));

  const fs::path record = copy.wstring() + L".txt";
  for (int wait = 0; wait < 300 && !fs::exists(record); ++wait) Sleep(100);
  const std::optional<std::string> recorded = files.ReadAll(record.wstring());
  ASSERT_TRUE(recorded);
  const std::wstring lines = Utf8ToWide(*recorded);
  EXPECT_EQ(ToUpper(lines.substr(0, lines.find(L'\n'))), ToUpper(copy.wstring()));
  EXPECT_EQ(lines.find(L"COMPAT_LAYER_OF_THE_USER"), std::wstring::npos) << *recorded;
  EXPECT_NE(lines.find(L"\nPATH="), std::wstring::npos) << *recorded;
}

TEST(Win32Shell, AHeldFileThatIsNoProgramDoesNotStart) {
  cofrix::test::TempFolder temp;
  const fs::path text = temp.path() / L"Leia.exe";
  Win32FileSystem files;
  ASSERT_TRUE(files.WriteAll(text.wstring(), "nenhum programa"));
  auto held = files.HoldAgainstChanges(text.wstring());
  ASSERT_NE(held, nullptr);
  EXPECT_FALSE(Win32Shell().StartHeldProgram(*held));
}

}  // namespace
}  // namespace cofrix::platform::win32
