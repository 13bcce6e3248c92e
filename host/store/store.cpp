/*
 * Keeps a store's key-value map in memory and moves it to and from its file. The other methods
 * touch only memory; reload replaces the map from disk, and save writes it whole. One mutex guards
 * the map and the flag that reload sets for an unreadable file, which makes the next save back
 * that file up first.
 */
#include "host/store/store.hpp"

#include "host/store/atomic_file.hpp"
#include "host/store/damaged_file.hpp"
#include "host/store/pretty_json.hpp"
#include "host/store/store_file.hpp"

namespace lockwell {

Store::Store(std::filesystem::path path, boost::json::object defaults, KeptNotice kept)
    : path_(std::move(path)), defaults_(std::move(defaults)), kept_(std::move(kept)) {}

std::optional<boost::json::value> Store::get(std::string_view key) const {
  std::lock_guard lock(mutex_);
  const auto* value = map_.if_contains(key);
  if (!value) return std::nullopt;
  // Returns a copy, so the caller can use it after the lock is gone.
  return *value;
}

bool Store::has(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return map_.contains(key);
}

void Store::set(std::string_view key, boost::json::value value) {
  std::lock_guard lock(mutex_);
  map_.insert_or_assign(key, std::move(value));
}

bool Store::remove(std::string_view key) {
  std::lock_guard lock(mutex_);
  // Boost.JSON's erase fills the gap with the last member, so the order of keys() and of the saved
  // file can change.
  return map_.erase(key) > 0;
}

boost::json::array Store::keys() const {
  return collect([](const boost::json::key_value_pair& member) { return boost::json::value(member.key()); });
}

boost::json::array Store::values() const {
  return collect([](const boost::json::key_value_pair& member) { return member.value(); });
}

boost::json::array Store::entries() const {
  return collect([](const boost::json::key_value_pair& member) {
    return boost::json::value(boost::json::array{member.key(), member.value()});
  });
}

// `item` runs under the lock, so one array is a consistent snapshot; separate calls to keys() and
// values() may see different maps.
boost::json::array Store::collect(
    const std::function<boost::json::value(const boost::json::key_value_pair&)>& item) const {
  std::lock_guard lock(mutex_);
  boost::json::array items;
  items.reserve(map_.size());
  for (const auto& member : map_) items.push_back(item(member));
  return items;
}

std::size_t Store::length() const {
  std::lock_guard lock(mutex_);
  return map_.size();
}

void Store::clear() {
  std::lock_guard lock(mutex_);
  map_.clear();
}

void Store::reload() {
  // Reads before locking, so other calls don't wait for the disk.
  auto file = read_store_file(path_);
  std::lock_guard lock(mutex_);
  map_ = defaults_;
  unreadable_file_ = file.state == StoreFile::State::unreadable;
  // Values from the file win over defaults, and defaults remain for keys it lacks; unsaved changes
  // are dropped.
  for (auto& member : file.map) map_.insert_or_assign(member.key(), std::move(member.value()));
}

bool Store::holds_unreadable_file() const {
  std::lock_guard lock(mutex_);
  return unreadable_file_;
}

void Store::reset() {
  std::lock_guard lock(mutex_);
  // The unreadable flag stays set, so a later save still keeps the damaged file.
  map_ = defaults_;
}

Status Store::save() {
  std::lock_guard lock(mutex_);
  // Serializing comes first, so a text that isn't UTF-8 fails the save before any file is touched.
  auto text = to_pretty_json(map_);
  if (!text) return Error{text.error()};
  if (unreadable_file_) {
    auto kept = keep_damaged_file(path_, std::chrono::system_clock::now());
    // The flag is still set here, so the next save tries the backup again.
    if (!kept) return Error{kept.error()};
    // Once kept, the bytes are safe whatever becomes of this save.
    unreadable_file_ = false;
    if (*kept && kept_) kept_(**kept);
  }
  return replace_file(path_, *text);
}

}  // namespace lockwell
