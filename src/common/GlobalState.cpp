#include "common/GlobalState.h"

namespace cofrix::common {

GlobalState& State() {
  static GlobalState state;
  return state;
}

}  // namespace cofrix::common
