// Whole REGEDIT4 files imported into the Linux registry store in a temporary folder. What
// an import leaves, exported and imported into an empty store, exports again as the same
// text: an export always imports in full and gives back every key and value, but for an
// empty default value, which the format reads as none.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/Platform.h"
#include "platform/posix/SqliteRegistry.h"
#include "support/Fuzz.h"
#include "support/TempFolder.h"
#include "support/WindowsPath.h"
#include "system/RegFile.h"
#include "system/RegistryAccess.h"

namespace cofrix::fuzz {
namespace {

namespace fs = std::filesystem;

// The hives the store keeps; HKEY_CLASSES_ROOT lies inside HKEY_LOCAL_MACHINE.
constexpr const wchar_t* kRoots[] = {L"HKEY_LOCAL_MACHINE", L"HKEY_CURRENT_USER", L"HKEY_USERS",
                                     L"HKEY_CURRENT_CONFIG"};

std::string ReadFile(const fs::path& path) {
  std::ifstream stream(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// Exports every hive into files named after it in folder, and returns their texts; an
// empty text for a hive that could not be exported.
std::vector<std::string> ExportAll(system::clsRegistryAccess& registry, const fs::path& folder) {
  fs::create_directories(folder);
  std::vector<std::string> texts;
  for (const wchar_t* root : kRoots) {
    const fs::path file = folder / (platform::WideToUtf8(root) + ".reg");
    bool exported = registry.ExportToReg(root, test::WindowsPathOf(file), true) == 1;
    texts.push_back(exported ? ReadFile(file) : std::string());
  }
  return texts;
}

// The one thing an export does not give back: an empty default value is written as such,
// but an empty default-value line imports as the removal of the default value.
std::string WithoutEmptyDefaults(std::string text) {
  constexpr std::string_view kEmptyDefault = "\r\n@=\"\"\r\n";
  for (size_t at = text.find(kEmptyDefault); at != std::string::npos;
       at = text.find(kEmptyDefault, at)) {
    text.erase(at + 2, kEmptyDefault.size() - 2);
  }
  return text;
}

// A key name holding a line break cannot be written on its key line.
bool HoldsLoneLineBreak(std::string_view bytes) {
  for (size_t at = bytes.find_first_of("\r\n"); at != std::string_view::npos;
       at = bytes.find_first_of("\r\n", at + 1)) {
    if (bytes[at] == '\n' || at + 1 == bytes.size() || bytes[at + 1] != '\n') return true;
    ++at;
  }
  return false;
}

}  // namespace
}  // namespace cofrix::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cofrix;
  using namespace cofrix::fuzz;
  static const test::TempFolder temp;
  const fs::path& root = temp.path();
  for (const char* folder : {"first", "second", "exported", "again"}) fs::remove_all(root / folder);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::ofstream(root / "input.reg", std::ios::binary | std::ios::trunc) << bytes;

  platform::posix::SqliteRegistry first((root / "first").string());
  system::clsRegistryAccess firstAccess(first, platform::HostPlatform().files);
  const int32_t imported = firstAccess.ImportFromReg(test::WindowsPathOf(root / "input.reg"));
  // A file understood only in part changes nothing: the store is not even created.
  if (!system::regfile::ForEachChange(bytes, [](const system::regfile::Change&) {})) {
    FUZZ_CHECK(imported == 0);
    FUZZ_CHECK(!fs::exists(root / "first"));
    return 0;
  }
  const std::vector<std::string> exported = ExportAll(firstAccess, root / "exported");

  platform::posix::SqliteRegistry second((root / "second").string());
  system::clsRegistryAccess secondAccess(second, platform::HostPlatform().files);
  for (size_t i = 0; i < std::size(kRoots); ++i) {
    if (exported[i].empty()) {
      FUZZ_CHECK(HoldsLoneLineBreak(bytes));
      continue;
    }
    const fs::path file = root / "exported" / (platform::WideToUtf8(kRoots[i]) + ".reg");
    FUZZ_CHECK(secondAccess.ImportFromReg(test::WindowsPathOf(file)) == 1);
  }
  const std::vector<std::string> again = ExportAll(secondAccess, root / "again");
  for (size_t i = 0; i < std::size(kRoots); ++i) {
    if (!exported[i].empty()) FUZZ_CHECK(again[i] == WithoutEmptyDefaults(exported[i]));
  }
  return 0;
}
