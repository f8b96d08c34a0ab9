#include <stdlib.h>

#include <string>

#include "platform/Platform.h"
#include "platform/posix/HostFolder.h"
#include "platform/posix/PosixClock.h"
#include "platform/posix/PosixEventPump.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/PosixProcesses.h"
#include "platform/posix/PosixShell.h"
#include "platform/posix/PosixSystemInfo.h"
#include "platform/posix/PosixVolumes.h"
#include "platform/posix/PosixWorkFolders.h"
#include "platform/posix/SqliteRegistry.h"
#include "platform/posix/XdgFolders.h"

namespace cofrix::platform {
namespace {

std::string RegistryFolder() {
  const char* folder = getenv("COFRIX_REGISTRY");
  if (folder != nullptr && *folder != '\0') return folder;
  return posix::JoinHostPath(posix::DataHome(), "cofrix");
}

}  // namespace

Platform& HostPlatform() {
  static posix::PosixFileSystem files;
  static posix::PosixVolumes volumes;
  static posix::PosixProcesses processes;
  static posix::PosixSystemInfo system;
  static posix::PosixShell shell;
  static posix::SqliteRegistry registry(RegistryFolder());
  static posix::PosixClock clock;
  static posix::PosixEventPump events;
  static posix::PosixWorkFolders work(files);
  static Platform platform{files, volumes, processes, system, shell, registry, clock, events, work};
  return platform;
}

}  // namespace cofrix::platform
