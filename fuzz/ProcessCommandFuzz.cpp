// The request the shell passes on the command line, from its normalisation to the port:
// every port is in memory, so a run touches no disk. Whatever the request, a password the
// user refused changes nothing, and no file of the user's is ever lost.
#include <algorithm>
#include <cstdlib>

#include "app/ProcessCommand.h"
#include "engine/EngineContext.h"
#include "support/FakeSystemInfo.h"
#include "support/FakeWorkFolders.h"
#include "support/Fuzz.h"
#include "support/MemoryPorts.h"
#include "support/RecordingShell.h"
#include "system/RegistryAccess.h"

namespace cofrix::fuzz {
namespace {

const std::wstring kMarker =
    L"[.ShellClassInfo]\r\nCLSID=" + engine::kShortcutClsid +
    L"\r\nIconResource=C:\\Arquivos de programas\\Cofrix\\icon3.ico,0\r\n[setup]\r\n"
    L"IconResource=xaxnxAk\r\nCLSID=q1r2e3\r\nIcon=z4y2x\r\n";

// A few folders of a user, one of them protected, and the special folders around them.
void Populate(MemoryFileSystem& files) {
  for (const wchar_t* folder :
       {L"C:", L"C:\\Dados", L"C:\\Dados\\Fotos", L"C:\\Dados\\Fotos\\Viagem", L"C:\\Users",
        L"C:\\Users\\Ana", L"C:\\Users\\Ana\\Desktop", L"C:\\Users\\Ana\\Documents",
        L"C:\\Users\\Ana\\Documents\\Cartas", L"C:\\Users\\Ana\\Videos", L"C:\\Windows",
        L"C:\\ProgramData", L"C:\\ProgramData\\Cofrix",
        L"D:", L"D:\\Backup"}) {
    files.AddFolder(folder);
  }
  files.AddFile(L"C:\\Dados\\Fotos\\praia.jpg", "praia");
  files.AddFile(L"C:\\Dados\\Fotos\\Viagem\\mapa.png", "mapa");
  files.AddFile(L"C:\\Dados\\Fotos\\desktop.ini", "[.ShellClassInfo]\r\nIconIndex=2\r\n");
  files.AddFile(L"C:\\Users\\Ana\\Documents\\Cartas\\carta.txt", "carta");
  files.AddFile(L"C:\\Users\\Ana\\Videos\\filme.mp4", "filme");
  files.AddFile(L"D:\\Backup\\copia.zip", "copia");

  const std::wstring locked = L"C:\\Dados\\Cofre" + engine::kProtectedSuffix;
  files.AddFolder(locked);
  files.AddFolder(locked + L"\\Cofre\u00A0");
  files.AddFile(locked + L"\\Cofre\u00A0\\segredo.txt", "segredo");
  files.AddFile(locked + L"\\desktop.ini", platform::WideToAnsi(kMarker));
  files.Lock(locked + L"\\Cofre\u00A0", true);
  files.Lock(locked, true);
  // A plain folder of the same name, so that an unprotect must choose another.
  files.AddFolder(L"C:\\Dados\\Cofre");
}

// The user's files by name and content, wherever they are: markers come and go, and a failed
// unprotect leaves a report, but nothing the user had is lost.
std::vector<std::pair<std::wstring, std::string>> UserFiles(const MemoryFileSystem& files) {
  std::vector<std::pair<std::wstring, std::string>> found;
  for (const auto& [key, entry] : files.entries()) {
    const bool marker = key.ends_with(L"\\DESKTOP.INI") || key.ends_with(L"\\DESKTOP.OLD");
    if (entry.folder || marker) continue;
    found.emplace_back(entry.path.substr(entry.path.rfind(L'\\') + 1), entry.content);
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace
}  // namespace cofrix::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The marker is read through the system's INI reader, which goes to the disk: every drive
  // leads nowhere, so it finds nothing whatever path it is given.
  for (const char* drive : {"COFRIX_DRIVE_C", "COFRIX_DRIVE_Z"}) {
    setenv(drive, "/nonexistent/cofrix-fuzz", 1);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cofrix;
  using namespace cofrix::fuzz;
  // The first byte chooses the user's answers and the system's facts; the rest is the line.
  if (size == 0) return 0;
  const uint8_t choices = data[0];
  const std::wstring commandLine = Wide({reinterpret_cast<const char*>(data) + 1, size - 1});

  MemoryFileSystem files;
  Populate(files);
  AclProcesses processes(files);
  ChosenVolumes volumes;
  if (choices & 0x04) volumes.info = platform::VolumeInfo{0x1234, platform::kPersistentAcls};
  if (choices & 0x08) volumes.driveType = platform::drive::kRemote;
  test::RecordingShell shell;
  VirtualTime time;
  test::FakeSystemInfo system;
  if (choices & 0x10) system.version = {5, 1, 2600, 2, L"Service Pack 3"};
  system.admin = (choices & 0x20) == 0;
  EmptyRegistry emptyRegistry;
  system::clsRegistryAccess registry(emptyRegistry, files);
  test::FakeWorkFolders work(files, L"C:\\ProgramData\\Cofrix");
  platform::Platform port{files, volumes, processes, system, shell, emptyRegistry, time, time, work};
  common::GlobalState state;
  state.OwnerName = L"Ana";
  state.MachineId = L"1234";
  state.AccessPassword = L"pbkdf2-sha256$1000$AAAAAAAAAAAAAAAAAAAAAA==$"
                         L"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=";
  state.EveryoneGroup = L"Todos";
  state.EveryoneGroupAlt = L"Everyone";
  RecordingMessages messages;
  messages.answer = (choices & 0x02) ? forms::MessageAnswer::Yes : forms::MessageAnswer::No;
  RecordingProgress progress;
  engine::EngineContext context{port, state, messages, progress, registry};
  ScriptedPrompt prompt;
  prompt.accept = (choices & 0x01) != 0;

  const auto before = files.entries();
  const auto userFilesBefore = UserFiles(files);
  app::ProcessCommand(context, prompt, commandLine);

  FUZZ_CHECK(prompt.skins.size() <= 1);
  if (!prompt.accept || prompt.skins.empty()) {
    FUZZ_CHECK(files.entries() == before);
    FUZZ_CHECK(processes.commandLines.empty());
    FUZZ_CHECK(shell.explored.empty() && shell.helpFiles.empty() &&
               shell.webAddresses.empty() && shell.startedPrograms.empty());
  }
  const auto userFilesAfter = UserFiles(files);
  FUZZ_CHECK(std::includes(userFilesAfter.begin(), userFilesAfter.end(), userFilesBefore.begin(),
                           userFilesBefore.end()));
  return 0;
}
