// Whichever operation of a protect or an unprotect fails, and however, the request either
// does what was asked or tells the user it did not, and the user's tree comes back byte for
// byte when the folder is unprotected afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <random>

#include "app/ProcessCommand.h"
#include "engine/Marker.h"
#include "support/EngineHarness.h"
#include "support/FailingPorts.h"
#include "support/HostPaths.h"
#include "support/RandomTree.h"
#include "support/TempFolder.h"
#include "support/TestSeed.h"
#include "support/TreeSnapshot.h"
#include "support/WindowsPath.h"

namespace cofrix::app {
namespace {

namespace fs = std::filesystem;
using test::Failure;

class AcceptingPrompt : public forms::PasswordPrompt {
 public:
  bool Show(forms::PromptSkin) override { return true; }
};

const Failure kFailures[] = {Failure::AccessDenied, Failure::SharingViolation,
                             Failure::NotFound, Failure::DiskFull};

const char* NameOf(Failure failure) {
  switch (failure) {
    case Failure::AccessDenied: return "access denied";
    case Failure::SharingViolation: return "sharing violation";
    case Failure::NotFound: return "not found";
    case Failure::DiskFull: return "disk full";
  }
  return "?";
}

class InjectedFailure : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(work);
    fs::create_directories(tmp.path() / "desktop");
    h.system.environment[L"TEMP"] = test::WindowsPathOf(tmp.path());
    h.system.environment[L"USERPROFILE"] = test::WindowsPathOf(tmp.path());
    h.system.folders[0x10] = test::WindowsPathOf(tmp.path() / "desktop");
    h.progress.open = false;
    h.state.OwnerName = L"Ana";
    h.state.AccessPassword = L"verificador";
    h.state.MachineId = L"1234";
    h.SimulateFileacl();
  }

  // The same random tree each time for a walk: each run meets the same operations.
  void MakeTree() {
    RemoveWork();
    fs::create_directories(plainPath);
    std::mt19937 random(seed + tree);
    test::RandomTree(random).Fill(plainPath);
    h.files.Unlock(protectedFolder);
    h.files.Unlock(plain);
  }

  // Windows removes no read-only entry: the attributes go first.
  void RemoveWork() {
    if (!fs::exists(work)) return;
    for (const auto& entry : fs::recursive_directory_iterator(work)) {
      h.host.files.SetAttributes(test::WindowsPathOf(entry.path()), platform::attr::kNormal);
    }
    fs::remove_all(work);
  }

  fs::path WhereIs() const { return fs::exists(protectedPath) ? protectedPath : plainPath; }

  // The request on the folder as it is now, through ports that follow the plan.
  void Run(const std::wstring& verb, test::FailurePlan& plan) {
    test::FailingFileSystem files(h.files, plan);
    test::FailingProcesses processes(h.processes, plan);
    platform::Platform port{files,   h.host.volumes, processes, h.system, h.shell,
                            h.scopedRegistry, h.time, h.time,      h.work};
    engine::EngineContext context{port, h.state, h.messages, h.progress, h.registry};
    h.messages.shown.clear();
    ProcessCommand(context, prompt, verb + test::WindowsPathOf(WhereIs()));
  }

  void RunWithoutFailure(const std::wstring& verb) {
    test::FailurePlan none;
    Run(verb, none);
  }

  bool Locked() const { return fs::exists(protectedPath) && h.files.IsLocked(protectedFolder); }
  // Unprotected whole: plain name, listable, no marker, no content folder left.
  bool Open() {
    const std::wstring contentFolder = plain + L"\\Pasta" + engine::kProtectedSuffix + L"\u00A0";
    return fs::exists(plainPath) && !fs::exists(protectedPath) && !h.files.IsLocked(plain) &&
           !engine::HasShortcutClsid(h.files, plain + L"\\desktop.ini") &&
           !h.files.Exists(contentFolder);
  }

  // Protects (first, when given) and unprotects without failure; the tree must be back.
  void CheckRecovery(const test::TreeSnapshot& before,
                     const std::map<std::wstring, uint32_t>& attributesBefore) {
    RunWithoutFailure(L"(D)");
    ASSERT_TRUE(Open()) << "the unprotect after the failure did not open the folder";
    ASSERT_EQ(test::TreeSnapshot::NamesIn(work), std::vector<std::wstring>{L"Pasta"});
    ASSERT_EQ(test::TreeSnapshot::Of(plainPath), before);
    ASSERT_EQ(test::AttributesBelow(plainPath), attributesBefore);
  }

  // Walks every operation of the request over several trees: once with each kind of failure
  // at each operation.
  void WalkEveryOperation(const std::wstring& verb, bool protectFirst) {
    for (tree = 0; tree < kTrees && !HasFatalFailure(); ++tree) WalkOneTree(verb, protectFirst);
  }

  void WalkOneTree(const std::wstring& verb, bool protectFirst) {
    MakeTree();
    const auto before = test::TreeSnapshot::Of(plainPath);
    const auto attributesBefore = test::AttributesBelow(plainPath);
    if (protectFirst) RunWithoutFailure(L"(P)");
    test::FailurePlan counting;
    Run(verb, counting);
    const long operations = counting.operations;
    ASSERT_GT(operations, 10);

    for (long at = 1; at <= operations; ++at) {
      for (const Failure failure : kFailures) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", tree " << tree << ", "
                                        << platform::WideToUtf8(verb)
                                        << " with " << NameOf(failure) << " at operation " << at
                                        << " of " << operations);
        MakeTree();
        if (protectFirst) RunWithoutFailure(L"(P)");
        test::FailurePlan plan;
        plan.failAt = at;
        plan.failure = failure;
        Run(verb, plan);
        SCOPED_TRACE(platform::WideToUtf8(plan.log.size() >= static_cast<size_t>(at)
                                              ? plan.log[at - 1] : L"(no such operation)"));
        const bool done = verb == L"(P)" ? Locked() : Open();
        ASSERT_EQ(done, h.messages.shown.empty())
            << (done ? "the request was done yet the user was told it failed"
                     : "the request was not done and the user was not told");
        CheckRecovery(before, attributesBefore);
        if (HasFatalFailure()) return;
      }
    }
    std::cout << "injected failures: " << platform::WideToUtf8(verb) << " of tree " << tree
              << " makes " << operations << " operations, each failed " << std::size(kFailures)
              << " ways, seed " << seed << "\n";
  }

  test::TempFolder tmp;
  test::EngineHarness h;
  AcceptingPrompt prompt;
  static constexpr unsigned kTrees = 4;
  const unsigned seed = test::TestSeed("InjectedFailure");
  unsigned tree = 0;
  const fs::path work = tmp.path() / "trabalho";
  const fs::path plainPath = work / "Pasta";
  const fs::path protectedPath =
      work / test::HostName(L"Pasta" + std::wstring(engine::kProtectedSuffix));
  const std::wstring plain = test::WindowsPathOf(plainPath);
  const std::wstring protectedFolder = plain + engine::kProtectedSuffix;
};

TEST_F(InjectedFailure, AtEveryOperationOfAProtect) { WalkEveryOperation(L"(P)", false); }

TEST_F(InjectedFailure, AtEveryOperationOfAnUnprotect) { WalkEveryOperation(L"(D)", true); }

}  // namespace
}  // namespace cofrix::app
