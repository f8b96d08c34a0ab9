#pragma once
// A random folder tree of the kind a user protects: names with accents, blanks and other
// scripts, nested folders, files of up to 3,000 random bytes, hidden, system and read-only
// entries, and now and then a desktop.ini of the user's own.
#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <string>

namespace cofrix::test {

class RandomTree {
 public:
  explicit RandomTree(std::mt19937& random) : random_(random) {}

  // Fills the folder, which exists and is empty.
  void Fill(const std::filesystem::path& folder, int depth = 0);

 private:
  int Pick(int low, int high);
  uint32_t Attributes();
  std::string Bytes();

  std::mt19937& random_;
};

// The attributes of every entry below the root, as the program sees them.
std::map<std::wstring, uint32_t> AttributesBelow(const std::filesystem::path& root);

}  // namespace cofrix::test
