#pragma once
// A vault of logins and cards in the shape the page stores, grown to about the size asked for.
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

namespace lockwell::bench {

inline std::string random_text(std::mt19937& random, std::size_t length) {
  static constexpr char pool[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!@#$%^&*";
  std::string text(length, ' ');
  for (auto& c : text) c = pool[random() % (sizeof pool - 1)];
  return text;
}

inline boost::json::object sample_item(std::mt19937& random, int n) {
  const std::int64_t stamp = 1700000000000 + n * 997;
  const auto name = "Site " + std::to_string(n);
  boost::json::object item{{"id", random_text(random, 8) + "-4e1c-4b2a-9f3d-" + random_text(random, 12)},
                           {"created_at", stamp},
                           {"updated_at", stamp + 5000},
                           {"isDeleted", n % 17 == 0},
                           {"name", name},
                           {"notes", random_text(random, 40)},
                           {"color", "#3b82f6"},
                           {"icon", "globe"}};
  if (n % 5 == 0) {
    item["type"] = "card";
    item["cardHolder"] = "Card Holder " + std::to_string(n);
    item["cardNumber"] = "4111 1111 1111 " + std::to_string(1000 + n % 9000);
    item["expiry"] = "12/29";
    item["cvv"] = std::to_string(100 + n % 900);
    item["cardType"] = "visa";
  } else {
    item["type"] = "password";
    item["email"] = "user" + std::to_string(n) + "@example.com";
    item["password"] = random_text(random, 20);
    item["url"] = "https://site" + std::to_string(n) + ".example.com/login";
  }
  return item;
}

// Items until the compact JSON of the array would pass `bytes`.
inline boost::json::array sample_vault(std::size_t bytes) {
  std::mt19937 random(7);
  boost::json::array vault;
  std::size_t size = 2;  // the brackets
  for (int n = 0;; ++n) {
    auto item = sample_item(random, n);
    const auto item_size = boost::json::serialize(item).size() + 1;
    if (size + item_size > bytes) return vault;
    size += item_size;
    vault.push_back(std::move(item));
  }
}

// The body a phone posts with such a vault, kept under the service's 2 MiB body limit.
inline constexpr std::size_t sync_body_bytes = 2 * 1024 * 1024 - 64;

}  // namespace lockwell::bench
