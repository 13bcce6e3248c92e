#include "host/worker_pool.hpp"

#include <algorithm>
#include <thread>

namespace lockwell {

WorkerPool::WorkerPool(unsigned threads) : pool_(threads) {}

// Stops rather than drains: the accept loop never runs out of work, and the process is ending.
WorkerPool::~WorkerPool() { stop(); }

void WorkerPool::stop() {
  pool_.stop();
  pool_.join();
}

unsigned WorkerPool::default_thread_count() {
  return std::clamp(std::thread::hardware_concurrency(), 2U, 8U);
}

}  // namespace lockwell
