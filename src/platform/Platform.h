#pragma once
// The port as a whole: what the program needs from an operating system. The program
// receives these references; tests hand it fakes where the real thing cannot be used.
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Processes.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "platform/SystemInfo.h"
#include "platform/Volumes.h"
#include "platform/WorkFolders.h"

namespace cofrix::platform {

struct Platform {
  FileSystem& files;
  Volumes& volumes;
  Processes& processes;
  SystemInfo& system;
  Shell& shell;
  Registry& registry;
  Clock& clock;
  EventPump& events;
  WorkFolders& work;
};

// The running system's port, created on first use and kept for the process.
Platform& HostPlatform();

}  // namespace cofrix::platform
