#include "platform/posix/WindowsCommandLine.h"

#include <algorithm>

namespace cofrix::platform::posix {
namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

class Reader {
 public:
  explicit Reader(std::wstring_view text) : text_(text) {}

  bool AtEnd() const { return position_ >= text_.size(); }

  void SkipBlanks() {
    while (!AtEnd() && IsBlank(text_[position_])) ++position_;
  }

  std::wstring ProgramName() {
    std::wstring word;
    if (text_[position_] == L'"') {
      size_t close = text_.find(L'"', position_ + 1);
      if (close == std::wstring_view::npos) close = text_.size();
      word = text_.substr(position_ + 1, close - position_ - 1);
      position_ = std::min(close + 1, text_.size());
      return word;
    }
    while (!AtEnd() && !IsBlank(text_[position_])) word.push_back(text_[position_++]);
    return word;
  }

  std::wstring Argument() {
    std::wstring word;
    bool quoted = false;
    while (!AtEnd() && (quoted || !IsBlank(text_[position_]))) {
      wchar_t c = text_[position_];
      if (c == L'\\') {
        ReadBackslashes(word);
      } else if (c == L'"') {
        if (quoted && position_ + 1 < text_.size() && text_[position_ + 1] == L'"') {
          word.push_back(L'"');
          position_ += 2;
        } else {
          quoted = !quoted;
          ++position_;
        }
      } else {
        word.push_back(c);
        ++position_;
      }
    }
    return word;
  }

 private:
  // Leaves a quote that the backslashes did not escape to be read as a quote.
  void ReadBackslashes(std::wstring& word) {
    size_t count = 0;
    while (!AtEnd() && text_[position_] == L'\\') {
      ++count;
      ++position_;
    }
    if (AtEnd() || text_[position_] != L'"') {
      word.append(count, L'\\');
      return;
    }
    word.append(count / 2, L'\\');
    if (count % 2 == 1) {
      word.push_back(L'"');
      ++position_;
    }
  }

  std::wstring_view text_;
  size_t position_ = 0;
};

}  // namespace

std::vector<std::wstring> SplitCommandLine(std::wstring_view commandLine) {
  std::vector<std::wstring> words;
  Reader reader(commandLine);
  reader.SkipBlanks();
  if (reader.AtEnd()) return words;
  words.push_back(reader.ProgramName());
  for (;;) {
    reader.SkipBlanks();
    if (reader.AtEnd()) return words;
    words.push_back(reader.Argument());
  }
}

}  // namespace cofrix::platform::posix
