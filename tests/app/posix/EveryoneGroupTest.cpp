#include <gtest/gtest.h>

#include <filesystem>

#include "common/GlobalState.h"
#include "app/Startup.h"
#include "platform/Platform.h"
#include "support/TempFolder.h"
#include "support/posix/ProcessStateScopes.h"

namespace cofrix::app {
namespace {

// The group's spelling follows the program-files folder of drive C:, here a temporary
// folder standing for the drive (Windows names match without regard to case).
TEST(EveryoneGroup, IsTodosWhereThePortugueseProgramFilesFolderExists) {
  const std::pair<const char*, const wchar_t*> cases[] = {
      {"Arquivos de programas", L"Todos"},
      {"arquivos de PROGRAMAS", L"Todos"},
      {"Program Files", L"Everyone"},
      {nullptr, L"Everyone"},
  };
  for (auto [folder, group] : cases) {
    SCOPED_TRACE(folder ? folder : "(none)");
    test::TempFolder driveC;
    if (folder) std::filesystem::create_directory(driveC.path() / folder);
    test::posix::EnvironmentScope drive("COFRIX_DRIVE_C", driveC.path().string());
    common::GlobalState state;
    ReadMachineFacts(state, platform::HostPlatform());
    EXPECT_EQ(state.EveryoneGroup, group);
    EXPECT_EQ(state.EveryoneGroupAlt, std::wstring(group) == L"Todos" ? L"Everyone" : L"Todos");
  }
}

}  // namespace
}  // namespace cofrix::app
