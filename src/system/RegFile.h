#pragma once
// The REGEDIT4 text format of exported keys: one "[key]" line, then one line a value, then
// an empty line, every line ended by CR LF. Names and string data are quoted, with "\\"
// and "\"" standing for a backslash and a quote; a line break cannot be written at all, so
// no value can forge a line of its own. Files written without those escapes are read too:
// any other backslash stays as it is, and a value line that is not a closed quote is read
// with every quote dropped.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace cofrix::system::regfile {

inline constexpr std::wstring_view kHeader = L"REGEDIT4\r\n\r\n";
inline constexpr std::wstring_view kEndOfKey = L"\r\n";

// True when the text can be written on one line (it holds no CR and no LF).
bool FitsOnOneLine(std::wstring_view text);

std::wstring KeyLine(std::wstring_view path);
std::wstring DefaultLine(std::wstring_view text);
std::wstring StringLine(std::wstring_view name, std::wstring_view text);
std::wstring BinaryLine(std::wstring_view name, std::string_view bytes);
// Eight upper-case digits; a negative number in two's complement.
std::wstring DwordLine(std::wstring_view name, int32_t number);

// What one line of a file asks for.
struct Change {
  enum class Kind { kCreateKey, kDeleteKey, kDeleteValue, kBinary, kDword, kString };

  Kind kind = Kind::kCreateKey;
  // The key of a key line. A value line leaves it empty: it belongs to the key line above
  // it, and a file of many values would otherwise hold the key's name once for each.
  std::wstring path;
  // The value with the empty name, written "@"; a quoted name is always the name itself.
  bool isDefault = false;
  std::wstring name;
  // String data, or the hexadecimal digits of binary data separated by blanks.
  std::wstring text;
  int32_t number = 0;
};

// Reads a file in the code page line by line, handing each change it asks for to `take` in
// order. False when the first line is not "REGEDIT4" (in any case) or when a value line
// cannot be read; the changes above that line have been handed on by then, so a reader that
// must not act on a file understood only in part reads it once to check it, then again.
bool ForEachChange(std::string_view file, const std::function<void(const Change&)>& take);

}  // namespace cofrix::system::regfile
