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

inline constexpr wchar_t kInstallerCaption[] = L" Talvex Update";
inline constexpr wchar_t kInstallerHeading[] = L"Talvex - Update do ";
inline constexpr wchar_t kDownloading[] = L"Fazendo o download da versão mais recente...";
inline constexpr wchar_t kClosingFor[] = L"O ";
inline constexpr wchar_t kClosingReason[] = L" será fechado para que a atualização seja feita.";
// These two are written without the accent the program's other messages carry.
inline constexpr wchar_t kInstallerMissing[] = L"Não foi possivel localizar o arquivo de instalação";
inline constexpr wchar_t kDownloadFailed[] = L"Não foi possivel fazer o download da atualização";
inline constexpr wchar_t kTryLater[] = L"Tente novamente mais tarde ou faça o download no site ";

inline constexpr wchar_t kAboutCaption[] = L" Sobre o ";
inline constexpr wchar_t kAboutMaker[] = L"Talvex - ";
inline constexpr wchar_t kAboutSystems[] = L"Para  Windows XP Vista Sete";
inline constexpr wchar_t kSupportLink[] = L"Suporte técnico";
inline constexpr wchar_t kUpdateLink[] = L"Atualizar";
inline constexpr wchar_t kOk[] = L"OK";

}  // namespace cofrix::update::texts
