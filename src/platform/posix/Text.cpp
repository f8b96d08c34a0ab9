#include "platform/Text.h"

#include <iconv.h>
#include <locale.h>
#include <wctype.h>

#include <cerrno>

namespace cofrix::platform {
namespace {

// Converts with iconv, replacing what the target cannot hold one input unit at a time, so
// a single odd character never loses the rest of the text.
template <typename Out, typename In, typename Replace>
Out Convert(const char* to, const char* from, const In& input, Replace replace) {
  Out output;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return output;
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
  iconv_close(cd);
  return output;
}

// Windows-1252 leaves five bytes undefined; Windows maps them to the same code points.
wchar_t ByteAsCodePoint(char byte) { return static_cast<wchar_t>(static_cast<unsigned char>(byte)); }

template <typename Map>
std::wstring MapCase(std::wstring_view text, Map map) {
  // A UTF-8 locale of our own knows every character's case, whatever the process locale.
  static locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  std::wstring result(text);
  for (auto& character : result) {
    character = static_cast<wchar_t>(map(static_cast<wint_t>(character), utf8));
  }
  return result;
}

}  // namespace

std::wstring ToLower(std::wstring_view text) { return MapCase(text, towlower_l); }
std::wstring ToUpper(std::wstring_view text) { return MapCase(text, towupper_l); }

std::string WideToUtf8(std::wstring_view text) {
  return Convert<std::string>("UTF-8", "WCHAR_T", text, [](wchar_t) { return '?'; });
}

std::wstring Utf8ToWide(std::string_view text) {
  return Convert<std::wstring>("WCHAR_T", "UTF-8", text, [](char) { return L'\xFFFD'; });
}

std::string WideToAnsi(std::wstring_view text) {
  return Convert<std::string>("WINDOWS-1252", "WCHAR_T", text, [](wchar_t unit) {
    // The undefined bytes of the code page round-trip as themselves.
    return (unit == 0x81 || unit == 0x8D || unit == 0x8F || unit == 0x90 || unit == 0x9D)
               ? static_cast<char>(unit)
               : '?';
  });
}

std::wstring AnsiToWide(std::string_view bytes) {
  return Convert<std::wstring>("WCHAR_T", "WINDOWS-1252", bytes, ByteAsCodePoint);
}

}  // namespace cofrix::platform
