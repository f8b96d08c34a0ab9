#pragma once
// The process-wide state that the program's parts share. One instance per process,
// owned here; the parts read and write it directly, as their contracts say.
#include <cstdint>
#include <functional>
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

  // MachineId, OwnerName and the Everyone group's spellings are read only by a request's
  // password decision and by the engine. Start-up leaves here how to gather them, and the
  // first GatherMachineFacts() does, so that a start which ends at the prompt or in the main
  // window never waits for them. Empty where they are set directly.
  std::function<void(GlobalState&)> PendingMachineFacts;
  void GatherMachineFacts();

  // Forgets what the previous request left behind: its folder's marker values.
  void StartRequest();
};

GlobalState& State();

}  // namespace cofrix::common
