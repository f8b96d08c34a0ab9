#include "update/UpdateSettings.h"

namespace cofrix::update {

UpdateSettings ProgramUpdateSettings(platform::SystemInfo&) { return CompiledUpdateSettings(); }

}  // namespace cofrix::update
