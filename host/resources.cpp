/*
 * Maps a requested path to one table entry and unpacks it. load_resource asks resolve for the
 * entry, and resolve tidies and decodes the path before trying several spellings of it through
 * ResourceTable::find. An unknown path ends at the entry document instead of an error.
 */
#include "host/resources.hpp"

#include <algorithm>

namespace lockwell {

const ResourceEntry* ResourceTable::find(std::string_view path) const {
  // The binary search misses entries unless the table is sorted by path; it yields the first entry
  // not below `path`, so equality still needs a check.
  auto it = std::lower_bound(entries_.begin(), entries_.end(), path,
                             [](const ResourceEntry& e, std::string_view p) { return e.path < p; });
  return it != entries_.end() && it->path == path ? &*it : nullptr;
}

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text: "%41" gives 4 * 16 + 1 = 65, "A", while a trailing
    // "%4" is copied as it stands.
    if (text[i] == '%' && i + 2 < text.size()) {
      const int hi = hex_value(text[i + 1]);
      const int lo = hex_value(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

const ResourceEntry* resolve(const ResourceTable& table, std::string_view request_path) {
  // "/notes/" becomes "notes", then tries "/notes", "/notes.html" and "/notes/index.html".
  if (!request_path.empty() && request_path.back() == '/') request_path.remove_suffix(1);
  std::string path = percent_decode(request_path);
  if (path.empty())
    path = "index.html";
  else if (path.front() == '/')
    path.erase(0, 1);

  for (const char* suffix : {"", ".html", "/index.html"}) {
    if (const auto* entry = table.find("/" + path + suffix)) return entry;
  }
  return table.find("/index.html");
}

std::optional<Resource> load_resource(const ResourceTable& table, std::string_view request_path) {
  const ResourceEntry* entry = resolve(table, request_path);
  if (!entry) return std::nullopt;
  auto bytes = inflate(*entry);
  if (!bytes) return std::nullopt;
  return Resource{std::string(entry->content_type), std::move(*bytes)};
}

}  // namespace lockwell
