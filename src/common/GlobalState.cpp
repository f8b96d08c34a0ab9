#include "common/GlobalState.h"

#include <utility>

namespace cofrix::common {

void GlobalState::StartRequest() {
  MarkerPassword.clear();
  MarkerOwner.clear();
  MarkerMachineId.clear();
}

void GlobalState::GatherMachineFacts() {
  // Taken out first: it runs once, and it writes into this state.
  auto gather = std::exchange(PendingMachineFacts, nullptr);
  if (gather) gather(*this);
}

GlobalState& State() {
  static GlobalState state;
  return state;
}

}  // namespace cofrix::common
