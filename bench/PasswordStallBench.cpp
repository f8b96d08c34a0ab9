// The longest time the event loop goes without a pass while a password is checked, in each
// window that derives a key: the prompt on a folder of this PC, the prompt on a folder
// protected on another PC (two derivations when the typed password is wrong there), the prompt
// that stores a password kept in the older form again as a verifier, and the change-password
// window. The windows run on the headless renderer behind one that notes
// the time of every pass. Prints one line a case: "name longest-gap-ms check-ms".
//
//   password_stall_bench <scratch folder>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "common/GlobalState.h"
#include "forms/Desktop.h"
#include "forms/HeadlessRenderer.h"
#include "support/ForwardingRenderer.h"
#include "password/FrmAlteraSenha.h"
#include "password/FrmSenha.h"
#include "password/PasswordVerifier.h"
#include "platform/Platform.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/SqliteRegistry.h"
#include "system/RegistryAccess.h"

namespace {

using namespace cofrix;
using Clock = std::chrono::steady_clock;

// Notes when the program last gave the renderer a pass, so that the gaps between passes
// during the input that starts a check can be read afterwards.
class PassTimingRenderer final : public test::ForwardingRenderer {
 public:
  using ForwardingRenderer::ForwardingRenderer;

  forms::MessageAnswer ShowMessage(const forms::MessageRequest& request) override {
    Pass();
    return inner_.ShowMessage(request);
  }
  void ProcessPending(forms::InputSink& sink) override {
    Pass();
    inner_.ProcessPending(sink);
  }
  forms::WaitOutcome WaitForInput(forms::Form* modal, std::optional<double> deadline,
                                  forms::InputSink& sink) override {
    // The answer that confirms is the last of the script: the check runs inside its delivery.
    const bool confirming = inner_.answersLeft() == 1;
    if (confirming) {
      checkStart_ = Clock::now();
      last_ = checkStart_;
      measuring_ = true;
    }
    const forms::WaitOutcome outcome = inner_.WaitForInput(modal, deadline, sink);
    if (confirming) {
      Pass();
      measuring_ = false;
      checkSeconds_ = InSeconds(Clock::now() - checkStart_);
    }
    return outcome;
  }
  double longestGapMs() const { return longestGap_ * 1000; }
  double checkMs() const { return checkSeconds_ * 1000; }

 private:
  static double InSeconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
  }
  void Pass() {
    if (!measuring_) return;
    const auto now = Clock::now();
    longestGap_ = std::max(longestGap_, InSeconds(now - last_));
    last_ = now;
  }

  bool measuring_ = false;
  Clock::time_point checkStart_;
  Clock::time_point last_;
  double longestGap_ = 0;
  double checkSeconds_ = 0;
};

struct Case {
  const char* name;
  double longestGapMs;
  double checkMs;
};

// The prompt with a password typed and confirmed, on a registry of its own in the scratch
// folder; message boxes get their default.
Case Prompt(const char* name, const std::string& scratch, const common::GlobalState& state,
            const wchar_t* typed) {
  platform::posix::SqliteRegistry hive(scratch + "/" + name);
  platform::posix::PosixFileSystem files;
  system::clsRegistryAccess registry(hive, files);
  forms::HeadlessRenderer headless;
  headless.Feed(std::wstring(L"type ") + typed + L"\nenter\n");
  PassTimingRenderer renderer(headless);
  forms::Desktop desktop(renderer);
  common::GlobalState copy = state;
  password::FrmSenha(desktop, copy, registry).Show(forms::PromptSkin::Unprotect);
  return {name, renderer.longestGapMs(), renderer.checkMs()};
}

Case ChangePassword(const std::string& scratch) {
  platform::posix::SqliteRegistry hive(scratch + "/change_password");
  platform::posix::PosixFileSystem files;
  system::clsRegistryAccess registry(hive, files);
  forms::HeadlessRenderer headless;
  headless.Feed(L"type novasenha\nclick Text2\ntype novasenha\nenter\n");
  PassTimingRenderer renderer(headless);
  forms::Desktop desktop(renderer);
  common::GlobalState state;
  password::FrmAlteraSenha(desktop, state, registry, platform::HostPlatform().system).Show();
  if (state.AccessPassword.empty()) {
    std::fprintf(stderr, "the change-password window did not store the password\n");
  }
  return {"change_password", renderer.longestGapMs(), renderer.checkMs()};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: password_stall_bench <scratch folder>\n");
    return 2;
  }
  common::GlobalState own;
  own.AccessPassword = password::MakePasswordVerifier(L"segredo").value_or(L"");
  own.OwnerName = L"Ana";
  common::GlobalState foreign = own;
  foreign.MarkerOwner = L"Bia";
  foreign.MarkerMachineId = L"outro";
  foreign.MachineId = L"este";
  foreign.MarkerPassword = password::MakePasswordVerifier(L"dela").value_or(L"");
  common::GlobalState older = own;
  older.AccessPassword = L"segredo";

  const std::string scratch = argv[1];
  const std::vector<Case> cases = {
      Prompt("prompt", scratch, own, L"segredo"),
      Prompt("prompt_other_pc", scratch, foreign, L"errada"),
      Prompt("prompt_older_form", scratch, older, L"segredo"),
      ChangePassword(scratch),
  };
  for (const Case& measured : cases) {
    std::printf("%s %.3f %.3f\n", measured.name, measured.longestGapMs, measured.checkMs);
  }
  return 0;
}
