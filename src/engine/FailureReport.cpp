#include "engine/FailureReport.h"

#include "platform/Text.h"
#include "system/OsVersion.h"
#include "system/SpecialFolders.h"

namespace cofrix::engine {

void WriteFailureReport(EngineContext& context, const std::wstring& folder) {
  auto& platform = context.platform;
  auto& system = platform.system;
  const system::ClsOPSYS version(system, context.registry);

  std::wstring text;
  auto line = [&text](const std::wstring& content) { text += content + L"\r\n"; };
  line(L"Não foi prossível desproteger a pasta");
  line(std::wstring(47, L'='));
  line(L"Pasta: " + folder);
  line(L"TipoUnidade: " + std::to_wstring(platform.volumes.DriveType(folder.substr(0, 3))));
  line(L"PC: " + system.Environment(L"USERDOMAIN") + L" -  Usuário: " +
       system.Environment(L"USERNAME"));
  line(L"Windows Versão: " + version.PlatformID() + L" - " + version.Version());
  line(L"Administrador: " + std::wstring(system.IsUserAnAdmin() ? L"Sim" : L"Não"));
  if (version.MajorVersion() >= 6) {
    line(L"UAC: " + std::to_wstring(context.registry.ReadDWORD(
                        L"HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System",
                        L"EnableLUA", -1)));
  }
  const std::wstring desktop = system::GetSpecialFolderPath(system, system::csidl::kDesktopDirectory);
  platform.files.WriteAll(desktop + L"\\RelatLog.txt", platform::WideToAnsi(text));
}

}  // namespace cofrix::engine
