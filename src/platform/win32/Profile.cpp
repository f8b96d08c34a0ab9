#include "platform/Profile.h"

#include <windows.h>

#include "platform/Text.h"

namespace cofrix::platform {

std::string ReadProfileString(const std::wstring& file, const std::string& section,
                              const std::string& key) {
  char buffer[255] = {};
  DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), "", buffer,
                                          sizeof(buffer), WideToAnsi(file).c_str());
  return std::string(buffer, length);
}

}  // namespace cofrix::platform
