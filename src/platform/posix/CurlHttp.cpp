// Reads over libcurl's multi interface, which runs any number of transfers on the calling
// thread and advances them only when asked: exactly the shape of the port.
#include <curl/curl.h>
#include <stdlib.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/Http.h"
#include "platform/Text.h"
#include "platform/posix/LazyLibrary.h"
#include "platform/posix/PathMapping.h"
#include "platform/posix/UniqueFd.h"

namespace cofrix::platform::posix {
namespace {

// Nothing when libcurl is missing; then no read starts, and every handle below was made
// by these functions.
struct CurlFunctions {
  decltype(&curl_global_init) globalInit = nullptr;
  decltype(&curl_easy_init) easyInit = nullptr;
  decltype(&curl_easy_cleanup) easyCleanup = nullptr;
  decltype(&curl_easy_setopt) easySetopt = nullptr;
  decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
  decltype(&curl_free) free = nullptr;
  decltype(&curl_multi_init) multiInit = nullptr;
  decltype(&curl_multi_cleanup) multiCleanup = nullptr;
  decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
  decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
  decltype(&curl_multi_perform) multiPerform = nullptr;
  decltype(&curl_multi_poll) multiPoll = nullptr;
  decltype(&curl_multi_info_read) multiInfoRead = nullptr;
  decltype(&curl_slist_append) slistAppend = nullptr;
  decltype(&curl_slist_free_all) slistFreeAll = nullptr;
  decltype(&curl_url_cleanup) urlCleanup = nullptr;
  decltype(&curl_url_set) urlSet = nullptr;
  decltype(&curl_url_get) urlGet = nullptr;
  decltype(&curl_url) url = nullptr;
};

std::optional<CurlFunctions> FindCurlFunctions() {
  void* library = CurlLibrary();
  CurlFunctions functions;
  if (!FindFunction(library, "curl_global_init", functions.globalInit) ||
      !FindFunction(library, "curl_easy_init", functions.easyInit) ||
      !FindFunction(library, "curl_easy_cleanup", functions.easyCleanup) ||
      !FindFunction(library, "curl_easy_setopt", functions.easySetopt) ||
      !FindFunction(library, "curl_easy_getinfo", functions.easyGetinfo) ||
      !FindFunction(library, "curl_free", functions.free) ||
      !FindFunction(library, "curl_multi_init", functions.multiInit) ||
      !FindFunction(library, "curl_multi_cleanup", functions.multiCleanup) ||
      !FindFunction(library, "curl_multi_add_handle", functions.multiAddHandle) ||
      !FindFunction(library, "curl_multi_remove_handle", functions.multiRemoveHandle) ||
      !FindFunction(library, "curl_multi_perform", functions.multiPerform) ||
      !FindFunction(library, "curl_multi_poll", functions.multiPoll) ||
      !FindFunction(library, "curl_multi_info_read", functions.multiInfoRead) ||
      !FindFunction(library, "curl_slist_append", functions.slistAppend) ||
      !FindFunction(library, "curl_slist_free_all", functions.slistFreeAll) ||
      !FindFunction(library, "curl_url_cleanup", functions.urlCleanup) ||
      !FindFunction(library, "curl_url_set", functions.urlSet) ||
      !FindFunction(library, "curl_url_get", functions.urlGet) ||
      !FindFunction(library, "curl_url", functions.url)) {
    return std::nullopt;
  }
  return functions;
}

const CurlFunctions* Curl() {
  static const std::optional<CurlFunctions> functions = FindCurlFunctions();
  return functions ? &*functions : nullptr;
}

struct EasyDeleter {
  void operator()(CURL* easy) const { Curl()->easyCleanup(easy); }
};
struct MultiDeleter {
  void operator()(CURLM* multi) const { Curl()->multiCleanup(multi); }
};
struct UrlDeleter {
  void operator()(CURLU* url) const { Curl()->urlCleanup(url); }
};
struct SlistDeleter {
  void operator()(curl_slist* list) const { Curl()->slistFreeAll(list); }
};
struct CurlText {
  char* text = nullptr;
  ~CurlText() { Curl()->free(text); }
};

using UniqueEasy = std::unique_ptr<CURL, EasyDeleter>;

void InitialiseCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { Curl()->globalInit(CURL_GLOBAL_DEFAULT); });
}

// The address is judged by the parser that will fetch it, so no differently read address
// can slip past: HTTPS anywhere, HTTP only to this machine.
bool IsPermittedUrl(const std::string& url) {
  std::unique_ptr<CURLU, UrlDeleter> parsed(Curl()->url());
  if (!parsed || Curl()->urlSet(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
    return false;
  }
  CurlText scheme;
  CurlText host;
  if (Curl()->urlGet(parsed.get(), CURLUPART_SCHEME, &scheme.text, 0) != CURLUE_OK ||
      Curl()->urlGet(parsed.get(), CURLUPART_HOST, &host.text, 0) != CURLUE_OK) {
    return false;
  }
  const std::string schemeName = scheme.text;
  const std::string hostName = host.text;
  if (schemeName == "https") return true;
  return schemeName == "http" &&
         (hostName == "127.0.0.1" || hostName == "[::1]" || hostName == "localhost");
}

class Transfer {
 public:
  Transfer(std::wstring id, std::string hostFile, UniqueFd file, HttpEvents& events)
      : id_(std::move(id)), hostFile_(std::move(hostFile)), file_(std::move(file)),
        events_(events) {}

  const std::wstring& id() const { return id_; }
  CURL* easy() const { return easy_.get(); }
  HttpEvents& events() const { return events_; }
  uint64_t bytesRead() const { return bytesRead_; }
  bool writeFailed() const { return writeFailed_; }
  const std::string& hostFile() const { return hostFile_; }

  bool Configure(const std::string& url) {
    easy_.reset(Curl()->easyInit());
    headers_.reset(Curl()->slistAppend(nullptr, "Cache-Control: no-cache"));
    if (!easy_ || !headers_) return false;
    headers_.reset(Curl()->slistAppend(headers_.release(), "Pragma: no-cache"));
    CURL* easy = easy_.get();
    return Curl()->easySetopt(easy, CURLOPT_URL, url.c_str()) == CURLE_OK &&
           Curl()->easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
           Curl()->easySetopt(easy, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
           Curl()->easySetopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https") == CURLE_OK &&
           Curl()->easySetopt(easy, CURLOPT_MAXREDIRS, 5L) == CURLE_OK &&
           Curl()->easySetopt(easy, CURLOPT_FAILONERROR, 1L) == CURLE_OK &&
           Curl()->easySetopt(easy, CURLOPT_HTTPHEADER, headers_.get()) == CURLE_OK &&
           Curl()->easySetopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
           Curl()->easySetopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write) == CURLE_OK &&
           Curl()->easySetopt(easy, CURLOPT_WRITEDATA, this) == CURLE_OK &&
           Curl()->easySetopt(easy, CURLOPT_PRIVATE, this) == CURLE_OK;
  }

  // The file is closed before anyone is told it is complete.
  void CloseFile() { file_.reset(); }

 private:
  static size_t Write(char* data, size_t size, size_t count, void* self) {
    return static_cast<Transfer*>(self)->Append(data, size * count);
  }

  size_t Append(const char* data, size_t length) {
    // Only a successful answer's body is the file; any other is read and dropped.
    long status = 0;
    Curl()->easyGetinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status >= 300) return length;
    for (size_t written = 0; written < length;) {
      const ssize_t result = write(file_.get(), data + written, length - written);
      if (result <= 0) {
        writeFailed_ = true;
        return 0;
      }
      written += static_cast<size_t>(result);
    }
    bytesRead_ += length;
    curl_off_t expected = -1;
    Curl()->easyGetinfo(easy_.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
    // Reported only when data came, so a silent server shows no activity.
    events_.OnProgress(bytesRead_, expected > 0 ? static_cast<uint64_t>(expected) : 0, id_);
    return length;
  }

  std::wstring id_;
  std::string hostFile_;
  UniqueFd file_;
  HttpEvents& events_;
  UniqueEasy easy_;
  std::unique_ptr<curl_slist, SlistDeleter> headers_;
  uint64_t bytesRead_ = 0;
  bool writeFailed_ = false;
};

class CurlDownloads final : public HttpDownloads {
 public:
  CurlDownloads() {
    if (Curl() == nullptr) return;
    InitialiseCurlOnce();
    multi_.reset(Curl()->multiInit());
  }
  ~CurlDownloads() override {
    while (!transfers_.empty()) Cancel(transfers_.begin()->first);
  }

  bool Start(const std::wstring& url, const std::wstring& folder, const std::wstring& id,
             HttpEvents& events) override {
    const std::string utf8Url = WideToUtf8(url);
    if (!multi_ || transfers_.contains(id) || !IsPermittedUrl(utf8Url)) return false;
    const std::optional<std::string> hostFolder = ToHostPath(folder);
    if (!hostFolder) return false;
    std::string hostFile = *hostFolder + "/cofrix-download-XXXXXX";
    UniqueFd file(mkstemp(hostFile.data()));
    if (!file) return false;
    auto transfer = std::make_unique<Transfer>(id, hostFile, std::move(file), events);
    if (!transfer->Configure(utf8Url) ||
        Curl()->multiAddHandle(multi_.get(), transfer->easy()) != CURLM_OK) {
      unlink(hostFile.c_str());
      return false;
    }
    transfers_.emplace(id, std::move(transfer));
    return true;
  }

  void Cancel(const std::wstring& id) override {
    auto found = transfers_.find(id);
    if (found == transfers_.end()) return;
    Curl()->multiRemoveHandle(multi_.get(), found->second->easy());
    found->second->CloseFile();
    unlink(found->second->hostFile().c_str());
    transfers_.erase(found);
  }

  void Poll(int maxWaitMilliseconds) override {
    if (transfers_.empty()) return;
    int running = 0;
    Curl()->multiPerform(multi_.get(), &running);
    if (running > 0 && !AnyFinished()) {
      Curl()->multiPoll(multi_.get(), nullptr, 0, maxWaitMilliseconds, nullptr);
      Curl()->multiPerform(multi_.get(), &running);
    }
    DeliverFinished();
  }

 private:
  struct Finished {
    std::unique_ptr<Transfer> transfer;
    CURLcode result;
  };

  bool AnyFinished() {
    int queued = 0;
    CURLMsg* message = Curl()->multiInfoRead(multi_.get(), &queued);
    if (!message) return false;
    pending_.push_back(*message);
    while ((message = Curl()->multiInfoRead(multi_.get(), &queued)) != nullptr) {
      pending_.push_back(*message);
    }
    return true;
  }

  // Every finished read leaves the table before its event goes out, so a receiver that
  // starts or cancels a read meanwhile finds a consistent table.
  void DeliverFinished() {
    AnyFinished();
    std::vector<Finished> finished;
    for (const CURLMsg& message : pending_) {
      if (message.msg != CURLMSG_DONE) continue;
      Transfer* transfer = nullptr;
      Curl()->easyGetinfo(message.easy_handle, CURLINFO_PRIVATE, &transfer);
      if (!transfer) continue;
      auto found = transfers_.find(transfer->id());
      if (found == transfers_.end() || found->second.get() != transfer) continue;
      Curl()->multiRemoveHandle(multi_.get(), transfer->easy());
      transfer->CloseFile();
      finished.push_back({std::move(found->second), message.data.result});
      transfers_.erase(found);
    }
    pending_.clear();
    for (const Finished& done : finished) {
      long status = 0;
      Curl()->easyGetinfo(done.transfer->easy(), CURLINFO_RESPONSE_CODE, &status);
      // A redirect that was not followed, or any other answer without content, is no file.
      const bool succeeded = done.result == CURLE_OK && !done.transfer->writeFailed() &&
                             status >= 200 && status < 300;
      done.transfer->events().OnCompleted(ToWindowsPath(done.transfer->hostFile()),
                                          done.transfer->bytesRead(), succeeded,
                                          done.transfer->id());
    }
  }

  std::unique_ptr<CURLM, MultiDeleter> multi_;
  std::map<std::wstring, std::unique_ptr<Transfer>> transfers_;
  std::vector<CURLMsg> pending_;
};

}  // namespace
}  // namespace cofrix::platform::posix

namespace cofrix::platform {

std::unique_ptr<HttpDownloads> CreateHttpDownloads() {
  return std::make_unique<posix::CurlDownloads>();
}

}  // namespace cofrix::platform
