#include "support/RandomTree.h"

#include <fstream>

#include "platform/FileSystem.h"
#include "platform/Platform.h"
#include "support/HostPaths.h"
#include "support/WindowsPath.h"

namespace cofrix::test {
namespace {

namespace fs = std::filesystem;
using namespace platform::attr;

const wchar_t* const kNames[] = {L"Fotos", L"ação", L"Relatório final", L"música",
                                 L"a b  c", L"ÍNDICE", L"x", L"Документ", L"dados.bin"};

platform::FileSystem& Files() { return platform::HostPlatform().files; }

}  // namespace

void RandomTree::Fill(const fs::path& folder, int depth) {
  const int count = Pick(1, depth == 0 ? 8 : 4);
  for (int i = 0; i < count; ++i) {
    const fs::path entry =
        folder / HostName(std::wstring(kNames[Pick(0, 8)]) + L" " + std::to_wstring(i));
    if (depth < 3 && Pick(0, 2) == 0) {
      fs::create_directory(entry);
      Fill(entry, depth + 1);
    } else {
      std::ofstream(entry, std::ios::binary) << Bytes();
    }
    if (Pick(0, 3) == 0) Files().SetAttributes(WindowsPathOf(entry), Attributes());
  }
  if (depth == 0 && Pick(0, 1) == 0) {
    const fs::path ini = folder / HostName(L"desktop.ini");
    std::ofstream(ini, std::ios::binary)
        << "[.ShellClassInfo]\r\nIconResource=C:\\ícone.ico,0\r\n";
    Files().SetAttributes(WindowsPathOf(ini), kHidden | kSystem);
  }
}

int RandomTree::Pick(int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random_);
}

uint32_t RandomTree::Attributes() {
  static const uint32_t kChoices[] = {kHidden, kSystem, kHidden | kSystem, kReadOnly | kHidden};
  return kChoices[Pick(0, 3)];
}

std::string RandomTree::Bytes() {
  std::string bytes(static_cast<size_t>(Pick(0, 3000)), '\0');
  for (auto& byte : bytes) byte = static_cast<char>(Pick(0, 255));
  return bytes;
}

std::map<std::wstring, uint32_t> AttributesBelow(const fs::path& root) {
  std::map<std::wstring, uint32_t> attributes;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    attributes[WideName(fs::relative(entry.path(), root))] =
        Files().GetAttributes(WindowsPathOf(entry.path())).value_or(0);
  }
  return attributes;
}

}  // namespace cofrix::test
