#pragma once
// One hive of the Linux registry: a SQLite database file holding a tree of keys and their
// typed values. Names are the registry's ANSI bytes; they are compared without regard to
// case and keep the spelling they were first given.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Registry.h"

namespace cofrix::platform::posix {

class RegistryHive {
 public:
  static constexpr int64_t kRootId = 1;

  RegistryHive(const std::filesystem::path& folder, const std::string& fileName);
  ~RegistryHive();
  RegistryHive(const RegistryHive&) = delete;
  RegistryHive& operator=(const RegistryHive&) = delete;

  // Whether this process may change the hive: the file (or, before it exists, the folder
  // that will hold it) can be written.
  bool Writable() const;
  // The hive's file is there but is not a database that can be read; every transaction
  // then fails with kBadDatabase and nothing is written to it.
  bool Damaged();
  const std::filesystem::path& File() const { return file; }

  // Runs work inside one transaction and returns its Win32 result; a database failure
  // undoes the transaction and becomes kAccessDenied (a hive that cannot be written) or
  // an I/O error. A hive without a file reads as an empty tree and is created on the first
  // write. The queries below are valid only inside work.
  uint32_t Read(const std::function<uint32_t()>& work);
  uint32_t Write(const std::function<uint32_t()>& work);
  // A write that only removes: a hive without a file has nothing to remove, so the work
  // then runs against the empty tree and leaves no file behind.
  uint32_t Remove(const std::function<uint32_t()>& work);

  bool KeyExists(int64_t id);
  // 0 when there is no such subkey.
  int64_t FindSubkey(int64_t parent, const std::string& name);
  int64_t AddSubkey(int64_t parent, const std::string& name);
  bool HasSubkeys(int64_t id);
  void RemoveKey(int64_t id);
  // Subkeys come in the order of their upper-cased names.
  std::optional<std::string> SubkeyAt(int64_t parent, uint32_t index);

  std::optional<RegValue> FindValue(int64_t key, const std::string& name);
  // Values come in the order they were first written.
  bool ValueAt(int64_t key, uint32_t index, std::string* name, RegValue* value);
  void PutValue(int64_t key, const std::string& name, const RegValue& value);
  // False when there was no such value.
  bool RemoveValue(int64_t key, const std::string& name);

 private:
  class Connection;

  uint32_t Run(bool write, const std::function<uint32_t()>& work);
  uint32_t Connect(bool write);

  std::filesystem::path folder;
  std::filesystem::path file;
  std::unique_ptr<Connection> onFile;
  std::unique_ptr<Connection> empty;
  Connection* current = nullptr;
  bool schemaOnFile = false;
  // Set once the file has been found readable or not.
  bool fileExamined = false;
  bool damaged = false;
  // The file has been made, or found, its owner's alone for this process's writes.
  bool keptToOwner = false;
};

}  // namespace cofrix::platform::posix
