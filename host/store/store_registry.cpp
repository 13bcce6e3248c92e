#include "host/store/store_registry.hpp"

#include <boost/asio/post.hpp>

#include <algorithm>
#include <future>
#include <string>
#include <system_error>
#include <vector>

#include "host/store/atomic_file.hpp"

namespace lockwell {

StoreRegistry::StoreRegistry(WorkerPool& pool, std::filesystem::path data_dir, Store::KeptNotice kept)
    : pool_(pool),
      data_dir_(std::move(data_dir)),
      kept_(std::move(kept)),
      started_(std::chrono::system_clock::now()) {}

Result<std::filesystem::path> StoreRegistry::resolve(std::string_view path) const {
  const std::filesystem::path given(path);
  const auto refused = fail("expected a relative file path without `..` components");
  // "/x" has a root but no drive on Windows, which makes it not absolute there.
  if (given.empty() || given.is_absolute() || given.has_root_name() || given.has_root_directory())
    return refused;
  for (const auto& part : given)
    if (part == "..") return refused;
  // Lexical first: "./a" and "a" are one store.
  auto resolved = (data_dir_ / given).lexically_normal();
  // "." or "sub/" would name a folder, never a store file.
  if (!resolved.has_filename() || resolved == data_dir_.lexically_normal()) return refused;
  // Then the folders as they are on disk, links followed: they must stay inside the data folder.
  // The file itself may be a link anywhere; a save writes through it.
  std::error_code error;
  const auto base = std::filesystem::weakly_canonical(data_dir_, error);
  const auto folder = error ? base : std::filesystem::weakly_canonical(resolved.parent_path(), error);
  const auto [inside, rest] = std::mismatch(base.begin(), base.end(), folder.begin(), folder.end());
  if (error || inside != base.end())
    return fail("expected a relative file path whose folders stay inside the data folder");
  return resolved;
}

void StoreRegistry::load(std::string_view path, boost::json::object defaults,
                         std::function<void(Result<Handle>)> done) {
  auto resolved = resolve(path);
  if (!resolved) return done(Error{resolved.error()});
  std::shared_ptr<Entry> entry;
  Handle rid = 0;
  bool opened = false;
  {
    std::lock_guard lock(mutex_);
    if (auto known = by_path_.find(*resolved); known != by_path_.end()) {
      rid = known->second;
      entry = by_handle_.at(rid);
    } else {
      rid = ++last_handle_;
      auto strand = strands_.try_emplace(*resolved, pool_.make_strand()).first->second;
      entry = std::make_shared<Entry>(*resolved, std::move(defaults), kept_, std::move(strand));
      by_handle_.emplace(rid, entry);
      by_path_.emplace(std::move(*resolved), rid);
      opened = true;
    }
  }
  // Registered before the file is read, so a second load of the same path during the read gets
  // the same handle; its answer waits on the strand until the read is done.
  boost::asio::post(entry->strand, [entry, rid, opened, started = started_, done = std::move(done)] {
    if (opened) {
      // On the file's strand, where none of this run's saves is under way.
      remove_leftover_temp_files(entry->store.path(), started);
      entry->store.reload();
    }
    done(rid);
  });
}

std::optional<StoreRegistry::Handle> StoreRegistry::find(std::string_view path) const {
  const auto resolved = resolve(path);
  if (!resolved) return std::nullopt;
  std::lock_guard lock(mutex_);
  auto known = by_path_.find(*resolved);
  if (known == by_path_.end()) return std::nullopt;
  return known->second;
}

void StoreRegistry::run(Handle rid, Operation operation, Answer done) {
  std::shared_ptr<Entry> entry;
  {
    std::lock_guard lock(mutex_);
    if (auto known = by_handle_.find(rid); known != by_handle_.end()) entry = known->second;
  }
  if (!entry) {
    done(fail("resource id " + std::to_string(rid) + " is invalid"));
    return;
  }
  boost::asio::post(entry->strand, [entry, operation = std::move(operation), done = std::move(done)] {
    done(operation(entry->store));
  });
}

bool StoreRegistry::close(Handle rid) {
  std::lock_guard lock(mutex_);
  auto known = by_handle_.find(rid);
  if (known == by_handle_.end()) return false;
  by_path_.erase(known->second->store.path());
  by_handle_.erase(known);
  return true;
}

void StoreRegistry::settle(std::chrono::milliseconds limit) {
  std::vector<Strand> strands;
  {
    std::lock_guard lock(mutex_);
    for (const auto& [path, strand] : strands_) strands.push_back(strand);
  }
  // A marker at the end of each strand: once it runs, everything issued before it has run, on
  // closed handles too.
  std::vector<std::future<void>> markers;
  for (const auto& strand : strands) {
    auto done = std::make_shared<std::promise<void>>();
    markers.push_back(done->get_future());
    boost::asio::post(strand, [done] { done->set_value(); });
  }
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (auto& marker : markers) marker.wait_until(deadline);
}

}  // namespace lockwell
