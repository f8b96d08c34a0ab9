#pragma once
// Downloads over HTTP in the background of the one thread: each read lands in a new file
// of a folder the caller names, reports its progress and its end to the caller's events,
// and is advanced only by Poll, which the caller runs from its event loop. Reads never come
// from a cache. Only HTTPS is fetched, and plain HTTP only from this machine's loopback
// address; redirects lead to HTTPS only.
#include <cstdint>
#include <memory>
#include <string>

namespace cofrix::platform {

class HttpEvents {
 public:
  virtual ~HttpEvents() = default;
  // Data arrived: bytes read so far and bytes the server announced (0 when it did not).
  virtual void OnProgress(uint64_t bytesRead, uint64_t bytesExpected, const std::wstring& id) = 0;
  // The read ended. succeeded is false when it broke off, the server answered with an error
  // status or the file could not be written. The file (a Windows path) is the receiver's
  // to move or delete.
  virtual void OnCompleted(const std::wstring& file, uint64_t bytesRead, bool succeeded,
                           const std::wstring& id) = 0;
};

class HttpDownloads {
 public:
  virtual ~HttpDownloads() = default;
  // Starts reading url into a new file in folder. False, with no event to follow, when the
  // address is refused, the id is already running or the file cannot be made.
  virtual bool Start(const std::wstring& url, const std::wstring& folder, const std::wstring& id,
                     HttpEvents& events) = 0;
  // Stops the read with that id; no event follows. Its file is deleted as soon as the read
  // lets go of it: at once on Linux, on Windows when its pending network call returns, and
  // at the latest when this object goes, which waits for that.
  virtual void Cancel(const std::wstring& id) = 0;
  // Advances the running reads and delivers their events, waiting at most maxWaitMilliseconds
  // for the network when nothing is ready; returns at once when no read runs.
  virtual void Poll(int maxWaitMilliseconds) = 0;
};

std::unique_ptr<HttpDownloads> CreateHttpDownloads();

}  // namespace cofrix::platform
