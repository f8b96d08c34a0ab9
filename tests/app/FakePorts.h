#pragma once
// Parts of the port a test sets up where the real system cannot give the case: a volume
// serial it chooses, a folder that refuses listing even to root, a shell that only records.
#include <optional>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Shell.h"
#include "platform/Volumes.h"

namespace cofrix::test::appfakes {

// The real file system, except that directory searches inside one folder (when set) fail
// with a chosen error. Records every search pattern.
class DenyingFileSystem : public platform::FileSystem {
 public:
  explicit DenyingFileSystem(platform::FileSystem& inner) : inner_(inner) {}
  std::wstring deniedFolder;
  uint32_t deniedError = platform::error::kAccessDenied;
  std::vector<std::wstring> patterns;

  platform::Listing Find(const std::wstring& pattern) override {
    patterns.push_back(pattern);
    if (!deniedFolder.empty() && pattern.rfind(deniedFolder + L"\\", 0) == 0) {
      return {deniedError, {}};
    }
    return inner_.Find(pattern);
  }
  bool Exists(const std::wstring& path) override { return inner_.Exists(path); }
  uint32_t Move(const std::wstring& from, const std::wstring& to) override {
    return inner_.Move(from, to);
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
  std::optional<std::string> ReadAll(const std::wstring& path) override {
    return inner_.ReadAll(path);
  }
  bool WriteAll(const std::wstring& path, std::string_view bytes) override {
    return inner_.WriteAll(path, bytes);
  }
  std::string ReadProfileString(const std::wstring& file, const std::string& section,
                                const std::string& key) override {
    return inner_.ReadProfileString(file, section, key);
  }
  std::unique_ptr<platform::HeldFile> HoldAgainstChanges(const std::wstring& path) override {
    return inner_.HoldAgainstChanges(path);
  }

 private:
  platform::FileSystem& inner_;
};

class FixedVolumes : public platform::Volumes {
 public:
  std::optional<platform::VolumeInfo> info;
  std::vector<std::wstring> queried;

  std::optional<platform::VolumeInfo> Query(const std::wstring& root) override {
    queried.push_back(root);
    return info;
  }
  uint32_t DriveType(const std::wstring&) override { return platform::drive::kFixed; }
  std::wstring ShortPathName(const std::wstring&) override { return L""; }
};

class RecordingShell : public platform::Shell {
 public:
  std::vector<std::wstring> opened;
  std::vector<std::wstring> documents;
  bool OpenInExplorer(const std::wstring& folder) override {
    opened.push_back(folder);
    return true;
  }
  bool OpenDocument(const std::wstring& path) override {
    documents.push_back(path);
    return true;
  }
};

}  // namespace cofrix::test::appfakes
