#include "common/LeadingNumber.h"

#include <charconv>
#include <cmath>
#include <string>

namespace cofrix::common {
namespace {

bool IsBlank(wchar_t character) {
  return character == L' ' || character == L'\t' || character == L'\r' || character == L'\n';
}

bool IsDigit(wchar_t character) { return character >= L'0' && character <= L'9'; }

// The longest prefix of text that is a number: sign, digits, fraction, exponent. An
// exponent mark counts only when digits follow it.
std::string NumberPrefix(std::wstring_view text) {
  std::string number;
  size_t i = 0;
  auto take = [&](wchar_t character) { number.push_back(static_cast<char>(character)); ++i; };
  auto takeDigits = [&] {
    size_t start = i;
    while (i < text.size() && IsDigit(text[i])) take(text[i]);
    return i > start;
  };
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) take(text[i]);
  bool digits = takeDigits();
  if (i < text.size() && text[i] == L'.') {
    take(text[i]);
    digits = takeDigits() || digits;
  }
  if (!digits) return {};
  if (i < text.size() && (text[i] == L'e' || text[i] == L'E')) {
    size_t mark = i;
    std::string saved = number;
    take(L'e');
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) take(text[i]);
    if (!takeDigits()) {
      number = saved;
      i = mark;
    }
  }
  return number;
}

}  // namespace

double ParseLeadingNumber(std::wstring_view text) {
  size_t start = 0;
  while (start < text.size() && IsBlank(text[start])) ++start;
  std::string number = NumberPrefix(text.substr(start));
  if (number.empty()) return 0;
  bool negative = number.front() == '-';
  // from_chars takes neither a sign nor a number that starts with its point.
  size_t sign = (number.front() == '+' || negative) ? 1 : 0;
  number = (number[sign] == '.' ? "0" : "") + number.substr(sign);
  double value = 0;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error == std::errc::result_out_of_range) {
    // Too large or too small for a double: what is left matters only by its size.
    bool tiny = number.find("e-") != std::string::npos;
    value = tiny ? 0.0 : HUGE_VAL;
  }
  return negative ? -value : value;
}

std::wstring FormatNumber(double value) {
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return std::wstring(buffer, end);
}

}  // namespace cofrix::common
