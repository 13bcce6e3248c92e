#pragma once
// The one pool of worker threads: the HTTP service and every store operation run here.
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>

namespace lockwell {

class WorkerPool {
 public:
  explicit WorkerPool(unsigned threads = default_thread_count());
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  boost::asio::thread_pool::executor_type executor() { return pool_.get_executor(); }
  boost::asio::strand<boost::asio::thread_pool::executor_type> make_strand() {
    return boost::asio::make_strand(pool_.get_executor());
  }

  // Drops queued work and joins the threads. Safe to call twice.
  void stop();

  static unsigned default_thread_count();

 private:
  boost::asio::thread_pool pool_;
};

}  // namespace lockwell
