#include "common/SharedRoutines.h"

namespace cofrix::common {

bool PathExists(platform::FileSystem& files, const std::wstring& path) {
  return files.Exists(path);
}

bool RenamePath(platform::FileSystem& files, const std::wstring& oldPath,
                const std::wstring& newPath) {
  if (files.Move(oldPath, newPath) != platform::error::kSuccess) return false;
  return PathExists(files, newPath);
}

void WaitWithEvents(platform::Clock& clock, platform::EventPump& events, float milliseconds) {
  double end = clock.Seconds() + milliseconds / 1000.0;
  while (end > clock.Seconds()) events.ProcessPendingEvents();
}

bool IsAccessDenied(platform::FileSystem& files, const std::wstring& folder) {
  uint32_t error = files.Find(folder + L"\\Desktop.ini").error;
  return error != platform::error::kSuccess && error != platform::error::kFileNotFound &&
         error != platform::error::kPathNotFound;
}

int32_t GetVolumeSerial(platform::Volumes& volumes, const std::wstring& root) {
  auto info = volumes.Query(root);
  return info ? static_cast<int32_t>(info->serial) : 0;
}

std::wstring LastPathComponent(const std::wstring& path) {
  size_t slash = path.rfind(L'\\');
  return slash == std::wstring::npos ? std::wstring() : path.substr(slash + 1);
}

}  // namespace cofrix::common
