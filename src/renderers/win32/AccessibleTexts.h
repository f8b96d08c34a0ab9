#pragma once
// What a screen reader says a control's default action is, in the program's language.
namespace cofrix::renderers::win32::texts {

inline constexpr wchar_t kPressAction[] = L"Pressionar";
inline constexpr wchar_t kOpenAction[] = L"Abrir";
inline constexpr wchar_t kChooseAction[] = L"Escolher";

}  // namespace cofrix::renderers::win32::texts
