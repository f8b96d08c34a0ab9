// One step of the REGEDIT4 benchmark through the registry class, run as its own process so
// that it is timed the way the system's own tool is: fill a key with N values of the three
// types, export it to a new file, or import a file. Exits 1 when the step fails.
// "fill" and "enumerate" are the floors of the two tools: the registry calls that any import
// or export must make, one per value, and nothing else.
//
//   regfile_bench fill <key> <values>
//   regfile_bench enumerate <key>
//   regfile_bench export <key> <file>
//   regfile_bench import <file>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Platform.h"
#include "platform/Text.h"
#include "system/RegistryAccess.h"

namespace {

using cofrix::platform::WideToAnsi;

// Strings, DWORDs and 8-byte binary values in turn, written through one open key.
bool Fill(const std::wstring& key, long count) {
  auto& registry = cofrix::platform::HostPlatform().registry;
  cofrix::platform::RegHandle handle = 0;
  const std::wstring subKey = key.substr(key.find(L'\\') + 1);
  if (registry.CreateKey(cofrix::platform::hkey::kCurrentUser, WideToAnsi(subKey), &handle)) {
    return false;
  }
  bool written = true;
  for (long index = 0; index < count && written; ++index) {
    namespace regtype = cofrix::platform::regtype;
    std::string name = "valor " + std::to_string(index);
    auto byte = static_cast<char>(index);
    cofrix::platform::RegValue value;
    switch (index % 3) {
      case 0: value = {regtype::kString, "texto " + name + '\0'}; break;
      case 1: value = {regtype::kDword, std::string(4, byte)}; break;
      default: value = {regtype::kBinary, std::string(8, byte)};
    }
    written = registry.SetValue(handle, name, value) == 0;
  }
  registry.CloseKey(handle);
  return written;
}

// Reads every value of the key once, as an export must, and does nothing with them.
bool Enumerate(const std::wstring& key) {
  auto& registry = cofrix::platform::HostPlatform().registry;
  cofrix::platform::RegHandle handle = 0;
  const std::wstring subKey = key.substr(key.find(L'\\') + 1);
  if (registry.OpenKey(cofrix::platform::hkey::kCurrentUser, WideToAnsi(subKey),
                       cofrix::platform::regaccess::kRead, &handle)) {
    return false;
  }
  std::string name;
  cofrix::platform::RegValue value;
  uint32_t index = 0;
  while (registry.EnumValue(handle, index, &name, &value) == 0) ++index;
  registry.CloseKey(handle);
  return index > 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string step = argc > 1 ? argv[1] : "";
  if (!(argc == 4 && (step == "fill" || step == "export")) &&
      !(argc == 3 && (step == "import" || step == "enumerate"))) {
    std::fprintf(stderr,
                 "usage: regfile_bench fill|export <key> <values|file> | enumerate <key> |"
                 " import <file>\n");
    return 2;
  }
  const std::wstring first = cofrix::platform::Utf8ToWide(argv[2]);
  // Only keys under HKEY_CURRENT_USER, so the benchmark never writes where it should not.
  if (step == "fill" || step == "enumerate") {
    if (first.rfind(L"HKCU\\", 0) != 0) return 2;
    return (step == "fill" ? Fill(first, std::atol(argv[3])) : Enumerate(first)) ? 0 : 1;
  }
  auto& host = cofrix::platform::HostPlatform();
  cofrix::system::clsRegistryAccess registry(host.registry, host.files);
  if (step == "export") {
    return registry.ExportToReg(first, cofrix::platform::Utf8ToWide(argv[3]), true) == 1 ? 0 : 1;
  }
  return registry.ImportFromReg(first) == 1 ? 0 : 1;
}
