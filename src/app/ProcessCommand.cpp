#include "app/ProcessCommand.h"

#include "app/AppTexts.h"
#include "common/SharedRoutines.h"
#include "engine/Eligibility.h"
#include "engine/Marker.h"
#include "engine/Protect.h"
#include "engine/Unprotect.h"

namespace cofrix::app {
namespace {

using engine::EngineContext;

const std::wstring kProtectVerb = L"(P)";
const std::wstring kUnprotectVerb = L"(D)";
const std::wstring kOpenVerb = L"(A)";

std::wstring ReplaceEvery(std::wstring text, const std::wstring& from, const std::wstring& to) {
  for (size_t at = text.find(from); at != std::wstring::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Steps 1 to 4 of the normalisation; nothing when the user declined to unlock a folder.
std::optional<std::wstring> Normalise(EngineContext& context, std::wstring argument) {
  auto& files = context.platform.files;
  if (argument.size() >= 1 && argument.front() == L'"' && argument.back() == L'"') {
    argument = ReplaceEvery(argument, L"\"", L"");
    if (!argument.starts_with(L"(") && common::IsAccessDenied(files, argument)) {
      argument = kUnprotectVerb + argument;
    }
  }
  if (argument.starts_with(kOpenVerb)) argument.erase(0, kOpenVerb.size());
  if (argument.ends_with(L"\\")) argument.pop_back();
  if (argument.starts_with(kProtectVerb)) {
    const std::wstring folder = argument.substr(kProtectVerb.size());
    if (common::IsAccessDenied(files, folder)) {
      const auto answer =
          context.messages.Show(texts::kAskToFreeAccess, forms::MessageButtons::YesNo);
      if (answer != forms::MessageAnswer::Yes) return std::nullopt;
      argument = kUnprotectVerb + folder;
    }
  }
  return argument;
}

// The folder a request works on is opened once and held until the request ends, so that
// its path keeps naming the folder that was checked. A file is no folder at all, and a link
// or junction is never taken for the folder it leads to (its rename, marker, moves and
// access lists would land on that folder, under a name that is not its own).
enum class FolderKind { Missing, Link, Folder };

FolderKind KindOf(const platform::FolderHold& hold) {
  if (hold.held) return FolderKind::Folder;
  return hold.error == platform::error::kStoppedOnLink ? FolderKind::Link : FolderKind::Missing;
}

std::wstring MarkerValue(platform::FileSystem& files, const std::wstring& ini,
                        const std::wstring& key) {
  return engine::MarkerCodec(engine::ReadIniValue(files, L"Setup", key, ini, L""), L"Decode");
}

void Unprotect(EngineContext& context, forms::PasswordPrompt& prompt, const std::wstring& folder) {
  auto& state = context.state;
  const std::wstring ini = folder + L"\\Desktop.ini";
  auto& files = context.platform.files;
  const std::wstring owner = MarkerValue(files, ini, L"IconResource");
  const std::wstring password = MarkerValue(files, ini, L"CLSID");
  state.MarkerMachineId = MarkerValue(files, ini, L"Icon");
  if (!owner.empty() && !password.empty()) {
    state.MarkerOwner = owner;
    state.MarkerPassword = password;
  }
  if (!prompt.Show(forms::PromptSkin::Unprotect)) return;

  context.progress.Show();
  const platform::FolderHold hold = files.HoldFolder(folder);
  const FolderKind kind = KindOf(hold);
  if (kind != FolderKind::Folder) {
    context.messages.Show(kind == FolderKind::Link ? texts::CannotUnprotectLink(folder)
                                                   : texts::CannotUnprotectMissing(folder));
    context.progress.Close();
    return;
  }
  if (!engine::UnprotectFolder(context, folder)) {
    context.messages.Show(texts::kCannotUnprotect);
  }
}

// Refuses with a message after closing the progress window.
void Refuse(EngineContext& context, const std::wstring& message) {
  context.progress.Close();
  context.messages.Show(message);
}

void Protect(EngineContext& context, forms::PasswordPrompt& prompt, const std::wstring& argument) {
  auto& files = context.platform.files;
  if (!prompt.Show(forms::PromptSkin::Protect)) return;
  std::wstring folder =
      argument.starts_with(kProtectVerb) ? argument.substr(kProtectVerb.size()) : argument;

  if (folder.ends_with(L".library-ms") && folder.starts_with(L"::{") && !common::PathExists(files, folder)) {
    context.messages.Show(texts::kSystemLibrary);
    return;
  }
  context.progress.Show();
  if (folder.starts_with(L"\\\\") ||
      context.platform.volumes.DriveType(folder.substr(0, 3)) == platform::drive::kRemote) {
    Refuse(context, texts::kNetworkDrive);
    return;
  }
  if (engine::CheckFolderEligibility(context, folder)) {
    context.progress.Close();
    return;
  }
  if (!common::PathExists(files, folder) && folder.ends_with(L"ídeos")) {
    const std::wstring videos = ReplaceEvery(folder, L"vídeos", L"videos");
    if (common::PathExists(files, videos)) folder = videos;
  }
  const platform::FolderHold hold = files.HoldFolder(folder);
  const FolderKind kind = KindOf(hold);
  if (kind != FolderKind::Folder) {
    Refuse(context, kind == FolderKind::Link ? texts::CannotProtectLink(folder)
                                             : texts::CannotProtectMissing(folder));
    return;
  }
  if (engine::ProtectFolder(context, folder) != engine::ProtectOutcome::Failed) return;
  // The protected name only adds to the end: the drive root is the folder's own.
  if (VolumeSupportsAcls(context.platform.volumes, folder.substr(0, 3))) {
    context.messages.Show(texts::kCannotProtect);
  } else {
    context.messages.Show(texts::kNeedsNtfs);
  }
}

}  // namespace

bool VolumeSupportsAcls(platform::Volumes& volumes, const std::wstring& root) {
  auto info = volumes.Query(root);
  return info && (info->fileSystemFlags & platform::kPersistentAcls) != 0;
}

void ProcessCommand(EngineContext& context, forms::PasswordPrompt& prompt,
                    const std::wstring& commandLine) {
  auto argument = Normalise(context, commandLine);
  if (!argument) return;
  context.state.StartRequest();
  if (argument->starts_with(kUnprotectVerb)) {
    Unprotect(context, prompt, argument->substr(kUnprotectVerb.size()));
  } else {
    Protect(context, prompt, *argument);
  }
}

}  // namespace cofrix::app
