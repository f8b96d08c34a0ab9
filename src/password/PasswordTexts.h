#pragma once
// What the password windows say to the user, exactly as shown.
namespace cofrix::password::texts {

inline constexpr wchar_t kPromptCaption[] = L" Senha";
inline constexpr wchar_t kWrongPassword[] = L"Senha incorreta!";
inline constexpr wchar_t kForeignFolder[] =
    L"A pasta foi protegida por outro usuário do Cofrix.\r\rDigite a senha que foi utilizada "
    L"na proteção, ou conecte a unidade ao PC de origem para desproteger.";

inline constexpr wchar_t kChangePasswordCaption[] = L" Alterar Senha";
inline constexpr wchar_t kNewPasswordMissing[] =
    L"Informe a nova senha antes de prosseguir, ou clique em cancelar para manter a "
    L"senha atual";
inline constexpr wchar_t kPasswordTooShort[] = L"Informe uma senha com no mínimo 4 caracteres";
inline constexpr wchar_t kConfirmationDiffers[] =
    L"A confirmação da senha não é igual a senha\r\rPor favor "
    L"digite a senha novamente";
inline constexpr wchar_t kPasswordSaved[] =
    L"Senha cadastrada ccom sucesso.\r\n\r\nAnote a nova senha em lugar seguro";

// The advice when the new password did not stick: the opening, then one of two endings;
// the UAC hint comes before the first ending when UAC is on.
inline constexpr wchar_t kCannotChangePassword[] = L"Não foi possível alterar a sua senha.\r\r";
inline constexpr wchar_t kDisableUac[] = L"Desative o UAC. ";
inline constexpr wchar_t kRestartAsAdmin[] =
    L"Reinicie o computador e entre no Windows como usuário que tem permissão "
    L"de administrador.\r\rOu clique com o botão direito do mouse no ícone do "
    L"programa e execute como administrador";
inline constexpr wchar_t kCheckAdmin[] =
    L"Verifique se está logado no Windows como administrador\r\rClique com o "
    L"botão direito do mouse no ícone do programa e execute como administrador";

// What a person knows the windows and their parts by, in the words their pictures show: a
// screen reader says them and the terminal asks with them.
inline constexpr wchar_t kConfigureTitle[] = L"Senha para configurar o Cofrix";
inline constexpr wchar_t kProtectTitle[] = L"Senha para proteger a pasta";
inline constexpr wchar_t kUnprotectTitle[] = L"Senha para desproteger a pasta";
inline constexpr wchar_t kPasswordName[] = L"Senha";
inline constexpr wchar_t kOkName[] = L"OK";
inline constexpr wchar_t kDefinePasswordTitle[] = L"Definir a senha de acesso";
inline constexpr wchar_t kChangePasswordTitle[] = L"Alterar Senha";
inline constexpr wchar_t kNewPasswordName[] = L"Digite a senha";
inline constexpr wchar_t kConfirmationName[] = L"Confirme";
inline constexpr wchar_t kCancelName[] = L"Cancelar";

}  // namespace cofrix::password::texts
