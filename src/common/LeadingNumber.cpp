#include "common/LeadingNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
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

// Whether a number is below one in size: the power of ten of its first significant digit
// ("120" has 2, "0.05" has -2) and its exponent add up to less than zero. Neither zeros after
// the point nor the sign of the exponent alone tell it.
bool IsBelowOne(std::string_view number) {
  const size_t mark = number.find('e');
  const std::string_view digits = number.substr(0, mark);
  const size_t point = std::min(digits.find('.'), digits.size());
  const size_t first = digits.find_first_of("123456789");
  if (first == std::string_view::npos) return true;
  int64_t order = first < point ? static_cast<int64_t>(point - first) - 1
                                : -static_cast<int64_t>(first - point);
  if (mark != std::string_view::npos) {
    std::string_view exponent = number.substr(mark + 1);
    const bool negative = exponent.starts_with('-');
    if (negative || exponent.starts_with('+')) exponent.remove_prefix(1);
    // Past this bound no count of digits before or after the point can make up for it.
    constexpr int64_t kLimit = int64_t{1} << 48;
    int64_t size = 0;
    for (char digit : exponent) size = std::min(size * 10 + (digit - '0'), kLimit);
    order += negative ? -size : size;
  }
  return order < 0;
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
    value = IsBelowOne(number) ? 0.0 : HUGE_VAL;
  }
  return negative ? -value : value;
}

std::wstring FormatNumber(double value) {
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return std::wstring(buffer, end);
}

}  // namespace cofrix::common
