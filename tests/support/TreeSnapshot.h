#pragma once
// A folder's whole tree as data, to compare before and after: every entry's relative path,
// whether it is a folder, and a file's bytes.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace cofrix::test {

class TreeSnapshot {
 public:
  struct Entry {
    bool folder = false;
    std::string bytes;
    bool operator==(const Entry&) const = default;
  };

  static TreeSnapshot Of(const std::filesystem::path& root);
  static std::vector<std::wstring> NamesIn(const std::filesystem::path& folder);
  static std::string ContentOf(const std::filesystem::path& file);

  // The same tree without one top-level entry (and what lies below it).
  TreeSnapshot Without(const std::wstring& topLevelName) const;
  size_t size() const { return entries_.size(); }
  bool operator==(const TreeSnapshot&) const = default;

  const std::map<std::wstring, Entry>& entries() const { return entries_; }

 private:
  std::map<std::wstring, Entry> entries_;  // by path relative to the root, '/' separated
};

// Prints the differences, so a failed comparison says what went missing.
void PrintTo(const TreeSnapshot& snapshot, std::ostream* out);

}  // namespace cofrix::test
