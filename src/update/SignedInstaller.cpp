#include "update/SignedInstaller.h"

#include <optional>

#include "platform/Signature.h"

namespace cofrix::update {
namespace {

constexpr wchar_t kSignatureSuffix[] = L".sig";

// The signature is small: its download does not move the installer's progress bar.
class UnshownProgress final : public ProgressValue {
 public:
  void SetValue(int) override {}
};

std::optional<std::string> TakeFile(platform::FileSystem& files, const std::wstring& path) {
  std::optional<std::string> bytes = files.ReadAll(path);
  files.RemoveFile(path);
  return bytes;
}

}  // namespace

SignedDownload DownloadSignedInstaller(DL& dl, platform::FileSystem& files,
                                       const std::wstring& sWWWFile,
                                       const std::wstring& sDestination,
                                       ProgressValue& objprogress, std::string_view publicKeyPem,
                                       int32_t TimeOut) {
  const std::wstring signaturePath = sDestination + kSignatureSuffix;
  UnshownProgress unshown;
  const int16_t signatureStatus =
      dl.Download(sWWWFile + kSignatureSuffix, signaturePath, unshown, L"Id", TimeOut);
  const std::optional<std::string> signature = TakeFile(files, signaturePath);
  if (signatureStatus != read_status::kComplete || !signature) return {};

  const int16_t installerStatus = dl.Download(sWWWFile, sDestination, objprogress, L"Id", TimeOut);
  if (installerStatus == read_status::kComplete) {
    std::unique_ptr<platform::HeldFile> held = files.HoldAgainstChanges(sDestination);
    const std::optional<std::string> installer = held ? held->ReadAll() : std::nullopt;
    if (installer && platform::VerifySignature(*installer, *signature, publicKeyPem)) {
      return {read_status::kComplete, std::move(held)};
    }
  }
  // Also a download that ended short of its size may have left its part at the destination.
  files.RemoveFile(sDestination);
  return {installerStatus == read_status::kComplete ? read_status::kFailed : installerStatus,
          nullptr};
}

}  // namespace cofrix::update
