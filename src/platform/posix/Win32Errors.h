#pragma once
// The Win32 error code that Windows gives for the failure a Linux call reported.
#include <cstdint>

namespace cofrix::platform::posix {

// ENOENT maps to kFileNotFound; callers that know the folder is missing say kPathNotFound.
uint32_t Win32ErrorOf(int errnoValue);

}  // namespace cofrix::platform::posix
