#include <windows.h>

#include "platform/Processes.h"

namespace cofrix::platform {

void EndThisProcess(int exitCode) { ExitProcess(static_cast<UINT>(exitCode)); }

}  // namespace cofrix::platform
