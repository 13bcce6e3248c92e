#include "host/json_string.hpp"

#include <array>

#include "host/byte_words.hpp"

namespace lockwell {

namespace {

// The JSON escape of one byte, or nothing when the byte is written as is.
std::string_view escape_of(unsigned char c) {
  static constexpr std::array<std::string_view, 0x20> controls = {
      "\\u0000", "\\u0001", "\\u0002", "\\u0003", "\\u0004", "\\u0005", "\\u0006", "\\u0007",
      "\\b",     "\\t",     "\\n",     "\\u000b", "\\f",     "\\r",     "\\u000e", "\\u000f",
      "\\u0010", "\\u0011", "\\u0012", "\\u0013", "\\u0014", "\\u0015", "\\u0016", "\\u0017",
      "\\u0018", "\\u0019", "\\u001a", "\\u001b", "\\u001c", "\\u001d", "\\u001e", "\\u001f"};
  if (c < 0x20) return controls[c];
  if (c == '"') return "\\\"";
  if (c == '\\') return "\\\\";
  return {};
}

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
  out += '"';
  // Plain runs are copied whole: a store or a vault may hold one multi-megabyte text.
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    while (text.size() - i >= byte_words::size) {
      const auto word = byte_words::load(text.data() + i);
      if (byte_words::any_below(word, 0x20) || byte_words::any_equal(word, '"') ||
          byte_words::any_equal(word, '\\'))
        break;
      i += byte_words::size;
    }
    if (i == text.size()) break;
    const auto escape = escape_of(static_cast<unsigned char>(text[i]));
    if (escape.empty()) continue;
    out.append(text.substr(run, i - run));
    out += escape;
    run = i + 1;
  }
  out.append(text.substr(run));
  out += '"';
}

}  // namespace lockwell
