#include "engine/FailureReport.h"

#include "engine/EngineTexts.h"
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
  line(texts::kReportHeading);
  line(texts::kReportRule);
  line(texts::ReportFolder(folder));
  line(texts::ReportDriveType(std::to_wstring(platform.volumes.DriveType(folder.substr(0, 3)))));
  const platform::AccountName account = system.ProcessAccount();
  line(texts::ReportComputer(account.domain, account.user));
  line(texts::ReportWindows(version.PlatformID(), version.Version()));
  line(texts::ReportAdministrator(system.IsUserAnAdmin()));
  if (version.MajorVersion() >= 6) {
    line(texts::ReportUac(std::to_wstring(context.registry.ReadDWORD(
        L"HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System",
        L"EnableLUA", -1))));
  }
  const std::wstring desktop = system::GetSpecialFolderPath(system, system::csidl::kDesktopDirectory);
  platform.files.WriteAll(desktop + L"\\RelatLog.txt", platform::WideToAnsi(text));
}

}  // namespace cofrix::engine
