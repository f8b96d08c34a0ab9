#pragma once
// A small HTTP server on 127.0.0.1 that a test starts and scripts: each path gets a reply
// that may announce a size, send only part of its body, or say nothing at all.
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace cofrix::test {

struct Reply {
  std::string status = "200 OK";
  std::string body;
  // Announced size; the body's own size unless set. No header at all when announceSize is
  // false: the end of the connection ends the body.
  std::optional<size_t> contentLength;
  bool announceSize = true;
  // How much of the body is sent before the connection closes; all of it unless set.
  std::optional<size_t> sendBytes;
  // Accepts the request and never answers while the server runs.
  bool silent = false;
};

inline Reply Ok(std::string body) {
  Reply reply;
  reply.body = std::move(body);
  return reply;
}
inline Reply WithStatus(std::string status, std::string body) {
  Reply reply = Ok(std::move(body));
  reply.status = std::move(status);
  return reply;
}
inline Reply Unsized(std::string body) {
  Reply reply = Ok(std::move(body));
  reply.announceSize = false;
  return reply;
}
inline Reply Partial(std::string body, size_t sendBytes) {
  Reply reply = Ok(std::move(body));
  reply.sendBytes = sendBytes;
  return reply;
}
inline Reply Silent() {
  Reply reply;
  reply.silent = true;
  return reply;
}

class LoopbackServer {
 public:
  LoopbackServer();
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  void Serve(const std::string& path, const Reply& reply);
  std::wstring Url(const std::string& path) const;
  // The head of every request received so far, in order.
  std::vector<std::string> Requests() const;
  // Ends the connections of silent replies, as a server that gives up would.
  void CloseHeldConnections();

 private:
  // The sockets, which each system holds in its own way.
  struct Sockets;

  void Run();
  // What the server sends for a request head; nothing for a silent reply.
  std::optional<std::string> AnswerTo(const std::string& head);

  std::unique_ptr<Sockets> sockets;
  int port = 0;
  mutable std::mutex lock;
  std::map<std::string, Reply> replies;
  std::vector<std::string> requests;
  std::thread worker;
};

}  // namespace cofrix::test
