#pragma once
// Changes to this process's current folder and environment that last for one test.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

namespace cofrix::test::posix {

class CurrentFolderScope {
 public:
  explicit CurrentFolderScope(const std::filesystem::path& folder)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~CurrentFolderScope() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }
  CurrentFolderScope(const CurrentFolderScope&) = delete;
  CurrentFolderScope& operator=(const CurrentFolderScope&) = delete;

 private:
  std::filesystem::path previous_;
};

// Sets a variable (or removes it, given nothing) and puts the old state back afterwards.
class EnvironmentScope {
 public:
  EnvironmentScope(const std::string& name, const std::optional<std::string>& value)
      : name_(name) {
    if (const char* old = getenv(name.c_str())) previous_ = old;
    Apply(value);
  }
  ~EnvironmentScope() { Apply(previous_); }
  EnvironmentScope(const EnvironmentScope&) = delete;
  EnvironmentScope& operator=(const EnvironmentScope&) = delete;

 private:
  void Apply(const std::optional<std::string>& value) {
    if (value) {
      setenv(name_.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }

  std::string name_;
  std::optional<std::string> previous_;
};

}  // namespace cofrix::test::posix
