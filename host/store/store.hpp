#pragma once
// One store: a file and its in-memory map of key → JSON value. The map is the truth while the
// program runs; the file holds the state of the last successful save. One lock, held for the
// whole of each operation, so every operation sees and leaves a consistent map and a save writes
// one consistent snapshot.
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>

#include "host/result.hpp"

namespace lockwell {

class Store {
 public:
  // Told the backup's path whenever a save has kept an unreadable file.
  using KeptNotice = std::function<void(const std::filesystem::path& backup)>;

  // Starts empty; reload() reads the file.
  Store(std::filesystem::path path, boost::json::object defaults, KeptNotice kept = {});

  const std::filesystem::path& path() const { return path_; }

  std::optional<boost::json::value> get(std::string_view key) const;
  bool has(std::string_view key) const;
  void set(std::string_view key, boost::json::value value);
  // True when the key was there.
  bool remove(std::string_view key);
  boost::json::array keys() const;
  boost::json::array values() const;
  // [key, value] pairs.
  boost::json::array entries() const;
  std::size_t length() const;
  // Removes every key; the defaults are not put back.
  void clear();
  // The defaults, then every member of the file over them (just the defaults when the file is
  // missing or not a JSON object).
  void reload();
  void reset();
  // True from a load that found a file it could not read until a save has kept that file.
  bool holds_unreadable_file() const;
  // Rewrites the whole file. An unreadable file found by the last load is kept as a backup first
  // (see keep_damaged_file). A failure leaves the old file as it was.
  Status save();

 private:
  // One element per member, under the lock.
  boost::json::array collect(
      const std::function<boost::json::value(const boost::json::key_value_pair&)>& item) const;

  const std::filesystem::path path_;
  const boost::json::object defaults_;
  const KeptNotice kept_;
  mutable std::mutex mutex_;
  boost::json::object map_;
  bool unreadable_file_ = false;
};

}  // namespace lockwell
