#include "platform/Text.h"

#include <iconv.h>
#include <locale.h>
#include <wctype.h>

#include <cerrno>
#include <type_traits>

namespace cofrix::platform {
namespace {

// One open conversion per direction and thread: opening one costs far more than a short
// conversion, and file names are converted one at a time by the thousand.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (valid()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

// Converts with iconv, replacing what the target cannot hold one input unit at a time, so
// a single odd character never loses the rest of the text.
template <typename Out, typename In, typename Replace>
Out Convert(const Converter& converter, const In& input, Replace replace) {
  Out output;
  if (!converter.valid()) return output;
  iconv_t cd = converter.get();
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  using InUnit = typename In::value_type;
  using OutUnit = typename Out::value_type;
  auto* in = const_cast<char*>(reinterpret_cast<const char*>(input.data()));
  size_t inLeft = input.size() * sizeof(InUnit);
  OutUnit buffer[256];
  while (inLeft > 0) {
    char* out = reinterpret_cast<char*>(buffer);
    size_t outLeft = sizeof(buffer);
    size_t result = iconv(cd, &in, &inLeft, &out, &outLeft);
    output.append(buffer, (sizeof(buffer) - outLeft) / sizeof(OutUnit));
    if (result == static_cast<size_t>(-1) && errno != E2BIG) {
      // EILSEQ or EINVAL: one unit the target cannot take (or a cut sequence).
      InUnit unit;
      std::char_traits<char>::copy(reinterpret_cast<char*>(&unit), in, sizeof(InUnit));
      output.push_back(replace(unit));
      in += sizeof(InUnit);
      inLeft -= sizeof(InUnit);
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  return output;
}

// Windows-1252 leaves five bytes undefined; Windows maps them to the same code points.
wchar_t ByteAsCodePoint(char byte) { return static_cast<wchar_t>(static_cast<unsigned char>(byte)); }

// Most names are plain ASCII, the same in both forms: no conversion needed.
template <typename Text>
bool IsAscii(const Text& text) {
  for (auto unit : text) {
    if (static_cast<std::make_unsigned_t<decltype(unit)>>(unit) >= 0x80) return false;
  }
  return true;
}

// from..to is the ASCII range that the mapping moves by `shift`; ASCII needs no call into
// the locale, and most text is ASCII.
template <typename Map>
std::wstring MapCase(std::wstring_view text, Map map, wchar_t from, wchar_t to, int shift) {
  std::wstring result(text);
  for (auto& character : result) {
    if (character >= 0 && character < 0x80) {
      if (character >= from && character <= to) character = static_cast<wchar_t>(character + shift);
    } else {
      // A UTF-8 locale of our own knows every character's case, whatever the process
      // locale; it is loaded for the first text that needs it.
      static locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
      character = static_cast<wchar_t>(map(static_cast<wint_t>(character), utf8));
    }
  }
  return result;
}

}  // namespace

std::wstring ToLower(std::wstring_view text) { return MapCase(text, towlower_l, L'A', L'Z', 0x20); }
std::wstring ToUpper(std::wstring_view text) { return MapCase(text, towupper_l, L'a', L'z', -0x20); }

std::string WideToUtf8(std::wstring_view text) {
  if (IsAscii(text)) return std::string(text.begin(), text.end());
  thread_local const Converter converter("UTF-8", "WCHAR_T");
  return Convert<std::string>(converter, text, [](wchar_t) { return '?'; });
}

std::wstring Utf8ToWide(std::string_view text) {
  if (IsAscii(text)) return std::wstring(text.begin(), text.end());
  thread_local const Converter converter("WCHAR_T", "UTF-8");
  return Convert<std::wstring>(converter, text, [](char) { return L'\xFFFD'; });
}

// The code page agrees with ASCII: ASCII text, nearly every registry name, is copied as it
// is rather than passed through iconv.
std::string WideToAnsi(std::wstring_view text) {
  if (IsAscii(text)) return std::string(text.begin(), text.end());
  thread_local const Converter converter("WINDOWS-1252", "WCHAR_T");
  return Convert<std::string>(converter, text, [](wchar_t unit) {
    // The undefined bytes of the code page round-trip as themselves.
    return (unit == 0x81 || unit == 0x8D || unit == 0x8F || unit == 0x90 || unit == 0x9D)
               ? static_cast<char>(unit)
               : '?';
  });
}

std::wstring AnsiToWide(std::string_view bytes) {
  if (IsAscii(bytes)) return std::wstring(bytes.begin(), bytes.end());
  thread_local const Converter converter("WCHAR_T", "WINDOWS-1252");
  return Convert<std::wstring>(converter, bytes, ByteAsCodePoint);
}

}  // namespace cofrix::platform
