// Windows command lines cut into words on Linux: the engine's quoting of a folder comes back
// as the folder, any words quoted by the C runtime's rules come back as themselves, and the
// words of any line, quoted again, cut into the same words.
#include <fuzzer/FuzzedDataProvider.h>

#include "engine/CommandLines.h"
#include "platform/posix/WindowsCommandLine.h"
#include "support/Fuzz.h"

namespace cofrix::fuzz {
namespace {

using platform::posix::SplitCommandLine;

// The quoting that the splitting rules undo: backslashes doubled before a quote and at the
// end, quotes escaped, the whole in quotes.
std::wstring QuotedWord(const std::wstring& word) {
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : word) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted.push_back(c);
  }
  quoted.append(2 * backslashes, L'\\');
  return quoted + L"\"";
}

// The program's name is quoted plainly: it can hold no quote.
std::wstring Joined(const std::vector<std::wstring>& words) {
  std::wstring line = L"\"" + words.front() + L"\"";
  for (size_t i = 1; i < words.size(); ++i) line += L" " + QuotedWord(words[i]);
  return line;
}

void AnyLine(const std::wstring& line) {
  const auto words = SplitCommandLine(line);
  if (words.empty()) {
    FUZZ_CHECK(line.find_first_not_of(L" \t") == std::wstring::npos);
    return;
  }
  if (words.front().find(L'"') != std::wstring::npos) return;
  FUZZ_CHECK(SplitCommandLine(Joined(words)) == words);
}

void AnyWords(const std::vector<std::wstring>& words) {
  if (words.front().find(L'"') != std::wstring::npos) return;
  FUZZ_CHECK(SplitCommandLine(Joined(words)) == words);
  // A folder as the engine quotes it for the access-list tool.
  for (size_t i = 1; i < words.size(); ++i) {
    if (words[i].find(L'"') != std::wstring::npos) continue;
    const auto split = SplitCommandLine(L"fileacl " + engine::QuotedArgument(words[i]) + L" /R x");
    FUZZ_CHECK(split.size() == 4 && split[1] == words[i]);
  }
}

}  // namespace
}  // namespace cofrix::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cofrix::fuzz;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (size > 0 && bytes.front() == '\0') {
    std::vector<std::wstring> words;
    for (std::string_view part : PartsOf(bytes.substr(1))) words.push_back(Wide(part));
    AnyWords(words);
  } else {
    AnyLine(Wide(bytes));
  }
  return 0;
}
