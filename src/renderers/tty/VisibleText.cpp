#include "renderers/tty/VisibleText.h"

namespace cofrix::renderers::tty {
namespace {

// C0 controls, DEL and the C1 controls (U+0080..U+009F, which a terminal may take as
// ESC-sequences of a single character).
bool IsControl(wchar_t character) {
  return character < 0x20 || (character >= 0x7F && character <= 0x9F);
}

// The characters that change the direction of the text after them: the marks, the
// embeddings and overrides, the isolates.
bool IsDirectionControl(wchar_t character) {
  return character == 0x061C || character == 0x200E || character == 0x200F ||
         (character >= 0x202A && character <= 0x202E) ||
         (character >= 0x2066 && character <= 0x2069);
}

std::wstring Escape(const wchar_t* prefix, wchar_t character, int digits) {
  constexpr wchar_t kHex[] = L"0123456789abcdef";
  std::wstring escaped = prefix;
  for (int digit = digits - 1; digit >= 0; --digit) {
    escaped += kHex[(static_cast<unsigned>(character) >> (4 * digit)) & 0xF];
  }
  return escaped;
}

}  // namespace

std::wstring Visible(std::wstring_view text) {
  std::wstring shown;
  shown.reserve(text.size());
  for (wchar_t character : text) {
    if (IsControl(character)) {
      shown += Escape(L"\\x", character, 2);
    } else if (IsDirectionControl(character)) {
      shown += Escape(L"\\u", character, 4);
    } else {
      shown += character;
    }
  }
  return shown;
}

}  // namespace cofrix::renderers::tty
