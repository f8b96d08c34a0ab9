#include "platform/posix/ProfileText.h"

#include "platform/Text.h"

namespace cofrix::platform::posix {
namespace {

constexpr size_t kMaxValue = 254;

std::string Trim(const std::string& text) {
  const char* blanks = " \t\r\n";
  size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

bool SameName(const std::string& left, const std::string& right) {
  return ToUpper(AnsiToWide(left)) == ToUpper(AnsiToWide(right));
}

// Windows drops one pair of double quotes (or single quotes) around a value.
std::string Unquote(const std::string& value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

}  // namespace

std::string ProfileValue(std::string_view content, const std::string& section,
                         const std::string& key) {
  bool inSection = false;
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find_first_of("\r\n", start);
    if (end == std::string::npos) end = content.size();
    std::string line = Trim(std::string(content.substr(start, end - start)));
    start = end + 1;
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      size_t close = line.find(']');
      inSection = SameName(Trim(line.substr(1, (close == std::string::npos ? line.size() : close) - 1)),
                           section);
      continue;
    }
    if (!inSection) continue;
    size_t equals = line.find('=');
    if (equals == std::string::npos || !SameName(Trim(line.substr(0, equals)), key)) continue;
    return Unquote(Trim(line.substr(equals + 1))).substr(0, kMaxValue);
  }
  return {};
}

}  // namespace cofrix::platform::posix
