#include "host/platform/gtk/call_body.hpp"

namespace lockwell::gtk {

std::optional<std::string> read_call_body(GInputStream* body, std::size_t limit) {
  constexpr std::size_t piece = 1024 * 1024;
  std::string text;
  for (;;) {
    const auto had = text.size();
    text.resize(had + piece);
    const gssize got = g_input_stream_read(body, text.data() + had, piece, nullptr, nullptr);
    if (got < 0) return std::nullopt;
    text.resize(had + static_cast<std::size_t>(got));
    if (text.size() > limit) return std::nullopt;
    if (got == 0) return text;
  }
}

}  // namespace lockwell::gtk
