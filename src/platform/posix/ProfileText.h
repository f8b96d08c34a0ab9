#pragma once
// The private-profile (INI) reader's rules applied to a file's bytes.
#include <string>
#include <string_view>

namespace cofrix::platform::posix {

// The value of the key in the section, as GetPrivateProfileStringA gives it into a buffer
// of 255 characters: blanks around it and one pair of quotes dropped, at most 254 bytes;
// empty when the section or the key is missing. Names match without regard to case.
std::string ProfileValue(std::string_view content, const std::string& section,
                         const std::string& key);

}  // namespace cofrix::platform::posix
