#pragma once
// The open stores of this run, by handle and by resolved path. Every store operation runs on the
// worker pool, on the strand of the store's file: one at a time, in the order the calls were
// issued. Answers come back through a callback on a worker thread.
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

  // Store paths are taken under `data_dir`; `kept` hears of every unreadable file a save kept.
  // Built once per run, while this copy holds the data folder's lock (see SingleInstance): the
  // first load of each store removes the temporary files that saves killed before now left.
  StoreRegistry(WorkerPool& pool, std::filesystem::path data_dir, Store::KeptNotice kept = {});

  // Opens the store of `path` and answers its handle. A path that is already open answers the
  // handle it has, and `defaults` are ignored. A path that is not a store path (see resolve) is
  // answered at once with an error, and nothing is opened.
  void load(std::string_view path, boost::json::object defaults, std::function<void(Result<Handle>)> done);
  // The handle of an open store, without opening one.
  std::optional<Handle> find(std::string_view path) const;
  // Runs `operation` on the store `rid`; an unknown handle is answered at once with an error.
  void run(Handle rid, Operation operation, Answer done);

  // The file of a store path: a relative path naming a file, without ".." components, taken
  // under the data folder, whose folders stay inside it with their links followed (the file
  // itself may be a link). Anything else is refused with the reason, so the page can reach no
  // other file.
  Result<std::filesystem::path> resolve(std::string_view path) const;

  // Forgets a handle; operations already issued on it still run, and a new load of the same
  // file waits for them. False for an unknown handle.
  bool close(Handle rid);

  // Waits, up to `limit`, until every operation issued so far has run: at exit, a save the page
  // asked for just before closing the window still reaches the disk.
  void settle(std::chrono::milliseconds limit);

 private:
  using Strand = boost::asio::strand<boost::asio::thread_pool::executor_type>;
  struct Entry {
    Entry(std::filesystem::path path, boost::json::object defaults, Store::KeptNotice kept,
          Strand file_strand)
        : store(std::move(path), std::move(defaults), std::move(kept)), strand(std::move(file_strand)) {}
    Store store;
    Strand strand;
  };

  WorkerPool& pool_;
  const std::filesystem::path data_dir_;
  const Store::KeptNotice kept_;
  const std::chrono::system_clock::time_point started_;
  mutable std::mutex mutex_;
  Handle last_handle_ = 0;
  std::map<Handle, std::shared_ptr<Entry>> by_handle_;
  std::map<std::filesystem::path, Handle> by_path_;
  // One strand per file for the whole run, kept when a handle is closed: a store opened again
  // after a close reads the file only after the old store's queued saves have written it.
  std::map<std::filesystem::path, Strand> strands_;
};

}  // namespace lockwell
