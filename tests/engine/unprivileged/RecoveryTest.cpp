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
#include "support/ProgramPath.h"
#include "support/HostPaths.h"
#include "support/TempFolder.h"
#include "support/TestSeed.h"
#include "support/TreeSnapshot.h"
#include "support/WindowsPath.h"

namespace cofrix::engine {
namespace {

namespace fs = std::filesystem;
using namespace platform::attr;

constexpr int kTrials = 300;
constexpr int kCrashed = 86;

// COFRIX_RECOVERY_TRIALS lowers the count where every process is slow to start, as in the
// sanitized build, which looks for memory faults rather than for more places to stop at.
int TrialCount() {
  const char* chosen = std::getenv("COFRIX_RECOVERY_TRIALS");
  const int trials = chosen != nullptr ? std::atoi(chosen) : 0;
  return trials > 0 ? trials : kTrials;
}

const wchar_t* const kNames[] = {L"Fotos", L"ação", L"Relatório final", L"música",
                                 L"a b  c", L"ÍNDICE", L"x", L"Документ", L"dados.bin"};

class RandomTree {
 public:
  explicit RandomTree(std::mt19937& random) : random_(random) {}

  void Fill(const fs::path& folder, int depth) {
    const int count = Pick(1, depth == 0 ? 8 : 4);
    for (int i = 0; i < count; ++i) {
      const fs::path entry = folder / test::HostName(std::wstring(kNames[Pick(0, 8)]) + L" " + std::to_wstring(i));
      if (depth < 3 && Pick(0, 2) == 0) {
        fs::create_directory(entry);
        Fill(entry, depth + 1);
      } else {
        std::ofstream(entry, std::ios::binary) << Bytes();
      }
      if (Pick(0, 3) == 0) Files().SetAttributes(test::WindowsPathOf(entry), Attributes());
    }
    if (depth == 0 && Pick(0, 1) == 0) {
      std::ofstream(folder / test::HostName(L"desktop.ini"), std::ios::binary) << "[.ShellClassInfo]\r\nIconResource=C:\\ícone.ico,0\r\n";
      Files().SetAttributes(test::WindowsPathOf(folder / test::HostName(L"desktop.ini")), kHidden | kSystem);
    }
  }

 private:
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  uint32_t Attributes() {
    static const uint32_t kChoices[] = {kHidden, kSystem, kHidden | kSystem, kReadOnly | kHidden};
    return kChoices[Pick(0, 3)];
  }
  std::string Bytes() {
    std::string bytes(static_cast<size_t>(Pick(0, 3000)), '\0');
    for (auto& byte : bytes) byte = static_cast<char>(Pick(0, 255));
    return bytes;
  }
  static platform::FileSystem& Files() { return platform::HostPlatform().files; }

  std::mt19937& random_;
};

// The attributes of every entry below the root, as the program sees them.
std::map<std::wstring, uint32_t> AttributesBelow(const fs::path& root) {
  std::map<std::wstring, uint32_t> attributes;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    attributes[test::WideName(fs::relative(entry.path(), root).generic_u8string())] =
        platform::HostPlatform().files.GetAttributes(test::WindowsPathOf(entry.path())).value_or(0);
  }
  return attributes;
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
    RandomTree(random).Fill(plain, 0);
    const auto before = test::TreeSnapshot::Of(plain);
    const auto attributesBefore = AttributesBelow(plain);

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
    ASSERT_EQ(AttributesBelow(plain), attributesBefore);
    entriesChecked += after.size();
    fs::remove_all(plain);
  }
  std::cout << "recovery: " << trials << " trials (" << crashed << " killed mid-request), "
            << entriesChecked << " entries checked, seed " << seed << "\n";
  EXPECT_GT(crashed, trials / 2);
}

}  // namespace
}  // namespace cofrix::engine
