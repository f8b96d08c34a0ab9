#include "app/GlobalState.h"

namespace cofrix::app {

GlobalState& State() {
  static GlobalState state;
  return state;
}

}  // namespace cofrix::app
