#include "platform/Platform.h"
#include "platform/win32/Win32Clock.h"
#include "platform/win32/Win32EventPump.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32Processes.h"
#include "platform/win32/Win32Registry.h"
#include "platform/win32/Win32Shell.h"
#include "platform/win32/Win32SystemInfo.h"
#include "platform/win32/Win32Volumes.h"
#include "platform/win32/Win32WorkFolders.h"

namespace cofrix::platform {

Platform& HostPlatform() {
  static win32::Win32FileSystem files;
  static win32::Win32Volumes volumes;
  static win32::Win32Processes processes;
  static win32::Win32SystemInfo system;
  static win32::Win32Shell shell;
  static win32::Win32Registry registry;
  static win32::Win32Clock clock;
  static win32::Win32EventPump events;
  static win32::Win32WorkFolders work(files);
  static Platform platform{files, volumes, processes, system, shell, registry, clock, events, work};
  return platform;
}

}  // namespace cofrix::platform
