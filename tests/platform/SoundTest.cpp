#include "platform/Sound.h"

#include <gtest/gtest.h>

namespace cofrix::platform {
namespace {

// No default sound stands in for a file the program does not have.
TEST(Sound, AFileMissingFromTheProgramFolderPlaysNothing) {
  EXPECT_FALSE(HostSound().PlayProgramSound(L"no_such_sound.wav"));
}

}  // namespace
}  // namespace cofrix::platform
