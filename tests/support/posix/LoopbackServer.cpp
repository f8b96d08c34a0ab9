#include "support/LoopbackServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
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

struct LoopbackServer::Sockets {
  int listener = -1;
  int wakeRead = -1;
  int wakeWrite = -1;
  std::mutex heldLock;
  std::vector<int> held;

  ~Sockets() {
    for (int fd : held) close(fd);
    for (int fd : {listener, wakeRead, wakeWrite}) {
      if (fd >= 0) close(fd);
    }
  }
};

LoopbackServer::LoopbackServer() : sockets(std::make_unique<Sockets>()) {
  sockets->listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int pipeEnds[2] = {-1, -1};
  const int listener = sockets->listener;
  if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, 8) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      pipe2(pipeEnds, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "the loopback server could not start";
    return;
  }
  port = ntohs(address.sin_port);
  sockets->wakeRead = pipeEnds[0];
  sockets->wakeWrite = pipeEnds[1];
  worker = std::thread([this] { Run(); });
}

LoopbackServer::~LoopbackServer() {
  if (worker.joinable()) {
    const char stop = 's';
    (void)!write(sockets->wakeWrite, &stop, 1);
    worker.join();
  }
}

void LoopbackServer::CloseHeldConnections() {
  std::lock_guard guard(sockets->heldLock);
  for (int connection : sockets->held) close(connection);
  sockets->held.clear();
}

void LoopbackServer::Run() {
  for (;;) {
    pollfd watched[2] = {{sockets->listener, POLLIN, 0}, {sockets->wakeRead, POLLIN, 0}};
    if (poll(watched, 2, -1) < 0 || watched[1].revents != 0) return;
    const int connection = accept4(sockets->listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    // A client that connects and never sends its request cannot keep the server from stopping.
    const timeval limit{30, 0};
    setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    const std::optional<std::string> answer = AnswerTo(ReadHead(connection));
    if (!answer) {
      std::lock_guard guard(sockets->heldLock);
      sockets->held.push_back(connection);
      continue;
    }
    SendAll(connection, *answer);
    close(connection);
  }
}

}  // namespace cofrix::test
