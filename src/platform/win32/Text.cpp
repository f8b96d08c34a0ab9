#include "platform/Text.h"

#include <windows.h>

#include "platform/win32/AnsiPath.h"

namespace cofrix::platform {
namespace {

// The flags of a conversion into a code page: no "best fit" into the ANSI code page, which
// would turn a character it lacks into a look-alike it has (a full-width quotation mark into
// '"', a full-width letter into the letter), so that a text could come out as another one.
// UTF-8 takes no flags; it is also the ANSI code page where Windows is set to use it.
DWORD FlagsFor(UINT codePage) {
  return codePage == CP_UTF8 || GetACP() == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
}

// usedDefault, when given, tells whether a character had to become the default character;
// UTF-8 never needs it and refuses to be asked.
std::string FromWide(UINT codePage, std::wstring_view text, BOOL* usedDefault = nullptr) {
  if (text.empty()) return {};
  const DWORD flags = FlagsFor(codePage);
  if (flags == 0) usedDefault = nullptr;
  int size = WideCharToMultiByte(codePage, flags, text.data(), static_cast<int>(text.size()),
                                 nullptr, 0, nullptr, usedDefault);
  std::string result(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(codePage, flags, text.data(), static_cast<int>(text.size()), result.data(),
                      size, nullptr, usedDefault);
  return result;
}

std::wstring ToWide(UINT codePage, std::string_view text) {
  if (text.empty()) return {};
  int size = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring result(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), result.data(), size);
  return result;
}

}  // namespace

std::string WideToUtf8(std::wstring_view text) { return FromWide(CP_UTF8, text); }
std::wstring Utf8ToWide(std::string_view text) { return ToWide(CP_UTF8, text); }
std::string WideToAnsi(std::wstring_view text) { return FromWide(CP_ACP, text); }
std::wstring AnsiToWide(std::string_view bytes) { return ToWide(CP_ACP, bytes); }

std::optional<std::string> win32::AnsiPath(std::wstring_view path) {
  BOOL usedDefault = FALSE;
  std::string ansi = FromWide(CP_ACP, path, &usedDefault);
  if (usedDefault) return std::nullopt;
  // Where the code page is UTF-8 nothing is reported: a lone surrogate is all that cannot
  // come back as it was.
  if (ToWide(CP_ACP, ansi) != path) return std::nullopt;
  return ansi;
}

std::wstring ToLower(std::wstring_view text) {
  std::wstring result(text);
  if (!result.empty()) CharLowerBuffW(result.data(), static_cast<DWORD>(result.size()));
  return result;
}

std::wstring ToUpper(std::wstring_view text) {
  std::wstring result(text);
  if (!result.empty()) CharUpperBuffW(result.data(), static_cast<DWORD>(result.size()));
  return result;
}

}  // namespace cofrix::platform
