#pragma once
// The process-wide state that the program's parts share. One instance per process,
// owned here; the parts read and write it directly, as their contracts say.
#include <cstdint>
#include <string>

namespace cofrix::common {

struct GlobalState {
  std::wstring ApplicationTitle = L"Cofrix";
  std::wstring MachineId;
  std::wstring OwnerName;
  // The stored password verifier (never the password itself), as loaded from the settings.
  std::wstring AccessPassword;
  int16_t IconIndex = 3;
  std::wstring EveryoneGroup;
  std::wstring EveryoneGroupAlt;
  // The marker's values (MarkerPassword holds the verifier the folder was protected with).
  std::wstring MarkerPassword;
  std::wstring MarkerOwner;
  std::wstring MarkerMachineId;

  // Forgets what the previous request left behind: its folder's marker values.
  void StartRequest();
};

GlobalState& State();

}  // namespace cofrix::common
