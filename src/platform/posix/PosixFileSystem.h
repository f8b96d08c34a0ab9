#pragma once
// Files and folders by Windows path on Linux, with the Windows rules the program relies on:
// names without regard to case, moves that never replace, attributes that persist, and
// Windows error codes.
#include "platform/FileSystem.h"

namespace cofrix::platform::posix {

class PosixFileSystem final : public FileSystem {
 public:
  bool Exists(const std::wstring& path) override;
  uint32_t Move(const std::wstring& from, const std::wstring& to) override;
  uint32_t MoveEntries(const std::wstring& fromFolder, const std::wstring& toFolder,
                       const std::vector<std::wstring>& names) override;
  ContentsMove MoveContents(const std::wstring& fromFolder, const std::wstring& toFolder,
                            const std::vector<std::wstring>& except) override;
  std::optional<uint32_t> GetAttributes(const std::wstring& path) override;
  bool SetAttributes(const std::wstring& path, uint32_t attributes) override;
  uint32_t CreateFolder(const std::wstring& path) override;
  bool RemoveFolder(const std::wstring& path) override;
  bool RemoveFile(const std::wstring& path) override;
  Listing Find(const std::wstring& pattern) override;
  Listing FindNames(const std::wstring& pattern) override;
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

}  // namespace cofrix::platform::posix
