#include "password/ModEncode.h"

#include <cstdint>
#include <string_view>

#include "platform/Text.h"

namespace cofrix::password {
namespace {

constexpr int kWrap = 255;
// What the code page puts for a character it cannot hold in one byte.
constexpr int kReplacementCode = '?';

// ASCII is the same in every ANSI code page, and most of a cipher's text is ASCII: only the
// rest goes through the conversion, one character at a time as the code page decides it.
int AnsiCode(wchar_t character) {
  if (static_cast<uint32_t>(character) < 0x80) return static_cast<int>(character);
  std::string bytes = platform::WideToAnsi(std::wstring_view(&character, 1));
  return bytes.size() == 1 ? static_cast<unsigned char>(bytes[0]) : kReplacementCode;
}

wchar_t FromAnsiCode(int code) {
  if (code >= 0 && code < 0x80) return static_cast<wchar_t>(code);
  std::wstring wide = platform::AnsiToWide(std::string(1, static_cast<char>(code)));
  return wide.size() == 1 ? wide[0] : static_cast<wchar_t>(kReplacementCode);
}

// The running value that both directions share: it starts from the text's length and
// takes one key letter before every character, the first one included.
class RunningValue {
 public:
  RunningValue(size_t length, const std::wstring& key)
      : key_(key), value_(static_cast<int16_t>(length % kWrap)) {}

  int16_t Next() {
    int16_t k = 0;
    if (!key_.empty()) {
      ++position_;
      if (position_ > key_.size()) position_ = 1;
      k = static_cast<int16_t>(AnsiCode(key_[position_ - 1]));
    }
    value_ = static_cast<int16_t>(value_ + k);
    if (value_ > kWrap) value_ = static_cast<int16_t>(value_ - kWrap);
    return value_;
  }

 private:
  const std::wstring& key_;
  int16_t value_;
  size_t position_ = 0;
};

}  // namespace

std::wstring KeyedEncode(const std::wstring& text, const std::wstring& key) {
  RunningValue running(text.size(), key);
  std::wstring result;
  result.reserve(text.size());
  for (wchar_t character : text) {
    int16_t n = running.Next();
    auto e = static_cast<int16_t>(AnsiCode(character) + n);
    if (e > kWrap) e = static_cast<int16_t>(e - kWrap);
    result.push_back(FromAnsiCode(e));
  }
  return result;
}

std::wstring KeyedDecode(const std::wstring& text, const std::wstring& key) {
  RunningValue running(text.size(), key);
  std::wstring result;
  result.reserve(text.size());
  for (wchar_t character : text) {
    int16_t n = running.Next();
    auto d = static_cast<int16_t>(AnsiCode(character) - n);
    if (d < 0) d = static_cast<int16_t>(d + kWrap);
    result.push_back(FromAnsiCode(d));
  }
  return result;
}

const std::wstring& PasswordCipherKey() {
  static const std::wstring key = COFRIX_PASSWORD_CIPHER_KEY;
  return key;
}

}  // namespace cofrix::password
