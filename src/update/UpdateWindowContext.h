#pragma once
// What the About and update installer windows need from the program around them.
#include <functional>
#include <string>

#include "platform/Shell.h"
#include "update/Downloader.h"
#include "update/UpdateCheck.h"
#include "update/UpdateSettings.h"

namespace cofrix::update {

struct UpdateWindowContext {
  // The downloaders' ports; the clock and events are the desktop's, so windows stay alive
  // while a download waits.
  DownloaderContext downloads;
  platform::Shell& shell;
  // The server the check asks and the key the installer must be signed with.
  UpdateSettings settings;
  ProgramVersion version;
  std::wstring title;
  // Ends the whole process at once with the code given; it does not return.
  std::function<void(int exitCode)> endProcess;
};

}  // namespace cofrix::update
