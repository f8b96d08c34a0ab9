#pragma once
// The system's private-profile (INI file) reader in its ANSI form.
#include <string>

namespace cofrix::platform {

// The value of a key in a section of an INI file, as GetPrivateProfileStringA gives it into
// a buffer of 255 characters: at most 254 bytes, in the ANSI code page; empty when the file,
// the section or the key is missing. Section and key names match without regard to case.
std::string ReadProfileString(const std::wstring& file, const std::string& section,
                              const std::string& key);

}  // namespace cofrix::platform
