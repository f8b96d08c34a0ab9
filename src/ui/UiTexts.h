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

// What a person knows the windows and their parts by, in the words their pictures show.
inline constexpr wchar_t kMainHeading[] = L"Escolha o ícone para as pastas protegidas";
inline constexpr wchar_t kVersionName[] = L"Versão";
inline constexpr const wchar_t* kIconNames[4] = {
    L"Pasta comum",
    L"Cadeado dourado",
    L"Pasta com cadeado dourado",
    L"Pasta com cadeado preto",
};
inline constexpr wchar_t kChangePasswordName[] = L"Alterar Senha";
inline constexpr wchar_t kOkName[] = L"OK";
inline constexpr wchar_t kProgressTitle[] = L"Progresso";

}  // namespace cofrix::ui::texts
