#pragma once
// Eight bytes of a text at a time, for scans over texts of megabytes (a vault's cipher text) that
// look for the rare byte needing attention: a block without one is passed in a single step.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace lockwell::byte_words {

inline constexpr std::size_t size = sizeof(std::uint64_t);
inline constexpr std::uint64_t ones = 0x0101010101010101ULL;
inline constexpr std::uint64_t high_bits = 0x8080808080808080ULL;

// The eight bytes at `at`, wherever it is aligned.
inline std::uint64_t load(const char* at) {
  std::uint64_t word = 0;
  std::memcpy(&word, at, size);
  return word;
}

// Whether a byte of `word` is below `limit`, for limits up to 0x80. Exact as to whether any is:
// only the flags above the first such byte can be wrong.
constexpr bool any_below(std::uint64_t word, unsigned char limit) {
  return ((word - ones * limit) & ~word & high_bits) != 0;
}

// Whether a byte of `word` equals `byte`.
constexpr bool any_equal(std::uint64_t word, unsigned char byte) {
  return any_below(word ^ (ones * byte), 1);
}

// Whether every byte of `word` is ASCII.
constexpr bool all_ascii(std::uint64_t word) { return (word & high_bits) == 0; }

}  // namespace lockwell::byte_words
