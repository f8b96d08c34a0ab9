#include <windows.h>
#include <mmsystem.h>

#include "platform/Sound.h"
#include "platform/win32/KnownFolders.h"

namespace cofrix::platform {
namespace {

class Win32Sound final : public Sound {
 public:
  // Synchronous, so the caller goes on only once the sound is over.
  bool PlayProgramSound(const std::wstring& fileName) override {
    const std::wstring path = win32::ProgramFolder() + L"\\" + fileName;
    return PlaySoundW(path.c_str(), nullptr, SND_FILENAME | SND_NODEFAULT | SND_SYNC) != FALSE;
  }
};

}  // namespace

Sound& HostSound() {
  static Win32Sound sound;
  return sound;
}

}  // namespace cofrix::platform
