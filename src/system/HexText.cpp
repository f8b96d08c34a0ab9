#include "system/HexText.h"

#include <optional>

namespace cofrix::system {
namespace {

constexpr wchar_t kDigits[] = L"0123456789ABCDEF";

std::optional<unsigned> DigitValue(wchar_t digit) {
  if (digit >= L'0' && digit <= L'9') return digit - L'0';
  if (digit >= L'A' && digit <= L'F') return digit - L'A' + 10;
  if (digit >= L'a' && digit <= L'f') return digit - L'a' + 10;
  return std::nullopt;
}

std::wstring WithoutBlanks(std::wstring_view text) {
  std::wstring kept;
  for (wchar_t character : text) {
    if (character != L' ') kept.push_back(character);
  }
  return kept;
}

// The leading hexadecimal digits of a pair; none reads as 0.
unsigned PairValue(std::wstring_view pair) {
  unsigned value = 0;
  for (wchar_t digit : pair) {
    auto digitValue = DigitValue(digit);
    if (!digitValue) break;
    value = value * 16 + *digitValue;
  }
  return value;
}

// Half the digit count, rounded to the nearest whole number with ties to even.
size_t ByteCount(size_t digits) {
  size_t half = digits / 2;
  if (digits % 2 == 1 && half % 2 == 1) ++half;
  return half;
}

}  // namespace

std::string HexToBytes(std::wstring_view hex) {
  std::wstring digits = WithoutBlanks(hex);
  std::string bytes;
  size_t count = ByteCount(digits.size());
  for (size_t index = 0; index < count; ++index) {
    bytes.push_back(static_cast<char>(PairValue(std::wstring_view(digits).substr(2 * index, 2))));
  }
  return bytes;
}

std::wstring BytesToHex(std::string_view bytes) {
  std::wstring hex;
  hex.reserve(bytes.size() * 3);
  for (char byte : bytes) {
    auto value = static_cast<unsigned char>(byte);
    hex.push_back(L' ');
    hex.push_back(kDigits[value >> 4]);
    hex.push_back(kDigits[value & 0xF]);
  }
  return hex;
}

bool IsHexText(std::wstring_view hex) {
  std::wstring digits = WithoutBlanks(hex);
  if (digits.empty()) return false;
  for (wchar_t digit : digits) {
    if (!DigitValue(digit)) return false;
  }
  return true;
}

std::wstring TrimBlanks(std::wstring_view text) {
  size_t first = text.find_first_not_of(L' ');
  if (first == std::wstring_view::npos) return {};
  size_t last = text.find_last_not_of(L' ');
  return std::wstring(text.substr(first, last - first + 1));
}

}  // namespace cofrix::system
