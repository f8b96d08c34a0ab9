#include "common/GlobalState.h"

namespace cofrix::common {

void GlobalState::StartRequest() {
  MarkerPassword.clear();
  MarkerOwner.clear();
  MarkerMachineId.clear();
}

GlobalState& State() {
  static GlobalState state;
  return state;
}

}  // namespace cofrix::common
