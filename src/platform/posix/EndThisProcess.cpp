#include <unistd.h>

#include <cstdio>

#include "platform/Processes.h"

namespace cofrix::platform {

// What was written through C streams is kept; nothing of the program's own runs any more.
void EndThisProcess(int exitCode) {
  std::fflush(nullptr);
  _exit(exitCode);
}

}  // namespace cofrix::platform
