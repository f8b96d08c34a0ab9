#pragma once
// The installer is kept only when its detached signature, published beside it under the
// same address followed by ".sig", verifies under the update key; and what verified is
// what is kept: the bytes checked are read through the handle that then holds the file
// against any change until the caller lets it go.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/FileSystem.h"
#include "update/Downloader.h"

namespace cofrix::update {

struct SignedDownload {
  // A read_status.
  int16_t status = read_status::kFailed;
  // The verified installer, held; set only when the status is complete.
  std::unique_ptr<platform::HeldFile> installer;
};

// Downloads the signature, then the installer to sDestination (feeding objprogress), and
// checks one against the other. Complete only when both downloads were complete and the
// signature verifies; otherwise whatever was downloaded is deleted.
SignedDownload DownloadSignedInstaller(DL& dl, platform::FileSystem& files,
                                       const std::wstring& sWWWFile,
                                       const std::wstring& sDestination,
                                       ProgressValue& objprogress, std::string_view publicKeyPem,
                                       int32_t TimeOut);

}  // namespace cofrix::update
