#pragma once
// A port that keeps everything in memory, for harnesses that drive the program's requests
// thousands of times a second without touching the disk: a file tree in which folders can
// be locked, an access-list tool that locks and unlocks them in that tree, a registry that
// holds nothing, volumes, a shell and windows that only record, and time that moves only
// when events are processed.
#include <map>
#include <string>
#include <vector>

#include "forms/Messages.h"
#include "platform/FileSystem.h"
#include "platform/Platform.h"

namespace cofrix::fuzz {

class MemoryFileSystem : public platform::FileSystem {
 public:
  struct Entry {
    std::wstring path;  // as spelled when made
    bool folder = false;
    uint32_t attributes = 0;
    std::string content;
    bool locked = false;  // a deny entry refuses listing and changes inside
    bool operator==(const Entry&) const = default;
  };

  void AddFolder(const std::wstring& path);
  void AddFile(const std::wstring& path, std::string content);
  // False when there is no such folder.
  bool Lock(const std::wstring& folder, bool locked);
  bool IsLocked(const std::wstring& folder) const;

  // Keyed by the upper-case path: names are found without regard to case.
  const std::map<std::wstring, Entry>& entries() const { return entries_; }

  bool Exists(const std::wstring& path) override;
  uint32_t Move(const std::wstring& from, const std::wstring& to) override;
  std::optional<uint32_t> GetAttributes(const std::wstring& path) override;
  bool SetAttributes(const std::wstring& path, uint32_t attributes) override;
  uint32_t CreateFolder(const std::wstring& path) override;
  bool RemoveFolder(const std::wstring& path) override;
  bool RemoveFile(const std::wstring& path) override;
  platform::Listing Find(const std::wstring& pattern) override;
  std::optional<std::string> ReadAll(const std::wstring& path) override;
  bool WriteAll(const std::wstring& path, std::string_view bytes) override;
  bool WriteNewFile(const std::wstring& path, std::string_view bytes) override;
  std::string ReadProfileString(const std::wstring& file, const std::string& section,
                                const std::string& key) override;
  std::unique_ptr<platform::HeldFile> HoldAgainstChanges(const std::wstring& path) override;
  std::unique_ptr<platform::HeldFile> CreateNewHeld(const std::wstring& path,
                                                    std::string_view bytes) override;
  std::unique_ptr<platform::PrivateFolder> CreatePrivateFolder(const std::wstring& parent) override;
  // Nothing else changes the tree, so a hold only checks what stands at the path.
  platform::FolderHold HoldFolder(const std::wstring& path) override;

 private:
  const Entry* Lookup(const std::wstring& path) const;
  Entry* Lookup(const std::wstring& path);
  // The result of making or removing an entry in that path's folder: kSuccess, or why not.
  uint32_t ParentAllowsChange(const std::wstring& path) const;

  std::map<std::wstring, Entry> entries_;
  int privateFolders_ = 0;
};

// Holds no key: every call fails as for a missing key.
class EmptyRegistry : public platform::Registry {
 public:
  uint32_t OpenKey(platform::RegHandle, const std::string&, uint32_t,
                   platform::RegHandle*) override;
  uint32_t CreateKey(platform::RegHandle, const std::string&, platform::RegHandle*) override;
  uint32_t CloseKey(platform::RegHandle) override;
  uint32_t DeleteKey(platform::RegHandle, const std::string&) override;
  uint32_t DeleteValue(platform::RegHandle, const std::string&) override;
  uint32_t EnumKey(platform::RegHandle, uint32_t, std::string*) override;
  uint32_t EnumValue(platform::RegHandle, uint32_t, std::string*, platform::RegValue*) override;
  uint32_t QueryValue(platform::RegHandle, const std::string&, platform::RegValue*) override;
  uint32_t SetValue(platform::RegHandle, const std::string&, const platform::RegValue&) override;
};

// The access-list tool (named by its full path) as the engine relies on it, in the memory
// tree: /D locks the folder, a grant to anyone but the administrators opens it. Any other
// command does nothing.
class AclProcesses : public platform::Processes {
 public:
  explicit AclProcesses(MemoryFileSystem& files) : files_(files) {}
  std::optional<int32_t> RunMinimisedAndWait(const platform::ChildStart& request) override;
  std::optional<uint32_t> RunHiddenAndWait(const platform::ChildStart& request) override;
  std::vector<std::wstring> commandLines;

 private:
  void Apply(const std::wstring& commandLine);
  MemoryFileSystem& files_;
};

class ChosenVolumes : public platform::Volumes {
 public:
  std::optional<platform::VolumeInfo> Query(const std::wstring&) override { return info; }
  uint32_t DriveType(const std::wstring&) override { return driveType; }
  std::wstring ShortPathName(const std::wstring&) override { return L""; }
  std::wstring FullPathName(const std::wstring& path) override { return path; }
  std::optional<platform::VolumeInfo> info;
  uint32_t driveType = platform::drive::kFixed;
};

// Each pass over the events is one millisecond.
class VirtualTime : public platform::Clock, public platform::EventPump {
 public:
  double Seconds() override { return passes / 1000.0; }
  void ProcessPendingEvents() override { ++passes; }
  long passes = 0;
};

class RecordingMessages : public forms::MessageBoxes {
 public:
  forms::MessageAnswer Show(const std::wstring& text, forms::MessageButtons buttons) override;
  std::vector<std::wstring> shown;
  forms::MessageAnswer answer = forms::MessageAnswer::Yes;
};

class RecordingProgress : public forms::ProgressWindow {
 public:
  void Show() override { open = true; }
  bool IsOpen() const override { return open; }
  void Finish() override { open = false; }
  void Close() override { open = false; }
  bool open = false;
};

// The password prompt with the user's answer chosen beforehand.
class ScriptedPrompt : public forms::PasswordPrompt {
 public:
  bool Show(forms::PromptSkin skin) override;
  std::vector<forms::PromptSkin> skins;
  bool accept = false;
};

}  // namespace cofrix::fuzz
