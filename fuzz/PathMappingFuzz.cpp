// Windows paths mapped to the host on Linux, over a small tree of mixed-case names: a
// mapped path never leaves the folder of its drive, a path Windows would refuse as invalid
// is not mapped, and an existing entry's drive form, in any letter case, maps back to it.
#include <fuzzer/FuzzedDataProvider.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/posix/PathMapping.h"
#include "support/Fuzz.h"
#include "support/TempFolder.h"

namespace cofrix::fuzz {
namespace {

namespace fs = std::filesystem;
using platform::posix::HasInvalidName;
using platform::posix::ToHostPath;
using platform::posix::ToHostPathAsSpelled;
using platform::posix::ToWindowsPath;

struct Drives {
  test::TempFolder temp;
  std::string c = (temp.path() / "c").string();
  std::string z = (temp.path() / "z").string();
  std::vector<std::string> entries;

  Drives() {
    for (const char* folder : {"c/Dados/Fotos", "c/Dados/fotos antigas", "c/Users/Ana",
                               "c/Users/Ana/Área de Trabalho", "z/home/ana"}) {
      fs::create_directories(temp.path() / folder);
    }
    std::ofstream(temp.path() / "c/Dados/Fotos/Praia.JPG") << "praia";
    std::ofstream(temp.path() / "c/desktop.ini") << "[x]";
    for (const auto& entry : fs::recursive_directory_iterator(temp.path())) {
      entries.push_back(entry.path().string());
    }
    setenv("COFRIX_DRIVE_C", c.c_str(), 1);
    setenv("COFRIX_DRIVE_Z", z.c_str(), 1);
    // "\Dados" is on the drive of the current folder.
    if (chdir((temp.path() / "c/Users").c_str()) != 0) std::abort();
  }
};

Drives& TheDrives() {
  static Drives drives;
  return drives;
}

bool Inside(const std::string& path, const std::string& root) {
  return path.compare(0, root.size(), root) == 0 &&
         (path.size() == root.size() || path[root.size()] == '/');
}

void CheckMapped(const std::wstring& windowsPath, const std::optional<std::string>& host) {
  if (!host) return;
  const Drives& drives = TheDrives();
  FUZZ_CHECK(Inside(*host, drives.c) || Inside(*host, drives.z));
  FUZZ_CHECK(!HasInvalidName(windowsPath));
}

}  // namespace
}  // namespace cofrix::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  cofrix::fuzz::TheDrives();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cofrix::fuzz;
  FuzzedDataProvider input(data, size);
  const Drives& drives = TheDrives();
  const std::string& entry =
      drives.entries[input.ConsumeIntegralInRange<size_t>(0, drives.entries.size() - 1)];
  const std::string caseBits = input.ConsumeRandomLengthString(64);
  const std::wstring windowsPath = Wide(input.ConsumeRemainingBytesAsString());

  CheckMapped(windowsPath, ToHostPath(windowsPath));
  CheckMapped(windowsPath, ToHostPathAsSpelled(windowsPath));

  // The entry's drive form in any letter case still finds the entry.
  std::wstring drivePath = ToWindowsPath(entry);
  FUZZ_CHECK(!drivePath.empty());
  for (size_t i = 0; i < drivePath.size() && i < caseBits.size(); ++i) {
    const std::wstring letter(1, drivePath[i]);
    drivePath[i] = (caseBits[i] & 1 ? cofrix::platform::ToUpper(letter)
                                    : cofrix::platform::ToLower(letter))[0];
  }
  FUZZ_CHECK(ToHostPath(drivePath) == entry);
  return 0;
}
