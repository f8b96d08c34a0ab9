#pragma once
#include "platform/FileSystem.h"

namespace cofrix::platform::win32 {

class Win32FileSystem final : public FileSystem {
 public:
  bool Exists(const std::wstring& path) override;
  uint32_t Move(const std::wstring& from, const std::wstring& to) override;
  std::optional<uint32_t> GetAttributes(const std::wstring& path) override;
  bool SetAttributes(const std::wstring& path, uint32_t attributes) override;
  uint32_t CreateFolder(const std::wstring& path) override;
  bool RemoveFolder(const std::wstring& path) override;
  bool RemoveFile(const std::wstring& path) override;
  Listing Find(const std::wstring& pattern) override;
  std::optional<std::string> ReadAll(const std::wstring& path) override;
  bool WriteAll(const std::wstring& path, std::string_view bytes) override;
  bool WriteNewFile(const std::wstring& path, std::string_view bytes) override;
  std::string ReadProfileString(const std::wstring& file, const std::string& section,
                                const std::string& key) override;
  std::unique_ptr<HeldFile> HoldAgainstChanges(const std::wstring& path) override;
  std::unique_ptr<HeldFile> CreateNewHeld(const std::wstring& path,
                                          std::string_view bytes) override;
  std::unique_ptr<PrivateFolder> CreatePrivateFolder(const std::wstring& parent) override;
  FolderHold HoldFolder(const std::wstring& path) override;
};

}  // namespace cofrix::platform::win32
