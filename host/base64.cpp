/*
 * Converts bytes to padded Base64 and back. Both directions rest on one alphabet: encoding indexes
 * it directly, while decoding uses a reverse table built from it at compile time, so the two
 * cannot drift apart. Decoding is strict, and wipes its partial output before refusing a text.
 */
#include "host/base64.hpp"

#include <array>
#include <cstdint>

#include "host/secret_bytes.hpp"

namespace lockwell::base64 {

namespace {

constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t not_a_letter = 0xff;

// Real values stop at 63, so 0xff can mark every other byte. The index is cast to unsigned because
// a plain char may be negative.
constexpr std::array<std::uint8_t, 256> make_values() {
  std::array<std::uint8_t, 256> values{};
  values.fill(not_a_letter);
  for (std::size_t i = 0; i < alphabet.size(); ++i) values[static_cast<unsigned char>(alphabet[i])] = i;
  return values;
}
constexpr auto values = make_values();

}  // namespace

std::string encode(std::span<const unsigned char> bytes) {
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  // Writing the bound as i + 3 avoids the wrap-around that size() - 3 would give for short input.
  // The bytes 4D 61 6E become the values 19, 22, 5, 46, giving "TWFu".
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t group = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    for (int shift = 18; shift >= 0; shift -= 6) text += alphabet[(group >> shift) & 0x3f];
  }
  // One or two bytes remain. A lone 4D gives the values 19 and 16, then two pads: "TQ==".
  if (const auto rest = bytes.size() - i; rest != 0) {
    const std::uint32_t group = (bytes[i] << 16) | (rest == 2 ? bytes[i + 1] << 8 : 0);
    text += alphabet[(group >> 18) & 0x3f];
    text += alphabet[(group >> 12) & 0x3f];
    text += rest == 2 ? alphabet[(group >> 6) & 0x3f] : '=';
    text += '=';
  }
  return text;
}

std::optional<std::vector<unsigned char>> decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  // At most two pads are stripped. A third stays among the letters, where the table refuses it.
  std::size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  const auto letters = text.substr(0, text.size() - padding);

  std::vector<unsigned char> bytes;
  bytes.reserve(letters.size() * 3 / 4);
  // What is decoded may be a password: a refusal leaves none of it behind in freed memory.
  const auto refuse = [&bytes] {
    wipe_memory(bytes.data(), bytes.size());
    return std::nullopt;
  };
  std::uint32_t pending = 0;
  int pending_bits = 0;
  for (const char c : letters) {
    const auto value = values[static_cast<unsigned char>(c)];
    if (value == not_a_letter) return refuse();
    // Fewer than eight bits are pending before each letter. For "TQ==", 19 and 16 make 1232 in
    // twelve bits: the top eight are 4D and the low four are 0. "TR==" would leave 1 and be
    // refused.
    pending = (pending << 6) | value;
    pending_bits += 6;
    if (pending_bits >= 8) {
      pending_bits -= 8;
      bytes.push_back(static_cast<unsigned char>(pending >> pending_bits));
      pending &= (1U << pending_bits) - 1;
    }
  }
  // A padded group must not carry bits beyond its last byte, or two texts would decode alike.
  if (pending != 0) return refuse();
  return bytes;
}

}  // namespace lockwell::base64
