#include "app/Startup.h"

#include <cmath>
#include <string_view>

#include "app/AppTexts.h"
#include "common/SharedRoutines.h"
#include "common/LeadingNumber.h"
#include "password/SettingsStore.h"

namespace cofrix::app {
namespace {

constexpr std::wstring_view kOpenVerb = L"(A)";
constexpr wchar_t kSystemRoot[] = L"C:\\";
// The program-files folder of a Portuguese Windows tells which spelling its groups have.
constexpr wchar_t kPortugueseProgramFiles[] = L"C:\\Arquivos de programas";
constexpr int16_t kDefaultIconIndex = 3;

double RoundHalfToEven(double value) {
  double floor = std::floor(value);
  double fraction = value - floor;
  if (fraction > 0.5) return floor + 1;
  if (fraction < 0.5) return floor;
  return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

// True when the open verb was served: the folder can be listed and Explorer was asked to
// show it (whether or not it started, the request ends there).
bool ServeOpenVerb(platform::Platform& port, std::wstring& commandLine) {
  // Case-sensitive: "(a)" is not the open verb.
  if (!commandLine.starts_with(kOpenVerb)) return false;
  std::wstring folder = commandLine.substr(kOpenVerb.size());
  if (common::IsAccessDenied(port.files, folder)) {
    commandLine = folder;
    return false;
  }
  port.shell.OpenInExplorer(folder);
  return true;
}

}  // namespace

int16_t IconIndexFromSetting(const std::wstring& text) {
  double rounded = RoundHalfToEven(common::ParseLeadingNumber(text));
  if (!(rounded >= 1 && rounded <= 4)) return kDefaultIconIndex;
  return static_cast<int16_t>(rounded);
}

void ReadMachineFacts(common::GlobalState& state, platform::Platform& port) {
  state.MachineId = std::to_wstring(common::GetVolumeSerial(port.volumes, kSystemRoot));
  state.OwnerName = port.system.OwnerName();
  bool portuguese = common::PathExists(port.files, kPortugueseProgramFiles);
  state.EveryoneGroup = portuguese ? L"Todos" : L"Everyone";
  state.EveryoneGroupAlt = portuguese ? L"Everyone" : L"Todos";
}

StartupStep BeginStartup(common::GlobalState& state, platform::Platform& port,
                         system::clsRegistryAccess& registry) {
  state.ApplicationTitle = texts::kApplicationTitle;
  state.PendingMachineFacts = [&port](common::GlobalState& facts) { ReadMachineFacts(facts, port); };

  std::wstring commandLine = port.system.RawCommandLine();
  if (ServeOpenVerb(port, commandLine)) return {Road::End, L""};
  // A registry that reads as empty would ask for a new password and fail to keep it.
  if (!port.registry.DamagedFiles().empty()) return {Road::RegistryDamaged, commandLine};

  state.AccessPassword = password::LoadPassword(registry);
  state.IconIndex = IconIndexFromSetting(password::LoadIconIndex(registry));
  if (state.AccessPassword.empty()) return {Road::DefinePassword, commandLine};
  return FinishStartup(commandLine);
}

StartupStep FinishStartup(const std::wstring& commandLine) {
  return {commandLine.empty() ? Road::PasswordPrompt : Road::ProcessCommand, commandLine};
}

}  // namespace cofrix::app
