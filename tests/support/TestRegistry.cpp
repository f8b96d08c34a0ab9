#include "support/TestRegistry.h"

#include <atomic>
#include <chrono>
#include <random>

namespace cofrix::test {

std::wstring TestRegistry::NewScope() {
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  return L"Software\\CofrixTest-" + std::to_wstring(random()) + L"-" + std::to_wstring(stamp) +
         L"-" + std::to_wstring(counter++);
}

}  // namespace cofrix::test
