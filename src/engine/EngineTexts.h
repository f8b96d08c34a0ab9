#pragma once
// What the engine says to the user, and the lines of the report it leaves on the desktop
// when a folder stays locked, exactly as shown.
#include <string>

namespace cofrix::engine::texts {

inline constexpr wchar_t kMyDocuments[] =
    L"Não proteja a pasta 'Meus documentos'.\r\rVocê pode proteger pastas que "
    L"estiverem dentro da pasta 'Meus documentos'";
inline constexpr wchar_t kCommonDocuments[] =
    L"Não proteja esta pasta. Crie uma pasta dentro dela, mova seus arquivos para a "
    L"nova pasta e então proteja a nova pasta";
inline constexpr wchar_t kDiskDrive[] =
    L"Não proteja unidades de disco. Utilize o Cofrix somente para proteger pastas.";
inline std::wstring SystemFolder(const std::wstring& folder) {
  return L"Não proteja a pasta " + folder +
         L"\r\rÉ uma pasta utilizada pelo sistema.\r\rCrie uma nova pasta, mova os seus "
         L"arquivos que quer proteger para ela, e então proteja.";
}

inline constexpr wchar_t kCannotProtect[] =
    L"Não foi possível proteger a pasta\r\r - Verifique se a pasta está em uso por outro "
    L"programa\r\r - Verifique se tem permissão para esta pasta.";
inline constexpr wchar_t kCheckNtfs[] = L"\r\r - Verifique se é uma partição NTFS.";
// When no deny took hold the volume may not keep rights at all: one more thing to check.
inline const std::wstring kProtectFailed = kCannotProtect + std::wstring(kCheckNtfs);
inline constexpr wchar_t kProtectedNameTaken[] =
    L"Já existe uma pasta protegida com este nome.\r\rMude o nome da pasta antes proteger";

inline constexpr wchar_t kRestartAsAdmin[] =
    L"Reinicie o computador e entre no Windows como usuário que tem permissão de "
    L"administrador para desproteger a pasta";
inline std::wstring UnprotectedUnderOtherName(const std::wstring& name) {
  return L"Já existe uma pasta normal com este nome\r\rA pasta foi desprotegida "
         L"com o nome \r\r" + name;
}

inline constexpr wchar_t kReportHeading[] = L"Não foi prossível desproteger a pasta";
inline constexpr wchar_t kReportRule[] = L"===============================================";
inline std::wstring ReportFolder(const std::wstring& folder) { return L"Pasta: " + folder; }
inline std::wstring ReportDriveType(const std::wstring& type) { return L"TipoUnidade: " + type; }
inline std::wstring ReportComputer(const std::wstring& domain, const std::wstring& user) {
  return L"PC: " + domain + L" -  Usuário: " + user;
}
inline std::wstring ReportWindows(const std::wstring& platformId, const std::wstring& version) {
  return L"Windows Versão: " + platformId + L" - " + version;
}
inline std::wstring ReportAdministrator(bool isAdmin) {
  return L"Administrador: " + std::wstring(isAdmin ? L"Sim" : L"Não");
}
inline std::wstring ReportUac(const std::wstring& value) { return L"UAC: " + value; }

}  // namespace cofrix::engine::texts
