// Connection threads taking turns at the request loop.
#include "programs/localweb/connection_pool.h"

#include <chrono>
#include <thread>

// capacity_ caps threads_, which counts every thread started and never drops, because threads stay
// for the next connection once started.
ConnectionPool::ConnectionPool(int capacity, RequestLoop* loop, Serve serve)
    : capacity_(capacity), loop_(loop), serve_(serve) {}

void ConnectionPool::Start() { StartThread(); }

void ConnectionPool::StartThread() {
  // The count rises before the thread exists, so the capacity check in Work already counts a
  // thread that has not yet reached its turn, and two threads cannot both start one past capacity.
  ++threads_;
  std::thread([this] { Work(); }).detach();
}

bool ConnectionPool::WaitForEnd(int milliseconds, int* error) {
  std::unique_lock<std::mutex> lock(stateMutex_);
  // ended_ is set by exchange before stateMutex_ is taken, so the predicate may already be true
  // here; the notify happens under the lock, so no end goes unseen between check and wait.
  if (!endChanged_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return ended_.load(); })) {
    return false;
  }
  *error = error_;
  return true;
}

bool ConnectionPool::WaitUntilIdle(int milliseconds) {
  std::unique_lock<std::mutex> lock(stateMutex_);
  auto idle = [this] { return loop_->Serving() == 0; };
  return idle_.wait_for(lock, std::chrono::milliseconds(milliseconds), idle);
}

void ConnectionPool::Work() {
  for (;;) {
    // This thread counts as free from here until it holds a request. The turn holder then starts
    // no new thread while one is queued on turn_.
    ++waiting_;
    std::unique_lock<std::mutex> turn(turn_);
    ArrivedRequest request;
    int error = 0;
    // Once ended_ is set, each thread that takes the turn skips Next. Only the first thread to
    // fail records the error; the rest return at the exchange.
    bool served = !ended_ && loop_->Next(&request, &error);
    --waiting_;
    if (!served) {
      if (ended_.exchange(true)) return;
      std::lock_guard<std::mutex> lock(stateMutex_);
      error_ = error;
      endChanged_.notify_all();
      return;
    }
    // The turn passes on; a new thread takes it when every other one is busy.
    if (waiting_ == 0 && threads_ < capacity_) StartThread();
    turn.unlock();
    serve_(request.socket, &request.reader);
    // The lock around notify_all keeps WaitUntilIdle from missing the wakeup between testing
    // Serving() and starting to wait.
    if (loop_->Served() == 0) {
      std::lock_guard<std::mutex> lock(stateMutex_);
      idle_.notify_all();
    }
  }
}
