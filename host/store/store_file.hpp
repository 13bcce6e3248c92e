#pragma once
// Reading a store file. A file that is missing, unreadable or not a JSON object is not an error:
// the store then starts from its defaults and the file stays as it is until the next save.
#include <boost/json/object.hpp>

#include <filesystem>
#include <optional>

namespace lockwell {

std::optional<boost::json::object> read_store_file(const std::filesystem::path& path);

}  // namespace lockwell
