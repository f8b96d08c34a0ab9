#pragma once
// The program's one door to the registry. A key is named by one path: a root name, long or
// short ("HKEY_LOCAL_MACHINE" or "HKLM"), a backslash and the subkey path. Names and text
// pass through the registry's ANSI interface, so only the code page's characters survive.
// Failures are results (a default, 0 or false); nothing is shown and nothing thrown.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Registry.h"

namespace cofrix::system {

class clsRegistryAccess {
 public:
  explicit clsRegistryAccess(platform::Registry& registry);
  clsRegistryAccess(const clsRegistryAccess&) = delete;
  clsRegistryAccess& operator=(const clsRegistryAccess&) = delete;

  // Whether WriteDWORD creates a missing key; true when the object is made.
  bool CreateKeyIfDoesntExists() const { return createKeyIfDoesntExists; }
  void CreateKeyIfDoesntExists(bool offon) { createKeyIfDoesntExists = offon; }

  // Creates every missing key along the path; nonzero when the key exists afterwards.
  int32_t CreateKey(const std::wstring& sPath);
  // Deletes the key and all its descendants; returns 0 whatever happens.
  int32_t KillKey(const std::wstring& sPath);
  // A key that exists but refuses all-access rights counts as missing.
  bool KeyExists(const std::wstring& sPath);
  // Fills Key with the names of the subkeys and returns their count; -1 when the key
  // cannot be opened.
  int32_t EnumKeys(const std::wstring& sPath, std::vector<std::wstring>& Key);
  bool HaveSubkey(const std::wstring& sPath);
  // sName "@" is the default value. A missing key is created whatever
  // CreateKeyIfDoesntExists says; with hkcu, a write that fails under HKEY_LOCAL_MACHINE is
  // tried once more under HKEY_CURRENT_USER.
  int32_t WriteString(const std::wstring& sPath, const std::wstring& sName,
                      const std::wstring& sValue, bool hkcu = false);
  // The default value is read by the empty name. A value over 1023 characters reads as
  // missing. With hkcu, a read that fails under HKEY_LOCAL_MACHINE is tried under
  // HKEY_CURRENT_USER.
  std::wstring ReadString(const std::wstring& sPath, const std::wstring& sName,
                          const std::wstring& sDefault, bool hkcu = false, bool AllAcess = false);
  int32_t WriteDWORD(const std::wstring& sPath, const std::wstring& sName, int32_t lValue);
  int32_t ReadDWORD(const std::wstring& sPath, const std::wstring& sName, int32_t lDefault);
  // Nonzero when the key could be opened, whether or not the value was there.
  int32_t KillValue(const std::wstring& sPath, const std::wstring& sName);
  bool ValueExists(const std::wstring& sPath, const std::wstring& sName);

 private:
  struct ParsedPath {
    platform::RegHandle lRootKey = 0;
    std::wstring sSubKey;
  };

  // An open key, closed when the object goes.
  class KeyHandle {
   public:
    explicit KeyHandle(platform::Registry& registry) : registry(registry) {}
    ~KeyHandle();
    KeyHandle(const KeyHandle&) = delete;
    KeyHandle& operator=(const KeyHandle&) = delete;

    uint32_t Open(platform::RegHandle root, const std::wstring& subKey, uint32_t access);
    uint32_t Open(const ParsedPath& path, uint32_t access);
    uint32_t Create(const ParsedPath& path);
    platform::RegHandle get() const { return handle; }

   private:
    void Close();

    platform::Registry& registry;
    platform::RegHandle handle = 0;
  };

  // An unknown root name gives the handle 0, on which every registry call fails.
  static ParsedPath ParsePath(const std::wstring& path);

  bool KeyExists(const ParsedPath& path);
  bool TryWriteString(const ParsedPath& path, const std::string& name, const std::string& data);
  std::optional<std::wstring> TryReadString(const ParsedPath& path, const std::string& name,
                                            uint32_t access);
  void DeleteKeyTree(platform::RegHandle lRootKey, std::wstring sSubKey);
  void DeleteSubkeys(platform::RegHandle lRootKey, const std::wstring& path);

  platform::Registry& registry;
  bool createKeyIfDoesntExists = true;
};

// The one program-wide instance, over the running system's registry, made on first use.
clsRegistryAccess& SharedRegistry();

}  // namespace cofrix::system
