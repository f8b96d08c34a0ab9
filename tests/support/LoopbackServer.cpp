#include "support/LoopbackServer.h"

namespace cofrix::test {

std::wstring LoopbackServer::Url(const std::string& path) const {
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + path;
  return std::wstring(url.begin(), url.end());
}

void LoopbackServer::Serve(const std::string& path, const Reply& reply) {
  std::lock_guard guard(lock);
  replies[path] = reply;
}

std::vector<std::string> LoopbackServer::Requests() const {
  std::lock_guard guard(lock);
  return requests;
}

std::optional<std::string> LoopbackServer::AnswerTo(const std::string& head) {
  const size_t pathStart = head.find(' ') + 1;
  const std::string path = head.substr(pathStart, head.find(' ', pathStart) - pathStart);
  Reply reply = WithStatus("404 Not Found", "<html>not found</html>");
  {
    std::lock_guard guard(lock);
    requests.push_back(head);
    const auto found = replies.find(path);
    if (found != replies.end()) reply = found->second;
  }
  if (reply.silent) return std::nullopt;
  std::string answer = "HTTP/1.1 " + reply.status + "\r\nConnection: close\r\n";
  if (reply.announceSize) {
    answer += "Content-Length: " + std::to_string(reply.contentLength.value_or(reply.body.size())) +
              "\r\n";
  }
  return answer + "\r\n" + reply.body.substr(0, reply.sendBytes.value_or(reply.body.size()));
}

}  // namespace cofrix::test
