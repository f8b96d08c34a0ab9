#include "app/Main.h"

namespace cofrix::app {

int Main() { return 0; }

}  // namespace cofrix::app
