// The places of the request loop over real loopback connections: a
// connection given out holds its place until it is served, the connection
// read longest gives its place when every place is taken, and the pool's
// wait for no connection served asks the loop's one count.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sockets.h"
#include "platform/testing/server_support.h"
#include "programs/localweb/connection_pool.h"
#include "programs/localweb/request_loop.h"

namespace {

// Long enough for any machine, however busy: a wait that ends here has
// found a fault, and the test fails instead of hanging.
constexpr int kFaultMs = 60000;

void NoNotice() {}
bool AdmitAll(Socket, uint32_t) { return true; }
// A request has come with its blank line.
bool EndsInBlankLine(const std::string& bytes) { return bytes.find("\r\n\r\n") != std::string::npos; }

constexpr RequestLoopHandlers kHandlers = {NoNotice, AdmitAll, EndsInBlankLine};

// True when the server closed the connection without sending a byte.
bool ClosedUnanswered(int client) {
  pollfd wait{client, POLLIN, 0};
  char byte;
  return poll(&wait, 1, kFaultMs) == 1 && recv(client, &byte, 1, 0) == 0;
}

class RequestLoopPlaces : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SocketsStartup());
    listener = OpenListeningSocket();
    ASSERT_NE(listener, kInvalidSocket);
    // Another test may take a free port first: try a few.
    for (int attempt = 0; attempt < 20 && !bound; ++attempt) {
      port = FreeLoopbackPort();
      bound = BindSocket(listener, port, true);
    }
    ASSERT_TRUE(bound);
    ASSERT_TRUE(ListenSocket(listener, 16));
  }

  void TearDown() override {
    for (Socket socket : given) CloseConnection(socket);
    for (int client : clients) close(client);
    CloseSocket(listener);
    SocketsCleanup();
  }

  // A client that has sent `bytes`.
  int Client(const std::string& bytes) {
    int client = ConnectLoopback(port);
    EXPECT_GE(client, 0);
    EXPECT_EQ(send(client, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    clients.push_back(client);
    return client;
  }

  // The bytes of the next request the loop gives out, its connection kept
  // in `given`; "" when the loop gives none (it is stopped after kFaultMs).
  std::string Next(RequestLoop* loop) {
    ArrivedRequest request;
    int error = 0;
    auto next = std::async(std::launch::async, [&] { return loop->Next(&request, &error); });
    if (next.wait_for(std::chrono::milliseconds(kFaultMs)) != std::future_status::ready) StopAccepting();
    if (!next.get()) return "";
    given.push_back(request.socket);
    return request.reader.Received();
  }

  // A connection given out has been served: the count that is left.
  int Served(RequestLoop* loop, Socket socket) {
    CloseConnection(socket);
    std::erase(given, socket);
    return loop->Served();
  }

  Socket listener = kInvalidSocket;
  int port = 0;
  bool bound = false;
  std::vector<int> clients;
  std::vector<Socket> given;
};

const std::string kA = "GET /a HTTP/1.0\r\n\r\n";
const std::string kC = "GET /c HTTP/1.0\r\n\r\n";
const std::string kD = "GET /d HTTP/1.0\r\n\r\n";

// Two places. A connection being served holds one, so the next connection
// takes the place of the one being read; once served, the places are free
// again for the connections after them.
TEST_F(RequestLoopPlaces, ServedConnectionsHoldTheirPlacesUntilServed) {
  RequestLoop loop(listener, kHandlers, 2);
  Client(kA);
  ASSERT_EQ(Next(&loop), kA);
  EXPECT_EQ(loop.Serving(), 1);
  int slow = Client("GET /b HTTP/1.0\r\n");
  Client(kC);
  ASSERT_EQ(Next(&loop), kC);
  EXPECT_TRUE(ClosedUnanswered(slow));
  EXPECT_EQ(loop.Serving(), 2);
  // Served in the order given out.
  EXPECT_EQ(Served(&loop, given[0]), 1);
  EXPECT_EQ(Served(&loop, given[0]), 0);
  // Both places are free: two connections are read side by side, and
  // neither is dropped for the other.
  int waiting = Client("GET /e HTTP/1.0\r\n");
  Client(kD);
  ASSERT_EQ(Next(&loop), kD);
  EXPECT_EQ(send(waiting, "\r\n", 2, MSG_NOSIGNAL), 2);
  EXPECT_EQ(Next(&loop), "GET /e HTTP/1.0\r\n\r\n");
  EXPECT_EQ(loop.Serving(), 2);
}

// One place, held by a connection being served: the next client is given
// out once that one has been served.
TEST_F(RequestLoopPlaces, AServedPlaceIsGivenToTheNextClient) {
  RequestLoop loop(listener, kHandlers, 1);
  Client(kA);
  ASSERT_EQ(Next(&loop), kA);
  Socket first = given.back();
  given.pop_back();  // served below, while the loop gives out the next
  Client(kC);
  std::string next;
  std::thread loopThread([&] { next = Next(&loop); });
  CloseConnection(first);
  EXPECT_EQ(loop.Served(), 0);
  loopThread.join();
  EXPECT_EQ(next, kC);
  EXPECT_EQ(loop.Serving(), 1);
}

// The connection served by the pool, held until the test lets it go.
struct Gate {
  std::mutex mutex;
  std::condition_variable changed;
  bool serving = false;
  bool open = false;
} gate;

void ServeAtTheGate(Socket socket, RequestReader*) {
  std::unique_lock<std::mutex> lock(gate.mutex);
  gate.serving = true;
  gate.changed.notify_all();
  gate.changed.wait(lock, [] { return gate.open; });
  CloseConnection(socket);
}

// The pool is idle exactly when the loop counts no connection as served.
TEST_F(RequestLoopPlaces, PoolIsIdleWhenTheLoopServesNone) {
  // The pool's threads are never ended, as in the server: the pool and its
  // loop stay until the process ends.
  static RequestLoop* loop = new RequestLoop(listener, kHandlers, 4);
  static ConnectionPool* pool = new ConnectionPool(1, loop, ServeAtTheGate);
  EXPECT_TRUE(pool->WaitUntilIdle(0));
  pool->Start();
  int client = Client(kA);
  {
    std::unique_lock<std::mutex> lock(gate.mutex);
    ASSERT_TRUE(gate.changed.wait_for(lock, std::chrono::milliseconds(kFaultMs), [] { return gate.serving; }));
  }
  EXPECT_EQ(loop->Serving(), 1);
  EXPECT_FALSE(pool->WaitUntilIdle(0));
  {
    std::lock_guard<std::mutex> lock(gate.mutex);
    gate.open = true;
    gate.changed.notify_all();
  }
  EXPECT_TRUE(pool->WaitUntilIdle(kFaultMs));
  EXPECT_EQ(loop->Serving(), 0);
  EXPECT_TRUE(ClosedUnanswered(client));
  StopAccepting();
  int error = 0;
  EXPECT_TRUE(pool->WaitForEnd(kFaultMs, &error));
  EXPECT_EQ(error, kSocketInterrupted);
}

}  // namespace
