#include "update/Downloader.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/Text.h"

namespace cofrix::update {
namespace {

constexpr wchar_t kShellFolders[] =
    L"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr wchar_t kAllUsersDocuments[] = L"C:\\Documents and Settings\\All Users\\Documentos";
constexpr wchar_t kTextTarget[] = L"temp01.dat";
// Each pass waits this long at most for the network, then runs the window events: short
// enough for a 20 ms timer to keep its pace, long enough not to spin the processor.
constexpr int kPollMilliseconds = 10;

std::wstring WithBackslash(std::wstring path) {
  if (!path.ends_with(L'\\')) path += L'\\';
  return path;
}

std::wstring FolderOf(const std::wstring& path) {
  const size_t slash = path.find_last_of(L'\\');
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// Moves a finished file over its destination; false, with the file deleted, when the
// destination could not be made this file. An existing destination is set aside first and
// restored when the move fails, so it is never lost for nothing.
bool ReplaceFile(platform::FileSystem& files, const std::wstring& from, const std::wstring& to) {
  if (files.Move(from, to) == platform::error::kSuccess) return true;
  if (files.Exists(to)) {
    for (int attempt = 1; attempt < 100; ++attempt) {
      const std::wstring aside = to + L".old" + std::to_wstring(attempt);
      const uint32_t setAside = files.Move(to, aside);
      if (setAside == platform::error::kSuccess) {
        if (files.Move(from, to) == platform::error::kSuccess) {
          files.RemoveFile(aside);
          return true;
        }
        files.Move(aside, to);
        break;
      }
      if (setAside != platform::error::kAlreadyExists && setAside != platform::error::kFileExists) {
        break;
      }
    }
  }
  files.RemoveFile(from);
  return false;
}

std::vector<std::wstring> SplitLines(std::wstring_view text) {
  std::vector<std::wstring> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of(L"\r\n", start);
    if (end == std::wstring_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + (text.substr(end, 2) == L"\r\n" ? 2 : 1);
  }
  return lines;
}

}  // namespace

DL::DL(const DownloaderContext& ports) : context(ports) {}

void DL::CancelDownload(const std::wstring& sID) {
  context.http.Cancel(sID);
  pendingReads.erase(sID);
  readStatus = read_status::kCancelled;
}

std::wstring DL::Meusdoc() {
  std::wstring folder = ShellFolder(L"Personal");
  if (!IsFolder(folder)) folder = IsFolder(kAllUsersDocuments) ? kAllUsersDocuments : L"C:\\";
  return WithBackslash(folder);
}

std::wstring DL::PastaTemp() {
  std::wstring folder = context.system.Environment(L"TEMP");
  if (!IsFolder(folder)) folder = ShellFolder(L"Cache");
  return WithBackslash(folder);
}

std::wstring DL::GetConteudo(const std::wstring& sWWWFile, const std::wstring& sID,
                             int32_t TimeOut) {
  if (running) return {};
  std::unique_ptr<platform::PrivateFolder> folder = context.work.CreateWorkFolder();
  if (!folder) return {};
  const std::wstring folderPath = folder->path();
  const std::wstring target = folderPath + L"\\" + kTextTarget;
  RunRead(sWWWFile, target, sID, TimeOut, nullptr);
  std::wstring text = timedOutMark ? std::wstring() : ReadTextFile(target);
  context.files.RemoveFile(target);
  folder.reset();
  context.files.RemoveFolder(folderPath);
  return text;
}

int16_t DL::Download(const std::wstring& sWWWFile, const std::wstring& sDestination,
                     ProgressValue& objprogress, const std::wstring& sID, int32_t TimeOut) {
  return RunRead(sWWWFile, sDestination, sID, TimeOut, &objprogress);
}

int16_t DL::RunRead(const std::wstring& url, const std::wstring& destination,
                    const std::wstring& id, int32_t timeOut, ProgressValue* progress) {
  // One read at a time: a request made from the events of a running one (a second click)
  // is refused without touching the running read's state.
  if (running) return read_status::kFailed;
  // Every request starts afresh: an earlier time-out or percentage says nothing about it.
  timedOutMark = false;
  downloadPercent = 0;
  timeOutSeconds = timeOut;
  const bool added = pendingReads.emplace(id, destination).second;
  if (!context.http.Start(url, FolderOf(destination), id, *this)) {
    if (added) pendingReads.erase(id);
    return readStatus = read_status::kFailed;
  }
  running = true;
  lastActivity = context.clock.Seconds();
  readStatus = read_status::kRunning;
  for (;;) {
    if (readStatus != read_status::kRunning) break;
    if (progress) progress->SetValue(downloadPercent);
    if (context.clock.Seconds() > lastActivity + timeOutSeconds) {
      timedOutMark = true;
      context.http.Cancel(id);
      pendingReads.erase(id);
      running = false;
      return read_status::kFailed;
    }
    context.http.Poll(kPollMilliseconds);
    context.events.ProcessPendingEvents();
  }
  running = false;
  return readStatus;
}

void DL::OnProgress(uint64_t bytesRead, uint64_t bytesExpected, const std::wstring&) {
  if (timedOutMark) return;
  if (bytesRead != 0 && bytesExpected != 0) {
    // Halves go to the even neighbour under the default rounding mode.
    downloadPercent = static_cast<int>(
        std::nearbyint(100.0 / (static_cast<double>(bytesExpected) / static_cast<double>(bytesRead))));
  }
  lastActivity = context.clock.Seconds();
}

void DL::OnCompleted(const std::wstring& file, uint64_t, bool succeeded, const std::wstring& id) {
  const auto pending = pendingReads.find(id);
  if (timedOutMark || pending == pendingReads.end()) {
    context.files.RemoveFile(file);
    return;
  }
  // A destination that could not be replaced holds something else: never a success.
  bool placed = false;
  if (succeeded) {
    placed = ReplaceFile(context.files, file, pending->second);
  } else {
    context.files.RemoveFile(file);
  }
  pendingReads.erase(pending);
  readStatus = placed && downloadPercent >= 100 ? read_status::kComplete : read_status::kFailed;
}

bool DL::IsFolder(const std::wstring& path) {
  if (path.empty()) return false;
  const auto attributes = context.files.GetAttributes(path);
  return attributes && (*attributes & platform::attr::kDirectory) != 0;
}

std::wstring DL::ShellFolder(const std::wstring& name) {
  return context.registry.ReadString(kShellFolders, name, L"", false, false);
}

std::wstring DL::ReadTextFile(const std::wstring& path) {
  if (!context.files.Exists(path)) return {};
  const std::optional<std::string> bytes = context.files.ReadAll(path);
  context.files.RemoveFile(path);
  if (!bytes) return {};
  std::wstring text;
  for (const std::wstring& line : SplitLines(platform::AnsiToWide(*bytes))) text += line + L"\r\n";
  return text;
}

}  // namespace cofrix::update
