#include "support/TreeSnapshot.h"

#include <algorithm>
#include <fstream>
#include <ostream>
#include <sstream>

#include "platform/Text.h"
#include "support/HostPaths.h"

namespace cofrix::test {

namespace fs = std::filesystem;

TreeSnapshot TreeSnapshot::Of(const fs::path& root) {
  TreeSnapshot snapshot;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    const std::wstring relative = WideName(fs::relative(it->path(), root).generic_u8string());
    Entry entry;
    entry.folder = it->is_directory();
    if (!entry.folder) entry.bytes = ContentOf(it->path());
    snapshot.entries_[relative] = entry;
  }
  return snapshot;
}

std::vector<std::wstring> TreeSnapshot::NamesIn(const fs::path& folder) {
  std::vector<std::wstring> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(WideName(entry.path().filename()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string TreeSnapshot::ContentOf(const fs::path& file) {
  std::ifstream stream(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << stream.rdbuf();
  return bytes.str();
}

TreeSnapshot TreeSnapshot::Without(const std::wstring& topLevelName) const {
  TreeSnapshot copy;
  for (const auto& [path, entry] : entries_) {
    if (path == topLevelName || path.rfind(topLevelName + L"/", 0) == 0) continue;
    copy.entries_[path] = entry;
  }
  return copy;
}

void PrintTo(const TreeSnapshot& snapshot, std::ostream* out) {
  *out << snapshot.size() << " entries:";
  for (const auto& [path, entry] : snapshot.entries()) {
    *out << "\n  " << platform::WideToUtf8(path) << (entry.folder ? "/" : "")
         << (entry.folder ? "" : " (" + std::to_string(entry.bytes.size()) + " bytes)");
  }
}

}  // namespace cofrix::test
