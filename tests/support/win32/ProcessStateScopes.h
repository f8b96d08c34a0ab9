#pragma once
// Changes to this process's current folder and environment that last for one test.
#include <windows.h>

#include <optional>
#include <string>

namespace cofrix::test::win32 {

class CurrentFolderScope {
 public:
  explicit CurrentFolderScope(const std::wstring& folder) {
    DWORD size = GetCurrentDirectoryW(0, nullptr);
    previous_.resize(size);
    previous_.resize(GetCurrentDirectoryW(size, previous_.data()));
    SetCurrentDirectoryW(folder.c_str());
  }
  ~CurrentFolderScope() { SetCurrentDirectoryW(previous_.c_str()); }
  CurrentFolderScope(const CurrentFolderScope&) = delete;
  CurrentFolderScope& operator=(const CurrentFolderScope&) = delete;

 private:
  std::wstring previous_;
};

// Sets a variable (or removes it, given nothing) and puts the old state back afterwards.
class EnvironmentScope {
 public:
  EnvironmentScope(const std::wstring& name, const std::optional<std::wstring>& value)
      : name_(name) {
    DWORD size = GetEnvironmentVariableW(name.c_str(), nullptr, 0);
    if (size != 0) {
      std::wstring old(size, L'\0');
      old.resize(GetEnvironmentVariableW(name.c_str(), old.data(), size));
      previous_ = old;
    }
    SetEnvironmentVariableW(name.c_str(), value ? value->c_str() : nullptr);
  }
  ~EnvironmentScope() {
    SetEnvironmentVariableW(name_.c_str(), previous_ ? previous_->c_str() : nullptr);
  }
  EnvironmentScope(const EnvironmentScope&) = delete;
  EnvironmentScope& operator=(const EnvironmentScope&) = delete;

 private:
  std::wstring name_;
  std::optional<std::wstring> previous_;
};

}  // namespace cofrix::test::win32
