#pragma once
// What the program says to the user at start-up and while it serves a request, exactly as
// shown.
#include <string>

namespace cofrix::app::texts {

inline constexpr wchar_t kApplicationTitle[] = L"Cofrix";

inline std::wstring PasswordNeededFirst(const std::wstring& title) {
  return L"Antes de utilizar o " + title + L" é necessário definir uma senha de acesso";
}
inline std::wstring PasswordNeeded(const std::wstring& title) {
  return L"Para utilizar o " + title + L" é necessário definir uma senha de acesso";
}

inline std::wstring RegistryDamaged(const std::wstring& file) {
  return L"Não foi possível ler o registro\r\r" + file +
         L"\r\rO arquivo está danificado e não foi alterado.";
}

inline constexpr wchar_t kAskToFreeAccess[] =
    L"Você não tem acesso a esta pasta\r\rDeseja tentar liberar o acesso a esta pasta?";

inline std::wstring CannotUnprotectMissing(const std::wstring& folder) {
  return L"Não foi possível desproteger\r\r" + folder + L"\r\rA pasta não existe";
}
inline std::wstring CannotUnprotectLink(const std::wstring& folder) {
  return L"Não foi possível desproteger\r\r" + folder +
         L"\r\rA pasta é um link para outro local.";
}
inline constexpr wchar_t kCannotUnprotect[] =
    L"Não foi possível desproteger a pasta\rVerifique se está logado no Windows como "
    L"administrador";

inline constexpr wchar_t kSystemLibrary[] =
    L"Esta não é uma pasta comum.\r\rÉ uma biblioteca do sistema e não pode ser "
    L"alterada.\r\rCrie uma nova pasta dentro desta biblioteca, mova os arquivos para ela e "
    L"então proteja";
inline constexpr wchar_t kNetworkDrive[] = L"Não é habilitado proteger em unidades de rede";
inline std::wstring CannotProtectMissing(const std::wstring& folder) {
  return L"Não foi possível proteger\r\r" + folder + L"\r\rA pasta não existe";
}
inline std::wstring CannotProtectLink(const std::wstring& folder) {
  return L"Não foi possível proteger\r\r" + folder +
         L"\r\rA pasta é um link para outro local. Proteja a pasta original.";
}
inline constexpr wchar_t kCannotProtect[] = L"Não foi possível proteger a pasta";
inline constexpr wchar_t kNeedsNtfs[] =
    L"É necessário que a unidade esteja formatada em NTFS para permitir a proteção de "
    L"pastas.\r\rVerifique, nas propriedades da unidade, se está formatada em NTFS";

}  // namespace cofrix::app::texts
