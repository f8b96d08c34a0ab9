#pragma once
// The keyed additive cipher of the stored settings. Codes are the system ANSI code page's,
// and both wraps subtract or add 255 (not 256): values stored by other builds depend on it.
#include <string>

namespace cofrix::password {

std::wstring KeyedEncode(const std::wstring& text, const std::wstring& key);
std::wstring KeyedDecode(const std::wstring& text, const std::wstring& key);

// The build's key word (a build setting, so a maker can change it without the source).
const std::wstring& PasswordCipherKey();

}  // namespace cofrix::password
