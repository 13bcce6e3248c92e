#pragma once
// Bytes that must not outlive their use in memory: passwords, keys, copied secrets. They are
// overwritten when replaced or dropped; the buffer never grows, so no stale copy is left behind.
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace lockwell {

// Overwrites `size` bytes at `data` with zeros in a way the compiler may not drop as a dead store.
// The one place that knows how the platform does that.
void wipe_memory(void* data, std::size_t size);

class SecretBytes {
 public:
  SecretBytes() = default;
  // `size` zero bytes, to be written through data().
  explicit SecretBytes(std::size_t size) : bytes_(size) {}
  // Takes the buffer over without copying it.
  explicit SecretBytes(std::vector<unsigned char>&& bytes) : bytes_(std::move(bytes)) {}
  explicit SecretBytes(std::string_view text) : bytes_(text.begin(), text.end()) {}
  ~SecretBytes() { wipe(); }

  SecretBytes(SecretBytes&& other) noexcept = default;
  SecretBytes& operator=(SecretBytes&& other) noexcept {
    wipe();
    bytes_ = std::move(other.bytes_);
    return *this;
  }
  SecretBytes(const SecretBytes&) = delete;
  SecretBytes& operator=(const SecretBytes&) = delete;

  unsigned char* data() { return bytes_.data(); }
  const unsigned char* data() const { return bytes_.data(); }
  std::size_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }
  std::span<const unsigned char> bytes() const { return bytes_; }
  std::string_view text() const { return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()}; }

  // Overwrites the bytes and leaves this empty.
  void wipe() {
    wipe_memory(bytes_.data(), bytes_.size());
    bytes_.clear();
  }

 private:
  std::vector<unsigned char> bytes_;
};

}  // namespace lockwell
