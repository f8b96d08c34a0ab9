// WinHTTP's blocking calls, each read on a thread of its own. The threads only queue what
// happened; Poll hands it over on the caller's thread, so the program still receives every
// event inside its own event loop, as it would from an asynchronous download.
#include <windows.h>
// After windows.h, which it needs.
#include <winhttp.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/Crypto.h"
#include "platform/Http.h"
#include "platform/win32/UniqueHandle.h"

namespace cofrix::platform::win32 {
namespace {

struct InternetTraits {
  using Handle = HINTERNET;
  static Handle Empty() { return nullptr; }
  static bool IsValid(Handle handle) { return handle != nullptr; }
  static void Close(Handle handle) { WinHttpCloseHandle(handle); }
};
using UniqueInternet = ScopedHandle<InternetTraits>;

constexpr int kMaxRedirects = 5;
constexpr wchar_t kNoCacheHeaders[] = L"Cache-Control: no-cache\r\nPragma: no-cache";

struct UrlParts {
  bool secure = false;
  std::wstring host;
  INTERNET_PORT port = 0;
  std::wstring pathAndQuery;
};

// The address as WinHTTP itself reads it, so no differently read address can slip past:
// HTTPS anywhere, HTTP only to this machine.
std::optional<UrlParts> PermittedUrl(const std::wstring& url) {
  URL_COMPONENTS components{};
  components.dwStructSize = sizeof components;
  components.dwSchemeLength = static_cast<DWORD>(-1);
  components.dwHostNameLength = static_cast<DWORD>(-1);
  components.dwUrlPathLength = static_cast<DWORD>(-1);
  components.dwExtraInfoLength = static_cast<DWORD>(-1);
  if (url.empty() || !WinHttpCrackUrl(url.c_str(), static_cast<DWORD>(url.size()), 0, &components)) {
    return std::nullopt;
  }
  UrlParts parts;
  parts.secure = components.nScheme == INTERNET_SCHEME_HTTPS;
  parts.host.assign(components.lpszHostName, components.dwHostNameLength);
  parts.port = components.nPort;
  parts.pathAndQuery.assign(components.lpszUrlPath, components.dwUrlPathLength);
  parts.pathAndQuery.append(components.lpszExtraInfo, components.dwExtraInfoLength);
  if (parts.pathAndQuery.empty()) parts.pathAndQuery = L"/";
  const bool loopback = parts.host == L"127.0.0.1" || parts.host == L"localhost" ||
                        parts.host == L"::1" || parts.host == L"[::1]";
  if (parts.secure || (components.nScheme == INTERNET_SCHEME_HTTP && loopback)) return parts;
  return std::nullopt;
}

struct Event {
  uint64_t serial = 0;
  bool completes = false;
  uint64_t bytesRead = 0;
  uint64_t bytesExpected = 0;
  bool succeeded = false;
};

// What the caller's thread and a read's thread share: the events, and the request handle
// that a cancel closes to break off a blocking call.
class Shared {
 public:
  void Push(const Event& event) {
    {
      std::lock_guard guard(lock);
      events.push_back(event);
    }
    ready.notify_one();
  }
  std::deque<Event> Take(int maxWaitMilliseconds) {
    std::unique_lock guard(lock);
    ready.wait_for(guard, std::chrono::milliseconds(maxWaitMilliseconds),
                   [this] { return !events.empty(); });
    return std::exchange(events, {});
  }
  // False when the read was cancelled before the request could be registered.
  bool SetRequest(uint64_t serial, HINTERNET request) {
    std::lock_guard guard(lock);
    if (cancelled.contains(serial)) return false;
    requests[serial] = request;
    return true;
  }
  void CloseRequest(uint64_t serial) {
    std::lock_guard guard(lock);
    const auto found = requests.find(serial);
    if (found == requests.end()) return;
    WinHttpCloseHandle(found->second);
    requests.erase(found);
  }
  void Cancel(uint64_t serial) {
    std::lock_guard guard(lock);
    cancelled.insert(serial);
    const auto found = requests.find(serial);
    if (found == requests.end()) return;
    WinHttpCloseHandle(found->second);
    requests.erase(found);
  }
  bool IsCancelled(uint64_t serial) {
    std::lock_guard guard(lock);
    return cancelled.contains(serial);
  }

 private:
  std::mutex lock;
  std::condition_variable ready;
  std::deque<Event> events;
  std::map<uint64_t, HINTERNET> requests;
  std::set<uint64_t> cancelled;
};

std::optional<DWORD> NumberHeader(HINTERNET request, DWORD query) {
  DWORD value = 0;
  DWORD size = sizeof value;
  if (!WinHttpQueryHeaders(request, query | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX,
                           &value, &size, WINHTTP_NO_HEADER_INDEX)) {
    return std::nullopt;
  }
  return value;
}

std::wstring TextHeader(HINTERNET request, DWORD query) {
  DWORD size = 0;
  WinHttpQueryHeaders(request, query, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER, &size,
                      WINHTTP_NO_HEADER_INDEX);
  if (size == 0) return {};
  std::wstring text(size / sizeof(wchar_t), L'\0');
  if (!WinHttpQueryHeaders(request, query, WINHTTP_HEADER_NAME_BY_INDEX, text.data(), &size,
                           WINHTTP_NO_HEADER_INDEX)) {
    return {};
  }
  text.resize(size / sizeof(wchar_t));
  return text;
}

class Read {
 public:
  Read(Shared& state, uint64_t number, HANDLE target) : shared(state), serial(number), file(target) {}

  uint64_t BytesRead() const { return bytesRead; }

  // Follows redirects to HTTPS addresses only; true when every announced byte was written.
  bool Fetch(UrlParts url) {
    UniqueInternet session(WinHttpOpen(L"Cofrix", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                       WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session) return false;
    for (int redirect = 0; redirect <= kMaxRedirects; ++redirect) {
      UniqueInternet connection(WinHttpConnect(session.get(), url.host.c_str(), url.port, 0));
      if (!connection) return false;
      HINTERNET request = WinHttpOpenRequest(
          connection.get(), L"GET", url.pathAndQuery.c_str(), nullptr, WINHTTP_NO_REFERER,
          WINHTTP_DEFAULT_ACCEPT_TYPES, (url.secure ? WINHTTP_FLAG_SECURE : 0) | WINHTTP_FLAG_REFRESH);
      if (!request) return false;
      if (!shared.SetRequest(serial, request)) {
        WinHttpCloseHandle(request);
        return false;
      }
      std::optional<std::wstring> location;
      const bool done = Exchange(request, location);
      shared.CloseRequest(serial);
      if (!location) return done;
      const std::optional<UrlParts> next = PermittedUrl(*location);
      if (!next || !next->secure) return false;
      url = *next;
    }
    return false;
  }

 private:
  bool Exchange(HINTERNET request, std::optional<std::wstring>& location) {
    DWORD noRedirects = WINHTTP_DISABLE_REDIRECTS;
    WinHttpSetOption(request, WINHTTP_OPTION_DISABLE_FEATURE, &noRedirects, sizeof noRedirects);
    if (!WinHttpSendRequest(request, kNoCacheHeaders, static_cast<DWORD>(-1),
                            WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
        !WinHttpReceiveResponse(request, nullptr)) {
      return false;
    }
    const DWORD status = NumberHeader(request, WINHTTP_QUERY_STATUS_CODE).value_or(0);
    if (status >= 300 && status < 400) {
      location = TextHeader(request, WINHTTP_QUERY_LOCATION);
      return false;
    }
    if (status < 200 || status >= 300) return false;
    const uint64_t expected = NumberHeader(request, WINHTTP_QUERY_CONTENT_LENGTH).value_or(0);
    std::vector<char> buffer(64 * 1024);
    bytesRead = 0;
    for (;;) {
      DWORD got = 0;
      if (!WinHttpReadData(request, buffer.data(), static_cast<DWORD>(buffer.size()), &got)) {
        return false;
      }
      if (got == 0) break;
      DWORD written = 0;
      if (!WriteFile(file, buffer.data(), got, &written, nullptr) || written != got) return false;
      bytesRead += got;
      shared.Push({serial, false, bytesRead, expected, false});
    }
    return expected == 0 || bytesRead == expected;
  }

  Shared& shared;
  uint64_t serial;
  HANDLE file;
  uint64_t bytesRead = 0;
};

// A new file of a random name in the folder, made and opened in one step (CREATE_NEW, which
// also refuses a link or anything else planted at the name) and written only through this
// handle, which lets nobody else write, rename or delete it until the read lets it go.
std::optional<std::pair<std::wstring, UniqueHandle>> CreateReadFile(const std::wstring& folder) {
  const std::wstring parent =
      folder.ends_with(L'\\') ? folder.substr(0, folder.size() - 1) : folder;
  // A random name is taken only by chance, or by someone who tries to block the download: a
  // few tries are enough for the one and give up on the other.
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::array<uint8_t, 6> random{};
    if (!RandomBytes(random)) return std::nullopt;
    std::wstring name = parent + L"\\cfx";
    for (uint8_t byte : random) {
      name += L"0123456789abcdef"[byte >> 4];
      name += L"0123456789abcdef"[byte & 0xF];
    }
    name += L".tmp";
    UniqueHandle file(CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file) return std::pair{std::move(name), std::move(file)};
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return std::nullopt;
  }
  return std::nullopt;
}

class WinHttpDownloads final : public HttpDownloads {
 public:
  // A read that ended just before it was cancelled left its file behind for an event nobody
  // will take: once every thread is done, no cancelled read's file stays.
  ~WinHttpDownloads() override {
    while (!reads.empty()) Cancel(reads.begin()->first);
    for (Cancelled& read : cancelled) {
      read.worker.join();
      DeleteFileW(read.file.c_str());
    }
  }

  bool Start(const std::wstring& url, const std::wstring& folder, const std::wstring& id,
             HttpEvents& events) override {
    const std::optional<UrlParts> parts = PermittedUrl(url);
    if (!parts || reads.contains(id)) return false;
    auto created = CreateReadFile(folder);
    if (!created) return false;
    auto& [name, file] = *created;
    const uint64_t serial = ++lastSerial;
    auto worker = std::thread(
        [shared = shared, serial, parts = *parts, path = name,
         file = std::make_shared<UniqueHandle>(std::move(file))]() mutable {
          Read read(*shared, serial, file->get());
          const bool succeeded = read.Fetch(parts);
          file->reset();
          if (shared->IsCancelled(serial)) {
            DeleteFileW(path.c_str());
            return;
          }
          shared->Push({serial, true, read.BytesRead(), 0, succeeded});
        });
    reads.emplace(id, Running{serial, name, &events, std::move(worker)});
    return true;
  }

  void Cancel(const std::wstring& id) override {
    const auto found = reads.find(id);
    if (found == reads.end()) return;
    // Closing the request ends the thread's call on Windows, but not under every emulation
    // of it; the thread deletes its file once its call returns.
    shared->Cancel(found->second.serial);
    cancelled.push_back({std::move(found->second.worker), found->second.file});
    reads.erase(found);
  }

  void Poll(int maxWaitMilliseconds) override {
    if (reads.empty()) return;
    for (const Event& event : shared->Take(maxWaitMilliseconds)) Deliver(event);
  }

 private:
  struct Running {
    uint64_t serial;
    std::wstring file;
    HttpEvents* events;
    std::thread worker;
  };
  struct Cancelled {
    std::thread worker;
    std::wstring file;
  };

  void Deliver(const Event& event) {
    auto found = reads.begin();
    while (found != reads.end() && found->second.serial != event.serial) ++found;
    if (found == reads.end()) return;
    if (!event.completes) {
      found->second.events->OnProgress(event.bytesRead, event.bytesExpected, found->first);
      return;
    }
    // The read leaves the table before its event goes out, so the receiver may start another.
    const std::wstring id = found->first;
    Running finished = std::move(found->second);
    reads.erase(found);
    finished.worker.join();
    finished.events->OnCompleted(finished.file, event.bytesRead, event.succeeded, id);
  }

  std::shared_ptr<Shared> shared = std::make_shared<Shared>();
  std::map<std::wstring, Running> reads;
  std::vector<Cancelled> cancelled;
  uint64_t lastSerial = 0;
};

}  // namespace
}  // namespace cofrix::platform::win32

namespace cofrix::platform {

std::unique_ptr<HttpDownloads> CreateHttpDownloads() {
  return std::make_unique<win32::WinHttpDownloads>();
}

}  // namespace cofrix::platform
