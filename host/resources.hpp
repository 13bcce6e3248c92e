#pragma once
// The page's files, compiled in compressed (Brotli, or zlib on Windows: see inflate_*.cpp), and the
// path rules by which they are served.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lockwell {

struct ResourceEntry {
  std::string_view path;  // absolute, e.g. "/assets/index-abc.js"
  std::string_view content_type;
  const unsigned char* data;
  std::size_t size;
  std::size_t original_size;
};

class ResourceTable {
 public:
  constexpr explicit ResourceTable(std::span<const ResourceEntry> entries) : entries_(entries) {}

  // Exact lookup; the generated table is sorted by path.
  const ResourceEntry* find(std::string_view path) const;
  std::span<const ResourceEntry> entries() const { return entries_; }

 private:
  std::span<const ResourceEntry> entries_;
};

struct Resource {
  std::string content_type;
  std::string bytes;
};

// Inflates an entry; nullopt only if the compiled-in bytes are damaged.
std::optional<std::string> inflate(const ResourceEntry& entry);

// Percent-decodes (RFC 3986). Invalid escapes are kept as they stand.
std::string percent_decode(std::string_view text);

// The entry that a requested path resolves to: exact, then ".html", then "/index.html",
// then the entry document, so that every client-side route survives a reload.
const ResourceEntry* resolve(const ResourceTable& table, std::string_view request_path);

// resolve + inflate. Empty when the table has no entry document at all.
std::optional<Resource> load_resource(const ResourceTable& table, std::string_view request_path);

}  // namespace lockwell
