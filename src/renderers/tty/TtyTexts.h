#pragma once
// What the terminal itself says around the program's windows, exactly as shown.
namespace cofrix::renderers::tty::texts {

inline constexpr wchar_t kEscapeCancels[] = L"Esc) cancelar";
inline constexpr wchar_t kEscapeCloses[] = L"Esc) fechar";
inline constexpr wchar_t kMenuPrompt[] = L"> ";
inline constexpr wchar_t kPressEnter[] = L"[Enter] OK ";
inline constexpr wchar_t kYesOrNo[] = L"(S)im / (N)ão: ";
inline constexpr wchar_t kChosen[] = L"(*) ";
inline constexpr wchar_t kNotChosen[] = L"( ) ";

}  // namespace cofrix::renderers::tty::texts
