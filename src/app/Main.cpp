#include "app/Main.h"

#include <memory>
#include <string>

#include "common/GlobalState.h"
#include "app/AppTexts.h"
#include "app/ProcessCommand.h"
#include "app/ProgramVersion.h"
#include "app/RendererChoice.h"
#include "app/Startup.h"
#include "engine/EngineContext.h"
#include "password/FrmAlteraSenha.h"
#include "password/FrmSenha.h"
#include "platform/HostFiles.h"
#include "platform/Http.h"
#include "platform/Text.h"
#include "platform/Platform.h"
#include "platform/Sound.h"
#include "platform/UserInterface.h"
#include "system/RegistryAccess.h"
#include "forms/Desktop.h"
#include "ui/Form1.h"
#include "ui/FrmProgress.h"
#include "update/FrmSobre.h"

namespace cofrix::app {

namespace {

// Exit codes of runs that could not go as asked (1 stays the update's: its installer runs).
constexpr int kOutsideFileFailed = 2;
constexpr int kRegistryDamaged = 3;

// A message's lines joined by blanks, for standard error.
std::wstring OneLine(std::wstring text) {
  std::wstring line;
  for (wchar_t character : text) {
    if (character != L'\r') {
      line.push_back(character);
    } else if (!line.empty() && line.back() != L' ') {
      line.push_back(L' ');
    }
  }
  return line;
}

// The windows of one run, on one desktop whose clock and events the engine uses, so that
// the progress bar moves while the engine waits.
class Session {
 public:
  Session(platform::Platform& host, system::clsRegistryAccess& registry, ChosenRenderer chosen)
      : host_(host),
        registry_(registry),
        renderer_(std::move(chosen.renderer)),
        headless_(chosen.headless),
        desktop_(*renderer_),
        port_{host.files,  host.volumes,  host.processes,  host.system,     host.shell,
              host.registry, desktop_.clock(), desktop_.events(), host.work} {}

  // Each file by name, on standard error and in a message box.
  void ReportDamagedRegistry(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
      const std::wstring message = texts::RegistryDamaged(platform::Utf8ToWide(file));
      platform::WriteStandardError(OneLine(message));
      desktop_.Show(message);
    }
  }

  // Not 0 when the record of what was shown is missing lines.
  int ExitCode() const {
    return headless_ && !headless_->TranscriptComplete() ? kOutsideFileFailed : 0;
  }

  // The user must define a password before anything else; without one the program ends.
  StartupStep DefineFirstPassword(const std::wstring& commandLine) {
    common::GlobalState& state = common::State();
    desktop_.Show(texts::PasswordNeededFirst(state.ApplicationTitle));
    password::FrmAlteraSenha(desktop_, state, registry_, host_.system).Show();
    if (state.AccessPassword.empty()) {
      desktop_.Show(texts::PasswordNeeded(state.ApplicationTitle));
      return {Road::End, L""};
    }
    return FinishStartup(commandLine);
  }

  // Serves the request and keeps the events flowing until the last window, the progress
  // window, has closed.
  void ServeCommandLine(const std::wstring& commandLine) {
    ui::FrmProgress progress(desktop_, platform::HostSound());
    engine::EngineContext context{port_, common::State(), desktop_, progress, registry_};
    password::FrmSenha prompt(desktop_, common::State(), registry_);
    ProcessCommand(context, prompt, commandLine);
    desktop_.RunUntilAllClosed();
  }

  // The prompt, then the main window until it closes.
  void RunInteractive() {
    common::GlobalState& state = common::State();
    if (!password::FrmSenha(desktop_, state, registry_).Show(forms::PromptSkin::Configure)) {
      return;
    }
    ui::Form1Context context{state, registry_, host_.shell, host_.system.ProgramDirectory(),
                             kProgramVersion,
                             [this] {
                               password::FrmAlteraSenha(desktop_, common::State(), registry_,
                                                        host_.system)
                                   .Show();
                             },
                             [this] { update::FrmSobre(desktop_, UpdateContext()).Show(); },
                             platform::HelpDocument()};
    ui::Form1(desktop_, std::move(context)).Show();
  }

 private:
  update::UpdateWindowContext UpdateContext() {
    if (!http_) http_ = platform::CreateHttpDownloads();
    return {{*http_, port_.files, port_.system, registry_, port_.clock, port_.events, port_.work},
            host_.shell,
            update::ProgramUpdateSettings(port_.system),
            kProgramVersion,
            common::State().ApplicationTitle,
            [](int exitCode) { platform::EndThisProcess(exitCode); }};
  }

  platform::Platform& host_;
  system::clsRegistryAccess& registry_;
  std::unique_ptr<forms::Renderer> renderer_;
  forms::HeadlessRenderer* headless_;
  forms::Desktop desktop_;
  platform::Platform port_;
  // Made when the About window is first shown: most runs never go online.
  std::unique_ptr<platform::HttpDownloads> http_;
};

}  // namespace

int Main(const forms::UserRendererFactory& createUserRenderer) {
  platform::Platform& host = platform::HostPlatform();
  system::clsRegistryAccess registry(host.registry, host.files);
  StartupStep step = BeginStartup(common::State(), host, registry);
  if (step.road == Road::End) return 0;

  ChosenRenderer chosen = ProgramRenderer(host.system, createUserRenderer);
  if (!chosen.renderer) {
    platform::WriteStandardError(chosen.problem);
    return kOutsideFileFailed;
  }
  Session session(host, registry, std::move(chosen));
  if (step.road == Road::RegistryDamaged) {
    session.ReportDamagedRegistry(host.registry.DamagedFiles());
    return kRegistryDamaged;
  }
  if (step.road == Road::DefinePassword) step = session.DefineFirstPassword(step.commandLine);
  if (step.road == Road::ProcessCommand) {
    session.ServeCommandLine(step.commandLine);
  } else if (step.road == Road::PasswordPrompt) {
    session.RunInteractive();
  }
  return session.ExitCode();
}

}  // namespace cofrix::app
