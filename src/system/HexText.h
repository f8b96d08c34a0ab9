#pragma once
// Binary values as the registry class shows them: hexadecimal text, two digits a byte.
#include <string>
#include <string_view>

namespace cofrix::system {

// Blanks are ignored; each pair of digits gives one byte, a pair that is not hexadecimal
// the value of its leading digit (or 0). An odd last digit is a byte of its own when half
// the digit count rounds up, ties to even, and is dropped otherwise.
std::string HexToBytes(std::wstring_view hex);
// Each byte as a blank and two upper-case digits, so the text begins with a blank.
std::wstring BytesToHex(std::string_view bytes);
// Non-empty once blanks are removed, and nothing but hexadecimal digits.
bool IsHexText(std::wstring_view hex);

// Blanks removed from both ends, and nothing else.
std::wstring TrimBlanks(std::wstring_view text);

}  // namespace cofrix::system
