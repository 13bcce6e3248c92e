// The decoder for tables packed with --codec brotli.
#include <brotli/decode.h>

#include "host/resources.hpp"

namespace lockwell {

std::optional<std::string> inflate(const ResourceEntry& entry) {
  std::string out(entry.original_size, '\0');
  std::size_t size = out.size();
  auto* dest = reinterpret_cast<std::uint8_t*>(out.data());
  if (BrotliDecoderDecompress(entry.size, entry.data, &size, dest) != BROTLI_DECODER_RESULT_SUCCESS ||
      size != entry.original_size)
    return std::nullopt;
  return out;
}

}  // namespace lockwell
