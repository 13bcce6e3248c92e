#pragma once
// Reading a store file. A file that is missing, unreadable or not a JSON object is not an error:
// the store then starts from its defaults and the file stays as it is until the next save, which
// keeps an unreadable one as a backup first.
#include <boost/json/object.hpp>

#include <filesystem>

namespace lockwell {

struct StoreFile {
  // Unreadable: something is there, but not a JSON object that could be read. Missing covers a
  // folder in the file's place too, which no save could replace either.
  enum class State { missing, read, unreadable } state;
  boost::json::object map;  // empty unless read
};

// Reads to the end of what it opened, whatever size the file had a moment before.
StoreFile read_store_file(const std::filesystem::path& path);

}  // namespace lockwell
