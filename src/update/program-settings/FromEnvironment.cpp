#include "update/UpdateSettings.h"

namespace cofrix::update {

UpdateSettings ProgramUpdateSettings(platform::SystemInfo& system) {
  return UpdateSettingsFromEnvironment(system);
}

}  // namespace cofrix::update
