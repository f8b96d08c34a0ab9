#pragma once
// What the update check and the installer download say to the user, exactly as shown.
namespace cofrix::update::texts {

inline constexpr wchar_t kFieldSeparator[] = L"!*!";
inline constexpr wchar_t kOfferMark[] = L"Link";
inline constexpr wchar_t kRequestPath[] = L"/update.php?prog=";
inline constexpr wchar_t kCannotConnect[] = L"Não foi possível conectar ao servidor";
inline constexpr wchar_t kAlreadyNewest[] = L"Você já está utilizando a versão mais recente do ";
inline constexpr wchar_t kQuestionVersion[] = L"Você está utilizando a versão ";
inline constexpr wchar_t kQuestionUpdateTo[] = L"Deseja atualizar para a versão ";
inline constexpr wchar_t kQuestionNow[] = L" agora?";

}  // namespace cofrix::update::texts
