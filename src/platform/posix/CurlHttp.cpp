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
#include "platform/posix/PathMapping.h"
#include "platform/posix/UniqueFd.h"

namespace cofrix::platform::posix {
namespace {

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct SlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct CurlText {
  char* text = nullptr;
  ~CurlText() { curl_free(text); }
};

using UniqueEasy = std::unique_ptr<CURL, EasyDeleter>;

void InitialiseCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The address is judged by the parser that will fetch it, so no differently read address
// can slip past: HTTPS anywhere, HTTP only to this machine.
bool IsPermittedUrl(const std::string& url) {
  std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
    return false;
  }
  CurlText scheme;
  CurlText host;
  if (curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme.text, 0) != CURLUE_OK ||
      curl_url_get(parsed.get(), CURLUPART_HOST, &host.text, 0) != CURLUE_OK) {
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
    easy_.reset(curl_easy_init());
    headers_.reset(curl_slist_append(nullptr, "Cache-Control: no-cache"));
    if (!easy_ || !headers_) return false;
    headers_.reset(curl_slist_append(headers_.release(), "Pragma: no-cache"));
    CURL* easy = easy_.get();
    return curl_easy_setopt(easy, CURLOPT_URL, url.c_str()) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https") == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers_.get()) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_WRITEDATA, this) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_PRIVATE, this) == CURLE_OK;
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
    curl_easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &status);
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
    curl_easy_getinfo(easy_.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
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
    InitialiseCurlOnce();
    multi_.reset(curl_multi_init());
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
        curl_multi_add_handle(multi_.get(), transfer->easy()) != CURLM_OK) {
      unlink(hostFile.c_str());
      return false;
    }
    transfers_.emplace(id, std::move(transfer));
    return true;
  }

  void Cancel(const std::wstring& id) override {
    auto found = transfers_.find(id);
    if (found == transfers_.end()) return;
    curl_multi_remove_handle(multi_.get(), found->second->easy());
    found->second->CloseFile();
    unlink(found->second->hostFile().c_str());
    transfers_.erase(found);
  }

  void Poll(int maxWaitMilliseconds) override {
    if (transfers_.empty()) return;
    int running = 0;
    curl_multi_perform(multi_.get(), &running);
    if (running > 0 && !AnyFinished()) {
      curl_multi_poll(multi_.get(), nullptr, 0, maxWaitMilliseconds, nullptr);
      curl_multi_perform(multi_.get(), &running);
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
    CURLMsg* message = curl_multi_info_read(multi_.get(), &queued);
    if (!message) return false;
    pending_.push_back(*message);
    while ((message = curl_multi_info_read(multi_.get(), &queued)) != nullptr) {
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
      curl_easy_getinfo(message.easy_handle, CURLINFO_PRIVATE, &transfer);
      if (!transfer) continue;
      auto found = transfers_.find(transfer->id());
      if (found == transfers_.end() || found->second.get() != transfer) continue;
      curl_multi_remove_handle(multi_.get(), transfer->easy());
      transfer->CloseFile();
      finished.push_back({std::move(found->second), message.data.result});
      transfers_.erase(found);
    }
    pending_.clear();
    for (const Finished& done : finished) {
      long status = 0;
      curl_easy_getinfo(done.transfer->easy(), CURLINFO_RESPONSE_CODE, &status);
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
