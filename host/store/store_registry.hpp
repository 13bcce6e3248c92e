#pragma once
// The open stores of this run, by handle and by resolved path. Every store operation runs on the
// worker pool, on the store's own strand: one at a time, in the order the calls were issued.
// Answers come back through a callback on a worker thread.
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

#include "host/result.hpp"
#include "host/store/store.hpp"
#include "host/worker_pool.hpp"

namespace lockwell {

class StoreRegistry {
 public:
  using Handle = std::uint64_t;
  using Operation = std::function<Result<boost::json::value>(Store&)>;
  using Answer = std::function<void(Result<boost::json::value>)>;

  // Relative paths are taken under `data_dir`.
  StoreRegistry(WorkerPool& pool, std::filesystem::path data_dir);

  // Opens the store of `path` and answers its handle. A path that is already open answers the
  // handle it has, and `defaults` are ignored.
  void load(std::string_view path, boost::json::object defaults, std::function<void(Handle)> done);
  // The handle of an open store, without opening one.
  std::optional<Handle> find(std::string_view path) const;
  // Runs `operation` on the store `rid`; an unknown handle is answered at once with an error.
  void run(Handle rid, Operation operation, Answer done);

  std::filesystem::path resolve(std::string_view path) const;

  // Forgets a handle; operations already issued on it still run. False for an unknown handle.
  bool close(Handle rid);

  // Waits, up to `limit`, until every operation issued so far has run: at exit, a save the page
  // asked for just before closing the window still reaches the disk.
  void settle(std::chrono::milliseconds limit);

 private:
  struct Entry {
    Entry(std::filesystem::path path, boost::json::object defaults, WorkerPool& pool)
        : store(std::move(path), std::move(defaults)), strand(pool.make_strand()) {}
    Store store;
    boost::asio::strand<boost::asio::thread_pool::executor_type> strand;
  };

  WorkerPool& pool_;
  const std::filesystem::path data_dir_;
  mutable std::mutex mutex_;
  Handle last_handle_ = 0;
  std::map<Handle, std::shared_ptr<Entry>> by_handle_;
  std::map<std::filesystem::path, Handle> by_path_;
};

}  // namespace lockwell
