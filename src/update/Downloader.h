#pragma once
// The downloader control DL: one read at a time, as text (GetConteudo) or as a file while
// a progress bar is fed (Download). The caller is held in the operation, which runs the
// window events in every pass, until the read ends or no data has come for the time-out.
#include <cstdint>
#include <map>
#include <string>

#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Http.h"
#include "platform/SystemInfo.h"
#include "platform/WorkFolders.h"
#include "system/RegistryAccess.h"

namespace cofrix::update {

// Anything with a numeric Value a download can show, such as a progress bar.
class ProgressValue {
 public:
  virtual ~ProgressValue() = default;
  virtual void SetValue(int value) = 0;
};

struct DownloaderContext {
  platform::HttpDownloads& http;
  platform::FileSystem& files;
  platform::SystemInfo& system;
  system::clsRegistryAccess& registry;
  platform::Clock& clock;
  platform::EventPump& events;
  // Where the program's own files go: the answer of GetConteudo, the installer's download.
  platform::WorkFolders& work;
};

namespace read_status {
constexpr int16_t kRunning = 0;
constexpr int16_t kComplete = 1;
constexpr int16_t kCancelled = 2;
constexpr int16_t kFailed = 3;
}  // namespace read_status

class DL final : public platform::HttpEvents {
 public:
  explicit DL(const DownloaderContext& context);
  DL(const DL&) = delete;
  DL& operator=(const DL&) = delete;

  void CancelDownload(const std::wstring& sID = L"Id");
  // The user's documents folder, ending in a backslash.
  std::wstring Meusdoc();
  // The temporary folder, ending in a backslash.
  std::wstring PastaTemp();
  // The body, each line followed by CR LF; empty when nothing came in time, or at once when
  // the control is busy with another read or no work folder can be made. It is read into
  // "temp01.dat" in a work folder of its own, never in TEMP, where another program (on
  // Linux, another user) could put an answer of its choosing.
  std::wstring GetConteudo(const std::wstring& sWWWFile, const std::wstring& sID = L"Id",
                           int32_t TimeOut = 8);
  // A read_status: complete only when every announced byte arrived and the file is at
  // sDestination. An existing file there is replaced only by a read that ended without
  // error; one that cannot be replaced makes the read fail.
  int16_t Download(const std::wstring& sWWWFile, const std::wstring& sDestination,
                   ProgressValue& objprogress, const std::wstring& sID = L"Id",
                   int32_t TimeOut = 8);

  int16_t ReadStatus() const { return readStatus; }
  bool TimedOutMark() const { return timedOutMark; }
  int DownloadPercent() const { return downloadPercent; }
  bool HasPendingRead(const std::wstring& sID) const { return pendingReads.contains(sID); }

 private:
  void OnProgress(uint64_t bytesRead, uint64_t bytesExpected, const std::wstring& id) override;
  void OnCompleted(const std::wstring& file, uint64_t bytesRead, bool succeeded,
                   const std::wstring& id) override;

  int16_t RunRead(const std::wstring& url, const std::wstring& destination,
                  const std::wstring& id, int32_t timeOut, ProgressValue* progress);
  bool IsFolder(const std::wstring& path);
  std::wstring ShellFolder(const std::wstring& name);
  std::wstring ReadTextFile(const std::wstring& path);

  DownloaderContext context;
  std::map<std::wstring, std::wstring> pendingReads;
  bool timedOutMark = false;
  int downloadPercent = 0;
  double lastActivity = 0;
  int32_t timeOutSeconds = 0;
  int16_t readStatus = read_status::kRunning;
  bool running = false;
};

}  // namespace cofrix::update
