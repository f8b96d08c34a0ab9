#include "system/RegFile.h"

#include <optional>

#include "platform/Text.h"
#include "system/HexText.h"

namespace cofrix::system::regfile {
namespace {

constexpr wchar_t kQuote = L'"';
constexpr wchar_t kEscape = L'\\';
constexpr size_t kDwordDigits = 8;
constexpr wchar_t kHexDigits[] = L"0123456789ABCDEF";

std::wstring Quoted(std::wstring_view text) {
  std::wstring quoted(1, kQuote);
  for (wchar_t character : text) {
    switch (character) {
      case kQuote: quoted += L"\\\""; break;
      case kEscape: quoted += L"\\\\"; break;
      default: quoted.push_back(character);
    }
  }
  quoted.push_back(kQuote);
  return quoted;
}

// The text of a quote that opens at position, and the position after its closing quote;
// nothing when the line ends first. Only "\\" and "\"" are escapes: any other backslash
// stays, so a path written with single backslashes reads as it was meant.
std::optional<std::wstring> ReadQuoted(std::wstring_view line, size_t* position) {
  std::wstring text;
  for (size_t at = *position + 1; at < line.size(); ++at) {
    wchar_t character = line[at];
    if (character == kQuote) {
      *position = at + 1;
      return text;
    }
    const bool escape = character == kEscape && at + 1 < line.size() &&
                        (line[at + 1] == kQuote || line[at + 1] == kEscape);
    if (escape) character = line[++at];
    text.push_back(character);
  }
  return std::nullopt;
}

// The blanks around a text left out, without a copy: every line of a file passes here.
std::wstring_view Trimmed(std::wstring_view text) {
  size_t first = text.find_first_not_of(L' ');
  if (first == std::wstring_view::npos) return {};
  return text.substr(first, text.find_last_not_of(L' ') - first + 1);
}

// The keywords of the format and hexadecimal digits are ASCII: folded without a call into
// the locale for every line.
bool StartsWithIgnoringCase(std::wstring_view text, std::wstring_view upperPrefix) {
  if (text.size() < upperPrefix.size()) return false;
  for (size_t index = 0; index < upperPrefix.size(); ++index) {
    if (platform::AsciiUpper(text[index]) != upperPrefix[index]) return false;
  }
  return true;
}

std::optional<int32_t> ReadDword(std::wstring_view text) {
  std::wstring_view digits = Trimmed(text);
  if (digits.empty() || digits.size() > kDwordDigits) return std::nullopt;
  uint32_t bits = 0;
  for (wchar_t digit : digits) {
    size_t value = std::wstring_view(kHexDigits).find(platform::AsciiUpper(digit));
    if (value == std::wstring_view::npos) return std::nullopt;
    bits = bits * 16 + static_cast<uint32_t>(value);
  }
  return static_cast<int32_t>(bits);
}

// The lines of a file in the code page, made wide a block of whole lines at a time: a file
// of many values is never held twice, once wide. A line break is CR LF in every code page
// (no second byte of a double-byte character is below 0x40), so a block cut after one
// reads as the whole file would.
class WideLines {
 public:
  explicit WideLines(std::string_view file) : rest_(file) {}

  // The next line without its CR LF, valid until the next call; nothing after the last,
  // which is what follows the last CR LF (empty when the file ends with one).
  std::optional<std::wstring_view> Next() {
    for (;;) {
      const std::wstring_view block = block_;
      const size_t end = block.find(L"\r\n", at_);
      if (end != std::wstring_view::npos) {
        const std::wstring_view line = block.substr(at_, end - at_);
        at_ = end + 2;
        return line;
      }
      if (lastBlock_) {
        if (done_) return std::nullopt;
        done_ = true;
        return block.substr(at_);
      }
      WidenNextBlock();
    }
  }

 private:
  static constexpr size_t kBlockBytes = 1 << 15;

  void WidenNextBlock() {
    size_t cut = std::string_view::npos;
    if (rest_.size() > kBlockBytes) {
      cut = rest_.rfind("\r\n", kBlockBytes - 2);
      // A line longer than a block is a block of its own.
      if (cut == std::string_view::npos) cut = rest_.find("\r\n", kBlockBytes - 1);
    }
    const size_t taken = cut == std::string_view::npos ? rest_.size() : cut + 2;
    lastBlock_ = cut == std::string_view::npos;
    block_ = platform::AnsiToWide(rest_.substr(0, taken));
    rest_.remove_prefix(taken);
    at_ = 0;
  }

  std::string_view rest_;
  std::wstring block_;
  size_t at_ = 0;
  bool lastBlock_ = false;
  bool done_ = false;
};

enum class LineResult { kSkipped, kChange, kUnreadable };

// The data after "=": removal, binary, DWORD or string. Quoted data must be one closed
// quote; nothing when it is not.
std::optional<LineResult> ReadData(std::wstring_view data, Change* change) {
  if (data == L"-") {
    change->kind = Change::Kind::kDeleteValue;
  } else if (!data.empty() && data.front() == kQuote) {
    size_t position = 0;
    auto text = ReadQuoted(data, &position);
    if (!text || position != data.size()) return std::nullopt;
    change->kind = Change::Kind::kString;
    change->text = std::move(*text);
  } else if (StartsWithIgnoringCase(data, L"HEX:")) {
    change->kind = Change::Kind::kBinary;
    change->text = data.substr(4);
    for (wchar_t& character : change->text) {
      if (character == L',') character = L' ';
    }
  } else if (StartsWithIgnoringCase(data, L"DWORD:")) {
    auto number = ReadDword(data.substr(6));
    if (!number) return LineResult::kUnreadable;
    change->kind = Change::Kind::kDword;
    change->number = *number;
  } else if (StartsWithIgnoringCase(data, L"HEX(")) {
    // Typed raw data (expandable or multiple strings) this class cannot write as such.
    return LineResult::kUnreadable;
  } else {
    change->kind = Change::Kind::kString;
    change->text = data;
  }
  return LineResult::kChange;
}

void NameTheValue(std::wstring name, Change* change) {
  change->isDefault = name == L"@";
  change->name = change->isDefault ? std::wstring() : std::move(name);
}

// "name"=data or @=data with its quotes closed; nothing for a line of any other shape.
std::optional<LineResult> ReadEscapedLine(std::wstring_view line, Change* change) {
  size_t position = 0;
  if (line.front() == kQuote) {
    auto name = ReadQuoted(line, &position);
    if (!name) return std::nullopt;
    change->name = std::move(*name);
  } else if (line.front() == L'@') {
    position = 1;
    change->isDefault = true;
  } else {
    return std::nullopt;
  }
  size_t equals = line.find_first_not_of(L' ', position);
  if (equals == std::wstring_view::npos || line[equals] != L'=') return std::nullopt;
  return ReadData(Trimmed(line.substr(equals + 1)), change);
}

// A line as a file without escapes means it: every quote dropped, the name before the
// first "=", the data up to the next one, blanks around either left out.
LineResult ReadUnescapedLine(std::wstring_view line, Change* change) {
  std::wstring unquoted;
  for (wchar_t character : line) {
    if (character != kQuote) unquoted.push_back(character);
  }
  const size_t equals = unquoted.find(L'=');
  if (equals == std::wstring::npos) return LineResult::kSkipped;
  const size_t next = unquoted.find(L'=', equals + 1);
  NameTheValue(TrimBlanks(std::wstring_view(unquoted).substr(0, equals)), change);
  const size_t length = next == std::wstring::npos ? next : next - equals - 1;
  const std::wstring data = TrimBlanks(std::wstring_view(unquoted).substr(equals + 1, length));
  return ReadData(data, change).value_or(LineResult::kUnreadable);
}

// A line below a key: "name"=data or @=data as written here, or as a file without
// escapes writes it.
LineResult ReadValueLine(std::wstring_view line, Change* change) {
  if (line.empty() || line.front() == L';' || line.find(L'=') == std::wstring_view::npos) {
    return LineResult::kSkipped;
  }
  Change escaped;
  if (auto result = ReadEscapedLine(line, &escaped)) {
    *change = std::move(escaped);
    return *result;
  }
  return ReadUnescapedLine(line, change);
}

// "[path]" or "[-path]"; quotes in a key line are not part of the path.
Change ReadKeyLine(std::wstring_view line) {
  std::wstring unquoted;
  for (wchar_t character : line) {
    if (character != kQuote) unquoted.push_back(character);
  }
  Change change;
  change.path = unquoted.size() < 2 ? std::wstring() : unquoted.substr(1, unquoted.size() - 2);
  if (!change.path.empty() && change.path.front() == L'-') {
    change.kind = Change::Kind::kDeleteKey;
    change.path.erase(0, 1);
  }
  return change;
}

}  // namespace

bool FitsOnOneLine(std::wstring_view text) {
  return text.find_first_of(L"\r\n") == std::wstring_view::npos;
}

std::wstring KeyLine(std::wstring_view path) {
  return L"[" + std::wstring(path) + L"]\r\n";
}

std::wstring DefaultLine(std::wstring_view text) { return L"@=" + Quoted(text) + L"\r\n"; }

std::wstring StringLine(std::wstring_view name, std::wstring_view text) {
  return Quoted(name) + L"=" + Quoted(text) + L"\r\n";
}

std::wstring BinaryLine(std::wstring_view name, std::string_view bytes) {
  std::wstring hex = TrimBlanks(BytesToHex(bytes));
  for (wchar_t& character : hex) {
    if (character == L' ') character = L',';
  }
  return Quoted(name) + L"=hex:" + hex + L"\r\n";
}

std::wstring DwordLine(std::wstring_view name, int32_t number) {
  auto bits = static_cast<uint32_t>(number);
  std::wstring digits(kDwordDigits, L'0');
  for (size_t index = kDwordDigits; index-- > 0; bits >>= 4) digits[index] = kHexDigits[bits & 0xF];
  return Quoted(name) + L"=dword:" + digits + L"\r\n";
}

bool ForEachChange(std::string_view file, const std::function<void(const Change&)>& take) {
  WideLines lines(file);
  const auto header = lines.Next();
  if (!header || platform::ToUpper(*header) != L"REGEDIT4") return false;
  // Value lines count only below a key that is kept; before any key line, or below a key
  // being removed, they are passed over.
  bool belowKey = false;
  while (const auto next = lines.Next()) {
    std::wstring_view line = Trimmed(*next);
    if (!line.empty() && line.front() == L'[') {
      const Change change = ReadKeyLine(line);
      belowKey = change.kind == Change::Kind::kCreateKey;
      take(change);
      continue;
    }
    if (!belowKey) continue;
    Change change;
    switch (ReadValueLine(line, &change)) {
      case LineResult::kSkipped: break;
      case LineResult::kChange: take(change); break;
      case LineResult::kUnreadable: return false;
    }
  }
  return true;
}

}  // namespace cofrix::system::regfile
