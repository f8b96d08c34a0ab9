// Whatever point a protect or an unprotect is killed at, unprotecting the folder afterwards
// (or protecting and then unprotecting it) gives back every entry with its content.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>

#include "engine/EngineContext.h"
#include "platform/Platform.h"
#include "platform/Text.h"
#include "support/HostPaths.h"
#include "support/ProgramPath.h"
#include "support/RandomTree.h"
#include "support/TempFolder.h"
#include "support/TestSeed.h"
#include "support/TreeSnapshot.h"
#include "support/WindowsPath.h"

namespace cofrix::engine {
namespace {

namespace fs = std::filesystem;

constexpr int kTrials = 1000;
constexpr int kCrashed = 86;

// COFRIX_RECOVERY_TRIALS lowers the count where every process is slow to start, as in the
// sanitized build, which looks for memory faults rather than for more places to stop at.
int TrialCount() {
  const char* chosen = std::getenv("COFRIX_RECOVERY_TRIALS");
  const int trials = chosen != nullptr ? std::atoi(chosen) : 0;
  return trials > 0 ? trials : kTrials;
}

// The runner keeps its registry in the file the test names.
int RunRequest(const fs::path& registry, const std::string& verb, const fs::path& folder,
               long crashBefore = 0) {
  const std::wstring commandLine = L"\"" + test::ProgramBesideTests(L"engine_crash_runner") +
                                   L"\" " + platform::Utf8ToWide(verb) + L" \"" +
                                   test::WindowsPathOf(folder) + L"\" " + std::to_wstring(crashBefore);
  const platform::ChildStart runner{
      commandLine, {{L"COFRIX_REGISTRY", platform::Utf8ToWide(registry.string())}}};
  return platform::HostPlatform().processes.RunMinimisedAndWait(runner).value_or(-1);
}

// The path the folder has now: protected or plain.
fs::path WhereIs(const fs::path& plain) {
  fs::path suffixed = plain;
  suffixed += kProtectedSuffix;
  return fs::exists(suffixed) ? suffixed : plain;
}

TEST(Recovery, EveryEntryComesBackWhereverARequestWasKilled) {
  // As root a protect never locks, so it rolls back instead of leaving a folder to recover.
  if (geteuid() == 0) GTEST_SKIP() << "root is never denied; run as an ordinary user";
  test::TempFolder tmp;
  const fs::path registry = tmp.path() / "registry";
  const unsigned seed = test::TestSeed("Recovery");
  std::mt19937 random(seed);
  int crashed = 0;
  size_t entriesChecked = 0;

  const int trials = TrialCount();
  for (int trial = 0; trial < trials; ++trial) {
    SCOPED_TRACE(testing::Message() << "seed " << seed << ", trial " << trial);

    const fs::path plain = tmp.path() / test::HostName(L"Pasta de teste " + std::to_wstring(trial));
    fs::create_directory(plain);
    test::RandomTree(random).Fill(plain);
    const auto before = test::TreeSnapshot::Of(plain);
    const auto attributesBefore = test::AttributesBelow(plain);

    const bool killProtect = trial % 2 == 0;
    const long topLevel = static_cast<long>(test::TreeSnapshot::NamesIn(plain).size());
    if (!killProtect) {
      ASSERT_EQ(RunRequest(registry, "protect", plain), 0);
    }
    const long crashBefore = std::uniform_int_distribution<long>(1, topLevel + 20)(random);
    const int result =
        RunRequest(registry, killProtect ? "protect" : "unprotect", WhereIs(plain), crashBefore);
    if (result == kCrashed) ++crashed;

    // Recovery as a user would do it: unprotect what is there, or protect it again first.
    if (trial % 4 == 0) RunRequest(registry, "protect", WhereIs(plain));
    RunRequest(registry, "unprotect", WhereIs(plain));

    ASSERT_EQ(WhereIs(plain), plain);
    const auto after = test::TreeSnapshot::Of(plain);
    ASSERT_EQ(after, before);
    ASSERT_EQ(test::AttributesBelow(plain), attributesBefore);
    entriesChecked += after.size();
    fs::remove_all(plain);
  }
  std::cout << "recovery: " << trials << " trials (" << crashed << " killed mid-request), "
            << entriesChecked << " entries checked, seed " << seed << "\n";
  // About 58 % of the trials stop mid-request; a third leaves room for the sanitized run's
  // 50 trials, where half would fail one run in six by chance alone.
  EXPECT_GT(crashed, trials / 3);
}

}  // namespace
}  // namespace cofrix::engine
