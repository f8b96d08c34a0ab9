#pragma once
// A file system that hands every call to another one, for fakes that change only a few
// calls of the real file system: they derive from it and override just those. Every method
// of the port is forwarded here, the ones with a default body included, so that a fake never
// falls back on a default that would route around the inner file system's own way of doing
// it; a method added to the port is added here once.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSystem.h"

namespace cofrix::test {

class ForwardingFileSystem : public platform::FileSystem {
 public:
  explicit ForwardingFileSystem(platform::FileSystem& inner) : inner_(inner) {}
  // A copy would forward to what the original forwards to, past the original's own
  // overrides: a fake over another fake is given it as a platform::FileSystem.
  ForwardingFileSystem(const ForwardingFileSystem&) = delete;
  ForwardingFileSystem& operator=(const ForwardingFileSystem&) = delete;

  bool Exists(const std::wstring& path) override { return inner_.Exists(path); }
  uint32_t Move(const std::wstring& from, const std::wstring& to) override {
    return inner_.Move(from, to);
  }
  uint32_t MoveEntries(const std::wstring& fromFolder, const std::wstring& toFolder,
                       const std::vector<std::wstring>& names) override {
    return inner_.MoveEntries(fromFolder, toFolder, names);
  }
  platform::ContentsMove MoveContents(const std::wstring& fromFolder, const std::wstring& toFolder,
                                      const std::vector<std::wstring>& except) override {
    return inner_.MoveContents(fromFolder, toFolder, except);
  }
  std::optional<uint32_t> GetAttributes(const std::wstring& path) override {
    return inner_.GetAttributes(path);
  }
  bool SetAttributes(const std::wstring& path, uint32_t attributes) override {
    return inner_.SetAttributes(path, attributes);
  }
  uint32_t CreateFolder(const std::wstring& path) override { return inner_.CreateFolder(path); }
  bool RemoveFolder(const std::wstring& path) override { return inner_.RemoveFolder(path); }
  bool RemoveFile(const std::wstring& path) override { return inner_.RemoveFile(path); }
  platform::Listing Find(const std::wstring& pattern) override { return inner_.Find(pattern); }
  platform::Listing FindNames(const std::wstring& pattern) override {
    return inner_.FindNames(pattern);
  }
  std::optional<std::string> ReadAll(const std::wstring& path) override {
    return inner_.ReadAll(path);
  }
  bool WriteAll(const std::wstring& path, std::string_view bytes) override {
    return inner_.WriteAll(path, bytes);
  }
  bool WriteNewFile(const std::wstring& path, std::string_view bytes) override {
    return inner_.WriteNewFile(path, bytes);
  }
  std::string ReadProfileString(const std::wstring& file, const std::string& section,
                                const std::string& key) override {
    return inner_.ReadProfileString(file, section, key);
  }
  std::unique_ptr<platform::HeldFile> HoldAgainstChanges(const std::wstring& path) override {
    return inner_.HoldAgainstChanges(path);
  }
  std::unique_ptr<platform::HeldFile> CreateNewHeld(const std::wstring& path,
                                                    std::string_view bytes) override {
    return inner_.CreateNewHeld(path, bytes);
  }
  platform::FolderHold HoldFolder(const std::wstring& path) override {
    return inner_.HoldFolder(path);
  }
  std::unique_ptr<platform::PrivateFolder> CreatePrivateFolder(
      const std::wstring& parent) override {
    return inner_.CreatePrivateFolder(parent);
  }

 protected:
  platform::FileSystem& inner() { return inner_; }

 private:
  platform::FileSystem& inner_;
};

}  // namespace cofrix::test
