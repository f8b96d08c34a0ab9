#include "update/UpdateSettings.h"

#include "update/CompiledUpdateSettings.h"

namespace cofrix::update {

UpdateSettings CompiledUpdateSettings() {
  return {compiled::kUpdateServer, compiled::kUpdatePublicKey};
}

std::wstring MakerSite() { return compiled::kMakerSite; }

}  // namespace cofrix::update
