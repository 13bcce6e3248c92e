/*
 * Scans the text once from the front, skipping whole words of ASCII and otherwise checking one
 * sequence at a time; the first byte that breaks the rules ends the scan with false, and empty
 * text passes.
 */
#include "host/utf8.hpp"

#include "host/byte_words.hpp"

namespace lockwell {

bool is_utf8(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  std::size_t i = 0;
  while (i < text.size()) {
    if (text.size() - i >= byte_words::size && byte_words::all_ascii(byte_words::load(text.data() + i))) {
      i += byte_words::size;
      continue;
    }
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    // These bounds apply to the second byte alone. After E0 it must be at least A0, so the
    // overlong E0 80 80 fails; after ED it stops at 9F, so the surrogate ED A0 80 fails.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    // The length test comes first: it keeps the reads below inside a text that ends mid-sequence.
    if (text.size() - i < length || byte(i + 1) < low || byte(i + 1) > high) return false;
    for (std::size_t k = 2; k < length; ++k) {
      if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return false;
    }
    i += length;
  }
  return true;
}

}  // namespace lockwell
