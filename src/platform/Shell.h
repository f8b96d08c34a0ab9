#pragma once
// What the program shows or starts outside itself. The Windows program runs with
// administrator rights, so nothing here goes through the user's file associations
// (HKCU\Software\Classes), which any program of the user can change: each function says
// what it starts instead.
#include <string>

#include "platform/FileSystem.h"

namespace cofrix::platform {

class Shell {
 public:
  virtual ~Shell() = default;
  // Starts Explorer (from the Windows folder) on the folder in a normal, focused window,
  // without waiting. False when it could not be started.
  virtual bool OpenInExplorer(const std::wstring& folder) = 0;
  // Shows a help file in a normal window, without waiting: on Windows the help viewer of the
  // Windows folder (hh.exe), started by its full path with the file as its argument. False
  // when it could not be started.
  virtual bool OpenHelp(const std::wstring& helpFile) = 0;
  // Opens a web address (http or https; anything else is refused) in the user's browser
  // without this program's rights: on Windows the desktop's own shell (Explorer, which runs
  // with the user's ordinary rights) is asked to open it. False when nothing could be asked
  // to open it.
  virtual bool OpenWebAddress(const std::wstring& address) = 0;
  // Starts the held file as a program with its window hidden, without waiting: the file
  // the handle holds, by the path the system gives for that handle (HeldFile::HeldPath), so
  // that a name or a folder made to stand for another file cannot change what starts. On
  // Windows it is started directly (CreateProcessW), as a program. False when it could not
  // be started.
  virtual bool StartHeldProgram(HeldFile& program) = 0;
};

}  // namespace cofrix::platform
