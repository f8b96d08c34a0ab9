// The engine with the real fileacl, as an ordinary user: the lock really holds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <dirent.h>

#include <filesystem>
#include <fstream>

#include "common/SharedRoutines.h"
#include "engine/Protect.h"
#include "engine/Unprotect.h"
#include "support/EngineHarness.h"
#include "support/HostPaths.h"
#include "support/TempFolder.h"
#include "support/TreeSnapshot.h"
#include "support/WindowsPath.h"

namespace cofrix::engine {
namespace {

namespace fs = std::filesystem;

bool CanList(const fs::path& folder) {
  DIR* listing = opendir(folder.c_str());
  if (listing) closedir(listing);
  return listing != nullptr;
}

class RealLock : public testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() == 0) GTEST_SKIP() << "root is never denied; run as an ordinary user";
    fs::create_directories(plainPath / test::HostName(L"Sub pasta"));
    std::ofstream(plainPath / test::HostName(L"Sub pasta") / test::HostName(L"relatório.txt")) << "dados";
    std::ofstream(plainPath / test::HostName(L"desktop.ini"), std::ios::binary) << "[.ShellClassInfo]\r\n";
    h.system.environment[L"TEMP"] = test::WindowsPathOf(tmp.path());
    h.system.folders[0x10] = test::WindowsPathOf(tmp.path());
    before = test::TreeSnapshot::Of(plainPath);
  }

  void Protect() {
    ASSERT_EQ(ProtectFolder(h.context, test::WindowsPathOf(plainPath)), ProtectOutcome::Locked);
  }

  test::TempFolder tmp;
  test::EngineHarness h{test::EngineHarness::Commands::Real};
  fs::path plainPath = tmp.path() / test::HostName(L"Fotos da família");
  fs::path protectedPath = tmp.path() / test::HostName(L"Fotos da família" + kProtectedSuffix);
  std::wstring protectedFolder = test::WindowsPathOf(protectedPath);
  test::TreeSnapshot before;
};

TEST_F(RealLock, ProtectLocksAndUnprotectGivesTheSameTreeBack) {
  Protect();
  EXPECT_FALSE(CanList(protectedPath));
  EXPECT_TRUE(common::IsAccessDenied(h.platform.files, protectedFolder));

  ASSERT_TRUE(UnprotectFolder(h.context, protectedFolder));
  EXPECT_FALSE(fs::exists(protectedPath));
  ASSERT_TRUE(CanList(plainPath));
  EXPECT_EQ(test::TreeSnapshot::Of(plainPath), before);  // the former desktop.ini included
  EXPECT_EQ(h.shell.explored, std::vector<std::wstring>{test::WindowsPathOf(plainPath)});
}

TEST_F(RealLock, CollisionsGetTheFirstFreeNumber) {
  Protect();
  fs::create_directory(plainPath);
  fs::create_directory(tmp.path() / test::HostName(L"Fotos da família (1)"));
  ASSERT_TRUE(UnprotectFolder(h.context, protectedFolder));
  EXPECT_EQ(test::TreeSnapshot::Of(tmp.path() / test::HostName(L"Fotos da família (2)")), before);
  EXPECT_EQ(h.messages.shown, std::vector<std::wstring>{
                                  L"Já existe uma pasta normal com este nome\r\rA pasta foi "
                                  L"desprotegida com o nome \r\rFotos da família (2)"});
}

TEST_F(RealLock, ProtectingAgainWithoutUnprotectKeepsEverything) {
  Protect();
  ASSERT_EQ(ProtectFolder(h.context, protectedFolder), ProtectOutcome::Locked);
  EXPECT_FALSE(CanList(protectedPath));
  ASSERT_TRUE(UnprotectFolder(h.context, protectedFolder));
  EXPECT_EQ(test::TreeSnapshot::Of(plainPath), before);
}

}  // namespace
}  // namespace cofrix::engine
