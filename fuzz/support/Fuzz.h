#pragma once
// What every harness shares: a property check that stops the run with a report the fuzzer
// keeps as a finding, and the ways fuzz bytes become the program's wide texts.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Text.h"

// A property that must hold for every input; a failure aborts, which libFuzzer records as a
// crash with the input that caused it.
#define FUZZ_CHECK(condition)                                                        \
  do {                                                                               \
    if (!(condition)) {                                                              \
      std::fprintf(stderr, "%s:%d: property does not hold: %s\n", __FILE__, __LINE__, \
                   #condition);                                                      \
      std::abort();                                                                  \
    }                                                                                \
  } while (false)

namespace cofrix::fuzz {

// Text as the program receives it from outside: UTF-8, with invalid sequences replaced.
inline std::wstring Wide(std::string_view bytes) { return platform::Utf8ToWide(bytes); }

// Bytes as a file in the ANSI code page would give them.
inline std::wstring AnsiWide(std::string_view bytes) { return platform::AnsiToWide(bytes); }

// The parts of an input separated by NUL bytes (an argument vector, a list of words).
inline std::vector<std::string_view> PartsOf(std::string_view bytes) {
  std::vector<std::string_view> parts;
  for (;;) {
    size_t end = bytes.find('\0');
    parts.push_back(bytes.substr(0, end));
    if (end == std::string_view::npos) return parts;
    bytes.remove_prefix(end + 1);
  }
}

// True when every character survives the trip through the ANSI code page unchanged.
inline bool InCodePage(const std::wstring& text) {
  return platform::AnsiToWide(platform::WideToAnsi(text)) == text;
}

}  // namespace cofrix::fuzz
