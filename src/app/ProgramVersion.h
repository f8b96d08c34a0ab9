#pragma once
// The running program's version, as the build sets it.
#include "update/UpdateCheck.h"

namespace cofrix::app {

inline constexpr update::ProgramVersion kProgramVersion{
    COFRIX_VERSION_MAJOR, COFRIX_VERSION_MINOR, COFRIX_VERSION_PATCH};

}  // namespace cofrix::app
