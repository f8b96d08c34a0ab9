#include "platform/win32/Win32Registry.h"

#include <windows.h>

#include <algorithm>

namespace cofrix::platform::win32 {
namespace {

// A key name holds at most 255 characters.
constexpr DWORD kKeyNameBuffer = 256;
// What a value's name and data usually fit in.
constexpr DWORD kValueNameBuffer = 256;
constexpr DWORD kValueDataBuffer = 1024;

bool IsPredefined(RegHandle key) { return key >= hkey::kClassesRoot && key <= hkey::kDynData; }

// The port names the predefined keys by their 32-bit values; the system's handles are those
// values sign-extended to the pointer's width.
HKEY ToHkey(RegHandle key) {
  if (!IsPredefined(key)) return reinterpret_cast<HKEY>(key);
  return reinterpret_cast<HKEY>(static_cast<intptr_t>(static_cast<int32_t>(key)));
}

// Opening a predefined key with an empty subkey gives that key back.
RegHandle FromHkey(HKEY key) {
  auto truncated = static_cast<RegHandle>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(key)));
  if (IsPredefined(truncated) && ToHkey(truncated) == key) return truncated;
  return reinterpret_cast<RegHandle>(key);
}

BYTE* Bytes(std::string& data) { return reinterpret_cast<BYTE*>(data.data()); }

}  // namespace

uint32_t Win32Registry::OpenKey(RegHandle parent, const std::string& subKey, uint32_t access,
                                RegHandle* key) {
  HKEY opened = nullptr;
  LSTATUS status = RegOpenKeyExA(ToHkey(parent), subKey.c_str(), 0, access, &opened);
  if (status == ERROR_SUCCESS) *key = FromHkey(opened);
  return static_cast<uint32_t>(status);
}

uint32_t Win32Registry::CreateKey(RegHandle parent, const std::string& subKey, RegHandle* key) {
  HKEY created = nullptr;
  LSTATUS status = RegCreateKeyA(ToHkey(parent), subKey.c_str(), &created);
  if (status == ERROR_SUCCESS) *key = FromHkey(created);
  return static_cast<uint32_t>(status);
}

uint32_t Win32Registry::CloseKey(RegHandle key) {
  return static_cast<uint32_t>(RegCloseKey(ToHkey(key)));
}

uint32_t Win32Registry::DeleteKey(RegHandle parent, const std::string& subKey) {
  return static_cast<uint32_t>(RegDeleteKeyA(ToHkey(parent), subKey.c_str()));
}

uint32_t Win32Registry::DeleteValue(RegHandle key, const std::string& name) {
  return static_cast<uint32_t>(RegDeleteValueA(ToHkey(key), name.c_str()));
}

uint32_t Win32Registry::EnumKey(RegHandle key, uint32_t index, std::string* name) {
  char buffer[kKeyNameBuffer];
  DWORD length = kKeyNameBuffer;
  LSTATUS status =
      RegEnumKeyExA(ToHkey(key), index, buffer, &length, nullptr, nullptr, nullptr, nullptr);
  if (status == ERROR_SUCCESS) name->assign(buffer, length);
  return static_cast<uint32_t>(status);
}

uint32_t Win32Registry::EnumValue(RegHandle key, uint32_t index, std::string* name,
                                  RegValue* value) {
  // Most values fit the first buffers. Only a larger one costs a query of the key's largest
  // sizes, which doubles the work of listing a key with many values.
  DWORD nameCapacity = kValueNameBuffer;
  DWORD dataCapacity = kValueDataBuffer;
  // Kept from one call to the next, as a key's values are listed one call each.
  thread_local std::string nameBuffer;
  thread_local std::string data;
  bool askedSizes = false;
  LSTATUS status = ERROR_MORE_DATA;
  while (status == ERROR_MORE_DATA) {
    if (nameBuffer.size() < nameCapacity) nameBuffer.resize(nameCapacity);
    if (data.size() < dataCapacity) data.resize(dataCapacity);
    DWORD nameLength = nameCapacity;
    DWORD dataLength = dataCapacity;
    DWORD type = REG_NONE;
    status = RegEnumValueA(ToHkey(key), index, nameBuffer.data(), &nameLength, nullptr, &type,
                           Bytes(data), &dataLength);
    if (status == ERROR_SUCCESS) {
      name->assign(nameBuffer, 0, nameLength);
      value->type = type;
      value->data.assign(data, 0, dataLength);
    } else if (status == ERROR_MORE_DATA && !askedSizes) {
      DWORD longestName = 0;
      DWORD largestData = 0;
      LSTATUS asked = RegQueryInfoKeyA(ToHkey(key), nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr, &longestName, &largestData, nullptr,
                                       nullptr);
      if (asked == ERROR_SUCCESS) {
        nameCapacity = std::max<DWORD>(nameCapacity, longestName + 1);
        dataCapacity = std::max<DWORD>(dataCapacity, largestData);
      }
      askedSizes = true;
    } else if (status == ERROR_MORE_DATA) {
      // The sizes are the largest at the time of asking; a value written since may need more.
      nameCapacity *= 2;
      dataCapacity *= 2;
    }
  }
  return static_cast<uint32_t>(status);
}

uint32_t Win32Registry::QueryValue(RegHandle key, const std::string& name, RegValue* value) {
  DWORD size = 0;
  LSTATUS status = RegQueryValueExA(ToHkey(key), name.c_str(), nullptr, nullptr, nullptr, &size);
  // The size asked first may be too small by then, or too large for an ANSI string.
  while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
    std::string data(size, '\0');
    DWORD type = REG_NONE;
    status = RegQueryValueExA(ToHkey(key), name.c_str(), nullptr, &type, Bytes(data), &size);
    if (status == ERROR_SUCCESS) {
      data.resize(size);
      value->type = type;
      value->data = std::move(data);
      break;
    }
  }
  return static_cast<uint32_t>(status);
}

uint32_t Win32Registry::SetValue(RegHandle key, const std::string& name, const RegValue& value) {
  return static_cast<uint32_t>(RegSetValueExA(ToHkey(key), name.c_str(), 0, value.type,
                                              reinterpret_cast<const BYTE*>(value.data.data()),
                                              static_cast<DWORD>(value.data.size())));
}

}  // namespace cofrix::platform::win32
