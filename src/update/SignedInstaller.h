#pragma once
// The installer is kept only when its detached signature, published beside it under the
// same address followed by ".sig", verifies under the update key.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/FileSystem.h"
#include "update/Downloader.h"

namespace cofrix::update {

// Downloads the signature, then the installer to sDestination (feeding objprogress), and
// checks one against the other. A read_status: complete only when both downloads were
// complete and the signature verifies; otherwise whatever was downloaded is deleted (a file
// already at sDestination stays when the installer's own download did not complete).
int16_t DownloadSignedInstaller(DL& dl, platform::FileSystem& files, const std::wstring& sWWWFile,
                                const std::wstring& sDestination, ProgressValue& objprogress,
                                std::string_view publicKeyPem, int32_t TimeOut);

}  // namespace cofrix::update
