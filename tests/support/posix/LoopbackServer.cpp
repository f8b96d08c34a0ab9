#include "update/posix/LoopbackServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace cofrix::test {
namespace {

void SendAll(int connection, const std::string& bytes) {
  for (size_t sent = 0; sent < bytes.size();) {
    const ssize_t result = send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (result <= 0) return;
    sent += static_cast<size_t>(result);
  }
}

std::string ReadHead(int connection) {
  std::string head;
  char buffer[1024];
  while (head.find("\r\n\r\n") == std::string::npos) {
    const ssize_t received = recv(connection, buffer, sizeof buffer, 0);
    if (received <= 0) break;
    head.append(buffer, static_cast<size_t>(received));
  }
  return head;
}

}  // namespace

LoopbackServer::LoopbackServer() {
  listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int pipeEnds[2] = {-1, -1};
  if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, 8) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      pipe2(pipeEnds, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "the loopback server could not start";
    return;
  }
  port = ntohs(address.sin_port);
  wakeRead = pipeEnds[0];
  wakeWrite = pipeEnds[1];
  worker = std::thread([this] { Run(); });
}

LoopbackServer::~LoopbackServer() {
  if (worker.joinable()) {
    const char stop = 's';
    (void)!write(wakeWrite, &stop, 1);
    worker.join();
  }
  for (int connection : heldConnections) close(connection);
  for (int fd : {listener, wakeRead, wakeWrite}) {
    if (fd >= 0) close(fd);
  }
}

void LoopbackServer::Serve(const std::string& path, const Reply& reply) {
  std::lock_guard guard(lock);
  replies[path] = reply;
}

std::wstring LoopbackServer::Url(const std::string& path) const {
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + path;
  return std::wstring(url.begin(), url.end());
}

std::vector<std::string> LoopbackServer::Requests() const {
  std::lock_guard guard(lock);
  return requests;
}

void LoopbackServer::Run() {
  for (;;) {
    pollfd watched[2] = {{listener, POLLIN, 0}, {wakeRead, POLLIN, 0}};
    if (poll(watched, 2, -1) < 0) return;
    if (watched[1].revents != 0) return;
    const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection >= 0) Answer(connection);
  }
}

void LoopbackServer::Answer(int connection) {
  const std::string head = ReadHead(connection);
  const size_t pathStart = head.find(' ') + 1;
  const std::string path = head.substr(pathStart, head.find(' ', pathStart) - pathStart);
  Reply reply;
  {
    std::lock_guard guard(lock);
    requests.push_back(head);
    const auto found = replies.find(path);
    if (found == replies.end()) {
      reply.status = "404 Not Found";
      reply.body = "<html>not found</html>";
    } else {
      reply = found->second;
    }
  }
  if (reply.silent) {
    heldConnections.push_back(connection);
    return;
  }
  std::string answer = "HTTP/1.1 " + reply.status + "\r\nConnection: close\r\n";
  if (reply.announceSize) {
    answer += "Content-Length: " + std::to_string(reply.contentLength.value_or(reply.body.size())) +
              "\r\n";
  }
  answer += "\r\n" + reply.body.substr(0, reply.sendBytes.value_or(reply.body.size()));
  SendAll(connection, answer);
  close(connection);
}

}  // namespace cofrix::test
