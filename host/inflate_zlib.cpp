// The decoder for tables packed with --codec zlib.
#include <zlib.h>

#include "host/resources.hpp"

namespace lockwell {

std::optional<std::string> inflate(const ResourceEntry& entry) {
  std::string out(entry.original_size, '\0');
  uLongf size = static_cast<uLongf>(out.size());
  if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size, entry.data, static_cast<uLong>(entry.size)) !=
          Z_OK ||
      size != entry.original_size)
    return std::nullopt;
  return out;
}

}  // namespace lockwell
