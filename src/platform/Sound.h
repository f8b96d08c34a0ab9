#pragma once
// Sounds the program plays from files it ships with.
#include <string>

namespace cofrix::platform {

class Sound {
 public:
  virtual ~Sound() = default;
  // Plays a .wav file of the program's folder, named without a path. Nothing stands in
  // for a file that is missing or cannot be played: the result is then false.
  virtual bool PlayProgramSound(const std::wstring& fileName) = 0;
};

// The running system's sound output, created on first use and kept for the process.
Sound& HostSound();

}  // namespace cofrix::platform
