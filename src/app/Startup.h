#pragma once
// The steps of start-up that open no window. Start-up runs in two stretches around the
// one window that may come between them (defining a first password): BeginStartup up to
// loading the settings, FinishStartup choosing the road for the command line. Each tells
// which road the program takes next.
#include <cstdint>
#include <string>

#include "common/GlobalState.h"
#include "platform/Platform.h"

namespace cofrix::system {
class clsRegistryAccess;
}

namespace cofrix::app {

enum class Road {
  // The request has been served (an accessible folder was opened): the program ends.
  End,
  // No password is stored: the user must define one before anything else happens.
  DefinePassword,
  // The command line goes to the command dispatcher.
  ProcessCommand,
  // No command line: the password prompt, then the main window.
  PasswordPrompt,
  // A file of the registry cannot be read: it is reported and the program ends, before
  // anything could be written over it.
  RegistryDamaged,
};

struct StartupStep {
  Road road = Road::End;
  // The command line as the steps have left it (without an open verb they consumed).
  std::wstring commandLine;
};

// Sets the title, leaves ReadMachineFacts for the first request that needs them, serves the
// open verb for a folder that can be listed, makes sure the registry can be read, and loads
// AccessPassword and IconIndex; then finishes start-up itself unless a password must be
// defined first.
StartupStep BeginStartup(common::GlobalState& state, platform::Platform& port,
                         system::clsRegistryAccess& registry);

// The road for the command line, once a password is stored.
StartupStep FinishStartup(const std::wstring& commandLine);

// MachineId from the volume serial of drive C:, OwnerName, and the spelling of the all-users
// group that this Windows uses (the program-files folder of a Portuguese Windows tells it).
void ReadMachineFacts(common::GlobalState& state, platform::Platform& port);

// The stored icon text as IconIndex: its leading number rounded half to even, and 3 for
// anything outside 1 to 4.
int16_t IconIndexFromSetting(const std::wstring& text);

}  // namespace cofrix::app
