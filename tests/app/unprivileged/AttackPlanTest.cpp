// Whatever another program of the user does at whichever operation of a protect or an
// unprotect (a link to a folder elsewhere put at a name the request uses, a file or a link
// planted where it makes one, its folder renamed away and a link left in its place), nothing
// outside the request's folder changes, no command names anything outside it, the request
// either does its work on the real folder or tells the user it did not, and once the
// attacker's own changes are undone the folder comes back byte for byte. The real fileacl
// runs, as an ordinary user, so that a lock is a real one.
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>

#include "app/ProcessCommand.h"
#include "engine/Marker.h"
#include "platform/Platform.h"
#include "support/EngineHarness.h"
#include "support/HostPaths.h"
#include "support/RandomTree.h"
#include "support/TempFolder.h"
#include "support/TestSeed.h"
#include "support/TreeSnapshot.h"
#include "support/WindowsPath.h"
#include "support/posix/AttackPorts.h"
#include "support/posix/OwnerAccess.h"
#include "support/posix/Witness.h"

namespace cofrix::app {
namespace {

namespace fs = std::filesystem;
using test::posix::Attack;

class AcceptingPrompt : public forms::PasswordPrompt {
 public:
  bool Show(forms::PromptSkin) override { return true; }
};

// A request as the user makes it. lockedOut: no access command can start (as where the tool
// is missing), so that the unprotect climbs its whole ladder to the batch and writes the
// failure report.
struct Request {
  const char* name;
  std::wstring verb;
  bool protectFirst;
  bool lockedOut;
};

const Request kProtect{"protect", L"(P)", false, false};
const Request kUnprotect{"unprotect", L"(D)", true, false};
const Request kLockedOut{"unprotect whose commands cannot start", L"(D)", true, true};

class NothingStarts : public platform::Processes {
 public:
  std::optional<int32_t> RunMinimisedAndWait(const platform::ChildStart&) override { return {}; }
  std::optional<uint32_t> RunHiddenAndWait(const platform::ChildStart&) override { return {}; }
};

// COFRIX_ATTACK_TREES lowers the count where every child is slow to start, as in the
// sanitized build, which looks for memory faults rather than for more trees.
unsigned TreeCount() {
  const char* chosen = std::getenv("COFRIX_ATTACK_TREES");
  const int trees = chosen != nullptr ? std::atoi(chosen) : 0;
  return trees > 0 ? static_cast<unsigned>(trees) : 2;
}

bool Listable(const fs::path& folder) {
  DIR* listing = opendir(folder.c_str());
  if (listing != nullptr) closedir(listing);
  return listing != nullptr;
}

bool IsFolder(const fs::path& path) {
  std::error_code ignored;
  return fs::is_directory(fs::symlink_status(path, ignored));
}

class AttackPlanTest : public testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() == 0) GTEST_SKIP() << "root is never denied; run as an ordinary user";
    h.system.environment[L"TEMP"] = test::WindowsPathOf(scene.temp);
    h.system.environment[L"USERPROFILE"] = test::WindowsPathOf(tmp.path());
    h.system.folders[0x10] = test::WindowsPathOf(scene.desktop);
    h.system.programDirectory = test::WindowsPathOf(fs::read_symlink("/proc/self/exe").parent_path());
    h.progress.open = false;
    h.state.OwnerName = L"Ana";
    h.state.AccessPassword = L"verificador";
    h.state.MachineId = L"1234";
  }

  // The same tree each time for a walk, with a marked subfolder of the user's; the places
  // around it and the witness made anew.
  void MakeTree(const Request& request) {
    for (const fs::path& place : {work, scene.desktop, scene.temp, scene.stash}) {
      test::posix::RemoveTree(place);
      fs::create_directories(place);
    }
    fs::create_directory(scene.plain);
    std::mt19937 random(seed + tree);
    test::RandomTree(random).Fill(scene.plain);
    fs::create_directory(scene.plain / test::HostName(kMarkedName));
    std::ofstream(scene.plain / test::HostName(kMarkedName) / "dentro.txt") << "da marcada";
    // The witness's content folder and marked subfolder are as the request will not leave
    // its own: locked for an unprotect, so that a grant through a link opens them, open for
    // a protect, so that a deny locks them.
    witness.Make(request.verb == L"(D)");
  }

  // The request on the folder as it is now, through ports that follow the plan.
  void Run(const std::wstring& verb, test::posix::AttackPlan& plan, bool lockedOut = false) {
    NothingStarts nothing;
    test::posix::AttackingFileSystem files(h.host.files, plan);
    test::posix::AttackingProcesses processes(
        lockedOut ? static_cast<platform::Processes&>(nothing) : h.host.processes, plan);
    platform::Platform port{files,   h.host.volumes, processes, h.system, h.shell,
                            h.scopedRegistry, h.time, h.time, h.work};
    engine::EngineContext context{port, h.state, h.messages, h.progress, h.registry};
    h.messages.shown.clear();
    ProcessCommand(context, prompt, verb + test::WindowsPathOf(scene.FolderNow()));
  }

  void RunWithoutAttack(const std::wstring& verb) {
    test::posix::AttackPlan none(scene, witness);
    Run(verb, none);
  }

  // Protected: under its protected name, locked.
  bool Locked() const {
    return IsFolder(scene.protectedPath) && !IsFolder(scene.plain) &&
           !Listable(scene.protectedPath);
  }

  // Unprotected whole: under its plain name or a numbered one, listable, no marker, no
  // content folder left.
  bool Open(const fs::path& folder) {
    return !folder.empty() && folder != scene.protectedPath && !IsFolder(scene.protectedPath) &&
           Listable(folder) &&
           !engine::HasShortcutClsid(h.host.files, test::WindowsPathOf(folder / "desktop.ini")) &&
           !fs::exists(fs::symlink_status(folder / test::HostName(contentName)));
  }

  // A path a command may name: the request's folder or something in it, under any of its
  // names, or a file the program made and held for the command (the batch).
  bool Allowed(const std::wstring& path, const test::posix::AttackPlan& plan) const {
    const std::wstring lower = platform::ToLower(path);
    for (const std::wstring& held : plan.heldFiles) {
      if (lower == platform::ToLower(held)) return true;
    }
    std::vector<std::wstring> roots{plain, protectedFolder};
    for (int number = 1; number < 10; ++number) {
      roots.push_back(plain + L" (" + std::to_wstring(number) + L")");
    }
    for (const std::wstring& root : roots) {
      const std::wstring lowerRoot = platform::ToLower(root);
      if (lower.starts_with(lowerRoot) &&
          (lower.size() == lowerRoot.size() || lower[lowerRoot.size()] == L'\\')) {
        return true;
      }
    }
    return false;
  }

  void CheckAttackedRun(const Request& request, test::posix::AttackPlan& plan) {
    ASSERT_EQ(test::posix::StateOf(witness.folder()), witness.made())
        << "the witness changed";
    for (const platform::ChildStart& child : plan.children) {
      for (const std::wstring& path : test::posix::PathsNamedBy(child)) {
        EXPECT_TRUE(Allowed(path, plan)) << "a command named a path outside the folder: "
                                   << platform::WideToUtf8(child.commandLine);
      }
    }
    const std::string undone = plan.Undo();
    ASSERT_EQ(undone, "") << "the attacker's changes could not be undone";

    const fs::path folder = scene.FolderNow();
    const bool done = request.lockedOut ? false
                      : request.verb == L"(P)" ? Locked()
                                               : Open(folder);
    // Done or not, a request the attacker made fail may say so: what counts is that none
    // fails in silence, and that a folder given back under another name is named.
    ASSERT_TRUE(done || !h.messages.shown.empty())
        << "the request was not done and the user was not told";
    const bool underOtherName = folder != scene.plain && folder != scene.protectedPath;
    if (done && underOtherName) {
      ASSERT_EQ(h.messages.shown.size(), 1u) << "the user was not told of the other name";
    }
  }

  // Unprotects without attack; the tree must be back, wherever the folder now is.
  void CheckRecovery(const test::TreeSnapshot& before,
                     const std::map<std::wstring, uint32_t>& attributesBefore) {
    ASSERT_FALSE(scene.FolderNow().empty())
        << "the folder is gone";
    RunWithoutAttack(L"(D)");
    const fs::path folder = scene.FolderNow();
    ASSERT_TRUE(Open(folder)) << "the unprotect after the attack did not open the folder";
    ASSERT_EQ(test::TreeSnapshot::NamesIn(work),
              std::vector<std::wstring>{test::WideName(folder.filename())});
    ASSERT_EQ(test::TreeSnapshot::Of(folder), before);
    ASSERT_EQ(test::AttributesBelow(folder), attributesBefore);
  }

  // The tree made anew and brought to where the request starts.
  void Prepare(const Request& request) {
    MakeTree(request);
    if (request.protectFirst) RunWithoutAttack(L"(P)");
  }

  // Walks every operation of the request over several trees, once with each attack that the
  // operation could meet.
  void WalkEveryOperation(const Request& request) {
    const unsigned trees = TreeCount();
    for (tree = 0; tree < trees && !HasFatalFailure(); ++tree) WalkOneTree(request);
  }

  void WalkOneTree(const Request& request) {
    // The tree as the user made it, before an unprotect walk protects it.
    MakeTree(request);
    const auto before = test::TreeSnapshot::Of(scene.plain);
    const auto attributesBefore = test::AttributesBelow(scene.plain);
    Prepare(request);
    test::posix::AttackPlan survey(scene, witness);
    Run(request.verb, survey, request.lockedOut);
    const long operations = survey.operations;
    ASSERT_GT(operations, 10);
    ASSERT_EQ(test::posix::StateOf(witness.folder()), witness.made());

    long attacks = 0;
    for (long at = 1; at <= operations; ++at) {
      for (const Attack attack : survey.possible[at - 1]) {
        SCOPED_TRACE(testing::Message()
                     << "seed " << seed << ", tree " << tree << ", " << request.name << " with \""
                     << test::posix::NameOf(attack) << "\" at operation " << at << " of "
                     << operations << ": " << platform::WideToUtf8(survey.log[at - 1]));
        Prepare(request);
        test::posix::AttackPlan plan(scene, witness);
        plan.attackAt = at;
        plan.attack = attack;
        Run(request.verb, plan, request.lockedOut);
        SCOPED_TRACE(platform::WideToUtf8(plan.made));
        ASSERT_FALSE(plan.made.empty())
            << "the attack could not be made, or the run differed from the one surveyed";
        ++attacks;
        CheckAttackedRun(request, plan);
        if (HasFatalFailure()) return;
        CheckRecovery(before, attributesBefore);
        if (HasFatalFailure()) return;
      }
    }
    std::cout << "attacks: " << request.name << " of tree " << tree << " makes " << operations
              << " operations, attacked " << attacks << " times, seed " << seed << "\n";
  }

  test::TempFolder tmp;
  test::EngineHarness h{test::EngineHarness::Commands::Real};
  AcceptingPrompt prompt;
  const unsigned seed = test::TestSeed("AttackPlan");
  unsigned tree = 0;
  const fs::path work = tmp.path() / "trabalho";
  const std::wstring protectedName = L"Pasta" + std::wstring(engine::kProtectedSuffix);
  const std::wstring contentName = protectedName + L"\u00A0";
  static inline const std::wstring kMarkedName = L"Marcada\u00A0";
  const test::posix::AttackScene scene{work / "Pasta", work / test::HostName(protectedName),
                                       tmp.path() / "desktop", tmp.path() / "temp",
                                       tmp.path() / "esconderijo"};
  test::posix::Witness witness{tmp.path() / "testemunha", contentName, kMarkedName};
  const std::wstring plain = test::WindowsPathOf(scene.plain);
  const std::wstring protectedFolder = test::WindowsPathOf(scene.protectedPath);
};

TEST_F(AttackPlanTest, AtEveryOperationOfAProtect) { WalkEveryOperation(kProtect); }

TEST_F(AttackPlanTest, AtEveryOperationOfAnUnprotect) { WalkEveryOperation(kUnprotect); }

TEST_F(AttackPlanTest, AtEveryOperationOfAnUnprotectWhoseCommandsCannotStart) {
  WalkEveryOperation(kLockedOut);
}

}  // namespace
}  // namespace cofrix::app
