#pragma once
// What the main window says to the user, exactly as shown.
namespace cofrix::ui::texts {

inline constexpr wchar_t kMainCaption[] = L"Cofrix";
// Shown until the window loads and puts the program's own version there.
inline constexpr wchar_t kVersionPlaceholder[] = L"1.0";
inline constexpr wchar_t kHelpLink[] = L"Ajuda     |";
inline constexpr wchar_t kAboutLink[] = L"Sobre";
inline constexpr wchar_t kRestartNotice[] =
    L"A alteração do ícone terá efeito na próxima vez que o Windows for iniciado";

}  // namespace cofrix::ui::texts
