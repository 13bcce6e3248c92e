#include "host/platform/gtk/call_body.hpp"

#include <algorithm>

namespace lockwell::gtk {

std::optional<std::string> read_call_body(GInputStream* body, std::size_t limit, std::size_t expected) {
  // Room for a body of the expected size and then some, so that one read takes it all and the read
  // that finds the end needs no more: a body of a mebibyte is then copied once, into memory
  // allocated once. Memory touched for the first time is what a large body costs most.
  constexpr std::size_t least_read = 64 * 1024;
  std::string text;
  text.reserve(std::min(expected, limit) + least_read);
  for (;;) {
    const auto had = text.size();
    if (text.capacity() - had < least_read) text.reserve(std::min(2 * text.capacity(), limit + 1));
    text.resize(text.capacity());
    const gssize got = g_input_stream_read(body, text.data() + had, text.size() - had, nullptr, nullptr);
    if (got < 0) return std::nullopt;
    text.resize(had + static_cast<std::size_t>(got));
    if (text.size() > limit) return std::nullopt;
    if (got == 0) return text;
  }
}

}  // namespace lockwell::gtk
