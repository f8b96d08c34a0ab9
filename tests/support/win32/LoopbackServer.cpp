#include "support/LoopbackServer.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <gtest/gtest.h>

namespace cofrix::test {
namespace {

void SendAll(SOCKET connection, const std::string& bytes) {
  for (size_t sent = 0; sent < bytes.size();) {
    const int result = send(connection, bytes.data() + sent, static_cast<int>(bytes.size() - sent), 0);
    if (result <= 0) return;
    sent += static_cast<size_t>(result);
  }
}

std::string ReadHead(SOCKET connection) {
  std::string head;
  char buffer[1024];
  while (head.find("\r\n\r\n") == std::string::npos) {
    const int received = recv(connection, buffer, sizeof buffer, 0);
    if (received <= 0) break;
    head.append(buffer, static_cast<size_t>(received));
  }
  return head;
}

}  // namespace

// Closing the listening socket is what ends the server's accept.
struct LoopbackServer::Sockets {
  bool started = false;
  SOCKET listener = INVALID_SOCKET;
  std::mutex heldLock;
  std::vector<SOCKET> held;

  void CloseListener() {
    if (listener != INVALID_SOCKET) closesocket(listener);
    listener = INVALID_SOCKET;
  }
  ~Sockets() {
    for (SOCKET connection : held) closesocket(connection);
    CloseListener();
    if (started) WSACleanup();
  }
};

LoopbackServer::LoopbackServer() : sockets(std::make_unique<Sockets>()) {
  WSADATA data;
  sockets->started = WSAStartup(MAKEWORD(2, 2), &data) == 0;
  sockets->listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof address;
  const SOCKET listener = sockets->listener;
  if (listener == INVALID_SOCKET ||
      bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, 8) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ADD_FAILURE() << "the loopback server could not start";
    return;
  }
  port = ntohs(address.sin_port);
  worker = std::thread([this] { Run(); });
}

LoopbackServer::~LoopbackServer() {
  if (worker.joinable()) {
    sockets->CloseListener();
    worker.join();
  }
}

void LoopbackServer::CloseHeldConnections() {
  std::lock_guard guard(sockets->heldLock);
  for (SOCKET connection : sockets->held) closesocket(connection);
  sockets->held.clear();
}

void LoopbackServer::Run() {
  for (;;) {
    const SOCKET connection = accept(sockets->listener, nullptr, nullptr);
    if (connection == INVALID_SOCKET) return;
    const std::optional<std::string> answer = AnswerTo(ReadHead(connection));
    if (!answer) {
      std::lock_guard guard(sockets->heldLock);
      sockets->held.push_back(connection);
      continue;
    }
    SendAll(connection, *answer);
    shutdown(connection, SD_SEND);
    closesocket(connection);
  }
}

}  // namespace cofrix::test
