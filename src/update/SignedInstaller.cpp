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

int16_t DownloadSignedInstaller(DL& dl, platform::FileSystem& files, const std::wstring& sWWWFile,
                                const std::wstring& sDestination, ProgressValue& objprogress,
                                std::string_view publicKeyPem, int32_t TimeOut) {
  const std::wstring signaturePath = sDestination + kSignatureSuffix;
  UnshownProgress unshown;
  const int16_t signatureStatus =
      dl.Download(sWWWFile + kSignatureSuffix, signaturePath, unshown, L"Id", TimeOut);
  const std::optional<std::string> signature = TakeFile(files, signaturePath);
  if (signatureStatus != read_status::kComplete || !signature) return read_status::kFailed;

  const int16_t installerStatus = dl.Download(sWWWFile, sDestination, objprogress, L"Id", TimeOut);
  if (installerStatus != read_status::kComplete) return installerStatus;
  const std::optional<std::string> installer = files.ReadAll(sDestination);
  if (installer && platform::VerifySignature(*installer, *signature, publicKeyPem)) {
    return read_status::kComplete;
  }
  files.RemoveFile(sDestination);
  return read_status::kFailed;
}

}  // namespace cofrix::update
