#include "engine/FailureReport.h"

#include "engine/EngineTexts.h"
#include "platform/Text.h"
#include "system/OsVersion.h"
#include "system/SpecialFolders.h"

namespace cofrix::engine {
namespace {

// The report is made new in the desktop folder, held while it is written: an earlier report
// is removed first (a link of that name as the link itself), nothing is ever written through
// a link, and a desktop that is itself a link gets no report. A desktop that cannot be found
// leaves the report at the root of the current drive.
void WriteReportFile(platform::FileSystem& files, const std::wstring& desktop,
                     const std::string& bytes) {
  const platform::FolderHold hold = files.HoldFolder(desktop.empty() ? L"\\" : desktop);
  if (!hold.held) return;
  const std::wstring report = desktop + L"\\RelatLog.txt";
  const auto attributes = files.GetAttributes(report);
  if (attributes && !(*attributes & platform::attr::kDirectory)) files.RemoveFile(report);
  files.WriteNewFile(report, bytes);
}

}  // namespace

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
  WriteReportFile(platform.files, desktop, platform::WideToAnsi(text));
}

}  // namespace cofrix::engine
