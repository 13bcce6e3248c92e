#include "host/breach/range_reply.hpp"

#include <algorithm>
#include <charconv>

namespace lockwell::breach {

namespace {

// Blanks as a range line may carry them around its parts; the line feed ends a line instead.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

bool is_hex(char c) { return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }

// Some line looks like a range line: 35 hex digits and a colon after any leading blanks.
bool has_range_line(std::string_view reply) {
  constexpr std::size_t digest_rest = 35;
  for (std::size_t start = 0; start < reply.size();) {
    const auto end = std::min(reply.find('\n', start), reply.size());
    std::string_view line = reply.substr(start, end - start);
    while (!line.empty() && is_blank(line.front())) line.remove_prefix(1);
    if (line.size() > digest_rest && line[digest_rest] == ':' &&
        std::all_of(line.begin(), line.begin() + digest_rest, is_hex))
      return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

Result<std::uint64_t> count_in_range(std::string_view reply, std::string_view suffix) {
  // Searched in place: a reply has about a thousand lines, and only one can match.
  for (auto at = reply.find(suffix); at != std::string_view::npos; at = reply.find(suffix, at + 1)) {
    const auto line_end_before = at == 0 ? std::string_view::npos : reply.rfind('\n', at - 1);
    const auto start = line_end_before == std::string_view::npos ? 0 : line_end_before + 1;
    if (!trim(reply.substr(start, at - start)).empty()) continue;

    const auto end = std::min(reply.find('\n', at), reply.size());
    const auto line = reply.substr(start, end - start);
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) return fail("the matching line carries no count");
    auto field = line.substr(colon + 1);
    field = trim(field.substr(0, field.find(':')));
    std::uint64_t count = 0;
    const auto [digits_end, error] = std::from_chars(field.data(), field.data() + field.size(), count);
    if (error != std::errc{} || digits_end == field.data()) return fail("the matching line carries no count");
    return count;
  }
  if (!has_range_line(reply)) return fail("the reply is not a range list");
  return std::uint64_t{0};
}

}  // namespace lockwell::breach
